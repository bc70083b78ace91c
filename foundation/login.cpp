/*
 * Logs a user in through a fixed chain of checks and loads run by sli_LogIn, stopping at the first
 * step that returns false. The chain reads the vcSettings row and connects the company database,
 * then verifies user, group and password. It then chooses the working company and branch, confirms
 * the user may use that pair, and loads company, branch, accounting period, shared branches,
 * parameters and the visible programs. Each step reads through a local named query with the read
 * options and writes its results into session globals and records. A false result leaves its
 * reason in gErrorMessage, while several steps show an SQL error and rethrow it, so callers must
 * handle both outcomes.
 */
#include "foundation/login.h"

#include <cstdint>
#include <cstdlib>

#include "foundation/access_rights.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/machine_config.h"
#include "foundation/parameters.h"
#include "foundation/periods.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"
#include "platform/db/value.h"
#include "platform/os/clock.h"
#include "platform/ui/ui_port.h"

namespace qvn {

namespace {

// Unit name given to sg_ShowSystemError by some steps; the others pass kQueryUnitName.
constexpr const char* kUnitName = "SysLogIn";

// Held for the duration of one log-in.
struct LogInArguments {
  std::string UserCode;
  std::string Password;
  int SettingsRecID = 0;
  std::string CO;
  std::string Branch;
  // The working company and branch: the settings row's defaults, or the requested
  // pair when both are given.
  std::string WorkCO;
  std::string WorkBranch;
  std::string WorkHQBranch;
};
// Shared by every sli_ step; a step called on its own, outside sli_LogIn, sees cleared arguments,
// such as a SettingsRecID of 0.
LogInArguments args;

// The password is not kept once the log-in is over.
struct ForgetArguments {
  // Declared as a local in sli_LogIn, so the reset runs on each return and on an exception that
  // unwinds out of it.
  ~ForgetArguments() { args = LogInArguments{}; }
};

// Returns the query unopened; the caller adds the SQL and opens it.
db::Query readQuery(db::Connection& connection, const char* name) {
  db::Query query(connection, name);
  setReadOptions(query);
  return query;
}

std::string text(const db::Query& q, const char* field) { return q.fieldByName(field).asString(); }

void showLoginBox(const std::string& message) {
  ui::MessageBox box;
  box.title = "Log-in Process";
  box.text = message;
  box.icon = ui::MessageIcon::Error;
  box.buttons = ui::MessageButtons::Ok;
  ui::port().showMessage(box);
}

// A parameter that the log-in keeps as an integer; anything else ends the log-in with
// a conversion error naming the value.
int integerParam(const std::string& value) {
  const std::int64_t number = db::parseInteger(value);
  if (number < INT32_MIN || number > INT32_MAX)
    throw db::ConversionError("'" + value + "' is not a valid integer value");
  return static_cast<int>(number);
}

bool isOneOf(const std::string& value, std::initializer_list<const char*> list) {
  for (const char* item : list)
    if (value == item) return true;
  return false;
}

// Reads "Get_CashOffice_Data": the user's cash-office till, empty when none.
bool getCashOfficeData() {
  auto q = readQuery(gData->Quorvan, "qryCOFTill");
  q.addSql("SELECT * FROM POSCOFTillMst WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(UserRecord.DefCO));
  q.addSql(" AND [Branch] = " + sqlQuote(UserRecord.DefBranch));
  q.addSql(" AND [VisUser] = " + sqlQuote(gUserCode));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: POSCOFTillMst :-") + CR + e.what(), "MAIN000",
                       "Get_CashOffice_Data");
    return false;
  }
  UserRecord.COFTillNo.clear();
  UserRecord.COFTillName.clear();
  if (!q.isEmpty()) {
    q.first();
    UserRecord.COFTillNo = text(q, "COFTillNo");
    UserRecord.COFTillName = text(q, "Name");
  }
  return true;
}

// Fills UserRecord from the SysUser row and sets gUserCode and gUserGroup, which later steps use
// in their WHERE clauses; a blank DefTillNo becomes "999" and a blank printer becomes "Generic /
// Text Only".
void loadUserRecord(const db::Query& q) {
  auto& u = UserRecord;
  u.UserCode = text(q, "UserCode");
  u.UserName = text(q, "UserName");
  u.UserGroup = text(q, "UserGroup");
  u.DefCO = text(q, "DefCO");
  u.DefBranch = text(q, "DefBranch");
  u.DefWH = text(q, "DefWH");
  u.DefSalesRep = text(q, "DefSalesRep");
  u.DefAccount = text(q, "DefAccount");
  u.DefTillNo = text(q, "DefTillNo");
  if (isBlankText(u.DefTillNo)) u.DefTillNo = "999";
  u.EMail = text(q, "EMail");
  u.CellNo = text(q, "CellNo");
  u.UserID = static_cast<int>(q.fieldByName("UserID").asInteger());
  u.Supervisor = text(q, "Supervisor");
  u.SuperCardNo = text(q, "SuperCardNo");
  u.AllowCash = text(q, "AllowCash");
  u.AllowCheques = text(q, "AllowCheques");
  u.AllowCreditCards = text(q, "AllowCreditCards");
  u.AllowVouchers = text(q, "AllowVouchers");
  u.AllowTransfers = text(q, "AllowTransfers");
  // Slot i holds the fields numbered i + 1; for example, slot 0 reads AllowTenderType1 and
  // LimitTenderType1.
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    u.AllowTenderType[i] = q.fieldByName("AllowTenderType" + n).asString();
    u.TenderType[i] = q.fieldByName("TenderType" + n).asString();
    u.TenderForm[i] = q.fieldByName("TenderForm" + n).asString();
    u.LimitTenderType[i] = q.fieldByName("LimitTenderType" + n).asFloat();
  }
  u.LimitCash = q.fieldByName("LimitCash").asFloat();
  u.LimitCreditCards = q.fieldByName("LimitCreditCards").asFloat();
  u.LimitVouchers = q.fieldByName("LimitVouchers").asFloat();
  u.LimitTransfers = q.fieldByName("LimitTransfers").asFloat();
  // The group's values were taken first; the user's own replace them.
  u.AllowViewCost = text(q, "AllowViewCost");
  u.AllowViewProfit = text(q, "AllowViewProfit");
  u.ProfitCalcCost = text(q, "ProfitCalcCost");
  u.PswdDate = text(q, "PswdDate");
  u.UseSession = text(q, "UseSession");
  u.DefaultPrinter = text(q, "DefaultPrinter");
  if (isBlankText(u.DefaultPrinter)) u.DefaultPrinter = "Generic / Text Only";
  gUserCode = u.UserCode;
  gUserGroup = u.UserGroup;
}

// Runs after sli_LoadDefaultBank, so with BRANCH parameter 149 set to "Y" the branch's bank name,
// branch code and account number replace those of the default bank.
void copyBranchDetailsToCompany() {
  auto& c = CompanyRecord;
  const auto& b = BranchRecord;
  c.COName = b.BRName;
  c.COBusAddress = b.BRBusAddress;
  c.COPostAddress = b.BRPostAddress;
  c.COPhone = b.BRTel;
  c.COFax = b.BRFax;
  c.COEMail = b.BREmail;
  c.COWebSite = b.BRWebSite;
  c.CORegNo = b.BRRegNo;
  c.COVatNo = b.BRVATNo;
  c.COBankName = b.BRBankName;
  c.COBranchName = b.BRBranchName;
  c.COBranchCode = b.BRBranchCode;
  c.COAccNo = b.BRAccNo;
  c.COAccName = b.BRAccName;
}

// The calendar month of a "yyyy/mm/dd" date: yyyymm and its first and last days.
void calendarMonthPeriod(const std::string& today) {
  const int year = std::atoi(today.substr(0, 4).c_str());
  const int month = std::atoi(today.substr(5, 2).c_str());
  int nextYear = year, nextMonth = month + 1;
  if (nextMonth > 12) {
    nextMonth = 1;
    ++nextYear;
  }
  int lastYear = 0, lastMonth = 0, lastDay = 0;
  os::civilFromDays(os::daysFromCivil(nextYear, nextMonth, 1) - 1, lastYear, lastMonth, lastDay);
  const std::string ymd = sg_DateToYMD(today);
  gCurrentAP = std::atoi(ymd.substr(0, 6).c_str());
  gAPFromDate = today.substr(0, 8) + "01";
  gAPToDate = today.substr(0, 8) + sg_PadLeft(std::to_string(lastDay), '0', 2);
}

}  // namespace

// Only the company halves of the shared pairs are cleared; gSHSTK and the other branch halves,
// gCO, gBranch and gUserCode keep their values until the next log-in sets them.
void resetLogIn() {
  args = LogInArguments{};
  CompanyDBSettings = TCompanyDBSettings{};
  UserRecord = TUserRecord{};
  CompanyRecord = TCompanyRecord{};
  BranchRecord = TBranchRecord{};
  CompanyParams = TCompanyParams{};
  gSHSTKCO.clear();
  gSHCRDCO.clear();
  gSHDEBCO.clear();
  gSHGLGCO.clear();
  gSHPURCO.clear();
  gSHVIPCO.clear();
}

// The steps must run in this order, since each reads globals set by the one before. gErrorMessage
// is cleared first so that a false result carries only this attempt's reason.
bool sli_LogIn(const std::string& UserCode, const std::string& Password, int SettingsRecID,
               const std::string& CO, const std::string& Branch) {
  gErrorMessage.clear();
  const ForgetArguments forget;
  args = LogInArguments{UserCode, Password, SettingsRecID, CO, Branch, "", "", ""};

  if (!sli_GetCompanySettings()) return false;
  if (!sli_VerifyUser()) return false;
  // The user group above was looked up under the settings row's company.
  if (!isBlankText(args.CO) && !isBlankText(args.Branch)) {
    args.WorkCO = args.CO;
    args.WorkBranch = args.Branch;
  }
  if (!sli_VerifyUserCompany()) return false;
  if (!sli_LoadSystemData()) return false;

  // MNU, SYS and TSH need no module access right; any other gModCode is checked against
  // gModAccessNo.
  if (!isOneOf(gModCode, {"MNU", "SYS", "TSH"}) && !sfqvn_CheckUserAccess(gModCode, gModAccessNo, "N")) {
    gErrorMessage = "Access DENIED to this Module";
    return false;
  }

  sg_WriteSessionValue("DBDisplayName", gDBDisplayName);
  // Built from the trimmed company and branch; for example, " 01 ", "002" and "ADM" give
  // "01-002-ADM".
  gSessionKey = trimmedText(gCO) + "-" + trimmedText(gBranch) + "-" + gUserCode;

  // Its outcome does not change the log-in result.
  sli_Process_Birthday_SMSs();
  return true;
}

// Unlike the other steps, an SQL error here also fills gErrorMessage before rethrowing. The row's
// defaults become the working pair, and the result is that of the connect.
bool sli_GetCompanySettings() {
  auto q = readQuery(cData->QuorvanCommon, "qrySettings");
  q.addSql("SELECT * FROM vcSettings WITH (NOLOCK) ");
  // The record id is quoted as text, so 42 becomes '42'.
  q.addSql(" WHERE [RecID] = " + sqlQuote(std::to_string(args.SettingsRecID)));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("500004", std::string("SQL Error on Table: vcSettings") + CR + e.what(), kUnitName,
                       "sli_GetCompanySettings");
    gErrorMessage = std::string("SQL Error read table : vcSettings") + CR + e.what();
    throw;
  }
  if (q.isEmpty()) {
    gErrorMessage = "Database Settings NOT FOUND for : " + CompanyDBSettings.DBDBase;
    return false;
  }
  q.first();
  auto& s = CompanyDBSettings;
  s.RecID = static_cast<int>(q.fieldByName("RecID").asInteger());
  s.DisplayName = text(q, "DisplayName");
  s.DBConnector = text(q, "DBConnector");
  s.DBHost = text(q, "DBHost");
  s.DBDBase = text(q, "DBDBase");
  s.DBUser = text(q, "DBUser");
  s.DBPswd = text(q, "DBPswd");
  s.DBOnAzure = text(q, "DBOnAzure");
  s.DefCO = text(q, "DefCO");
  s.DefBranch = text(q, "DefBranch");
  s.DefHQBranch = text(q, "DefHQBranch");
  gDBDisplayName = s.DisplayName;
  gDefConnector = s.DBConnector;
  args.WorkCO = s.DefCO;
  args.WorkBranch = s.DefBranch;
  return gData->ConnectDB_QVN(s.DBConnector, s.DBHost, s.DBDBase, s.DBUser, s.DBPswd, s.DBOnAzure);
}

// The group is read, and its cost and password-expiry values are stored, before the password is
// checked, so a failed attempt still leaves them in UserRecord.
bool sli_VerifyUser() {
  auto user = readQuery(gData->Quorvan, "qryUser");
  user.addSql("SELECT * FROM SysUser WITH (NOLOCK) ");
  user.addSql(" WHERE [UserCode] = " + sqlQuote(args.UserCode));
  try {
    user.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error reading Table: SysUser") + CR + e.what(), kQueryUnitName,
                       "sli_VerifyUser");
    return false;
  }
  if (user.isEmpty()) {
    gErrorMessage = "The User Code is INVALID";
    return false;
  }
  user.first();
  const std::string userGroup = text(user, "UserGroup");

  auto group = readQuery(gData->Quorvan, "qryUserGroup");
  group.addSql("SELECT * FROM SysUserGroup WITH (NOLOCK) ");
  group.addSql(" WHERE [CO] = " + sqlQuote(args.WorkCO));
  group.addSql(" AND [UserGroup] = " + sqlQuote(userGroup));
  try {
    group.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error reading Table: SysUserGroup") + CR + e.what(),
                       kQueryUnitName, "sli_VerifyUser");
    return false;
  }
  if (group.isEmpty()) {
    gErrorMessage = "User Group : [" + args.WorkCO + "] " + userGroup + " for User : " + args.UserCode +
                    " WAS NOT FOUND";
    return false;
  }
  group.first();
  UserRecord.AllowViewCost = text(group, "AllowViewCost");
  UserRecord.AllowViewProfit = text(group, "AllowViewProfit");
  UserRecord.ProfitCalcCost = text(group, "ProfitCalcCost");
  UserRecord.PswdExp = text(group, "PswdExp");
  UserRecord.PswdExpDays = static_cast<int>(group.fieldByName("PswdExpDays").asInteger());

  // Blanks around the entered password are dropped before the exact comparison with UserPswd.
  if (trimmedText(args.Password) != text(user, "UserPswd")) {
    gErrorMessage = "Password INVALID";
    showLoginBox("Password is INVALID");
    return false;
  }
  if (text(user, "Status") != "A") {
    showLoginBox("The User as marked as INACTIVE");
    return false;
  }
  loadUserRecord(user);
  return getCashOfficeData();
}

// For UTL the working pair is taken without the SysUserComp check; otherwise gCO and gBranch come
// from the matching row.
bool sli_VerifyUserCompany() {
  if (gModCode == "UTL") {
    gCO = args.WorkCO;
    gBranch = args.WorkBranch;
    return true;
  }
  auto q = readQuery(gData->Quorvan, "qryUserComp");
  q.addSql("SELECT * FROM SysUserComp WITH (NOLOCK) ");
  q.addSql(" WHERE [UserCode] = " + sqlQuote(gUserCode));
  q.addSql(" AND [CO] = " + sqlQuote(args.WorkCO));
  q.addSql(" AND [Branch] = " + sqlQuote(args.WorkBranch));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error reading Table: SysUserComp") + CR + e.what(),
                       kQueryUnitName, "sli_VerifyUserCompany");
    throw;
  }
  if (q.isEmpty()) {
    gErrorMessage = std::string("This User is NOT Allowed Access to :-") + CR + "Company : " + args.WorkCO +
                    " - Branch : " + args.WorkBranch;
    return false;
  }
  q.first();
  gCO = text(q, "CO");
  gBranch = text(q, "Branch");
  return true;
}

// Company and branch must come first, since the period, shared-branch and parameter reads are
// keyed on gCO and gBranch; the parameter and program loads cannot stop the log-in.
bool sli_LoadSystemData() {
  if (!sli_LoadCompany()) return false;
  if (!sli_LoadBranch()) return false;
  if (!sli_GetPeriod()) return false;
  if (!sli_SharedBranches()) return false;
  sli_LoadParameters();
  sli_LoadVisProgs();
  return true;
}

// gCO is replaced by the CO value as stored in SysCompany.
bool sli_LoadCompany() {
  auto q = readQuery(gData->Quorvan, "qryCompany");
  q.addSql("SELECT * FROM SysCompany WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: SysCompany:") + CR + e.what(), kQueryUnitName,
                       "sli_LoadCompany");
    throw;
  }
  if (q.isEmpty()) {
    gErrorMessage = "Company Data NOT FOUND for Company: " + gCO;
    return false;
  }
  q.first();
  auto& c = CompanyRecord;
  c.CO = text(q, "CO");
  c.COName = text(q, "COName");
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    c.COBusAddress[i] = q.fieldByName("COBusAddress" + n).asString();
    c.COPostAddress[i] = q.fieldByName("COPostAddress" + n).asString();
  }
  c.COPhone = text(q, "COPhone");
  c.COFax = text(q, "COFax");
  c.COEMail = text(q, "COEMail");
  c.CORegNo = text(q, "CORegNo");
  c.COVatNo = text(q, "COVatNo");
  c.COWebSite = text(q, "COWebSite");
  c.COBankName = text(q, "COBankName");
  c.COBranchName = text(q, "COBranchName");
  c.COBranchCode = text(q, "COBranchCode");
  c.COAccNo = text(q, "COAccNo");
  c.COAccName = text(q, "COAccName");
  gCO = c.CO;
  return true;
}

bool sli_LoadBranch() {
  auto q = readQuery(gData->Quorvan, "qryBranch");
  q.addSql("SELECT * FROM SysBranch WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [Branch] = " + sqlQuote(gBranch));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: SysBranch:") + CR + e.what(), kQueryUnitName,
                       "sli_LoadBranch");
    throw;
  }
  if (q.isEmpty()) {
    gErrorMessage = "Branch Data NOT FOUND for Branch : [" + gCO + "] - " + gBranch;
    return false;
  }
  q.first();
  auto& b = BranchRecord;
  b.Branch = text(q, "Branch");
  b.BRName = text(q, "BRName");
  for (int i = 0; i < 4; ++i) {
    const std::string n = std::to_string(i + 1);
    b.BRBusAddress[i] = q.fieldByName("BRBusAddress" + n).asString();
    b.BRPostAddress[i] = q.fieldByName("BRPostAddress" + n).asString();
  }
  b.BRTel = text(q, "BRTel");
  b.BREmail = text(q, "BREmail");
  b.BRFax = text(q, "BRFax");
  b.BRWebSite = text(q, "BRWebSite");
  b.BRRegNo = text(q, "BRRegNo");
  b.BRVATNo = text(q, "BRVATNo");
  b.Online = text(q, "Online");
  b.BranchType = text(q, "BranchType");
  b.TradingBranch = text(q, "TradingBranch");
  b.BranchCategory = text(q, "BranchCategory");
  b.ShortName = text(q, "ShortName");
  b.BRBankName = text(q, "BRBankName");
  b.BRBranchName = text(q, "BRBranchName");
  b.BRBranchCode = text(q, "BRBranchCode");
  b.BRAccNo = text(q, "BRAccNo");
  b.BRAccName = text(q, "BRAccName");
  b.BRStatusBarColor = text(q, "BRStatusBarColor");
  gBranch = b.Branch;
  // The branch's ShortName, not BRName, becomes gBranchName.
  gBranchName = b.ShortName;
  return true;
}

bool sli_GetPeriod() {
  const std::string today = sg_GetDate(0);
  auto q = readQuery(gData->Quorvan, "qryPeriod");
  q.addSql("SELECT * FROM SYSAP WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [FromDate] <= " + sqlQuote(today));
  q.addSql(" AND [ToDate] >= " + sqlQuote(today));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("500009", std::string("SQL Error on Table: SYSAP :-") + CR + e.what(), kUnitName,
                       "sli_GetPeriod");
    throw;
  }

  // UTL and MNU accept a missing period by using the calendar month, and accept a found row
  // without the open or active checks.
  if (gModCode == "UTL" || gModCode == "MNU") {
    if (q.isEmpty()) {
      calendarMonthPeriod(today);
      return true;
    }
  } else {
    if (q.isEmpty()) {
      gErrorMessage = "Accounting Period NOT Defined for Date : " + today;
      return false;
    }
    q.first();
    const int ap = static_cast<int>(q.fieldByName("AP").asInteger());
    // A closed period is opened and then accepted; an open but inactive one is refused.
    if (text(q, "APOpen") != "Y") {
      if (!sli_OpenPeriod(ap)) {
        gErrorMessage = "Accounting Period for : " + today + " is NOT OPEN";
        return false;
      }
    } else if (text(q, "APActive") != "Y") {
      gErrorMessage = "Accounting Period for : " + today + " is NOT ACTIVE";
      return false;
    }
  }
  // Rereads the row already opened, so the values are those read before any opening update.
  q.first();
  gCurrentAP = static_cast<int>(q.fieldByName("AP").asInteger());
  gAPFromDate = text(q, "FromDate");
  gAPToDate = text(q, "ToDate");
  return true;
}

// A zero from sld_GetPrevAP(AP, 1) stops with a message box; otherwise one UPDATE setting both
// flags to 'Y' is queued and run as batch 1 on the company database.
bool sli_OpenPeriod(int AP) {
  if (sld_GetPrevAP(AP, 1) == 0) {
    ui::MessageBox box;
    box.title = "Log-in Process";
    box.text = "Accounting Periods NOT Defined for : " + std::to_string(AP) + " and After";
    box.icon = ui::MessageIcon::Error;
    box.buttons = ui::MessageButtons::Ok;
    ui::port().showMessage(box);
    return false;
  }
  sg_AddSQL(std::string("UPDATE SYSAP SET ") + "[Apactive] = " + "'Y'" + "," + "[Apopen] = " + "'Y'" +
                " WHERE CO = " + sqlQuote(gCO) + " AND AP = " + sqlQuote(std::to_string(AP)),
            "NEW");
  return gData->qvn_ExecSQL(1);
}

// Starts every shared pair at the user's own company and branch; a SysBRShare row replaces only
// the branch halves, and the step never returns false.
bool sli_SharedBranches() {
  gSHSTKCO = gSHCRDCO = gSHDEBCO = gSHGLGCO = gSHPURCO = gSHVIPCO = gCO;
  gSHSTK = gSHCRD = gSHDEB = gSHGLG = gSHPUR = gSHVIP = gBranch;
  auto q = readQuery(gData->Quorvan, "qryBRShare");
  q.addSql("SELECT * FROM SysBRShare WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [Branch] = " + sqlQuote(gBranch));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("500007", std::string("SQL Error on Table: SysBRShare") + CR + e.what(), kUnitName,
                       "sli_SharedBranches");
    throw;
  }
  if (!q.isEmpty()) {
    q.first();
    gSHSTK = text(q, "SHSTK");
    gSHCRD = text(q, "SHCRD");
    gSHDEB = text(q, "SHDEB");
    gSHGLG = text(q, "SHGLG");
    gSHPUR = text(q, "SHPUR");
    gSHVIP = text(q, "SHVIP");
  }
  return true;
}

bool sli_LoadParameters() {
  // The log-in goes on without them; their reasons go to the run log.
  if (!par_LoadAllParams(gCO, gBranch)) sys_LogMsg(gErrorMessage);
  if (!acc_LoadAllAccess(gCO, gBranch, gUserCode)) sys_LogMsg(gErrorMessage);

  auto& p = CompanyParams;
  const std::string co40 = trimmedText(sfqvn_GetParam("CO", 40));
  // Taken only when the trimmed value is one character, so "7" gives 7, while blank or "12" leaves
  // ParamCO40 as it was.
  if (co40.size() == 1) p.ParamCO40 = integerParam(co40);
  p.ParamCO30 = sfqvn_GetParam("CO", 30);
  p.CCYCode = trimmedText(sfqvn_GetParam("CO", 32));
  p.CCYName = trimmedText(sfqvn_GetParam("CO", 29));
  for (int i = 0; i < 5; ++i) p.ParamCO80to84[i] = trimmedText(sfqvn_GetParam("CO", 80 + i));
  p.ParamGLG28 = sfqvn_GetParam("GLG", 28);
  if (isBlankText(p.ParamGLG28)) p.ParamGLG28 = "N";
  const std::string glg29 = sfqvn_GetParam("GLG", 29);
  // Blank gives 4 here and 0 for GLG 30; other text goes through integerParam, whose error ends
  // the log-in.
  p.ParamGLG29 = isBlankText(glg29) ? 4 : integerParam(glg29);
  const std::string glg30 = sfqvn_GetParam("GLG", 30);
  p.ParamGLG30 = isBlankText(glg30) ? 0 : integerParam(glg30);

  // Runs after CCYCode is set; a matching currency row replaces the name taken from CO parameter
  // 29.
  sli_LoadCCYDetails();
  if (!isBlankText(sfqvn_GetParam("CO", 69))) sli_LoadDefaultBank();
  if (sfqvn_GetParam("BRANCH", 149) == "Y") copyBranchDetailsToCompany();
  return true;
}

// A missing currency row returns false, which sli_LoadParameters ignores.
bool sli_LoadCCYDetails() {
  auto q = readQuery(gData->Quorvan, "qryCurrency");
  q.addSql("SELECT * FROM SysCurrencyMst WITH (NOLOCK) ");
  q.addSql(" WHERE [CCYCode] = " + sqlQuote(CompanyParams.CCYCode));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: SysCurrencyMst :-") + CR + e.what(),
                       kQueryUnitName, "sli_LoadCCYDetails");
    throw;
  }
  if (q.isEmpty()) return false;
  q.first();
  CompanyParams.CCYName = text(q, "CCYName");
  CompanyParams.CCYSymbol = text(q, "CCYSymbol");
  CompanyParams.CCYNumCode = static_cast<int>(q.fieldByName("CCYNumCode").asInteger());
  return true;
}

// Only bank name, branch code and account number are replaced; COBranchName and COAccName keep the
// company's values.
void sli_LoadDefaultBank() {
  auto q = readQuery(gData->Quorvan, "qryDefaultBank");
  q.addSql("SELECT * FROM GLGBankMaster WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [BankCode] = " + sqlQuote(sfqvn_GetParam("CO", 69)));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: GLGBankMaster :-") + CR + e.what(),
                       kQueryUnitName, "sli_LoadDefaultBank");
    throw;
  }
  if (q.isEmpty()) return;
  q.first();
  CompanyRecord.COBankName = text(q, "BankName");
  CompanyRecord.COBranchCode = text(q, "BranchCode");
  CompanyRecord.COAccNo = text(q, "BankAccNo");
}

// The list is cleared first, so it stays empty after an SQL error; every vcMainMenu row is taken,
// ordered by PgmName.
void sli_LoadVisProgs() {
  gVisibleProgs.clear();
  auto q = readQuery(cData->QuorvanCommon, "qryMainMenu");
  q.addSql("SELECT * FROM vcMainMenu WITH (NOLOCK) ");
  q.addSql("ORDER BY [PgmName] ");
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("500008", std::string("SQL Error on Table: vcMainMenu") + CR + e.what(), kUnitName,
                       "sli_LoadVisProgs");
    throw;
  }
  for (q.first(); !q.eof(); q.next()) gVisibleProgs.push_back(text(q, "DisplayName"));
}

}  // namespace qvn
