/*
 * Builds the shared fixture for service tests: a private temporary program folder, the scripted
 * UI, a fixed clock and fixed machine facts, and three embedded databases built from schema files,
 * which the data modules then connect to. resetProcessState runs at the start of SetUp and again
 * in TearDown, before the UI and folder are released, so globals from one test don't carry into
 * the next. Small helpers read and write through a connection and poll for a condition.
 */
#include "tests/support/test_env.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>
#include <vector>

#include "core/download_driver.h"
#include "core/main000.h"
#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/login.h"
#include "foundation/machine_config.h"
#include "foundation/parameters.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sms.h"
#include "foundation/sys_comms.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "platform/net/http_client.h"
#include "platform/os/clock.h"
#include "platform/os/machine.h"
#include "platform/os/program.h"

namespace qvn::test {
namespace fs = std::filesystem;

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, so it needs a writable, NUL-terminated buffer rather
  // than the string's own data.
  std::string pattern = (fs::temp_directory_path() / "qvn-test-XXXXXX").string();
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  if (!::mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buf.data();
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overload keeps the destructor from throwing; a failure to remove the folder is
  // ignored.
  fs::remove_all(path_, ec);
}

void resetProcessState() {
  destroyDataModules();
  resetSession();
  resetParameters();
  resetMachineConfig();
  HeadOfficeTrigger = TTriggerRecord{};
  BranchTrigger = TTriggerRecord{};
  AuditRecord = TAuditRecord{};
  resetDownloadDriver();
  resetUploadDriver();
  resetServiceWindow();
  resetLogIn();
  resetSMS();
  resetSysComms();
  net::resetHttpDefaults();
  os::resetMachineFacts();
  // Test overrides are cleared as well: the system clock returns, the program-folder override is
  // emptied and the backend factory is reset.
  os::useSystemClock();
  os::overrideProgramFolder("");
  db::overrideBackendFactory(nullptr);
}

void makeDatabase(const std::string& folder, const std::string& database,
                  std::initializer_list<std::string> schemaFiles) {
  // Each schema file runs in its own transaction, in list order, so a later file can build on
  // tables from an earlier one. A missing or empty file throws.
  db::createEmbeddedDatabase(folder, database);
  db::Connection connection("schema");
  db::ConnectParams params;
  params.host = "sqlite:" + folder;
  params.database = database;
  connection.connect(params);
  for (const auto& file : schemaFiles) {
    const std::string text = os::readFile(std::string(QVN_SCHEMA_DIR) + "/" + file);
    if (text.empty()) throw std::runtime_error("schema file missing or empty: " + file);
    connection.executeInTransaction(text);
  }
}

db::ResultSet selectRows(db::Connection& connection, const std::string& sql) {
  return connection.select(sql);
}

std::string selectValue(db::Connection& connection, const std::string& sql) {
  const auto rows = connection.select(sql);
  // An empty result or an empty first row gives "".
  if (rows.rows.empty() || rows.rows.front().empty()) return {};
  return rows.rows.front().front().asString();
}

void execSql(db::Connection& connection, const std::string& sql) {
  connection.executeInTransaction(sql);
}

void fixClock() { os::setFixedNow({2026, 12, 14, 9, 5, 3, 7}); }

// done() is checked before the deadline, so a condition that already holds returns true without
// sleeping. Checks then repeat every 20 ms; a 100 ms limit allows about six checks.
bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

void fixMachineFacts() {
  auto& facts = os::machineFacts();
  // Every fact is a fixed lambda: one adapter named eth0, and every name lookup answers 127.0.0.1.
  facts.listAdapters = [] { return os::AdapterList{true, {"eth0"}}; };
  facts.adapterMac = [](const std::string&) {
    return std::optional<os::MacAddress>(os::MacAddress{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E});
  };
  facts.systemVolumeSerial = [] { return std::optional<std::uint32_t>(0x1234ABCD); };
  facts.computerName = [] { return std::string("TESTPC"); };
  facts.userName = [] { return std::optional<std::string>("tester"); };
  facts.hostName = [] { return std::string("testhost"); };
  facts.lookUpIPv4 = [](const std::string&) { return std::vector<std::string>{"127.0.0.1"}; };
  facts.programFileVersion = [] { return std::optional<os::FileVersion>(os::FileVersion{3, 7, 5, 0}); };
}

// Order matters: state is reset first, the clock and program folder are fixed before
// sg_Initialise, and the databases exist before createDataModules and the connect calls reach
// them.
void ServiceTest::SetUp() {
  resetProcessState();
  dir_ = std::make_unique<TempDir>();
  ui_ = std::make_unique<ScriptedUi>();
  fixClock();
  os::overrideProgramFolder(dir_->path());
  fixMachineFacts();
  sg_Initialise();
  gSuite = "QUORVAN";
  gUserCode = "SYSTEM";
  gModCode = "SYS";
  gModAccessNo = 2;
  gComputerName = "TESTPC";
  gCO = "01";
  gBranch = "001";
  gExeVersion = "3.07.05";

  makeDatabase(folder(), kCommonDB, {"common.sql"});
  makeDatabase(folder(), kStoreDB, {"store.sql"});
  // The head-office database gets store.sql and then headoffice.sql on top of it.
  makeDatabase(folder(), kHeadOfficeDB, {"store.sql", "headoffice.sql"});

  createDataModules();
  MachineConfig.Common.Host = dbHost();
  MachineConfig.Common.DBName = kCommonDB;
  cData->ConnectDB_Common();
  gData->ConnectDB_QVN("", dbHost(), kStoreDB, "", "", "");
  gData->ConnectDB_Remote("", dbHost(), kHeadOfficeDB, "", "", "");
}

// State is reset while the UI and folder still exist. Releasing the UI restores the previous port,
// and releasing the folder deletes the databases last.
void ServiceTest::TearDown() {
  resetProcessState();
  ui_.reset();
  dir_.reset();
}

// cData and gData are created in SetUp, so these accessors are meant for use between SetUp and
// TearDown.
db::Connection& ServiceTest::common() { return cData->QuorvanCommon; }
db::Connection& ServiceTest::store() { return gData->Quorvan; }
db::Connection& ServiceTest::headOffice() { return gData->RemoteDB; }

}  // namespace qvn::test
