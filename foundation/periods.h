#pragma once
// Accounting periods and the program title.
#include <string>

namespace qvn {

// The period of gCO holding Date ("yyyy/mm/dd", both bounds inclusive); 0 when none.
// Clears every work variable, then work strings 1 to 4 := FromDate, ToDate, APActive,
// APOpen. A read error raises std::runtime_error.
int sld_GetPeriod(const std::string& Date);
// Counting from period AP (or the highest number below it) as step 0, the period Back
// steps earlier; 0 when there are not that many. Work integer 1 := its number; work
// strings 1, 2, 3 := FromDate, ToDate, FromDate + " - " + ToDate. A read error raises
// std::runtime_error.
int sld_GetPrevAP(int AP, int Back);
// DisplayName of the suite's menu row of ExeName up to its first "."; "" when none.
std::string slc_GetEXETitle(const std::string& ExeName);

}  // namespace qvn
