#pragma once
// Stock balances upload ("STKBAL"): the branch's balance rows of one warehouse (the
// trigger's StockCode) or of all ("*ALL*") written at head office, updated where
// head office has them and inserted otherwise, 100 rows per transaction. No
// head-office trigger row is queued.

namespace qvn {

bool sbr_STKBAL_UploadBalances();
bool sbr_STKBAL_ReadSourceData();
bool sbr_STKBAL_UpdateTarget();

}  // namespace qvn
