/*
 * Two downloads of head-office security data into the store. The sysusg steps replace the
 * company's user groups together with their access rules and parameters. The users download
 * replaces one user, named by the trigger's Account, or every user when that is blank, together
 * with five profile tables; "SYSUSD" only deletes them. Each table is read on its own remote
 * query, and the deletes and inserts run as one batch.
 */
#include "download/users.h"

#include <array>
#include <string>
#include <string_view>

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

// Group limits are written as floats; every other group column is written as text.
constexpr std::array<SqlColumn, 32> kGroupColumns{{
    {"CO"}, {"UserGroup"}, {"GroupDesc"}, {"GroupType"}, {"AllowCash"}, {"AllowCheques"},
    {"AllowCreditCards"}, {"AllowVouchers"}, {"AllowTransfers"}, {"AllowTenderType1"},
    {"AllowTenderType2"}, {"AllowTenderType3"}, {"AllowTenderType4"}, {"TenderType1"},
    {"TenderType2"}, {"TenderType3"}, {"TenderType4"}, {"TenderForm1"}, {"TenderForm2"},
    {"TenderForm3"}, {"TenderForm4"}, {"LimitCash", F}, {"LimitCheques", F},
    {"LimitCreditCards", F}, {"LimitVouchers", F}, {"LimitTransfers", F},
    {"LimitTenderType1", F}, {"LimitTenderType2", F}, {"LimitTenderType3", F},
    {"LimitTenderType4", F}, {"AllowSaleGroup"}, {"BlockSaleGroup"}}};

// AccessNo is written as an integer, as is Paramno in the parameter rows.
constexpr std::array<SqlColumn, 5> kGroupAccessColumns{
    {{"CO"}, {"UserGroup"}, {"ModCode"}, {"AccessNo", I}, {"Options"}}};

constexpr std::array<SqlColumn, 5> kGroupParamColumns{
    {{"CO"}, {"Usergroup"}, {"ModCode"}, {"Paramno", I}, {"ParamValue"}}};

// The user row has no company column, so a user is keyed by UserCode alone.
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
// UserComp lists UserCode first, unlike the other profile tables.
constexpr std::array<SqlColumn, 4> kUserCompColumns{{{"UserCode"}, {"CO"}, {"Branch"}, {"ModCode"}}};
// Prtcopies is the only integer among the form columns.
constexpr std::array<SqlColumn, 10> kUserFormsColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"Txtp"}, {"FormCode"}, {"FormName"}, {"PrinterName"},
     {"Prtcopies", I}, {"PrtmsgmodCode"}, {"PrtmsgCode"}}};
constexpr std::array<SqlColumn, 6> kUserMenuColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"ModCode"}, {"Menukey"}, {"Options"}}};
constexpr std::array<SqlColumn, 6> kUserParamColumns{
    {{"CO"}, {"Branch"}, {"UserCode"}, {"ModCode"}, {"Paramno", I}, {"ParamValue"}}};

// The user code travels in the trigger's Account field.
const std::string& userCode() { return HeadOfficeTrigger.Account; }

// The user's rows (every user's when the trigger names none), keyed as `column` spells it.
KeyValues userKeys(const std::string& column) {
  if (isBlankText(userCode())) return {};
  return {{column, userCode()}};
}

// One of the six user tables: read on its own query, so that every read is done
// before the store changes.
ReplacedTable userTable(db::Query& source, const std::string& select, const std::string& remove,
                        const std::string& insertTable, SqlColumns columns) {
  // The read is keyed on "USERCODE" and the delete on "UserCode"; keyedRows is given the insert
  // table's name.
  ReplacedTable table = keyedRows(source, insertTable, userKeys("USERCODE"), columns);
  table.select = select;
  // Each user table has its own select and delete statement; SYSUSERPARAM alone is read without
  // NOLOCK.
  table.remove = remove;
  table.deleteKeys = userKeys("UserCode");
  // A profile table with no rows for the user is not an error.
  table.emptyAccepted = true;
  // A failed read names the table and its reason in the run log and on the row.
  const std::string readError = "SQL Error Reading Remote : " + insertTable + CR;
  table.texts = {.readErrorLog = readError, .readErrorMessage = readError};
  return table;
}

// The user (or every user) and the five profile tables. `writeFailed`: the row's
// message when the batch fails; empty gives "SQL Error Writing SYSUser : " + reason.
RowReplacement users(const std::string& writeFailed = "") {
  const TTriggerRecord& t = HeadOfficeTrigger;
  RowReplacement replacement{
      .tables = {userTable(gData->remQuery1, "SELECT * FROM SYSUser WITH (NOLOCK) ",
                           "DELETE FROM SYSUser  ", "SYSUSER", kUserColumns),
                 userTable(gData->remQuery2, "SELECT * FROM SYSUSERACCESS WITH (NOLOCK) ",
                           "DELETE FROM SYSUserAccess ", "SYSUSERACCESS", kUserAccessColumns),
                 userTable(gData->remQuery3, "SELECT * FROM SYSUSERCOMP WITH (NOLOCK) ",
                           "DELETE FROM SYSUserComp ", "SYSUSERCOMP", kUserCompColumns),
                 userTable(gData->remQuery4, "SELECT * FROM SYSUSERFORMS WITH (NOLOCK) ",
                           "DELETE FROM SYSUserForms ", "SYSUSERFORMS", kUserFormsColumns),
                 userTable(gData->remQuery5, "SELECT * FROM SYSUSERMENU WITH (NOLOCK) ",
                           "DELETE FROM SYSUserMenu ", "SYSUSERMENU", kUserMenuColumns),
                 userTable(gData->remQuery6, "SELECT * FROM SYSUSERPARAM ",
                           "DELETE FROM SYSUserParam ", "SYSUSERPARAM", kUserParamColumns)},
      .writeFailedMessage = writeFailed};
  // SYSUser overrides the shared settings: its read key is spelled "UserCode", it must find rows,
  // and its texts name the user, for example "UserCode - U1".
  ReplacedTable& user = replacement.tables.front();
  user.keys = userKeys("UserCode");
  user.emptyAccepted = false;
  user.name = "SYSUser";
  const std::string notFound = "[" + t.TxTp + "] - Source Data not Found : UserCode - " + userCode();
  user.texts = {.notFoundLog = notFound,
                .notFoundMessage = notFound,
                .readErrorLog = "SQL ERROR - Reading HQ Table : SYSUSER : " + userCode() + CR,
                .readErrorMessage = "SQL Error reading Source SYSUser: UserCode - " + userCode() + CR};
  return replacement;
}

// The company's groups with their access rules and parameters (a group without either
// is fine).
RowReplacement userGroups() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  auto table = [&](db::Query& source, const std::string& name, const std::string& insertTable,
                   SqlColumns columns, const std::string& readMessage) {
    // Group tables are keyed by company only.
    ReplacedTable out = keyedRows(source, name, {{"CO", t.CO}}, columns);
    out.select = "SELECT * FROM " + name + " WITH (NOLOCK)";
    out.insertTable = insertTable;
    out.emptyAccepted = true;
    // A read error logs the table name but shows the caller's message, for example "SQL Error
    // Reading SYSGrpParam" plus CR.
    out.texts = {.readErrorLog = "SQL ERROR - Reading " + name + CR, .readErrorMessage = readMessage + CR};
    return out;
  };
  RowReplacement replacement{
      .tables = {table(gData->remQuery1, "SYSUserGroup", "SYSUserGroup", kGroupColumns,
                       "SQL Error Reading SysUserGroup"),
                 table(gData->remQuery2, "SYSGrpAccess", "SYSGrpAccess", kGroupAccessColumns,
                       "SQL Error Reading SYSGrpAccess"),
                 table(gData->remQuery3, "SYSGrpParam", "SYSGRPPARAM", kGroupParamColumns,
                       "SQL Error Reading SYSGrpParam")},
      .writeFailedMessage = "SQL Error Writing Target UserGroups for Company: " + t.CO};
  // Only the groups table must find rows, and only it carries not-found texts.
  ReplacedTable& groups = replacement.tables.front();
  groups.emptyAccepted = false;
  groups.texts.notFoundLog = "[" + t.TxTp + "] - Source Data not Found for UserGroups";
  groups.texts.notFoundMessage = "Source User Group Data NOT FOUND";
  return replacement;
}

// The tables of users(), in their order.
enum UserTable : std::size_t { kUser, kUserAccess, kUserComp, kUserForms, kUserMenu, kUserParam };

// The inserts of one of the user tables, read with the user.
bool addUserRows(UserTable table) {
  // Each call rebuilds the whole description and picks one table by position; the enum keeps
  // users() order. The inserts are queued and true is returned regardless, so every step of
  // sysus_AddProfiles runs.
  addReplacedInserts(users().tables.at(table));
  return true;
}

}  // namespace

// ---- user groups ----

QVN_REPLACING_MODULE(sysusg, userGroups)

// ---- users ----

bool sysus_Process() {
  // "SYSUSD" deletes without reading head office.
  if (HeadOfficeTrigger.TxTp == "SYSUSD") {
    // A delete that names no user would empty every user table: refused.
    if (isBlankText(userCode())) {
      HeadOfficeTrigger.ReturnMsg = "[SYSUSD] - No User Code to Delete";
      // No status is set, so the refused trigger keeps this message and is not marked done.
      return false;
    }
    // The delete-only batch reports its own failure message instead of the default one.
    const RowReplacement deletes = users("SQL Error DELETING User Profiles");
    // The deletes are queued and then run alone, with no inserts; status "9" follows only on
    // success.
    if (!sysus_DeleteTarget() || !runReplaceBatch(deletes)) return false;
    HeadOfficeTrigger.Status = "9";
    return true;
  }
  // replaceProcess gets the read, the deletes and an insert step. The insert step adds the user,
  // then its profiles, and runs the batch only when both returned true.
  return replaceProcess(users(), {sysus_GetSourceData, sysus_DeleteTarget, [] {
                                    return sysus_AddUser() && sysus_AddProfiles() && runReplaceBatch(users());
                                  }});
}

// Reads the user and all five profile tables: nothing in the store changes before
// every read has succeeded.
bool sysus_GetSourceData() { return readReplacedSources(users()); }

// Opens the batch that the inserts complete.
bool sysus_DeleteTarget() { return addReplacedDeletes(users()); }

bool sysus_AddUser() { return addUserRows(kUser); }

// Profiles are added in users() table order: UserAccess, UserComp, UserForms, UserMenu, UserParam.
bool sysus_AddProfiles() {
  return sysus_AddUserAccess() && sysus_AddUserComp() && sysus_AddUserForms() &&
         sysus_AddUserMenu() && sysus_AddUserParam();
}

bool sysus_AddUserAccess() { return addUserRows(kUserAccess); }
bool sysus_AddUserComp() { return addUserRows(kUserComp); }
bool sysus_AddUserForms() { return addUserRows(kUserForms); }
bool sysus_AddUserMenu() { return addUserRows(kUserMenu); }
bool sysus_AddUserParam() { return addUserRows(kUserParam); }

}  // namespace qvn
