#pragma once
// Properties download: the company's stock property codes replace the store's.
namespace qvn {

bool stkpr_Process();
bool stkpr_GetSourceData();
bool stkpr_DeleteTarget();
bool stkpr_AddTarget();

}  // namespace qvn
