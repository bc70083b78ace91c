#include "download/users.h"

#include <array>
#include <string>
#include <string_view>

#include "download/queries_closed.h"
#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

constexpr std::array<SqlColumn, 32> kGroupColumns{{
    {"CO"}, {"UserGroup"}, {"GroupDesc"}, {"GroupType"}, {"AllowCash"}, {"AllowCheques"},
    {"AllowCreditCards"}, {"AllowVouchers"}, {"AllowTransfers"}, {"AllowTenderType1"},
    {"AllowTenderType2"}, {"AllowTenderType3"}, {"AllowTenderType4"}, {"TenderType1"},
    {"TenderType2"}, {"TenderType3"}, {"TenderType4"}, {"TenderForm1"}, {"TenderForm2"},
    {"TenderForm3"}, {"TenderForm4"}, {"LimitCash", F}, {"LimitCheques", F},
    {"LimitCreditCards", F}, {"LimitVouchers", F}, {"LimitTransfers", F},
    {"LimitTenderType1", F}, {"LimitTenderType2", F}, {"LimitTenderType3", F},
    {"LimitTenderType4", F}, {"AllowSaleGroup"}, {"BlockSaleGroup"}}};

constexpr std::array<SqlColumn, 5> kGroupAccessColumns{
    {{"CO"}, {"UserGroup"}, {"ModCode"}, {"AccessNo", I}, {"Options"}}};

constexpr std::array<SqlColumn, 5> kGroupParamColumns{
    {{"CO"}, {"Usergroup"}, {"ModCode"}, {"Paramno", I}, {"ParamValue"}}};

constexpr std::array<SqlColumn, 43> kUserColumns{{
    {"UserCode"}, {"Userpswd"}, {"UserName"}, {"Status"}, {"Defco"}, {"PswdDate"},
    {"DefBranch"}, {"DefSalesrep"}, {"DefAccount"}, {"Deftillno"}, {"Inuse"}, {"Usergroup"},
    {"Supervisor"}, {"Supercardno"}, {"Allowcash"}, {"Allowcheques"}, {"Allowcreditcards"},
    {"Allowvouchers"}, {"Allowtransfers"}, {"AllowtenderType1"}, {"AllowtenderType2"},
    {"AllowtenderType3"}, {"AllowtenderType4"}, {"TenderType1"}, {"TenderType2"},
    {"TenderType3"}, {"TenderType4"}, {"Limitcash", F}, {"Limitcheques", F},
    {"Limitcreditcards", F}, {"Limitvouchers", F}, {"Limittransfers", F},
    {"LimittenderType1", F}, {"LimittenderType2", F}, {"LimittenderType3", F},
    {"LimittenderType4", F}, {"Defwh"}, {"Tenderform1"}, {"Tenderform2"}, {"Tenderform3"},
    {"Tenderform4"}, {"License"}, {"Defaultprinter"}}};

constexpr std::array<SqlColumn, 6> kUserAccessColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"ModCode"}, {"Accessno", I}, {"Options"}}};
constexpr std::array<SqlColumn, 4> kUserCompColumns{{{"UserCode"}, {"CO"}, {"Branch"}, {"ModCode"}}};
constexpr std::array<SqlColumn, 10> kUserFormsColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"Txtp"}, {"FormCode"}, {"FormName"}, {"PrinterName"},
     {"Prtcopies", I}, {"PrtmsgmodCode"}, {"PrtmsgCode"}}};
constexpr std::array<SqlColumn, 6> kUserMenuColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"ModCode"}, {"Menukey"}, {"Options"}}};
constexpr std::array<SqlColumn, 6> kUserParamColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"ModCode"}, {"Paramno", I}, {"ParamValue"}}};

// One of the user's profile tables: how it is read, and the INSERT of each row.
struct UserProfile {
  std::string_view name;  // as the failure names it
  std::string_view select;
  std::string_view insertTable;
  SqlColumns columns;
};

constexpr UserProfile kUserAccess{"SYSUSERACCESS", "SELECT * FROM SYSUSERACCESS WITH (NOLOCK) ",
                                  "SYSUSERACCESS", kUserAccessColumns};
constexpr UserProfile kUserComp{"SYSUSERCOMP", "SELECT * FROM SYSUSERCOMP WITH (NOLOCK) ",
                                "SYSUSERCOMP", kUserCompColumns};
constexpr UserProfile kUserForms{"SYSUSERFORMS", "SELECT * FROM SYSUSERFORMS WITH (NOLOCK) ",
                                 "SYSUSERFORMS", kUserFormsColumns};
constexpr UserProfile kUserMenu{"SYSUSERMENU", "SELECT * FROM SYSUSERMENU WITH (NOLOCK) ",
                                "SYSUSERMENU", kUserMenuColumns};
constexpr UserProfile kUserParam{"SYSUSERPARAM", "SELECT * FROM SYSUSERPARAM ", "SYSUSERPARAM",
                                 kUserParamColumns};

// The six user tables, emptied of the user (or of every user).
constexpr std::array<std::string_view, 6> kUserDeletes = {
    "DELETE FROM SYSUser  ",       "DELETE FROM SYSUserAccess ", "DELETE FROM SYSUserComp ",
    "DELETE FROM SYSUserForms ",   "DELETE FROM SYSUserMenu ",   "DELETE FROM SYSUserParam "};

const std::string& userCode() { return HeadOfficeTrigger.Account; }

// " WHERE <column> = 'code'" when the trigger names a user; every user otherwise.
std::string userCondition(std::string_view column) {
  if (isBlankText(userCode())) return "";
  return " WHERE " + std::string(column) + " = " + sqlQuote(userCode());
}

std::string insertColumns(SqlColumns columns) { return sqlColumnList(columns, ","); }

bool addUserProfile(const UserProfile& profile) {
  db::Query& query = gData->remQuery2;
  const bool opened = openSourceRows(
      query, {std::string(profile.select) + userCondition("USERCODE")}, [&](const std::string& reason) {
        const std::string text = "SQL Error Reading Remote : " + std::string(profile.name) + CR + reason;
        sys_LogMsg(text);
        HeadOfficeTrigger.ReturnMsg = text;
      });
  if (!opened) return false;
  addRowInserts(profile.insertTable, insertColumns(profile.columns), profile.columns, query);
  return true;
}

}  // namespace

// ---- user groups ----

bool sysusg_Process() {
  QueriesClosedOnExit closeQueries{&gData->remQuery1, &gData->remQuery2, &gData->remQuery3};
  if (!sysusg_GetSourceData()) return false;
  // The deletes wait in the batch and commit with the inserts.
  sg_ClearSQL();
  if (!sysusg_DeleteTarget()) return false;
  if (!sysusg_AddTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool sysusg_GetSourceData() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const std::string where = " WHERE CO = " + sqlQuote(t.CO);
  auto failed = [](const char* table, const char* message) {
    return [table, message](const std::string& reason) {
      sys_LogMsg(std::string("SQL ERROR - Reading ") + table + CR + reason);
      HeadOfficeTrigger.ReturnMsg = message;
    };
  };
  if (!openSourceRows(gData->remQuery1, {"SELECT * FROM SYSUserGroup WITH (NOLOCK)", where},
                      failed("SYSUserGroup", "SQL Error Reading SysUserGroup")))
    return false;
  if (gData->remQuery1.isEmpty()) {
    sys_LogMsg("[" + t.TxTp + "] - Source Data not Found for UserGroups");
    HeadOfficeTrigger.ReturnMsg = "Source User Group Data NOT FOUND";
    return false;
  }
  return openSourceRows(gData->remQuery2, {"SELECT * FROM SYSGrpAccess WITH (NOLOCK)", where},
                        failed("SYSGrpAccess", "SQL Error Reading SYSGrpAccess")) &&
         openSourceRows(gData->remQuery3, {"SELECT * FROM SYSGrpParam WITH (NOLOCK)", where},
                        failed("SYSGrpParam", "SQL Error Reading SYSGrpParam"));
}

bool sysusg_DeleteTarget() {
  const std::string where = " WHERE CO = " + sqlQuote(HeadOfficeTrigger.CO);
  for (const char* table : {"DELETE FROM SYSUserGroup ", "DELETE FROM SYSGrpAccess ", "DELETE FROM SYSGrpParam "})
    sg_AddSQL(table + where);
  return true;
}

bool sysusg_AddTarget() {
  addRowInserts("SYSUserGroup", insertColumns(kGroupColumns), kGroupColumns, gData->remQuery1);
  addRowInserts("SYSGrpAccess", insertColumns(kGroupAccessColumns), kGroupAccessColumns, gData->remQuery2);
  addRowInserts("SYSGRPPARAM", insertColumns(kGroupParamColumns), kGroupParamColumns, gData->remQuery3);
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = "SQL Error Writing Target UserGroups for Company: " + HeadOfficeTrigger.CO;
  return false;
}

// ---- users ----

bool sysus_Process() {
  QueriesClosedOnExit closeQueries{&gData->remQuery1, &gData->remQuery2};
  const TTriggerRecord& t = HeadOfficeTrigger;
  if (t.TxTp == "SYSUSD") {
    // A delete that names no user would empty every user table: refused.
    if (isBlankText(userCode())) {
      HeadOfficeTrigger.ReturnMsg = "[SYSUSD] - No User Code to Delete";
      return false;
    }
    sg_ClearSQL();
    if (!sysus_DeleteTarget() || !gData->qvn_ExecSQL(1)) {
      HeadOfficeTrigger.ReturnMsg = "SQL Error DELETING User Profiles";
      return false;
    }
    HeadOfficeTrigger.Status = "9";
    return true;
  }
  if (!sysus_GetSourceData()) return false;
  // Every head-office read happens before anything runs in the store; the deletes then
  // commit with the inserts.
  sg_ClearSQL();
  if (!sysus_DeleteTarget()) {
    HeadOfficeTrigger.ReturnMsg = "SQL Error DELETING User Profiles";
    return false;
  }
  if (!sysus_AddUser() || !sysus_AddProfiles()) {
    sg_ClearSQL();
    return false;
  }
  if (!gData->qvn_ExecSQL(1)) {
    HeadOfficeTrigger.ReturnMsg = "SQL Error Writing SYSUser : " + gErrorMessage;
    return false;
  }
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool sysus_GetSourceData() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  db::Query& query = gData->remQuery1;
  if (!openSourceRows(query, {"SELECT * FROM SYSUser WITH (NOLOCK) " + userCondition("UserCode")},
                      [&](const std::string& reason) {
                        sys_LogMsg("SQL ERROR - Reading HQ Table : SYSUSER : " + userCode() + CR + reason);
                        HeadOfficeTrigger.ReturnMsg = "SQL Error reading Source SYSUser: UserCode - " + userCode();
                      }))
    return false;
  if (query.isEmpty()) {
    HeadOfficeTrigger.ReturnMsg = "[" + t.TxTp + "] - Source Data not Found : UserCode - " + userCode();
    sys_LogMsg(HeadOfficeTrigger.ReturnMsg);
    return false;
  }
  return true;
}

bool sysus_DeleteTarget() {
  for (std::string_view statement : kUserDeletes)
    sg_AddSQL(std::string(statement) + userCondition("UserCode"));
  return true;
}

bool sysus_AddUser() {
  addRowInserts("SYSUSER", insertColumns(kUserColumns), kUserColumns, gData->remQuery1);
  return true;
}

bool sysus_AddProfiles() {
  return sysus_AddUserAccess() && sysus_AddUserComp() && sysus_AddUserForms() &&
         sysus_AddUserMenu() && sysus_AddUserParam();
}

bool sysus_AddUserAccess() { return addUserProfile(kUserAccess); }
bool sysus_AddUserComp() { return addUserProfile(kUserComp); }
bool sysus_AddUserForms() { return addUserProfile(kUserForms); }
bool sysus_AddUserMenu() { return addUserProfile(kUserMenu); }
bool sysus_AddUserParam() { return addUserProfile(kUserParam); }

}  // namespace qvn
