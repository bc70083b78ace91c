#pragma once
// Departments download: every department and sub-department of the company replaces
// the store's.
namespace qvn {

bool stkdp_Process();
bool stkdp_GetSourceData();
bool stkdp_DeleteTarget();
bool stkdp_AddTarget();

}  // namespace qvn
