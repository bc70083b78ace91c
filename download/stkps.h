#pragma once
// Pack sizes download: one pack size of the company (code in the trigger's StockCode)
// replaces the store's; "STKPSD" deletes the store's only.
#include <cstdint>

namespace qvn {

bool stkps_Process();
bool stkps_GetSourceData();
bool stkps_GetTargetRecID();
bool stkps_DeleteTarget();
bool stkps_AddTarget();

}  // namespace qvn
