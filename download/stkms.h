#pragma once
// Stock master download: one stock item that head office added or changed, upserted
// into the store's stock master with a balance row per store warehouse and one audit
// row, in one store transaction. "STKMSD" (deleted at head office) is acknowledged only.
#include <string>

#include "core/sql_columns.h"

namespace qvn {

bool stkms_Process();
bool stkms_GetSourceData();
bool stkms_GetWarehouses();
bool stkms_UpdateTarget();
void stkms_AddBalance();

// Shared with the full stock master download.

// The 152 stock master columns the single-item download writes, in statement order.
SqlColumns stockMasterColumns();
// The upsert of the stock master row that is current in the head-office query
// remQuery1, writing `columns`, keyed by the trigger's CO and Branch and the row's
// StockCode and LinkCode; an existing item keeps CO, Branch, StockType, StockCode and
// LinkCode.
std::string stockMasterStatement(SqlColumns columns);
// Runs batch no. 1 on the store; a failure leaves "SQL Error Writing STKMaster : " and
// the reason in the trigger's ReturnMsg, so the failed row says why.
bool stockMasterWriteBatch();

}  // namespace qvn
