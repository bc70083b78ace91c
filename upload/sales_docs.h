#pragma once
// Sales documents upload: one point-of-sale document of the branch, with its lines
// and payments, copied from the store to head office together with a head-office
// trigger row.
#include <string>

namespace qvn {

// Entry for "POSCSH", "POSCSR", "POSASL", "POSART" and "POSLPM" rows.
bool sbr_POSCSH_Process();

bool sbr_POSCSH_ReadSourceDoc();
bool sbr_POSCSH_DeleteTarget(const std::string& xBranch);
bool sbr_POSCSH_AddTarget();
bool sbr_POSCSH_AddHead();
bool sbr_POSCSH_AddDetails();
bool sbr_POSCSH_AddPayments();
bool sbr_POSCSH_AddHQSvrTrig();

}  // namespace qvn
