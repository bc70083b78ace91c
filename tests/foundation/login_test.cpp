/*
 * Drives sli_LogIn against two databases: a common one holding the settings row, the menu and the
 * parameter rows, and a store one holding the user, company, branch, period and lookup rows. The
 * fixture seeds both through execSql on common() and store(). Each test changes one table and then
 * checks one of four outcomes: the session globals, the dialogs and log entries recorded in ui_,
 * gErrorMessage, or a raised exception. Tests that run several cases in one body call TearDown and
 * then SetUp between cases, so every case starts again from the seeded rows.
 */
#include "foundation/login.h"

#include <gtest/gtest.h>

#include "foundation/data_modules.h"
#include "foundation/machine_config.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/db/value.h"
#include "platform/os/ini_file.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

// Seeds a state in which a bare log-in succeeds: one active user with a group and a company and
// branch grant, one company and branch, two consecutive open periods, a tax rate, a currency and a
// cash-office till.
class LogInTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    gData->CloseDB_QVN();  // the log-in connects the store itself, from the settings row
    // This is the only settings row, so it gets RecID 1, which logIn() asks for. DBDBase names the
    // store database, and the log-in connects to it from this row.
    execSql(common(),
            "INSERT INTO vcSettings ([DisplayName],[DBConnector],[DBHost],[DBDBase],[DBUser],[DBPswd],[DBOnAzure],"
            "[DefCO],[DefBranch],[DefHQBranch]) VALUES ('Store One','QVNODBC'," +
                sqlQuote(dbHost()) + "," + sqlQuote(kStoreDB) + ",'sa','pw','N','01','001','000')");
    // The rows are inserted out of alphabetical order; the first test expects gVisibleProgs sorted
    // by display name.
    execSql(common(),
            "INSERT INTO vcMainMenu ([PgmName],[DisplayName]) VALUES ('qvnPOS','Point of Sale');"
            "INSERT INTO vcMainMenu ([PgmName],[DisplayName]) VALUES ('qvnACC','Accounts');"
            "INSERT INTO vcMainMenu ([PgmName],[DisplayName]) VALUES ('qvnBRServer','Branch Server');");
    // The values are padded so the first test can show which parameters are trimmed and which are
    // kept verbatim.
    addParam("C", "", 32, " ZAR ");
    addParam("C", "", 29, " Rand ");
    addParam("C", "", 30, " kept as is ");
    addParam("C", "", 40, " 2 ");
    addParam("C", "", 80, " a ");
    addParam("C", "", 84, " e ");
    // A blank type with module GLG makes this a module-scoped row rather than a company one.
    addParam("", "GLG", 30, "7");
    // DefTillNo and DefaultPrinter are left blank so that the values the log-in supplies become
    // visible. AllowViewCost is Y here but N on the group row, which lets the test check which one
    // wins. Period 202611 comes before 202612 so that the period-opening tests have an earlier
    // period.
    execSql(store(),
            "INSERT INTO SysUser ([UserCode],[UserPswd],[UserName],[Status],[UserGroup],[DefCO],[DefBranch],"
            "[DefTillNo],[DefaultPrinter],[UserID],[LimitCash],[AllowViewCost],[TenderType4],[LimitTenderType2]) "
            "VALUES ('SYSTEM','Secret1','System User','A','ADM','01','001','','',17,'250.5','Y','EFT','12.25');"
            "INSERT INTO SysUserGroup ([CO],[UserGroup],[AllowViewCost],[PswdExp],[PswdExpDays]) "
            "VALUES ('01','ADM','N','Y',30);"
            "INSERT INTO SysUserComp ([UserCode],[CO],[Branch]) VALUES ('SYSTEM','01','001');"
            "INSERT INTO SysCompany ([CO],[COName],[COBusAddress1],[COBankName],[COBranchCode],[COAccNo],[COPhone]) "
            "VALUES ('01','Quorvan Stores','1 Main Road','Co Bank','100','111','011 100');"
            "INSERT INTO SYSBranch ([CO],[Branch],[BRName],[ShortName],[BRBusAddress1],[BRTel],[BRBankName],"
            "[BRBranchCode],[BRAccNo]) VALUES ('01','001','Main Street Branch','Main St','9 High St','021 900',"
            "'Br Bank','900','999');"
            "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) "
            "VALUES ('01',202611,'2026/11/01','2026/11/30','Y','Y');"
            "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) "
            "VALUES ('01',202612,'2026/12/01','2026/12/31','Y','Y');"
            "INSERT INTO SysTax ([SeqNo],[TaxCode],[TaxDesc],[TaxRate]) VALUES (1,'S','Standard',15);"
            "INSERT INTO SysCurrencyMst ([CCYCode],[CCYName],[CCYSymbol],[CCYNumCode]) "
            "VALUES ('ZAR','South African Rand','R',710);"
            "INSERT INTO POSCOFTillMst ([CO],[Branch],[COFTillNo],[Name],[VisUser]) "
            "VALUES ('01','001','C01','Cash Office','SYSTEM');");
  }

  // Adds one vcSysParmControl row to the common database; the log-in reads its DefaultValue.
  void addParam(const std::string& type, const std::string& module, int number, const std::string& value) {
    execSql(common(), "INSERT INTO vcSysParmControl ([Suite],[ParmType],[ModCode],[ParmNo],[DefaultValue]) VALUES "
                      "('QUORVAN'," + sqlQuote(type) + "," + sqlQuote(module) + "," + sqlQuote(number) + "," +
                          sqlQuote(value) + ")");
  }
  // Always logs in as SYSTEM against settings row 1. Empty company and branch leave the settings
  // row's DefCO and DefBranch in force.
  bool logIn(const std::string& password = "Secret1", const std::string& co = "", const std::string& branch = "") {
    return sli_LogIn("SYSTEM", password, 1, co, branch);
  }
  // Returns a single value from the store database as text, for checking rows the log-in updated.
  std::string storeValue(const std::string& sql) { return selectValue(store(), sql); }
};

TEST_F(LogInTest, LoadsTheSessionFromTheSettingsRowAndTheStoreDatabase) {
  ASSERT_TRUE(logIn()) << gErrorMessage;

  // The log-in reopened the store connection that SetUp closed.
  EXPECT_TRUE(gData->Quorvan.connected());
  EXPECT_EQ(CompanyDBSettings.RecID, 1);
  EXPECT_EQ(CompanyDBSettings.DBUser, "sa");
  EXPECT_EQ(CompanyDBSettings.DefHQBranch, "000");
  EXPECT_EQ(gDBDisplayName, "Store One");
  EXPECT_EQ(gDefConnector, "QVNODBC");
  EXPECT_EQ(gUserCode, "SYSTEM");
  EXPECT_EQ(gUserGroup, "ADM");
  EXPECT_EQ(gCO, "01");
  EXPECT_EQ(gBranch, "001");
  EXPECT_EQ(gBranchName, "Main St");
  EXPECT_EQ(CompanyRecord.COName, "Quorvan Stores");
  EXPECT_EQ(BranchRecord.BRName, "Main Street Branch");

  const auto& u = UserRecord;
  EXPECT_EQ(u.UserName, "System User");
  // DefTillNo and DefaultPrinter were stored blank; these are the values the log-in puts in their
  // place.
  EXPECT_EQ(u.DefTillNo, "999");
  EXPECT_EQ(u.DefaultPrinter, "Generic / Text Only");
  EXPECT_EQ(u.UserID, 17);
  EXPECT_DOUBLE_EQ(u.LimitCash, 250.5);
  // The arrays are zero-based, so LimitTenderType2 lands in [1] and TenderType4 lands in [3].
  EXPECT_DOUBLE_EQ(u.LimitTenderType[1], 12.25);
  EXPECT_EQ(u.TenderType[3], "EFT");
  EXPECT_EQ(u.AllowViewCost, "Y");  // the user's value replaces the group's
  // PswdExp and PswdExpDays come from the group row, because the user row does not set them.
  EXPECT_EQ(u.PswdExp, "Y");
  EXPECT_EQ(u.PswdExpDays, 30);
  // The till comes from the POSCOFTillMst row whose VisUser is this user.
  EXPECT_EQ(u.COFTillNo, "C01");
  EXPECT_EQ(u.COFTillName, "Cash Office");

  // Both periods are active and open; the one holding the current date is chosen.
  EXPECT_EQ(gCurrentAP, 202612);
  EXPECT_EQ(gAPFromDate, "2026/12/01");
  EXPECT_EQ(gAPToDate, "2026/12/31");
  // With no SysBRShare row, every shared branch falls back to the log-in branch and every shared
  // company to the log-in company.
  for (const std::string* shared : {&gSHSTK, &gSHCRD, &gSHDEB, &gSHGLG, &gSHPUR, &gSHVIP}) EXPECT_EQ(*shared, "001");
  for (const std::string* shared : {&gSHSTKCO, &gSHCRDCO, &gSHDEBCO, &gSHGLGCO, &gSHPURCO, &gSHVIPCO})
    EXPECT_EQ(*shared, "01");

  const auto& p = CompanyParams;
  EXPECT_EQ(p.CCYCode, "ZAR");
  EXPECT_EQ(p.CCYName, "South African Rand");
  EXPECT_EQ(p.CCYSymbol, "R");
  EXPECT_EQ(p.CCYNumCode, 710);
  // Parameter C 30 keeps its blanks, while C 40 and C 80 to 84 are trimmed before use.
  EXPECT_EQ(p.ParamCO30, " kept as is ");
  EXPECT_EQ(p.ParamCO40, 2);
  EXPECT_EQ(p.ParamCO80to84[0], "a");
  EXPECT_EQ(p.ParamCO80to84[4], "e");
  // There are no rows for GLG 28 and 29, so these are the log-in's defaults; GLG 30 comes from the
  // seeded row.
  EXPECT_EQ(p.ParamGLG28, "N");
  EXPECT_EQ(p.ParamGLG29, 4);
  EXPECT_EQ(p.ParamGLG30, 7);
  EXPECT_EQ(CompanyRecord.COBankName, "Co Bank");  // no default bank, no branch details

  // The names come back sorted by display name, not in insertion order.
  EXPECT_EQ(gVisibleProgs, (std::vector<std::string>{"Accounts", "Branch Server", "Point of Sale"}));
  // The session file read here is the Default one, yet gSessionKey ends as 01-001-SYSTEM, so the
  // display name was written before the key changed.
  os::IniFile session(gExePath + "Session/qvnSSN-Default.ini");
  EXPECT_EQ(session.readString("qvnSYS", "DBDisplayName", "?"), "Store One");
  EXPECT_EQ(gSessionKey, "01-001-SYSTEM");
  // A successful log-in shows no message box and no system-error dialog.
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_TRUE(ui_->systemErrors.empty());
}

TEST_F(LogInTest, EachRefusalEndsTheLogInWithItsMessage) {
  // For each case: start from the seeded rows, run the setup against the store, call the log-in,
  // and expect failure with exactly the given text in gErrorMessage.
  const struct {
    const char* name;
    std::string setup;  // store statements run first
    std::string password;
    int settingsRecID;
    std::string error;
  } cases[] = {
      {"no settings row", "", "Secret1", 9, "Database Settings NOT FOUND for : "},
      {"unknown user", "UPDATE SysUser SET [UserCode] = 'OTHER'", "Secret1", 1, "The User Code is INVALID"},
      {"no user group", "DELETE FROM SysUserGroup", "Secret1", 1,
       "User Group : [01] ADM for User : SYSTEM WAS NOT FOUND"},
      {"password case counts", "", "secret1", 1, "Password INVALID"},
      {"stored password with a trailing blank", "UPDATE SysUser SET [UserPswd] = 'Secret1 '", "Secret1", 1,
       "Password INVALID"},
      {"no access to the company", "DELETE FROM SysUserComp", "Secret1", 1,
       "This User is NOT Allowed Access to :-\rCompany : 01 - Branch : 001"},
      {"no company", "DELETE FROM SysCompany", "Secret1", 1, "Company Data NOT FOUND for Company: 01"},
      {"no branch", "DELETE FROM SYSBranch", "Secret1", 1, "Branch Data NOT FOUND for Branch : [01] - 001"},
      {"no period", "DELETE FROM SysAP WHERE [AP] = 202612", "Secret1", 1,
       "Accounting Period NOT Defined for Date : 2026/12/14"},
      {"inactive period", "UPDATE SysAP SET [APActive] = 'N'", "Secret1", 1,
       "Accounting Period for : 2026/12/14 is NOT ACTIVE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.setup.empty()) execSql(store(), c.setup);
    // RecID 9 matches no settings row. That message ends right after the colon because no database
    // name has been loaded yet in this run.
    EXPECT_FALSE(sli_LogIn("SYSTEM", c.password, c.settingsRecID, "", ""));
    // The password is compared with case, so lower case fails. A stored trailing blank also fails,
    // while trailing blanks typed by the user pass in a later test.
    EXPECT_EQ(gErrorMessage, c.error);
    // Put the fixture's rows back for the next case.
    TearDown();
    SetUp();
  }
}

TEST_F(LogInTest, PasswordAndInactiveUserShowAMessageBox) {
  EXPECT_FALSE(logIn("wrong"));
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].title, "Log-in Process");
  // The box text differs from the Password INVALID text that the refusal cases find in
  // gErrorMessage.
  EXPECT_EQ(ui_->messages[0].text, "Password is INVALID");
  EXPECT_EQ(ui_->messages[0].icon, ui::MessageIcon::Error);

  execSql(store(), "UPDATE SysUser SET [Status] = 'I'");
  EXPECT_FALSE(logIn());
  ASSERT_EQ(ui_->messages.size(), 2u);
  EXPECT_EQ(ui_->messages[1].text, "The User as marked as INACTIVE");
  EXPECT_EQ(gErrorMessage, "");
}

TEST_F(LogInTest, TrailingBlanksTypedAfterThePasswordAreIgnored) {
  // Blanks after the typed password are dropped before the comparison, unlike blanks inside the
  // stored one.
  EXPECT_TRUE(logIn("Secret1  ")) << gErrorMessage;
}

TEST_F(LogInTest, TheRequestedCompanyAndBranchCountOnlyTogether) {
  // Grants company 02, branch 005 with its own company, branch and open period rows, but adds no
  // user group under 02.
  execSql(store(),
          "INSERT INTO SysUserComp ([UserCode],[CO],[Branch]) VALUES ('SYSTEM','02','005');"
          "INSERT INTO SysCompany ([CO],[COName]) VALUES ('02','Second Co');"
          "INSERT INTO SYSBranch ([CO],[Branch],[ShortName]) VALUES ('02','005','Far Branch');"
          "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) "
          "VALUES ('02',202612,'2026/12/01','2026/12/31','Y','Y');");

  // Company without branch: the settings row's defaults.
  ASSERT_TRUE(logIn("Secret1", "02", " ")) << gErrorMessage;
  // A blank branch makes the log-in ignore the requested company as well.
  EXPECT_EQ(gCO, "01");
  EXPECT_EQ(gBranch, "001");

  // Both given: served, though the user group exists only under the settings row's company.
  ASSERT_TRUE(logIn("Secret1", "02", "005")) << gErrorMessage;
  EXPECT_EQ(gCO, "02");
  EXPECT_EQ(gBranch, "005");
  EXPECT_EQ(gBranchName, "Far Branch");
  // The session key joins company, branch and user code with dashes.
  EXPECT_EQ(gSessionKey, "02-005-SYSTEM");
}

TEST_F(LogInTest, AClosedPeriodIsOpenedWhenAnEarlierPeriodExists) {
  // Closes and deactivates the current period while the earlier one stays open.
  execSql(store(), "UPDATE SysAP SET [APOpen] = 'N', [APActive] = 'N' WHERE [AP] = 202612");
  ASSERT_TRUE(logIn()) << gErrorMessage;
  // The log-in set both flags back to Y in the database, and left the earlier period open and
  // active.
  EXPECT_EQ(storeValue("SELECT [APOpen] || [APActive] FROM SysAP WHERE [AP] = 202612"), "YY");
  EXPECT_EQ(storeValue("SELECT [APOpen] || [APActive] FROM SysAP WHERE [AP] = 202611"), "YY");
  EXPECT_EQ(gCurrentAP, 202612);
}

TEST_F(LogInTest, APeriodWhoseOpeningFailsInTheBatchIsNotOpen) {
  // The table refuses to open December, so the update fails in the database.
  execSql(store(),
          "DROP TABLE SysAP;"
          "CREATE TABLE SysAP ( [RecID] INTEGER PRIMARY KEY AUTOINCREMENT, [CO] TEXT COLLATE QVNTEXT DEFAULT '', "
          "[AP] INTEGER DEFAULT 0, [FromDate] TEXT COLLATE QVNTEXT DEFAULT '', [ToDate] TEXT COLLATE QVNTEXT "
          "DEFAULT '', [APActive] TEXT COLLATE QVNTEXT DEFAULT '', [APOpen] TEXT COLLATE QVNTEXT DEFAULT '' "
          "CHECK ([APOpen] <> 'Y' OR [AP] <> 202612) );"
          "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) "
          "VALUES ('01',202611,'2026/11/01','2026/11/30','Y','N');"
          "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) "
          "VALUES ('01',202612,'2026/12/01','2026/12/31','N','N');");

  // The CHECK constraint rejects APOpen = Y on period 202612, so the update the log-in issues to
  // open it fails.
  EXPECT_FALSE(logIn());

  // After the failed update, the period is reported as not open rather than as an SQL failure.
  EXPECT_EQ(gErrorMessage, "Accounting Period for : 2026/12/14 is NOT OPEN");
  ASSERT_EQ(ui_->messages.size(), 1u);  // the execute routine's "SQL Error" box
  // rfind with position 0 checks that the text starts with the prefix.
  EXPECT_EQ(ui_->messages[0].text.rfind("SQL Error\r", 0), 0u) << ui_->messages[0].text;
  // The failing statement is saved under the executable's SQL folder, in the form the log-in
  // builds it, with the period quoted as text.
  EXPECT_EQ(os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT"),
            "UPDATE SYSAP SET [Apactive] = 'Y',[Apopen] = 'Y' WHERE CO = '01' AND AP = '202612' ;");
  // The row still holds its original flags.
  EXPECT_EQ(storeValue("SELECT [APOpen] || [APActive] FROM SysAP WHERE [AP] = 202612"), "NN");
}

TEST_F(LogInTest, AClosedFirstPeriodCannotBeOpened) {
  // Only period 202612 remains and it is closed, so there is no earlier period to open it from.
  execSql(store(), "DELETE FROM SysAP WHERE [AP] = 202611; UPDATE SysAP SET [APOpen] = 'N'");
  EXPECT_FALSE(logIn());
  EXPECT_EQ(gErrorMessage, "Accounting Period for : 2026/12/14 is NOT OPEN");
  ASSERT_EQ(ui_->messages.size(), 1u);
  // The box names the period from which definitions are missing; the log-in then fails with the
  // not-open text and leaves the row closed.
  EXPECT_EQ(ui_->messages[0].text, "Accounting Periods NOT Defined for : 202612 and After");
  EXPECT_EQ(ui_->messages[0].buttons, ui::MessageButtons::Ok);
  EXPECT_EQ(storeValue("SELECT [APOpen] FROM SysAP WHERE [AP] = 202612"), "N");
}

TEST_F(LogInTest, UtilitiesLogInWithTheCalendarMonthWhenNoPeriodIsDefined) {
  // Under module UTL, with an access row in vcSysAccess, the user's company grants and every
  // period are deleted.
  gModCode = "UTL";
  execSql(store(), "DELETE FROM SysAP; DELETE FROM SysUserComp");
  execSql(common(), "INSERT INTO vcSysAccess ([Suite],[ModCode],[AccessNo]) VALUES ('QUORVAN','UTL',2)");
  ASSERT_TRUE(logIn()) << gErrorMessage;
  // With no period defined, the current period and its bounds are taken from the calendar month of
  // the current date.
  EXPECT_EQ(gCurrentAP, 202612);
  EXPECT_EQ(gAPFromDate, "2026/12/01");
  EXPECT_EQ(gAPToDate, "2026/12/31");
  EXPECT_EQ(gCO, "01");
}

TEST_F(LogInTest, SharedBranchesComeFromTheShareRowAsTheyStand) {
  // The share row gives a blank debtor branch and branches other than the log-in one.
  execSql(store(),
          "INSERT INTO SysBRShare ([CO],[Branch],[SHSTK],[SHCRD],[SHDEB],[SHGLG],[SHPUR],[SHVIP]) "
          "VALUES ('01','001','000','000','','001','000','002')");
  ASSERT_TRUE(logIn()) << gErrorMessage;
  EXPECT_EQ(gSHSTK, "000");
  EXPECT_EQ(gSHCRD, "000");
  // A blank share is kept and not replaced by the log-in branch.
  EXPECT_EQ(gSHDEB, "");
  EXPECT_EQ(gSHGLG, "001");
  EXPECT_EQ(gSHPUR, "000");
  EXPECT_EQ(gSHVIP, "002");
  // Shared companies still fall back to the log-in company.
  EXPECT_EQ(gSHDEBCO, "01");
}

TEST_F(LogInTest, DefaultBankThenBranchDetailsReplaceTheCompanysBankDetails) {
  // Parameter C 69 names a bank code, which is looked up in GLGBankMaster for the log-in company.
  addParam("C", "", 69, "B1");
  execSql(store(), "INSERT INTO GLGBankMaster ([CO],[BankCode],[BankName],[BranchCode],[BankAccNo]) "
                   "VALUES ('01','B1','Default Bank','200','222')");
  ASSERT_TRUE(logIn()) << gErrorMessage;
  // The bank row replaces the company's bank name, branch code and account number, but leaves the
  // company name alone.
  EXPECT_EQ(CompanyRecord.COBankName, "Default Bank");
  EXPECT_EQ(CompanyRecord.COBranchCode, "200");
  EXPECT_EQ(CompanyRecord.COAccNo, "222");
  EXPECT_EQ(CompanyRecord.COName, "Quorvan Stores");

  // With branch parameter B 149 set to Y, the branch's name, address, phone and bank fields
  // replace the company's.
  addParam("B", "", 149, "Y");
  ASSERT_TRUE(logIn()) << gErrorMessage;
  // COName now holds the branch's BRName.
  EXPECT_EQ(CompanyRecord.COName, "Main Street Branch");
  EXPECT_EQ(CompanyRecord.COBusAddress[0], "9 High St");
  EXPECT_EQ(CompanyRecord.COPhone, "021 900");
  EXPECT_EQ(CompanyRecord.COBankName, "Br Bank");
  EXPECT_EQ(CompanyRecord.COBranchCode, "900");
  EXPECT_EQ(CompanyRecord.COAccNo, "999");
}

TEST_F(LogInTest, ModuleAccessIsCheckedForOtherModulesOnly) {
  EXPECT_TRUE(logIn()) << gErrorMessage;  // "SYS": no right is checked

  // Any other module is checked against gModAccessNo. With no vcSysAccess row, access is denied
  // and no security dialog is shown.
  gModCode = "STK";
  gModAccessNo = 5;
  EXPECT_FALSE(logIn());
  EXPECT_EQ(gErrorMessage, "Access DENIED to this Module");
  EXPECT_TRUE(ui_->securityAccess.empty());

  // Once the access number is defined and granted to group ADM for company 01, the same log-in
  // passes.
  execSql(common(), "INSERT INTO vcSysAccess ([Suite],[ModCode],[AccessNo]) VALUES ('QUORVAN','STK',5)");
  execSql(store(), "INSERT INTO SYSGrpAccess ([CO],[UserGroup],[ModCode],[AccessNo],[Options]) "
                   "VALUES ('01','ADM','STK',5,'Y')");
  EXPECT_TRUE(logIn()) << gErrorMessage;
}

TEST_F(LogInTest, LoaderFailuresAreLoggedAndTheLogInGoesOn) {
  execSql(store(), "DELETE FROM SysTax");
  // Missing tax rates only add a log entry; the log-in still succeeds.
  EXPECT_TRUE(logIn());
  EXPECT_TRUE(ui_->logged("NO VAT Rates Found."));
}

TEST_F(LogInTest, AParameterThatIsNoIntegerEndsTheLogIn) {
  // The non-numeric value is converted during the log-in, and the ConversionError escapes
  // sli_LogIn instead of turning into a false return.
  addParam("", "GLG", 29, "four");
  try {
    logIn();
    FAIL() << "no conversion error";
  } catch (const db::ConversionError& e) {
    EXPECT_EQ(std::string(e.what()), "'four' is not a valid integer value");
  }
}

TEST_F(LogInTest, ReadErrorsShowTheSystemErrorThenFailOrRaise) {
  // Each case drops one table and expects exactly one system-error dialog with the listed number,
  // message start, program and routine. Depending on the case, an SqlError either escapes the
  // log-in or the log-in returns false.
  const struct {
    const char* name;
    bool commonTable;
    const char* drop;
    bool raises;
    const char* errorNo;
    const char* message;
    const char* program;
    const char* routine;
  } cases[] = {
      {"settings", true, "vcSettings", true, "500004", "SQL Error on Table: vcSettings", "SysLogIn",
       "sli_GetCompanySettings"},
      {"user", false, "SysUser", false, "999999", "SQL Error reading Table: SysUser", kQueryUnitName,
       "sli_VerifyUser"},
      {"user group", false, "SysUserGroup", false, "999999", "SQL Error reading Table: SysUserGroup", kQueryUnitName,
       "sli_VerifyUser"},
      {"cash-office till", false, "POSCOFTillMst", false, "999999", "SQL Error on Table: POSCOFTillMst :-", "MAIN000",
       "Get_CashOffice_Data"},
      {"user company", false, "SysUserComp", true, "999999", "SQL Error reading Table: SysUserComp", kQueryUnitName,
       "sli_VerifyUserCompany"},
      {"company", false, "SysCompany", true, "999999", "SQL Error on Table: SysCompany:", kQueryUnitName,
       "sli_LoadCompany"},
      {"branch", false, "SYSBranch", true, "999999", "SQL Error on Table: SysBranch:", kQueryUnitName,
       "sli_LoadBranch"},
      {"period", false, "SysAP", true, "500009", "SQL Error on Table: SYSAP :-", "SysLogIn", "sli_GetPeriod"},
      {"shared branches", false, "SysBRShare", true, "500007", "SQL Error on Table: SysBRShare", "SysLogIn",
       "sli_SharedBranches"},
      {"currency", false, "SysCurrencyMst", true, "999999", "SQL Error on Table: SysCurrencyMst :-", kQueryUnitName,
       "sli_LoadCCYDetails"},
      {"default bank", false, "GLGBankMaster", true, "999999", "SQL Error on Table: GLGBankMaster :-", kQueryUnitName,
       "sli_LoadDefaultBank"},
      {"program list", true, "vcMainMenu", true, "500008", "SQL Error on Table: vcMainMenu", "SysLogIn",
       "sli_LoadVisProgs"},
      {"birthdays", false, "EMPMaster", true, "999999", "SQL Error on Table: [EMPMaster] :-", kQueryUnitName,
       "sli_Process_Birthday_SMSs"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    addParam("C", "", 69, "B1");  // so that the default bank is read
    // Common tables are dropped from the common database, and all others from the store.
    execSql(c.commonTable ? common() : store(), std::string("DROP TABLE ") + c.drop);
    bool raised = false;
    try {
      // Where raises is false, the read error comes back as a false return; only the user, user
      // group and cash-office till cases behave this way.
      EXPECT_FALSE(logIn());
    } catch (const db::SqlError&) {
      raised = true;
    }
    EXPECT_EQ(raised, c.raises);
    ASSERT_EQ(ui_->systemErrors.size(), 1u);
    const auto& dialog = ui_->systemErrors[0];
    EXPECT_EQ(dialog.xErrorNo, c.errorNo);
    // The message starts with a carriage return, then the case text, then a second carriage
    // return, followed by more text.
    EXPECT_EQ(dialog.xMessage.rfind(std::string("\r") + c.message + "\r", 0), 0u) << dialog.xMessage;
    EXPECT_EQ(dialog.xPrgName, c.program);
    EXPECT_EQ(dialog.xRoutine, c.routine);
    // Restores the dropped table and the seeded rows for the next case.
    TearDown();
    SetUp();
  }
}

TEST_F(LogInTest, AFailedSettingsReadLeavesItsReasonForTheCaller) {
  execSql(common(), "DROP TABLE vcSettings");
  EXPECT_THROW(logIn(), db::SqlError);
  // The SqlError still escapes, but gErrorMessage has already been set, in wording different from
  // the dialog text.
  EXPECT_EQ(gErrorMessage.rfind("SQL Error read table : vcSettings\r", 0), 0u) << gErrorMessage;
}

TEST_F(LogInTest, TheDatabaseNameOfAnEarlierLoadNamesAMissingSettingsRow) {
  ASSERT_TRUE(logIn());
  // RecID 2 does not exist. This time the message ends with the store database name kept from the
  // successful log-in just before.
  EXPECT_FALSE(sli_LogIn("SYSTEM", "Secret1", 2, "", ""));
  EXPECT_EQ(gErrorMessage, std::string("Database Settings NOT FOUND for : ") + kStoreDB);
}

}  // namespace
}  // namespace qvn::test
