#pragma once
// Access rights and the supervisor over-ride: the suite's rights from the common
// database, set per user group and user in the store database, loaded once at log-in
// into gAccessRules and gRepAccessRules (foundation/session.h).
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace qvn {

// The setting that lists the user codes holding every right of the module "UTL" by
// default: comma-separated user codes in this environment variable of the service.
// Unset, it holds the service's own user code, "SYSTEM"; set but empty, nobody.
inline constexpr const char* kUtilityAdminsVariable = "QVN_UTILITY_ADMINS";
inline constexpr const char* kDefaultUtilityAdmin = "SYSTEM";
std::vector<std::string> utilityAdministrators();

// While loading: ModCode + "_" + AccessNo (compared with case) to the index of the
// first rule with that key in gAccessRules.
using TAccessKeyMap = std::unordered_map<std::string, std::size_t>;

// Loads the rights and report levels of UserCode with the group gUserGroup; False with
// the reason in gErrorMessage.
bool acc_LoadAllAccess(const std::string& CO, const std::string& Branch, const std::string& UserCode);
bool acc_Load_AccessControl();
bool acc_LoadAllAccess_Overrides(TAccessKeyMap& Map, const std::string& CO, const std::string& Branch,
                                 const std::string& UserGroup, const std::string& UserCode);
void acc_SetAccessOverride(TAccessKeyMap& Map, const std::string& ModCode, int AccessNo,
                           const std::string& Options);
bool acc_Load_RepAccess(const std::string& CO, const std::string& Branch, const std::string& UserCode);

// "Y" granted, "N" denied; "S", "F", "G" after a single and "D", "W", "V" after a
// double supervisor over-ride; "" when the right is unknown.
std::string sfqvn_GetAccessValue(const std::string& ModCode, int AccessNo);
// ShowMsg "Y": a refusal shows the "Security Access" notice.
bool sfqvn_CheckUserAccess(const std::string& ModCode, int AccessNo, const std::string& ShowMsg);
bool sfqvn_SupervisorOverride(const std::string& ModCode, int AccessNo);
bool sfqvn_DoubleSupervisorOverride(const std::string& ModCode, int AccessNo);

}  // namespace qvn
