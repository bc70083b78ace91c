#pragma once
// Debtor journals upload: one journal ("DEBJDR", "DEBJCR") posted to a debtor at the
// branch, inserted at head office under the shared debtor branch with a head-office
// trigger row; a journal that head office already holds is refused.

namespace qvn {

bool sbr_DEBJNL_Process();
bool sbr_DEBJNL_GetSourceData();
bool sbr_DEBJNL_FindTargetData();
bool sbr_DEBJNL_AddTarget();
bool sbr_DEBJNL_AddHQSvrTrig();

}  // namespace qvn
