#pragma once
// Debtors upload: one debtor account added, changed ("DEBMSA", "DEBMSU") or deleted
// ("DEBMSD") at the branch, written at head office under the shared debtor branch
// with a head-office trigger row; a deleted debtor is marked 'D' there.

namespace qvn {

bool sbr_DEBMST_Process();
bool sbr_DEBMST_ReadSourceData();
bool sbr_DEBMST_AddTarget();
bool sbr_DEBMST_UpdateTarget();
bool sbr_DEBMST_MarkDeleted();
bool sbr_DEBMST_AddHQSvrTrig();

}  // namespace qvn
