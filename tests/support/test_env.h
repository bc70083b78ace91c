#pragma once
// The common test environment: a temporary program folder, a fixed clock, the
// scripted UI, a clean session, the data modules, and embedded databases made from
// schema/.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "platform/db/connection.h"
#include "tests/support/scripted_ui.h"

namespace qvn::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }  // no trailing separator

 private:
  std::string path_;
};

// Puts every process-wide value of the program back to its start value.
void resetProcessState();

// Creates <folder>/<database>.db from the given files of schema/ (for example
// {"store.sql", "headoffice.sql"}).
void makeDatabase(const std::string& folder, const std::string& database,
                  std::initializer_list<std::string> schemaFiles);

// Reads and writes for checks and fixtures.
db::ResultSet selectRows(db::Connection& connection, const std::string& sql);
// First column of the first row as text; "" when there is no row.
std::string selectValue(db::Connection& connection, const std::string& sql);
// Runs a batch in a transaction of its own.
void execSql(db::Connection& connection, const std::string& sql);

// Polls `done` until it holds; false when `limit` passed first. A test that waits for a
// process, a thread or a timer waits for evidence this way, never for a fixed time.
bool waitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done);

// The test clock's moment: 2026/12/14 09:05:03.007.
void fixClock();
// Machine facts that never look at the real machine or the network: computer TESTPC,
// MAC 00-1A-2B-3C-4D-5E, program version 3.07.05.
void fixMachineFacts();

class ServiceTest : public ::testing::Test {
 protected:
  // Database names of the three embedded databases.
  static constexpr const char* kCommonDB = "QVNCMN";
  static constexpr const char* kStoreDB = "QVNSTORE";
  static constexpr const char* kHeadOfficeDB = "QVNHO";

  void SetUp() override;
  void TearDown() override;

  std::string dbHost() const { return "sqlite:" + dir_->path(); }
  const std::string& folder() const { return dir_->path(); }
  db::Connection& common();
  db::Connection& store();
  db::Connection& headOffice();

  std::unique_ptr<TempDir> dir_;
  std::unique_ptr<ScriptedUi> ui_;
};

}  // namespace qvn::test
