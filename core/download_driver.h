#pragma once
// The download driver: once per cycle it reads the rows that head office queued for
// this company and branch in its SvrTrig table, hands each to the download module its
// transaction type selects, and writes the outcome back to the row.
#include <cstdint>
#include <string>

#include "core/trigger_dispatch.h"

namespace qvn {

// Head-office server and database names, set by the cycle; used only in log lines.
inline std::string shq_HQHost;
inline std::string shq_HQDBase;

// The download dispatch table, in the order the types are tested. The download
// library fills it (registerDownloadModules); a type without a route stays unhandled.
inline TriggerDispatchTable downloadDispatchTable;

// Passes in a row in which a module let an error escape on a head-office row.
inline EscapedErrorCounts downloadEscapedErrors;

void shq_ReadSvrTrig();
void shq_ProcessSvrTrig();
bool shq_UpdateSvrTrig(const std::string& Status, const std::string& Message, std::int64_t RecID);

// Puts this unit's process-wide values back to their start values (tests).
void resetDownloadDriver();

}  // namespace qvn
