// One download pass of 200 "STKMST" triggers, each item with 3 store warehouses, on the
// embedded engine; beside it the same reads and writes with bare SQLite statements in
// the same transactions (one store transaction per item, one head-office transaction
// per write-back). Prints both times and their ratio.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/stkms.h"
#include "foundation/data_modules.h"
#include "foundation/machine_config.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "platform/os/program.h"

namespace {

namespace fs = std::filesystem;
using namespace qvn;

constexpr int kItems = 200;
constexpr int kWarehouses = 3;
const char* const kSchemaDir = QVN_SCHEMA_DIR;

std::string readText(const std::string& path) {
  std::string text = os::readFile(path);
  if (text.empty()) throw std::runtime_error("cannot read " + path);
  return text;
}

std::string itemCode(int i) {
  char code[16];
  std::snprintf(code, sizeof code, "S%03d", i);
  return code;
}

// Every stock master column filled, as a head office would hold the item.
std::string itemInserts() {
  const auto columns = stockMasterColumns();
  std::string names;
  for (const auto& c : columns) names += (names.empty() ? "[" : ",[") + std::string(c.name) + "]";
  std::string batch;
  for (int i = 0; i < kItems; ++i) {
    std::string values;
    for (const auto& c : columns) {
      std::string v;
      if (c.name == "CO") v = "01";
      else if (c.name == "Branch") v = "001";
      else if (c.name == "StockCode") v = itemCode(i);
      else if (c.name == "LinkCode") v = "";
      else if (c.kind == ColumnKind::Integer) v = "3";
      else if (c.kind == ColumnKind::Float) v = "12.5";
      else v = "Value of " + std::string(c.name);
      values += (values.empty() ? "" : ",") + sqlQuote(v);
    }
    batch += "INSERT INTO STKMaster ( " + names + " ) VALUES ( " + values + ") ;\n";
  }
  return batch;
}

std::string triggerInserts() {
  std::string batch;
  for (int i = 0; i < kItems; ++i)
    batch += "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode] ) "
             "VALUES ( '0','01','001','STKMST','" + itemCode(i) + "','') ;\n";
  return batch;
}

std::string warehouseInserts() {
  std::string batch;
  for (int w = 1; w <= kWarehouses; ++w)
    batch += "INSERT INTO SysWH ( [CO], [Branch], [WH] ) VALUES ( '01','001','W" + std::to_string(w) + "') ;\n";
  return batch;
}

const char* const kResetStore = "DELETE FROM STKMaster ;\nDELETE FROM STKBalance ;\nDELETE FROM SysAudit ;";
const char* const kResetQueue = "UPDATE SvrTrig SET Status = '0' ;";

fs::path makeFolder(const char* name) {
  fs::path folder = fs::temp_directory_path() / (std::string("qvn-bench-") + name + "-" +
                                                 std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "SQL");
  return folder;
}

// ---- the service on the embedded engine ----

class EngineSetup {
 public:
  EngineSetup() : folder_(makeFolder("engine")) {
    const std::string dir = folder_.string();
    make("QVNCMN", {"common.sql"});
    make("QVNSTORE", {"store.sql"});
    make("QVNHO", {"store.sql", "headoffice.sql"});
    os::overrideProgramFolder(dir);
    gExePath = dir + os::kPathSeparator;
    gCO = "01";
    gBranch = "001";
    gUserCode = "SYSTEM";
    gComputerName = "BENCH";
    createDataModules();
    MachineConfig.Common.Host = "sqlite:" + dir;
    MachineConfig.Common.DBName = "QVNCMN";
    cData->ConnectDB_Common();
    gData->ConnectDB_QVN("", "sqlite:" + dir, "QVNSTORE", "", "", "");
    gData->ConnectDB_Remote("", "sqlite:" + dir, "QVNHO", "", "", "");
    gData->RemoteDB.executeInTransaction(itemInserts() + triggerInserts());
    gData->Quorvan.executeInTransaction(warehouseInserts());
    registerDownloadModules();
    shq_HQHost = "bench";
    shq_HQDBase = "QVNHO";
  }
  ~EngineSetup() {
    destroyDataModules();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void reset() {
    gData->Quorvan.executeInTransaction(kResetStore);
    gData->RemoteDB.executeInTransaction(kResetQueue);
  }
  int done() {
    const auto rows = gData->RemoteDB.select("SELECT COUNT(*) FROM SvrTrig WHERE Status = '9'");
    return static_cast<int>(rows.rows.at(0).at(0).asInteger());
  }

 private:
  void make(const std::string& database, std::initializer_list<const char*> files) {
    db::createEmbeddedDatabase(folder_.string(), database);
    db::Connection connection("schema");
    connection.connect({.host = "sqlite:" + folder_.string(), .database = database});
    for (const char* file : files)
      connection.executeInTransaction(readText(std::string(kSchemaDir) + "/" + file));
  }
  fs::path folder_;
};

// ---- the same work with bare SQLite ----

// Text comparison of the suite's servers: case and trailing blanks ignored.
int compareText(void*, int n1, const void* p1, int n2, const void* p2) {
  auto* a = static_cast<const unsigned char*>(p1);
  auto* b = static_cast<const unsigned char*>(p2);
  while (n1 > 0 && a[n1 - 1] == ' ') --n1;
  while (n2 > 0 && b[n2 - 1] == ' ') --n2;
  for (int i = 0; i < n1 && i < n2; ++i) {
    const int x = std::tolower(a[i]), y = std::tolower(b[i]);
    if (x != y) return x - y;
  }
  return n1 - n2;
}

class Db {
 public:
  explicit Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open " + path);
    sqlite3_create_collation(db_, "QVNTEXT", SQLITE_UTF8, nullptr, compareText);
    exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  }
  ~Db() {
    for (auto& [_, s] : statements_) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void exec(const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      std::string reason = error ? error : "?";
      sqlite3_free(error);
      throw std::runtime_error(reason);
    }
  }
  // A prepared statement, kept for reuse.
  sqlite3_stmt* statement(const std::string& sql) {
    auto& s = statements_[sql];
    if (!s && sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
      throw std::runtime_error(sqlite3_errmsg(db_));
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return s;
  }
  void step(sqlite3_stmt* s) {
    if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  }

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

void bindText(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int i) {
  const auto* t = sqlite3_column_text(s, i);
  return t ? reinterpret_cast<const char*>(t) : "";
}

std::string nowDate() {
  std::time_t t = std::time(nullptr);
  char b[16];
  std::strftime(b, sizeof b, "%Y/%m/%d", std::localtime(&t));
  return b;
}
std::string nowTime() {
  std::time_t t = std::time(nullptr);
  char b[16];
  std::strftime(b, sizeof b, "%H:%M:%S", std::localtime(&t));
  return b;
}

class BareSetup {
 public:
  BareSetup() : folder_(makeFolder("bare")) {
    {
      Db store((folder_ / "store.db").string());
      store.exec(readText(std::string(kSchemaDir) + "/store.sql"));
      store.exec("BEGIN;" + warehouseInserts() + "COMMIT;");
      Db ho((folder_ / "ho.db").string());
      ho.exec(readText(std::string(kSchemaDir) + "/store.sql"));
      ho.exec(readText(std::string(kSchemaDir) + "/headoffice.sql"));
      ho.exec("BEGIN;" + itemInserts() + triggerInserts() + "COMMIT;");
    }
    store_ = std::make_unique<Db>((folder_ / "store.db").string());
    ho_ = std::make_unique<Db>((folder_ / "ho.db").string());
    for (const auto& c : stockMasterColumns()) columns_.emplace_back(c.name);
    std::string names, marks, sets;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      names += (i ? ",[" : "[") + columns_[i] + "]";
      marks += i ? ",?" : "?";
      if (i >= 5) sets += (i > 5 ? ",[" : "[") + columns_[i] + "] = ?";
    }
    insertItem_ = "INSERT INTO STKMaster ( " + names + " ) VALUES ( " + marks + ")";
    updateItem_ = "UPDATE STKMaster SET " + sets + " WHERE CO = ? AND Branch = ? AND StockCode = ? AND LinkCode = ?";
  }
  ~BareSetup() {
    store_.reset();
    ho_.reset();
    std::error_code ec;
    fs::remove_all(folder_, ec);
  }
  void reset() {
    store_->exec(std::string("BEGIN;") + kResetStore + "COMMIT;");
    ho_->exec(std::string("BEGIN;") + kResetQueue + "COMMIT;");
  }

  void pass() {
    struct Trigger {
      std::int64_t recId;
      std::string stockCode;
    };
    std::vector<Trigger> triggers;
    auto* q = ho_->statement(
        "SELECT RecID, StockCode FROM SvrTrig WHERE CO = ? AND Branch = ? AND Status = '0' ORDER BY RecID LIMIT 200");
    bindText(q, 1, "01");
    bindText(q, 2, "001");
    while (sqlite3_step(q) == SQLITE_ROW) triggers.push_back({sqlite3_column_int64(q, 0), columnText(q, 1)});

    for (const auto& t : triggers) {
      // The item (first row, highest StockType) and the warehouses.
      auto* item = ho_->statement("SELECT " + columnList() +
                                  " FROM STKMaster WHERE CO = ? AND Branch = ? AND StockCode = ? ORDER BY StockType DESC");
      bindText(item, 1, "01");
      bindText(item, 2, "001");
      bindText(item, 3, t.stockCode);
      if (sqlite3_step(item) != SQLITE_ROW) throw std::runtime_error("item missing");
      std::vector<std::string> values;
      for (std::size_t i = 0; i < columns_.size(); ++i) values.push_back(columnText(item, static_cast<int>(i)));
      std::vector<std::string> warehouses;
      auto* wh = store_->statement("SELECT WH FROM SysWH WHERE CO = ? AND Branch = ? ORDER BY WH");
      bindText(wh, 1, "01");
      bindText(wh, 2, "001");
      while (sqlite3_step(wh) == SQLITE_ROW) warehouses.push_back(columnText(wh, 0));
      const std::string date = nowDate(), time = nowTime();

      store_->exec("BEGIN");
      auto* exists = store_->statement(
          "SELECT RecID FROM STKMaster WHERE CO = ? AND Branch = ? AND StockCode = ? AND LinkCode = ?");
      for (int i = 0; i < 4; ++i) bindText(exists, i + 1, i < 2 ? values[i] : i == 2 ? values[3] : values[4]);
      if (sqlite3_step(exists) == SQLITE_ROW) {
        auto* u = store_->statement(updateItem_);
        int n = 1;
        for (std::size_t i = 5; i < values.size(); ++i) bindText(u, n++, values[i]);
        for (int i : {0, 1, 3, 4}) bindText(u, n++, values[i]);
        store_->step(u);
      } else {
        auto* ins = store_->statement(insertItem_);
        for (std::size_t i = 0; i < values.size(); ++i) bindText(ins, static_cast<int>(i) + 1, values[i]);
        store_->step(ins);
      }
      for (const auto& w : warehouses) {
        auto* e = store_->statement(
            "SELECT RecID FROM STKBalance WHERE CO = ? AND Branch = ? AND StockCode = ? AND LinkCode = '' AND Wh = ?");
        bindText(e, 1, "01");
        bindText(e, 2, "001");
        bindText(e, 3, t.stockCode);
        bindText(e, 4, w);
        if (sqlite3_step(e) == SQLITE_ROW) {
          auto* u = store_->statement(
              "UPDATE STKBalance SET [DTODate] = ?,[DTOTime] = ?,[DTOUser] = ?,[DTOMacID] = ? WHERE CO = ? "
              "AND Branch = ? AND StockCode = ? AND LinkCode = '' AND Wh = ?");
          for (const auto& [i, v] : std::vector<std::pair<int, std::string>>{
                   {1, date}, {2, time}, {3, "SYSTEM"}, {4, "BENCH"}, {5, "01"}, {6, "001"}, {7, t.stockCode}, {8, w}})
            bindText(u, i, v);
          store_->step(u);
        } else {
          auto* ins = store_->statement(balanceInsert());
          std::vector<std::string> b{"01", "001", t.stockCode, "", "0", w};
          b.insert(b.end(), 8, "0");
          b.insert(b.end(), {" ", "0", "0", " ", "0"});
          b.insert(b.end(), 5, " ");
          b.insert(b.end(), {date, time, "SYSTEM", "BENCH"});
          b.insert(b.end(), 32, "0");
          for (std::size_t i = 0; i < b.size(); ++i) bindText(ins, static_cast<int>(i) + 1, b[i]);
          store_->step(ins);
        }
      }
      auto* audit = store_->statement(
          "INSERT INTO SysAudit ( [CO], [Branch], [ModCode], [FormCode], [Account], [StockCode], [LinkCode], "
          "[Description1], [FieldName], [FieldDesc], [OldText], [NewText], [OldValue], [NewValue], [DTODate], "
          "[DTOTime], [DTOUser], [DTOMacID] ) VALUES ( ?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
      const std::vector<std::string> a{"01", "001", "STK", "STKMST", "", t.stockCode, "", "", "INSERT/UPDATE",
                                       "INSERT/UPDATE STOCK ITEM", "", "", "0", "0", date, time, "SYSTEM", "BENCH"};
      for (std::size_t i = 0; i < a.size(); ++i) bindText(audit, static_cast<int>(i) + 1, a[i]);
      store_->step(audit);
      store_->exec("COMMIT");

      ho_->exec("BEGIN");
      auto* done = ho_->statement(
          "UPDATE SvrTrig SET Status = ?, ReturnMsg = ?, ProcessDate = ?, ProcessTime = ?, ProcessUser = ?, "
          "ProcessMacID = ? WHERE RecID = ?");
      bindText(done, 1, "9");
      bindText(done, 2, "Processed Successfully - STKMaster: Stock Code : " + t.stockCode);
      bindText(done, 3, date);
      bindText(done, 4, time);
      bindText(done, 5, "Marlowpike");
      bindText(done, 6, "BENCH");
      sqlite3_bind_int64(done, 7, t.recId);
      ho_->step(done);
      ho_->exec("COMMIT");
    }
  }

 private:
  std::string columnList() const {
    std::string s;
    for (std::size_t i = 0; i < columns_.size(); ++i) s += (i ? ",[" : "[") + columns_[i] + "]";
    return s;
  }
  static std::string balanceInsert() {
    std::string names = "[CO],[Branch],[StockCode],[LinkCode],[AP],[Wh],[OnHand],[SalesOrder],[PurOrder],"
                        "[Laybye],[Dispatch],[Consignment],[Unpacked],[Intransit],[Lastsupplier],"
                        "[LastQuantity],[LastCostExcl],[Lastinvoiceno],[LastGRVNo],[Binloc1],[Binloc2],"
                        "[Binloc3],[Binloc4],[Binloc5],[DTODate],[DTOTime],[DTOUser],[DTOMacID]";
    for (int i = 1; i <= 31; ++i) {
      char b[16];
      std::snprintf(b, sizeof b, ",[OnHand%02d]", i);
      names += b;
    }
    names += ",[Damaged]";
    std::string marks;
    for (int i = 0; i < 60; ++i) marks += i ? ",?" : "?";
    return "INSERT INTO STKBalance ( " + names + " ) VALUES ( " + marks + ")";
  }

  fs::path folder_;
  std::unique_ptr<Db> store_;
  std::unique_ptr<Db> ho_;
  std::vector<std::string> columns_;
  std::string insertItem_;
  std::string updateItem_;
};

void BM_DriverPass(benchmark::State& state) {
  EngineSetup setup;
  for (auto _ : state) {
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
    shq_ReadSvrTrig();
  }
  if (setup.done() != kItems) state.SkipWithError("not every trigger was processed");
}

void BM_BareSqlite(benchmark::State& state) {
  BareSetup setup;
  for (auto _ : state) {
    state.PauseTiming();
    setup.reset();
    state.ResumeTiming();
    setup.pass();
  }
}

BENCHMARK(BM_DriverPass)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSqlite)->Unit(benchmark::kMillisecond)->Iterations(5);

// Keeps the mean real time of each benchmark for the ratio line.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& run : runs)
      if (!run.error_occurred) {
        times[run.benchmark_name()] = run.GetAdjustedRealTime();
        cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
      }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> times;
  std::map<std::string, double> cpuTimes;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Real time includes the durable commits' waits for the disk; CPU time is the work.
  for (const auto* times : {&reporter.times, &reporter.cpuTimes}) {
    const auto engine = times->find("BM_DriverPass/iterations:5");
    const auto bare = times->find("BM_BareSqlite/iterations:5");
    if (engine != times->end() && bare != times->end() && bare->second > 0)
      std::printf("%s - driver pass on the embedded engine: %.1f ms; bare SQLite: %.1f ms; ratio %.2f\n",
                  times == &reporter.times ? "Real time" : "CPU time", engine->second, bare->second,
                  engine->second / bare->second);
  }
  benchmark::Shutdown();
  return 0;
}
