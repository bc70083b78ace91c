// One download pass of 200 "STKMST" triggers, each item with 3 store warehouses, on the
// embedded engine; beside it the same reads and writes with bare SQLite statements in
// the same transactions (one store transaction per item, one head-office transaction
// per write-back), and the same pass on a store that already holds 20,000 items with
// 3 balance rows each. Prints the times, their ratios and the backend calls per row.
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_support.h"
#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/stkms.h"
#include "foundation/data_modules.h"
#include "foundation/sql_text.h"

namespace {

using namespace qvn;
using bench::BareDb;
using bench::bindText;
using bench::columnText;
using bench::nowDate;
using bench::nowTime;

// The pass covers 200 items, S000 to S199, each downloaded to 3 warehouses. The grown store adds
// 20,000 items coded F00000 to F19999.
constexpr int kItems = 200;
constexpr int kWarehouses = 3;
constexpr int kFillerItems = 20000;
// itemCode(7) is "S007". Every pass code starts with S, which kResetPassRows relies on.
std::string itemCode(int i) { return bench::numberedCode("S%03d", i); }

// Every stock master column filled, as a head office would hold the item.
std::string columnValue(const SqlColumn& c, const std::string& stockCode) {
  // Key columns get the session's company and branch and the item's code. LinkCode stays empty, as
  // the triggers and balance rows use it, and every other column gets a value of its kind.
  if (c.name == "CO") return "01";
  if (c.name == "Branch") return "001";
  if (c.name == "StockCode") return stockCode;
  if (c.name == "LinkCode") return "";
  if (c.kind == ColumnKind::Integer) return "3";
  if (c.kind == ColumnKind::Float) return "12.5";
  return "Value of " + std::string(c.name);
}

std::string itemInserts() {
  const auto columns = stockMasterColumns();
  std::string names;
  // Each row names every stock master column and passes each value through sqlQuote. The result is
  // one INSERT per item in a single batch.
  for (const auto& c : columns) names += (names.empty() ? "[" : ",[") + std::string(c.name) + "]";
  std::string batch;
  for (int i = 0; i < kItems; ++i) {
    std::string values;
    for (const auto& c : columns) values += (values.empty() ? "" : ",") + sqlQuote(columnValue(c, itemCode(i)));
    batch += "INSERT INTO STKMaster ( " + names + " ) VALUES ( " + values + ") ;\n";
  }
  return batch;
}

std::string triggerInserts() {
  std::string batch;
  // Status '0' marks a pending trigger. A processed one becomes '9', which done() counts and
  // kResetQueue undoes.
  for (int i = 0; i < kItems; ++i)
    batch += "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode] ) "
             "VALUES ( '0','01','001','STKMST','" + itemCode(i) + "','') ;\n";
  return batch;
}

std::string warehouseInserts() {
  std::string batch;
  // Adds warehouses W1, W2 and W3 for company 01, branch 001.
  for (int w = 1; w <= kWarehouses; ++w)
    batch += "INSERT INTO SysWH ( [CO], [Branch], [WH] ) VALUES ( '01','001','W" + std::to_string(w) + "') ;\n";
  return batch;
}

// Clearing the store's items, balances and audit rows makes each pass insert rather than update.
const char* const kResetStore = "DELETE FROM STKMaster ;\nDELETE FROM STKBalance ;\nDELETE FROM SysAudit ;";
// Only codes that start with S are deleted, so the filler items F00000 to F19999 and their
// balances survive every reset.
const char* const kResetPassRows =
    "DELETE FROM STKMaster WHERE StockCode LIKE 'S%' ;\nDELETE FROM STKBalance WHERE StockCode LIKE 'S%' ;\n"
    "DELETE FROM SysAudit ;";
const char* const kResetQueue = "UPDATE SvrTrig SET Status = '0' ;";

// ---- the service on the embedded engine ----

// Head office's items and triggers and the store's warehouses; with `grownStore` the
// store also holds 20,000 other items with a balance row per warehouse.
class EngineSetup {
 public:
  explicit EngineSetup(bool grownStore)
      : databases_(grownStore ? "engine-grown" : "engine"), grownStore_(grownStore) {
    // Items and triggers go to the head-office connection and warehouses to the store connection,
    // each batch in one transaction. The filler goes in with bare SQLite before the download
    // modules are registered.
    gData->RemoteDB.executeInTransaction(itemInserts() + triggerInserts());
    gData->Quorvan.executeInTransaction(warehouseInserts());
    if (grownStore) fillStore();
    registerDownloadModules();
    shq_HQHost = "bench";
    shq_HQDBase = "QVNHO";
  }
  void reset() {
    // The filler items stay: only the pass's own rows go.
    gData->Quorvan.executeInTransaction(grownStore_ ? kResetPassRows : kResetStore);
    gData->RemoteDB.executeInTransaction(kResetQueue);
    // Counts are zeroed after the reset's own batches, so they cover only the pass that follows.
    bench::backendCalls() = {};
  }
  int done() {
    // A pass is complete when every trigger reads Status '9'.
    const auto rows = gData->RemoteDB.select("SELECT COUNT(*) FROM SvrTrig WHERE Status = '9'");
    return static_cast<int>(rows.rows.at(0).at(0).asInteger());
  }

 private:
  void fillStore() {
    // Opens QVNSTORE's file directly, so the 80,000 filler rows do not go through the service's
    // code.
    bench::BareDb store(databases_.file("QVNSTORE"));
    const auto columns = stockMasterColumns();
    std::vector<std::string> names;
    for (const auto& c : columns) names.emplace_back(c.name);
    // One transaction holds all 20,000 items and 60,000 balance rows, so there is a single commit
    // to wait for.
    store.exec("BEGIN");
    for (int i = 0; i < kFillerItems; ++i) {
      const std::string code = bench::numberedCode("F%05d", i);
      // The SQL text is the same on every iteration, so statement() prepares it once and
      // afterwards only resets it.
      auto* item = store.statement("INSERT INTO STKMaster ( " + bench::bracketed(names) + " ) VALUES ( " +
                                   bench::markers(names.size()) + ")");
      for (std::size_t c = 0; c < names.size(); ++c)
        bench::bindText(item, static_cast<int>(c) + 1, columnValue(columns[c], code));
      store.step(item);
      for (int w = 1; w <= kWarehouses; ++w) {
        auto* balance = store.statement(
            "INSERT INTO STKBalance ( [CO],[Branch],[StockCode],[LinkCode],[Wh],[OnHand] ) "
            "VALUES ( '01','001',?,'',?,5)");
        // Each filler balance has OnHand 5 and an empty LinkCode, one row per warehouse W1 to W3.
        bench::bindText(balance, 1, code);
        bench::bindText(balance, 2, "W" + std::to_string(w));
        store.step(balance);
      }
    }
    store.exec("COMMIT");
  }

  bench::ServiceDatabases databases_;
  bool grownStore_;
};

class BareSetup : public bench::BareDatabases {
 public:
  // The base class puts the warehouses into store.db and the items and triggers into ho.db.
  BareSetup() : BareDatabases("bare", warehouseInserts(), itemInserts() + triggerInserts()) {
    for (const auto& c : stockMasterColumns()) columns_.emplace_back(c.name);
    std::string names, marks, sets;
    for (std::size_t i = 0; i < columns_.size(); ++i) {
      names += (i ? ",[" : "[") + columns_[i] + "]";
      marks += i ? ",?" : "?";
      // Columns from position 5 on are the ones updated. Positions 0, 1, 3 and 4 form the key
      // matched in the WHERE clause, and position 2 is neither set nor matched.
      if (i >= 5) sets += (i > 5 ? ",[" : "[") + columns_[i] + "] = ?";
    }
    insertItem_ = "INSERT INTO STKMaster ( " + names + " ) VALUES ( " + marks + ")";
    updateItem_ = "UPDATE STKMaster SET " + sets + " WHERE CO = ? AND Branch = ? AND StockCode = ? AND LinkCode = ?";
  }
  // Clears the store's rows and sets the head-office triggers back to pending.
  void reset() { BareDatabases::reset(kResetStore, kResetQueue); }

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
      // Only the first row is read. The statement stays mid-way until statement() resets it on the
      // next item.
      if (sqlite3_step(item) != SQLITE_ROW) throw std::runtime_error("item missing");
      std::vector<std::string> values;
      // Values are read in stockMasterColumns() order, so values[i] lines up with columns_[i] and
      // with the markers of insertItem_.
      for (std::size_t i = 0; i < columns_.size(); ++i) values.push_back(columnText(item, static_cast<int>(i)));
      std::vector<std::string> warehouses;
      // The head-office item and the store's warehouses are read before BEGIN. The store
      // transaction therefore holds only the existence checks and the writes.
      auto* wh = store_->statement("SELECT WH FROM SysWH WHERE CO = ? AND Branch = ? ORDER BY WH");
      bindText(wh, 1, "01");
      bindText(wh, 2, "001");
      while (sqlite3_step(wh) == SQLITE_ROW) warehouses.push_back(columnText(wh, 0));
      // One date and time per item, shared by its balance, audit and trigger rows.
      const std::string date = nowDate(), time = nowTime();

      store_->exec("BEGIN");
      auto* exists = store_->statement(
          "SELECT RecID FROM STKMaster WHERE CO = ? AND Branch = ? AND StockCode = ? AND LinkCode = ?");
      // Binds values[0], values[1], values[3] and values[4] in that order, skipping position 2.
      for (int i = 0; i < 4; ++i) bindText(exists, i + 1, i < 2 ? values[i] : i == 2 ? values[3] : values[4]);
      if (sqlite3_step(exists) == SQLITE_ROW) {
        auto* u = store_->statement(updateItem_);
        int n = 1;
        for (std::size_t i = 5; i < values.size(); ++i) bindText(u, n++, values[i]);
        // The WHERE markers follow the SET markers. With N columns, SET takes markers 1 to N-5 and
        // the key takes N-4 to N-1.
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
        // An existing balance row only has its stamp columns updated. Reset clears every S
        // balance, so each timed pass takes the insert branch.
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
          // The values follow balanceInsert's column order, 60 in all: the 6 key columns with AP
          // as "0", then 8 quantity zeros and the 5 Last columns. Then come 5 blank bin locations,
          // the 4 stamp columns, and 32 zeros for OnHand01 to OnHand31 and Damaged.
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
      // 18 values for the 18 markers, one audit row per item.
      const std::vector<std::string> a{"01", "001", "STK", "STKMST", "", t.stockCode, "", "", "INSERT/UPDATE",
                                       "INSERT/UPDATE STOCK ITEM", "", "", "0", "0", date, time, "SYSTEM", "BENCH"};
      for (std::size_t i = 0; i < a.size(); ++i) bindText(audit, static_cast<int>(i) + 1, a[i]);
      store_->step(audit);
      store_->exec("COMMIT");

      // The trigger is marked done in a head-office transaction of its own, after the store has
      // committed.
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
      // RecID is bound as an integer, the way it was read.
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
  // Lists 28 named columns, then OnHand01 to OnHand31, then Damaged: 60 in all, matching the 60
  // markers.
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

  std::vector<std::string> columns_;
  std::string insertItem_;
  std::string updateItem_;
};

// Filled by the empty-store driver benchmark and read through its pointer by runAndReport once all
// benchmarks have run.
bench::RoundTrips downloadCalls{.what = "download pass"};

void driverPass(benchmark::State& state, bool grownStore) {
  EngineSetup setup(grownStore);
  // shq_ReadSvrTrig itself is the timed pass. Each repetition builds a fresh setup, so its
  // databases and its warm-up pass start anew.
  bench::timePasses(state, [&] { setup.reset(); }, shq_ReadSvrTrig);
  // The calls of the last pass, before the check below adds its own.
  if (!grownStore) downloadCalls = {.what = downloadCalls.what, .counts = bench::backendCalls(), .rows = kItems};
  // done() checks the state left by the last timed pass.
  if (setup.done() != kItems) state.SkipWithError("not every trigger was processed");
}

void BM_DriverPass(benchmark::State& state) { driverPass(state, false); }
void BM_DriverPassGrownStore(benchmark::State& state) { driverPass(state, true); }

void BM_BareSqlite(benchmark::State& state) {
  BareSetup setup;
  bench::timePasses(state, [&] { setup.reset(); }, [&] { setup.pass(); });
}

// All three share passBenchmark's settings; random interleaving mixes their repetitions when they
// run.
BENCHMARK(BM_DriverPass)->Apply(bench::passBenchmark);
BENCHMARK(BM_BareSqlite)->Apply(bench::passBenchmark);
BENCHMARK(BM_DriverPassGrownStore)->Apply(bench::passBenchmark);

}  // namespace

int main(int argc, char** argv) {
  // The factory is installed before runAndReport builds any setup, so every connection the
  // benchmarks open is a counting one.
  bench::countBackendCalls();
  return bench::runAndReport(
      argc, argv,
      {.what = "driver pass on the embedded engine",
       .engine = "BM_DriverPass",
       .bare = "BM_BareSqlite"},
      {{.what = "driver pass on a store of 20,000 items",
        .larger = "BM_DriverPassGrownStore",
        .smaller = "BM_DriverPass"}},
      {&downloadCalls});
}
