#pragma once
// Sales representatives ("SYSREP"), assemblers ("SYSASM") and the messages of one module
// ("SYSMSG"): three downloads of one shape that replace the store's rows of the
// company (and module) by head office's, the deletes and the inserts in one store
// transaction.
namespace qvn {

bool sysrep_Process();
bool sysrep_GetSourceData();
bool sysrep_DeleteTarget();
bool sysrep_AddTarget();

bool sysasm_Process();
bool sysasm_GetSourceData();
bool sysasm_DeleteTarget();
bool sysasm_AddTarget();

bool sysmsg_Process();
bool sysmsg_GetSourceData();
bool sysmsg_DeleteTarget();
bool sysmsg_AddTarget();

}  // namespace qvn
