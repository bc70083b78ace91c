#pragma once
// System parameters and VAT rates.
#include <string>

namespace qvn {

bool par_LoadAllParams(const std::string& CO, const std::string& Branch);
// The value of parameter ParamNo of ParamCode ("CO", "BRANCH", "USER" or a module code); "" when undefined.
std::string sfqvn_GetParam(const std::string& ParamCode, int ParamNo);
void sfqvn_CreateWorkGrids();

}  // namespace qvn
