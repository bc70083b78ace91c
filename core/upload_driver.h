#pragma once
// The upload driver: once per cycle it works the waiting rows of the store's trigger
// queue (SvrTrig) for this company and branch, hands each to the upload module that
// its transaction type selects, and writes the outcome back to the store row.
// CMNMAC rows are the driver's own: forwarded unchanged to the head-office queue.
#include <cstdint>
#include <string>

#include "core/trigger_dispatch.h"

namespace qvn {

// Store server and database names, set by the cycle; used only in log lines.
inline std::string sbr_StoreHost;
inline std::string sbr_StoreDBase;

// Passes in a row in which a module let an error escape on a store row.
inline EscapedErrorCounts uploadEscapedErrors;

// Entry, once per cycle with the store and head-office connections open.
void sbr_ReadSvrTrig();
// Works every row of the open trigger query (gData->vQryTrig).
void sbr_ProcessSvrTrig();
// Writes one row's outcome back to the store queue in a transaction of its own.
bool sbr_UpdateSvrTrig(const std::string& Status, const std::string& Message, std::int64_t RecID);
// Forwards the current BranchTrigger to HQSvrTrig at head office.
bool sbr_CMNMAC_Process();

// Runs SQL batch no. 1 at head office for the current upload trigger. False leaves the
// execute routine's reason as the row's message (BranchTrigger.ReturnMsg) and empties
// gErrorMessage.
bool runUploadBatch();

// The upload dispatch table: the CMNMAC route, then the module routes that the upload
// library sets (setUploadModuleRoutes). Every route matches the whole TxTp.
TriggerRoute cmnmacUploadRoute();
inline TriggerDispatchTable uploadDispatchTable{cmnmacUploadRoute()};

// The table becomes the CMNMAC route followed by these, in this order.
void setUploadModuleRoutes(const TriggerDispatchTable& routes);

// Back to the start: log texts empty, the table holding the CMNMAC route only.
void resetUploadDriver();

}  // namespace qvn
