#pragma once
// User groups and users download. "SYSUSG": the company's user groups with their access
// rules and parameters replaced by head office's. "SYSUS...": the named user (or every
// user when none is named) replaced by head office's, with the five profile tables;
// "SYSUSD" only deletes. Everything is read before the store changes, and the deletes
// commit with the inserts in one store transaction.
namespace qvn {

bool sysusg_Process();
bool sysusg_GetSourceData();
bool sysusg_DeleteTarget();
bool sysusg_AddTarget();

bool sysus_Process();
bool sysus_GetSourceData();
bool sysus_DeleteTarget();
bool sysus_AddUser();
bool sysus_AddProfiles();
bool sysus_AddUserAccess();
bool sysus_AddUserComp();
bool sysus_AddUserForms();
bool sysus_AddUserMenu();
bool sysus_AddUserParam();

}  // namespace qvn
