// Access rights: loading the logged-in user's rights and checking one of them.
#include "foundation/access_rights.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/supervisor_override.h"
#include "foundation/text_trim.h"
#include "platform/db/query.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

// Unit name that unitPrefix puts in front of each load routine's error message.
constexpr const char* kLoadAccessUnit = "SysLoadAccess";

// Key of a right in TAccessKeyMap: ModCode, an underscore, then AccessNo in decimal, so ("UTL", 3)
// gives "UTL_3".
std::string accessKey(const std::string& modCode, int accessNo) {
  return modCode + "_" + std::to_string(accessNo);
}

// Trims the user code and compares it, with case, against the list from utilityAdministrators,
// whose entries are already trimmed.
bool isUtilityAdministrator(const std::string& userCode) {
  const auto admins = utilityAdministrators();
  return std::find(admins.begin(), admins.end(), trimmedText(userCode)) != admins.end();
}

// For example unitPrefix("acc_Load_RepAccess") gives "[SysLoadAccess.acc_Load_RepAccess] ",
// trailing space included.
std::string unitPrefix(const char* routine) {
  return "[" + std::string(kLoadAccessUnit) + "." + routine + "] ";
}

}  // namespace

// Reads the variable on each call. When it is unset, the result is only the default code.
// Otherwise the text is split at each comma, each piece is trimmed and blank pieces are dropped,
// so " ADM , ,OPS" gives {"ADM", "OPS"} and an empty setting gives an empty list.
std::vector<std::string> utilityAdministrators() {
  const char* setting = std::getenv(kUtilityAdminsVariable);
  if (setting == nullptr) return {kDefaultUtilityAdmin};
  std::vector<std::string> codes;
  const std::string text = setting;
  std::size_t start = 0;
  for (;;) {
    const auto comma = text.find(',', start);
    // For the last piece comma is npos, and npos as the length takes the rest of the text.
    std::string code = trimmedText(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!code.empty()) codes.push_back(std::move(code));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return codes;
}

// Order matters: the base rules must exist before the key map is built over them, group and user
// overrides then rewrite values through that map, and report levels come last. The first step that
// fails stops the load and leaves its reason in gErrorMessage; whatever was loaded before it stays
// in the globals.
bool acc_LoadAllAccess(const std::string& CO, const std::string& Branch, const std::string& UserCode) {
  if (!acc_Load_AccessControl()) return false;
  TAccessKeyMap map;
  for (std::size_t i = 0; i < gAccessRules.size(); ++i)
    map.emplace(accessKey(gAccessRules[i].ModCode, gAccessRules[i].AccessNo), i);  // first one stays
  if (!acc_LoadAllAccess_Overrides(map, CO, Branch, gUserGroup, UserCode)) return false;
  return acc_Load_RepAccess(CO, Branch, UserCode);
}

// Every right of the suite starts as "N"; rights of module "UTL" start as "Y" when gUserCode is a
// utility administrator. On a read error the rules read so far remain in gAccessRules.
bool acc_Load_AccessControl() {
  gAccessRules.clear();
  try {
    const bool utilityAdmin = isUtilityAdministrator(gUserCode);
    db::Query query(cData->QuorvanCommon, "acc_Load_AccessControl");
    setReadOptions(query);
    query.addSql("SELECT * FROM vcSysAccess WITH (NOLOCK) WHERE [Suite] = :Suite ORDER BY [ModCode], [AccessNo]");
    query.setParam("Suite", gSuite);
    query.open();
    for (; !query.eof(); query.next()) {
      TAccessRule rule;
      rule.ModCode = query.fieldByName("ModCode").asString();
      rule.AccessNo = static_cast<int>(query.fieldByName("AccessNo").asInteger());
      rule.AccessName = query.fieldByName("AccessName").asString();
      // && binds tighter than ?:, so the condition is both tests together.
      rule.AccessValue = rule.ModCode == "UTL" && utilityAdmin ? "Y" : "N";
      gAccessRules.push_back(std::move(rule));
    }
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = unitPrefix("acc_Load_AccessControl") + "SQL Error reading \"vcSysAccess\"." + CR +
                    "\"" + e.what() + "\".";
    return false;
  }
}

bool acc_LoadAllAccess_Overrides(TAccessKeyMap& Map, const std::string& CO, const std::string& Branch,
                                 const std::string& UserGroup, const std::string& UserCode) {
  try {
    db::Query query(gData->Quorvan, "acc_LoadAllAccess_Overrides");
    setReadOptions(query);
    // One read for both levels: group rows carry Priority 1 and sort before user rows with
    // Priority 2, so when both set the same right the user's Options are applied last and win.
    query.addSql(
        "SELECT [ModCode], [AccessNo], [Options], 1 AS [Priority] FROM SYSGrpAccess WITH (NOLOCK) "
        " WHERE [CO] = :CO AND [UserGroup] = :UserGroup "
        " UNION ALL SELECT [ModCode], [AccessNo], [Options], 2 AS [Priority] FROM SYSUserAccess WITH (NOLOCK) "
        " WHERE [CO] = :CO AND [Branch] = :Branch AND [UserCode] = :UserCode "
        " ORDER BY [Priority]");
    query.setParam("CO", CO);
    query.setParam("UserGroup", UserGroup);
    query.setParam("Branch", Branch);
    query.setParam("UserCode", UserCode);
    query.open();
    for (; !query.eof(); query.next())
      acc_SetAccessOverride(Map, query.fieldByName("ModCode").asString(),
                            static_cast<int>(query.fieldByName("AccessNo").asInteger()),
                            query.fieldByName("Options").asString());
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = unitPrefix("acc_LoadAllAccess_Overrides") + "SQL Error loading access overrides. \"" +
                    e.what() + "\".";
    return false;
  }
}

// A known key has its value replaced in place. An unknown key is appended with an empty AccessName
// and its index is recorded, so a later row for the same right updates that new entry instead of
// adding another.
void acc_SetAccessOverride(TAccessKeyMap& Map, const std::string& ModCode, int AccessNo,
                           const std::string& Options) {
  const std::string key = accessKey(ModCode, AccessNo);
  if (const auto found = Map.find(key); found != Map.end()) {
    gAccessRules[found->second].AccessValue = Options;
    return;
  }
  gAccessRules.push_back(TAccessRule{ModCode, AccessNo, Options, ""});
  Map.emplace(key, gAccessRules.size() - 1);
}

// Three reads in order: the levels, then the user group's grants, which set Allowed, then the
// user's rows. Each user row sets Allowed to whether AllowAccess is 1, so it can also take a group
// grant away. Grant rows for a level not in SysRepAccessLevel are ignored.
bool acc_Load_RepAccess(const std::string& CO, const std::string& Branch, const std::string& UserCode) {
  gRepAccessRules.clear();
  std::map<int, std::size_t> byLevel;

  // Each read reports its own table; a level listed twice fails like a read error.
  const char* table = "SysRepAccessLevel";
  try {
    db::Query levels(gData->Quorvan, "acc_Load_RepAccess");
    setReadOptions(levels);
    levels.addSql("SELECT * FROM SysRepAccessLevel WITH (NOLOCK) ORDER BY [AccessLevel]");
    levels.open();
    for (; !levels.eof(); levels.next()) {
      TRepAccessRule rule;
      rule.AccessLevel = static_cast<int>(levels.fieldByName("AccessLevel").asInteger());
      rule.Description = levels.fieldByName("Description").asString();
      // byLevel maps each level to its index in gRepAccessRules so the grant reads below find it
      // without a search.
      if (!byLevel.emplace(rule.AccessLevel, gRepAccessRules.size()).second)
        throw std::runtime_error("Duplicate AccessLevel " + std::to_string(rule.AccessLevel));
      gRepAccessRules.push_back(std::move(rule));
    }

    table = "SYSGrpRepAccess";
    db::Query group(gData->Quorvan, "acc_Load_RepAccess");
    setReadOptions(group);
    group.addSql("SELECT [AccessLevel] FROM SYSGrpRepAccess WITH (NOLOCK) WHERE [UserGroup] = :UserGroup");
    group.setParam("UserGroup", gUserGroup);
    group.open();
    for (; !group.eof(); group.next()) {
      const auto found = byLevel.find(static_cast<int>(group.fieldByName("AccessLevel").asInteger()));
      if (found != byLevel.end()) gRepAccessRules[found->second].Allowed = true;
    }

    table = "SYSUserRepAccess";
    db::Query user(gData->Quorvan, "acc_Load_RepAccess");
    setReadOptions(user);
    user.addSql(
        "SELECT [AccessLevel], [AllowAccess] FROM SYSUserRepAccess WITH (NOLOCK) WHERE [CO] = :CO AND "
        "[Branch] = :Branch AND [UserCode] = :UserCode");
    user.setParam("CO", CO);
    user.setParam("Branch", Branch);
    user.setParam("UserCode", UserCode);
    user.open();
    for (; !user.eof(); user.next()) {
      const auto found = byLevel.find(static_cast<int>(user.fieldByName("AccessLevel").asInteger()));
      if (found != byLevel.end())
        gRepAccessRules[found->second].Allowed = user.fieldByName("AllowAccess").asInteger() == 1;
    }
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = unitPrefix("acc_Load_RepAccess") + "SQL Error on " + table + ": " + e.what();
    return false;
  }
}

// Linear search; the first rule matching both fields wins.
std::string sfqvn_GetAccessValue(const std::string& ModCode, int AccessNo) {
  for (const auto& rule : gAccessRules)
    if (rule.AccessNo == AccessNo && rule.ModCode == ModCode) return rule.AccessValue;
  return {};
}

// A value needing an over-ride grants only when the supervisor dialog returns "OK". "N", "" and
// any other value fall through to refusal.
bool sfqvn_CheckUserAccess(const std::string& ModCode, int AccessNo, const std::string& ShowMsg) {
  const std::string value = sfqvn_GetAccessValue(ModCode, AccessNo);
  if (value == "Y") return true;
  if ((value == "S" || value == "F" || value == "G") && sfqvn_SupervisorOverride(ModCode, AccessNo))
    return true;
  if ((value == "D" || value == "W" || value == "V") && sfqvn_DoubleSupervisorOverride(ModCode, AccessNo))
    return true;
  if (ShowMsg == "Y")
    sg_ShowSecurityAccess(ModCode + " [" + std::to_string(AccessNo) + "]", "SysFuncQuorvan",
                          "sfqvn_CheckUserAccess", 0);
  return false;
}

// Runs the dialog only when FormShow did not already ask to close. Either way the result is read
// from xReturn, and only "OK" grants.
bool sfqvn_SupervisorOverride(const std::string& ModCode, int AccessNo) {
  TfrmCMN900 form;
  form.xModCode = ModCode;
  form.xAccessNo = AccessNo;
  form.FormShow();
  if (!form.closeRequested()) ui::port().runDialog(form);
  return form.xReturn == "OK";
}

bool sfqvn_DoubleSupervisorOverride(const std::string& ModCode, int AccessNo) {
  TfrmCMN901 form;
  form.xModCode = ModCode;
  form.xAccessNo = AccessNo;
  form.FormShow();
  if (!form.closeRequested()) ui::port().runDialog(form);
  return form.xReturn == "OK";
}

}  // namespace qvn
