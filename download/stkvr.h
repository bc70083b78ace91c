#pragma once
// Variants download: the company's stock variant codes replace the store's.
namespace qvn {

bool stkvr_Process();
bool stkvr_GetSourceData();
bool stkvr_DeleteTarget();
bool stkvr_AddTarget();

}  // namespace qvn
