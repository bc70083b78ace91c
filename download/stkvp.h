#pragma once
// Variant promotions download: one promotion of the branch (number in the trigger's
// DocNo), header and lines, replaces the store's copy; "STKVPD" deletes it only.
namespace qvn {

bool stkvp_Process();
bool stkvp_GetSourceData();
bool stkvp_DeleteTarget();
bool stkvp_AddTarget();

}  // namespace qvn
