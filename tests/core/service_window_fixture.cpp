/*
 * Builds the service-window fixture. SetUp fakes this machine's version, name, adapters and MAC.
 * It writes a machine configuration file under a private system root and sets the service password
 * variable. It then seeds the common database with service, settings, version and menu rows and
 * the store database with a user, company, branch and accounting period. It closes the data
 * modules and builds a fresh form on a fake view. Every environment change goes through setEnv so
 * TearDown can put the old value back. The read-back helpers open their own connections, so they
 * see what was committed whatever the form's modules hold.
 */
#include "tests/core/service_window_fixture.h"

#include <algorithm>
#include <cstdlib>

#include "core/cycle_control.h"
#include "core/download_driver.h"
#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/login.h"
#include "foundation/service_password.h"
#include "foundation/session.h"
#include "platform/os/machine.h"
#include "platform/os/program.h"

namespace qvn::test {

// Only the first change to a name records its value. Later changes in the same test therefore
// cannot overwrite it, and TearDown restores the value from before the test. A nullopt value
// unsets the variable.
void ServiceWindowTest::setEnv(const char* name, const std::optional<std::string>& value) {
  if (!savedEnv_.count(name)) {
    const char* old = std::getenv(name);
    savedEnv_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  if (value)
    ::setenv(name, value->c_str(), 1);
  else
    ::unsetenv(name);
}

void ServiceWindowTest::SetUp() {
  ServiceTest::SetUp();

  auto& facts = os::machineFacts();
  // The program's version is 3.7.5, and the vcVersions row below is '3.07.05', which start-up
  // accepts. The start-up tests change that row to 3.08.00 to make it refuse.
  facts.programFileVersion = [] { return std::optional<os::FileVersion>(os::FileVersion{3, 7, 5, 0}); };
  facts.computerName = [] { return std::string("TESTPC"); };
  facts.listAdapters = [] { return os::AdapterList{true, {"eth0"}}; };
  // Every adapter reports 00-1A-2B-3C-4D-5E in upper case. The machine-pin tests compare the
  // service row against this text.
  facts.adapterMac = [](const std::string&) {
    return std::optional<os::MacAddress>(os::MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  };

  // The machine configuration file, under a system root of this test's own.
  systemRoot = folder() + "/root";
  // The configuration file is looked for under QVN_SYSTEM_ROOT. Pointing that variable elsewhere
  // is how a test makes the file missing.
  setEnv("QVN_SYSTEM_ROOT", systemRoot);
  const std::string configFolder =
      systemRoot + "/Program Files/Common Files/Microsoft Shared/MSHelp16";
  os::createDirectory(configFolder);
  os::writePrivateFile(configFolder + "/MSHelp16.cnf",
                       "[System]\nFormat=A\n[Common]\nHost=" + dbHost() +
                           "\nDBName=QVNCMN\nUser=\nPswd=\n");
  // This password equals the UserPswd of the SYSTEM row seeded in the store, so the service log-in
  // succeeds unless a test changes the variable.
  setEnv(kServicePasswordVariable, std::string("Svc-Pass-7"));

  // The service row runs every 30 seconds. Its equal start and end times of 00:00:00 let it run at
  // any hour, and AutoStart 'N' leaves it waiting for Start. Its local database QVNSTORE matches
  // the settings row's DBDBase, and QVNHO is the head office.
  execSql(common(),
          "INSERT INTO vcServices ([Suite],[SvrName],[DefCO],[DefBranch],"
          "[LocDBConnector],[LocDBHost],[LocDBDBase],[LocDBUser],[LocDBPswd],"
          "[RemDBConnector],[RemDBHost],[RemDBDBase],[RemDBUser],[RemDBPswd],"
          "[StartTime],[EndTime],[AutoStart],[RunInterval0]) VALUES ('QUORVAN','BRSERVER','01','001',"
          "'', '" + dbHost() + "','QVNSTORE','','', '','" + dbHost() +
              "','QVNHO','','', '00:00:00','00:00:00','N',30) ;"
              "INSERT INTO vcSettings ([DisplayName],[DBConnector],[DBHost],[DBDBase],[DBUser],[DBPswd],"
              "[DBOnAzure],[DefCO],[DefBranch]) VALUES ('Store One','','" +
              dbHost() +
              "','QVNSTORE','','','N','01','001') ;"
              "INSERT INTO vcVersions ([Suite],[PgmName],[Description],[Version]) VALUES "
              "('QUORVAN','qvnBRServer','QUORVAN : Branch Server','3.07.05') ;"
              "INSERT INTO vcMainMenu ([PgmName],[DisplayName]) VALUES ('qvnBRServer','QUORVAN : Branch Server') ;");

  // The branch ShortName has surrounding spaces that the window's branch label trims. The period
  // 202612 covers all of December 2026, which contains the fixed test date.
  execSql(store(),
          "INSERT INTO SysUser ([UserCode],[UserName],[UserPswd],[UserGroup],[Status],[DefCO],[DefBranch]) "
          "VALUES ('SYSTEM','Service User','Svc-Pass-7','ADMIN','A','01','001') ;"
          "INSERT INTO SysUserGroup ([CO],[UserGroup]) VALUES ('01','ADMIN') ;"
          "INSERT INTO SysUserComp ([UserCode],[CO],[Branch]) VALUES ('SYSTEM','01','001') ;"
          "INSERT INTO SysCompany ([CO],[COName]) VALUES ('01','Quorvan Stores') ;"
          "INSERT INTO SysBranch ([CO],[Branch],[BRName],[ShortName]) VALUES "
          "('01','001','Main Street Branch','  Main Street  ') ;"
          "INSERT INTO SysAP ([CO],[AP],[FromDate],[ToDate],[APActive],[APOpen]) VALUES "
          "('01',202612,'2026/12/01','2026/12/31','Y','Y') ;");

  // The data modules start closed, as at program start.
  cData->CloseDB_Common();
  // Seeding may have left connections open, and closing them makes the form open its own as it
  // would at program start.
  gData->CloseDB_QVN();
  gData->CloseDB_Remote();

  // The view is replaced before the form is built. The form pointer is then set on the new view so
  // closeWindow and the timer bookkeeping can reach it.
  view = FakeMainView{};
  form = std::make_unique<TfrmMAIN000>(view);
  view.form = form.get();
}

// The form is destroyed first, while the test's environment is still in place. Then every recorded
// variable is restored or unset, and the base teardown runs last.
void ServiceWindowTest::TearDown() {
  form.reset();
  for (const auto& [name, value] : savedEnv_) {
    if (value)
      ::setenv(name.c_str(), value->c_str(), 1);
    else
      ::unsetenv(name.c_str());
  }
  ServiceTest::TearDown();
}

// The start timer's handler runs inside runEventHandler, so its inHandler state and escaping
// exceptions behave as under the real event loop.
void ServiceWindowTest::startUp(const std::vector<std::string>& arguments) {
  form->FormCreate(arguments);
  runEventHandler([&] { form->StartTimerTimer(); });
}

void ServiceWindowTest::tick() {
  runEventHandler([&] { form->MainTimerTimer(); });
}

// Reads the first service row by RecID through a separate connection, in the order start date,
// start time, last-run date, last-run time.
std::vector<std::string> ServiceWindowTest::stamps() {
  db::Connection check("check");
  db::ConnectParams params;
  params.host = dbHost();
  params.database = kCommonDB;
  check.connect(params);
  const auto rs = check.select(
      "SELECT SvrStartDate, SvrStartTime, SvrLastRunDate, SvrLastRunTime FROM vcServices "
      "ORDER BY RecID");
  std::vector<std::string> values;
  for (const auto& v : rs.rows.at(0)) values.push_back(v.asString());
  return values;
}

// The UPDATE has no WHERE clause, so every service row changes. Closing the common module
// afterwards makes the form's next use connect afresh.
void ServiceWindowTest::setServiceRow(const std::string& assignments) {
  execSql(common(), "UPDATE vcServices SET " + assignments);
  cData->CloseDB_Common();
}

// Closing the remote module makes the form's next tick open a new connection to the head office.
void ServiceWindowTest::addHeadOfficeTrigger(const std::string& txtp, const std::string& stockCode) {
  execSql(headOffice(), "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode]) VALUES "
                        "('0','01','001','" + txtp + "','" + stockCode + "')");
  gData->CloseDB_Remote();
}

void ServiceWindowTest::addStoreTrigger(const std::string& txtp, const std::string& docNo) {
  execSql(store(), "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo]) VALUES "
                   "('0','01','001','" + txtp + "','" + docNo + "')");
  gData->CloseDB_QVN();
}

// Uses a fresh connection to the head-office database, the same way storeStatus reads the store.
std::string ServiceWindowTest::headOfficeStatus(int recId) {
  db::Connection check("check");
  db::ConnectParams params;
  params.host = dbHost();
  params.database = kHeadOfficeDB;
  check.connect(params);
  return selectValue(check, "SELECT Status FROM SvrTrig WHERE RecID = " + std::to_string(recId));
}

std::string ServiceWindowTest::storeStatus(int recId) {
  db::Connection check("check");
  db::ConnectParams params;
  params.host = dbHost();
  params.database = kStoreDB;
  check.connect(params);
  return selectValue(check, "SELECT Status FROM SvrTrig WHERE RecID = " + std::to_string(recId));
}

// Searches the texts the fake user interface logged, from the oldest onward.
int ServiceWindowTest::logIndex(const std::string& text) const {
  const auto texts = ui_->logTexts();
  const auto it = std::find(texts.begin(), texts.end(), text);
  return it == texts.end() ? -1 : static_cast<int>(it - texts.begin());
}

}  // namespace qvn::test
