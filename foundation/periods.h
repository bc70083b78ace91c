#pragma once
// Accounting periods and the program title.
#include <string>

namespace qvn {

int sld_GetPeriod(const std::string& Date);
int sld_GetPrevAP(int AP, int Back);
std::string slc_GetEXETitle(const std::string& ExeName);

}  // namespace qvn
