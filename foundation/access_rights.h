#pragma once
// Access rights and the supervisor over-ride.
#include <string>
#include <vector>

namespace qvn {

bool acc_LoadAllAccess(const std::string& CO, const std::string& Branch, const std::string& UserCode);
std::string sfqvn_GetAccessValue(const std::string& ModCode, int AccessNo);
bool sfqvn_CheckUserAccess(const std::string& ModCode, int AccessNo, const std::string& ShowMsg);
bool sfqvn_SupervisorOverride(const std::string& ModCode, int AccessNo);
bool sfqvn_DoubleSupervisorOverride(const std::string& ModCode, int AccessNo);

}  // namespace qvn
