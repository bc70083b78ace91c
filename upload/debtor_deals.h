#pragma once
// Debtor deals upload: one special price of an item for a debtor added, changed
// ("DEBDLA", "DEBDLU") or deleted ("DEBDLD") at the branch, written at head office
// under the shared debtor branch with a head-office trigger row.

namespace qvn {

bool sbr_DEBDLA_Process();
bool sbr_DEBDLA_ReadSourceData();
bool sbr_DEBDLA_AddTarget();
bool sbr_DEBDLA_UpdateTarget();
bool sbr_DEBDLA_DeleteTarget();
bool sbr_DEBDLA_AddHQSvrTrig();

}  // namespace qvn
