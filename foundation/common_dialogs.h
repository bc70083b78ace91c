#pragma once
// The suite's shared dialogs and the program version check.
#include <string>

namespace qvn {

void sg_ShowSystemError(const std::string& ErrorNo, const std::string& Message,
                        const std::string& PrgName, const std::string& Routine);
bool sg_GetErrorMessage(int ErrorNo);
bool sg_AskYesNo(const std::string& Title, const std::string& Message);
void sg_ShowSecurityAccess(const std::string& ErrorNo, const std::string& PrgName,
                           const std::string& Routine, int Offset);
bool sg_ShowVersionMismatch();
int sg_CentreTop(int ScreenHeight, int FormHeight, int N);
int sg_CentreLeft(int ScreenWidth, int FormWidth, int N);
bool sg_CheckEXEVersion();

}  // namespace qvn
