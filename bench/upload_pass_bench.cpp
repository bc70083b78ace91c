// One upload pass of 200 "POSCSH" sales documents, each with 5 lines and 2 payments,
// on the embedded engine; beside it the same reads and writes with bare SQLite
// statements in the same transactions (one head-office transaction per document, one
// store transaction per write-back). Prints both times, their ratio and the backend
// calls per row.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_support.h"
#include "core/doc_details.h"
#include "core/doc_header.h"
#include "core/doc_payments.h"
#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/sql_text.h"
#include "platform/os/ascii_text.h"
#include "upload/upload_modules.h"

namespace {

using namespace qvn;
using bench::BareDb;
using bench::bindText;
using bench::columnText;

// The pass covers 200 documents, each with 5 detail lines and 2 payments.
constexpr int kDocuments = 200;
constexpr int kLines = 5;
constexpr int kPayments = 2;

// docNo(7) is "INV00007".
std::string docNo(int i) { return bench::numberedCode("INV%05d", i); }

// The store's documents and their triggers, as the tills leave them.
std::string documentInserts() {
  std::string batch;
  // Each document adds 9 statements: a header, 5 lines, 2 payments and a pending trigger, 1,800 in
  // one batch. DetailLines is set to kLines so that the line-count check passes.
  for (int i = 0; i < kDocuments; ++i) {
    const std::string doc = sqlQuote(docNo(i));
    batch += "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],[TranDate],"
             "[TranTime],[Name],[Address1],[Reference],[TotalExcl],[TotalVAT],[TotalIncl],[DetailLines],[AP],"
             "[DTOUser],[Version]) VALUES ('01','001','001','POSCSH'," + doc +
             ",'CASH','T1','2026/12/13','10:15:00','Cash Sale','1 Main Road','REF','100','15','115','" +
             std::to_string(kLines) + "',12,'TILLUSER','7.1.0.2') ;\n";
    for (int l = 1; l <= kLines; ++l)
      batch += "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
               "[Description1],[Quantity],[PriceExcl],[PriceIncl],[LineTotal]) VALUES ('01','001','POSCSH'," +
               doc + ",'CASH'," + std::to_string(l) + ",'ITEM" + std::to_string(l) +
               "','Item description',2,10,11.5,23) ;\n";
    for (int p = 1; p <= kPayments; ++p)
      batch += "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],[Amount],"
               "[CardNo],[TranDate]) VALUES ('01','001','POSCSH','T1'," + doc + ",'CARD'," +
               std::to_string(p) + ",57.5,'4111111111111111','2026/12/13') ;\n";
    batch += "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[Text1]) "
             "VALUES ('0','01','001','POSCSH','CASH'," + doc + ",'T-ONE') ;\n";
  }
  return batch;
}

// Resets leave the store's documents in place and only set the triggers back to pending.
const char* const kResetStore = "UPDATE SvrTrig SET Status = '0' ;";
// The head office is emptied of copied documents and new triggers, so no timed pass finds an
// earlier copy.
const char* const kResetHeadOffice =
    "DELETE FROM DOCHeader ;\nDELETE FROM DOCDetails ;\nDELETE FROM DOCPayments ;\nDELETE FROM HQSvrTrig ;";

// ---- the service on the embedded engine ----

class EngineSetup {
 public:
  EngineSetup() : databases_("upload-engine") {
    // Documents and triggers all go to the store connection; the head office starts with its
    // schema only.
    gData->Quorvan.executeInTransaction(documentInserts());
    registerUploadModules();
    sbr_StoreHost = "bench";
    sbr_StoreDBase = "QVNSTORE";
  }
  void reset() {
    gData->Quorvan.executeInTransaction(kResetStore);
    gData->RemoteDB.executeInTransaction(kResetHeadOffice);
    bench::backendCalls() = {};
  }
  int done() {
    // Counted on the store, where the pass marks each trigger.
    const auto rows = gData->Quorvan.select("SELECT COUNT(*) FROM SvrTrig WHERE Status = '9'");
    return static_cast<int>(rows.rows.at(0).at(0).asInteger());
  }

 private:
  bench::ServiceDatabases databases_;
};

// ---- the same work with bare SQLite ----

template <class Owner>
std::vector<std::string> columnNames() {
  std::vector<std::string> names;
  // Owner::columns().list() supplies the names in its own order, and that order sets the INSERT's
  // column order.
  for (const auto& c : Owner::columns().list()) names.emplace_back(c.name);
  return names;
}

// Copies a source row into an INSERT by column name; the positions are found once.
class RowCopy {
 public:
  // The INSERT text is built once. For example, table T with names A and B gives INSERT INTO T (
  // [A],[B] ) VALUES ( ?,?).
  RowCopy(std::string table, std::vector<std::string> names)
      : names_(std::move(names)),
        sql_("INSERT INTO " + table + " ( " + bench::bracketed(names_) + " ) VALUES ( " +
             bench::markers(names_.size()) + ")") {}
  void copy(BareDb& target, sqlite3_stmt* source) {
    // The first copy maps each name to the source's column, ignoring case, and later copies reuse
    // that map. Each RowCopy must therefore be fed rows of one statement shape. A name the source
    // lacks throws.
    if (from_.empty()) {
      for (const auto& name : names_) {
        int found = -1;
        for (int c = 0; c < sqlite3_column_count(source) && found < 0; ++c)
          if (os::equalsIgnoringCase(sqlite3_column_name(source, c), name)) found = c;
        if (found < 0) throw std::runtime_error("no column " + name);
        from_.push_back(found);
      }
    }
    auto* insert = target.statement(sql_);
    for (std::size_t i = 0; i < from_.size(); ++i)
      sqlite3_bind_value(insert, static_cast<int>(i) + 1, sqlite3_column_value(source, from_[i]));
    target.step(insert);
  }

 private:
  std::vector<std::string> names_;
  std::string sql_;
  std::vector<int> from_;
};

class BareSetup : public bench::BareDatabases {
 public:
  // The documents go to store.db, and ho.db gets an empty batch.
  BareSetup() : BareDatabases("upload-bare", documentInserts(), "") {}
  void reset() { BareDatabases::reset(kResetStore, kResetHeadOffice); }

  void pass() {
    struct Trigger {
      std::int64_t recId;
      std::string txtp, account, docNo, text1;
    };
    std::vector<Trigger> triggers;
    // SELECT * is used, so columns are found by name through column(), except RecID, which is read
    // from column 0.
    auto* q = store_->statement(
        "SELECT * FROM SvrTrig WHERE CO = ? AND Branch = ? AND Status = '0' ORDER BY RecID LIMIT 200");
    bindText(q, 1, "01");
    bindText(q, 2, "001");
    while (sqlite3_step(q) == SQLITE_ROW)
      triggers.push_back({sqlite3_column_int64(q, 0), column(q, "TxTp"), column(q, "Account"),
                          column(q, "DocNo"), column(q, "Text1")});

    for (const auto& t : triggers) {
      auto* head = store_->statement(
          "SELECT * FROM DOCHeader WHERE CO = ? AND SourceBranch = ? AND Account = ? AND TxTp = ? AND DocNo = ?");
      // The header is looked up by its source branch; its own Branch then keys the lines and
      // payments.
      bindKeys(head, {"01", "001", t.account, t.txtp, t.docNo});
      if (sqlite3_step(head) != SQLITE_ROW) throw std::runtime_error("document missing");
      const std::string branch = column(head, "Branch");
      const std::int64_t detailLines = sqlite3_column_int64(head, index(head, "DetailLines"));
      const char* const byDoc = " WHERE CO = ? AND Branch = ? AND TxTp = ? AND DocNo = ? ORDER BY [LineNo]";
      auto* lines = store_->statement(std::string("SELECT * FROM DOCDetails") + byDoc);
      bindKeys(lines, {"01", branch, t.txtp, t.docNo});
      // Both selects are bound here and stepped inside the head-office transaction below.
      auto* payments = store_->statement(std::string("SELECT * FROM DOCPayments") + byDoc);
      bindKeys(payments, {"01", branch, t.txtp, t.docNo});

      // Looks for a copy already at the head office under the same keys. Its Branch, column 1,
      // keys the deletes.
      auto* earlier = ho_->statement(
          "SELECT RecID, Branch, TranDate, SourceBranch FROM DOCHeader WHERE CO = ? AND SourceBranch = ? AND "
          "Account = ? AND TxTp = ? AND DocNo = ?");
      bindKeys(earlier, {"01", "001", t.account, t.txtp, t.docNo});
      const bool hasEarlier = sqlite3_step(earlier) == SQLITE_ROW;
      const std::string earlierBranch = hasEarlier ? columnText(earlier, 1) : "";

      ho_->exec("BEGIN");
      // An earlier copy's header, lines and payments are deleted before the new ones are written.
      // Reset leaves the head office without copies, so timed passes skip this.
      if (hasEarlier) {
        for (const char* table : {"DOCHeader", "DOCDetails", "DOCPayments"}) {
          auto* d = ho_->statement(std::string("DELETE FROM ") + table +
                                   " WHERE CO = ? AND Branch = ? AND TxTp = ? AND DocNo = ?");
          bindKeys(d, {"01", earlierBranch, t.txtp, t.docNo});
          ho_->step(d);
        }
      }
      // The header statement is still on its row, so its values are copied.
      headCopy_.copy(*ho_, head);
      std::int64_t linesRead = 0;
      while (sqlite3_step(lines) == SQLITE_ROW) {
        lineCopy_.copy(*ho_, lines);
        ++linesRead;
      }
      // The copied lines must number exactly the header's DetailLines.
      if (linesRead != detailLines) throw std::runtime_error("line count");
      while (sqlite3_step(payments) == SQLITE_ROW) paymentCopy_.copy(*ho_, payments);
      auto* trig = ho_->statement(
          "INSERT INTO HQSvrTrig ( [Status],[CO],[Branch],[TxTp],[Account],[DocNo],[Text1],[CreateDate],"
          "[CreateTime],[CreateUser],[CreateMacID] ) VALUES ( '0','01','001',?,?,?,?,?,?,?,?)");
      // Eight values for the eight markers; status, company and branch are literals in the SQL.
      bindKeys(trig, {t.txtp, t.account, t.docNo, t.text1, bench::nowDate(), bench::nowTime(), "SYSTEM", "BENCH"});
      ho_->step(trig);
      ho_->exec("COMMIT");

      // The store trigger is marked done in its own transaction, after the head-office commit.
      store_->exec("BEGIN");
      auto* done = store_->statement(
          "UPDATE SvrTrig SET Status = ?, ReturnMsg = ?, ProcessDate = ?, ProcessTime = ?, ProcessUser = ?, "
          "ProcessMacID = ? WHERE RecID = ?");
      bindKeys(done, {"9", "Processed Successfully", bench::nowDate(), bench::nowTime(), "BRSERVER", "BENCH"});
      sqlite3_bind_int64(done, 7, t.recId);
      store_->step(done);
      store_->exec("COMMIT");
    }
  }

 private:
  // Binds the values to markers 1, 2, 3 and onward, in order.
  static void bindKeys(sqlite3_stmt* s, std::initializer_list<std::string> values) {
    int i = 0;
    for (const auto& v : values) bindText(s, ++i, v);
  }
  // A linear search by name that ignores case and throws when the name is absent.
  static int index(sqlite3_stmt* s, std::string_view name) {
    for (int c = 0; c < sqlite3_column_count(s); ++c)
      if (os::equalsIgnoringCase(sqlite3_column_name(s, c), name)) return c;
    throw std::runtime_error("no column " + std::string(name));
  }
  static std::string column(sqlite3_stmt* s, std::string_view name) { return columnText(s, index(s, name)); }

  // These member initializers run after the base constructor has filled the databases, once per
  // setup.
  RowCopy headCopy_{"DOCHeader", columnNames<TDocHeader>()};
  RowCopy lineCopy_{"DOCDetails", columnNames<TDocDetails>()};
  RowCopy paymentCopy_{"DOCPayments", columnNames<TDocPayments>()};
};

bench::RoundTrips uploadCalls{.what = "upload pass"};

void BM_DriverPass(benchmark::State& state) {
  EngineSetup setup;
  // sbr_ReadSvrTrig itself is the timed pass, with a fresh setup for each repetition.
  bench::timePasses(state, [&] { setup.reset(); }, sbr_ReadSvrTrig);
  // The calls of the last pass, before the check below adds its own.
  uploadCalls.counts = bench::backendCalls();
  uploadCalls.rows = kDocuments;
  // A skipped run is reported as an error, so this benchmark's times then drop out of the
  // comparison lines.
  if (setup.done() != kDocuments) state.SkipWithError("not every trigger was processed");
}

void BM_BareSqlite(benchmark::State& state) {
  BareSetup setup;
  bench::timePasses(state, [&] { setup.reset(); }, [&] { setup.pass(); });
}

BENCHMARK(BM_DriverPass)->Apply(bench::passBenchmark);
BENCHMARK(BM_BareSqlite)->Apply(bench::passBenchmark);

}  // namespace

int main(int argc, char** argv) {
  // The factory is installed before any setup opens a connection, so every service connection is
  // counted.
  bench::countBackendCalls();
  return bench::runAndReport(argc, argv,
                             {.what = "upload pass on the embedded engine",
                              .engine = "BM_DriverPass",
                              .bare = "BM_BareSqlite"},
                             {}, {&uploadCalls});
}
