#pragma once
// Full stock master download: every stock item of the trigger's company and branch,
// upserted into the store's stock master with its balance rows, committed every 50
// items, with progress lines in the run log. Serves "STKMAL" and "STKPAL" alike.
namespace qvn {

bool stkfms_Process();
bool stkfms_GetSourceData();
bool stkfms_GetWarehouses();
bool stkfms_UpdateTarget();
void stkfms_AddBalance();

}  // namespace qvn
