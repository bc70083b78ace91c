/*
 * Sets up the databases the pass benchmarks time, and prints the lines that compare them.
 * ServiceDatabases builds the three embedded databases from the schema files and connects the
 * service's data modules to them. BareDb and BareDatabases give the bare-SQLite baseline the same
 * schema and a text collation that ignores case and trailing blanks. countBackendCalls swaps in a
 * backend factory whose backends bump the shared counts from backendCalls(), so it must run before
 * any connection opens. runAndReport runs the registered benchmarks through a RatioReporter that
 * keeps each benchmark's fastest repetition, then prints ratios of those times and the calls per
 * trigger row.
 */
#include "bench/bench_support.h"

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "foundation/data_modules.h"
#include "foundation/machine_config.h"
#include "foundation/session.h"
#include "platform/db/connection.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "platform/os/program.h"

namespace qvn::bench {
namespace {

namespace fs = std::filesystem;

// Text comparison of the suite's servers: case and trailing blanks ignored.
int compareText(void*, int n1, const void* p1, int n2, const void* p2) {
  // Blanks are trimmed from the end only, and letters are folded byte by byte with std::tolower.
  // So "abc  " against "ABC" trims to 3 bytes each and returns 0. "ab" against "abc" leaves the
  // loop with no difference and returns 2 - 3 = -1.
  auto* a = static_cast<const unsigned char*>(p1);
  auto* b = static_cast<const unsigned char*>(p2);
  while (n1 > 0 && a[n1 - 1] == ' ') --n1;
  while (n2 > 0 && b[n2 - 1] == ' ') --n2;
  for (int i = 0; i < n1 && i < n2; ++i) {
    const int x = std::tolower(a[i]), y = std::tolower(b[i]);
    if (x != y) return x - y;
  }
  // When one text is a prefix of the other, the shorter one sorts first.
  return n1 - n2;
}

// The embedded backend with every call counted.
class CountingBackend : public db::Backend {
 public:
  // Only begin, executeBatch and query are counted; open, close, commit and rollback pass straight
  // through to the wrapped SqliteBackend.
  void open(const db::ConnectParams& params) override { inner_.open(params); }
  void close() noexcept override { inner_.close(); }
  bool isOpen() const override { return inner_.isOpen(); }
  void begin() override {
    // A transaction is counted when it starts, whichever way it ends.
    ++backendCalls().transactions;
    inner_.begin();
  }
  void commit() override { inner_.commit(); }
  void rollback() override { inner_.rollback(); }
  void executeBatch(const std::string& text, const db::Params& params) override {
    ++backendCalls().batches;
    inner_.executeBatch(text, params);
  }
  db::ResultSet query(const std::string& text, const db::Params& params) override {
    ++backendCalls().reads;
    return inner_.query(text, params);
  }

 private:
  db::SqliteBackend inner_;
};

}  // namespace

// QVN_SCHEMA_DIR comes from the build. An empty read is taken as failure, so an empty schema file
// throws as well.
std::string schemaText(const char* file) {
  const std::string path = std::string(QVN_SCHEMA_DIR) + "/" + file;
  std::string text = os::readFile(path);
  if (text.empty()) throw std::runtime_error("cannot read " + path);
  return text;
}

fs::path makeFolder(const char* name) {
  fs::path folder =
      fs::temp_directory_path() / (std::string("qvn-bench-") + name + "-" + std::to_string(::getpid()));
  fs::remove_all(folder);
  fs::create_directories(folder / "SQL");
  return folder;
}

// Each database is created, then filled through its own connection with one transaction per schema
// file. QVNHO gets store.sql before headoffice.sql, so the head office holds the store tables too.
ServiceDatabases::ServiceDatabases(const char* name) : folder_(makeFolder(name)) {
  const std::string dir = folder_.string();
  const auto make = [&](const std::string& database, std::initializer_list<const char*> files) {
    db::createEmbeddedDatabase(dir, database);
    // This connection is destroyed at the end of each call of make, before the data modules
    // connect.
    db::Connection connection("schema");
    connection.connect({.host = "sqlite:" + dir, .database = database});
    for (const char* f : files) connection.executeInTransaction(schemaText(f));
  };
  make("QVNCMN", {"common.sql"});
  make("QVNSTORE", {"store.sql"});
  make("QVNHO", {"store.sql", "headoffice.sql"});
  // The session globals are set before the data modules are made and connected.
  os::overrideProgramFolder(dir);
  gExePath = dir + os::kPathSeparator;
  gCO = "01";
  gBranch = "001";
  gUserCode = "SYSTEM";
  gComputerName = "BENCH";
  createDataModules();
  // The common database's host and name go through MachineConfig before ConnectDB_Common. The
  // store and head-office connections take theirs as arguments.
  MachineConfig.Common.Host = "sqlite:" + dir;
  MachineConfig.Common.DBName = "QVNCMN";
  cData->ConnectDB_Common();
  gData->ConnectDB_QVN("", "sqlite:" + dir, "QVNSTORE", "", "", "");
  gData->ConnectDB_Remote("", "sqlite:" + dir, "QVNHO", "", "", "");
}

// The data modules go first, so their connections are gone before the files are removed. The
// error_code overload keeps a failed removal from throwing out of the destructor.
ServiceDatabases::~ServiceDatabases() {
  destroyDataModules();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

// For example file("QVNSTORE") gives <folder>/QVNSTORE.db, the file that fillStore opens directly.
std::string ServiceDatabases::file(const char* database) const {
  return (folder_ / (std::string(database) + ".db")).string();
}

// The collation is registered before any SQL runs, so schema text that names QVNTEXT can be
// executed. With WAL and synchronous=FULL, each COMMIT waits for its log to reach the disk.
BareDb::BareDb(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("open " + path);
  sqlite3_create_collation(db_, "QVNTEXT", SQLITE_UTF8, nullptr, compareText);
  exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
}

BareDb::~BareDb() {
  // Every cached statement is finalized before the handle closes, since sqlite3_close refuses a
  // connection that still has prepared statements.
  for (auto& [_, s] : statements_) sqlite3_finalize(s);
  sqlite3_close(db_);
}

void BareDb::exec(const std::string& sql) {
  char* error = nullptr;
  // The error text is SQLite's own allocation, so it is copied into the exception before it is
  // freed.
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
    std::string reason = error ? error : "?";
    sqlite3_free(error);
    throw std::runtime_error(reason);
  }
}

// Statements are cached by their exact SQL text: the first call prepares one and later calls reuse
// it. The reset lets a statement left partway through its rows run again, such as an existence
// check that found a row. If preparing fails the entry stays null, and the next call tries again.
sqlite3_stmt* BareDb::statement(const std::string& sql) {
  auto& s = statements_[sql];
  if (!s && sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK)
    throw std::runtime_error(sqlite3_errmsg(db_));
  sqlite3_reset(s);
  sqlite3_clear_bindings(s);
  return s;
}

void BareDb::step(sqlite3_stmt* s) {
  // Anything other than SQLITE_DONE throws, so a statement that yields a row is treated as an
  // error here.
  if (sqlite3_step(s) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
}

BareDatabases::BareDatabases(const char* name, const std::string& storeRows, const std::string& headOfficeRows)
    : folder_(makeFolder(name)) {
  // Both files get store.sql, and ho.db then gets headoffice.sql as QVNHO does. Each set of rows
  // goes in one transaction.
  store_ = std::make_unique<BareDb>((folder_ / "store.db").string());
  store_->exec(schemaText("store.sql"));
  store_->exec("BEGIN;" + storeRows + "COMMIT;");
  ho_ = std::make_unique<BareDb>((folder_ / "ho.db").string());
  ho_->exec(schemaText("store.sql"));
  ho_->exec(schemaText("headoffice.sql"));
  ho_->exec("BEGIN;" + headOfficeRows + "COMMIT;");
}

BareDatabases::~BareDatabases() {
  // Both databases are closed, store first, before their folder is removed.
  store_.reset();
  ho_.reset();
  std::error_code ec;
  fs::remove_all(folder_, ec);
}

void BareDatabases::reset(const std::string& storeBatch, const std::string& headOfficeBatch) {
  store_->exec("BEGIN;" + storeBatch + "COMMIT;");
  ho_->exec("BEGIN;" + headOfficeBatch + "COMMIT;");
}

void bindText(sqlite3_stmt* s, int i, const std::string& v) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so temporaries such as "W" + std::to_string(w)
  // can be bound. The explicit size lets the text hold zero bytes.
  sqlite3_bind_text(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* s, int i) {
  const auto* t = sqlite3_column_text(s, i);
  // A NULL column reads as an empty string.
  return t ? reinterpret_cast<const char*>(t) : "";
}

std::string numberedCode(const char* format, int i) {
  char code[32];
  // snprintf cuts off any output longer than 31 characters.
  std::snprintf(code, sizeof code, format, i);
  return code;
}

std::string markers(std::size_t n) {
  std::string out;
  // markers(3) is "?,?,?" and markers(0) is empty.
  for (std::size_t i = 0; i < n; ++i) out += i ? ",?" : "?";
  return out;
}

std::string bracketed(const std::vector<std::string>& names) {
  std::string out;
  // bracketed({"A", "B"}) is "[A],[B]"; names are not escaped.
  for (const auto& n : names) out += (out.empty() ? "[" : ",[") + n + "]";
  return out;
}

namespace {
std::string nowFormatted(const char* format) {
  const std::time_t t = std::time(nullptr);
  // The longest output, a date in the form YYYY/MM/DD, is 10 characters plus the terminator, which
  // fits the 16-byte buffer. Local time is used.
  char b[16];
  std::strftime(b, sizeof b, format, std::localtime(&t));
  return b;
}
}  // namespace

std::string nowDate() { return nowFormatted("%Y/%m/%d"); }
std::string nowTime() { return nowFormatted("%H:%M:%S"); }

void passBenchmark(benchmark::internal::Benchmark* b) {
  // With the header's constants, each repetition times 5 passes and 9 repetitions run, so each
  // benchmark does 45 timed passes.
  b->Unit(benchmark::kMillisecond)->Iterations(kPassesPerRepetition)->Repetitions(kRepetitions);
}

void countBackendCalls() {
  // The factory is asked once per connection. Embedded hosts get a counting wrapper, and any other
  // host stops the run with an exception.
  db::overrideBackendFactory([](const std::string& host) -> std::unique_ptr<db::Backend> {
    if (!db::isEmbeddedHost(host)) throw std::runtime_error("the benchmarks run on embedded databases only");
    return std::make_unique<CountingBackend>();
  });
}

CallCounts& backendCalls() {
  // A function-local static, made on first use and shared by every backend. The benchmarks zero it
  // by assigning {} after each reset.
  static CallCounts counts;
  return counts;
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
  // Keyed by the function's name: the fastest repetition. Load from elsewhere on a
  // shared machine only ever adds time, in bursts that can cover several repetitions
  // of one benchmark and not of the other.
  for (const auto& run : runs) {
    // Failed runs and the aggregate rows are skipped, so only real repetitions compete for the
    // minimum.
    if (run.error_occurred || run.run_type != Run::RT_Iteration) continue;
    const std::string& name = run.run_name.function_name;
    const auto keepLeast = [&](std::map<std::string, double>& times, double time) {
      const auto it = times.find(name);
      // The first time seen under a name is kept, then replaced only by a smaller one. Times are
      // per iteration in the benchmark's unit, milliseconds here.
      if (it == times.end() || time < it->second) times[name] = time;
    };
    keepLeast(real_, run.GetAdjustedRealTime());
    keepLeast(cpu_, run.GetAdjustedCPUTime());
  }
  // The console table is still printed as usual.
  ConsoleReporter::ReportRuns(runs);
}

double RatioReporter::realTime(const std::string& name) const {
  const auto it = real_.find(name);
  // -1 marks a missing name, and runAndReport's printing then skips the line.
  return it == real_.end() ? -1 : it->second;
}

double RatioReporter::cpuTime(const std::string& name) const {
  const auto it = cpu_.find(name);
  return it == cpu_.end() ? -1 : it->second;
}

int runAndReport(int argc, char** argv, const Comparison& comparison, const std::vector<Growth>& growth,
                 const std::vector<const RoundTrips*>& roundTrips) {
  // The repetitions of the benchmarks run in a random order, so that a burst of load on
  // a shared machine falls on both sides of a comparison alike; a flag given on the
  // command line still wins.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // The flag goes right after the program name, which Initialize expects in the first slot. With
  // an empty argv it goes first.
  args.insert(args.begin() + (argc > 0 ? 1 : 0), interleave);
  int count = static_cast<int>(args.size());
  // A null entry ends the array as it does in argv, and count leaves it out. Initialize can lower
  // count as it takes out the flags it recognises.
  args.push_back(nullptr);
  benchmark::Initialize(&count, args.data());
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Real time includes the durable commits' waits for the disk; CPU time is the work.
  const auto line = [](const char* kind, const std::string& what, double x, const char* against, double y) {
    // A line prints only when both times are positive, so a benchmark that did not run or failed
    // drops out. For example, 30.0 ms against 20.0 ms prints ratio 1.50.
    if (x > 0 && y > 0)
      std::printf("%s - %s: %.1f ms; %s: %.1f ms; ratio %.2f\n", kind, what.c_str(), x, against, y, x / y);
  };
  line("Real time", comparison.what, reporter.realTime(comparison.engine), "bare SQLite",
       reporter.realTime(comparison.bare));
  line("CPU time", comparison.what, reporter.cpuTime(comparison.engine), "bare SQLite",
       reporter.cpuTime(comparison.bare));
  // Real time as asked; CPU time beside it, since a busy disk alone can move the first.
  for (const auto& g : growth) {
    line("Growth", g.what, reporter.realTime(g.larger), "on an empty store", reporter.realTime(g.smaller));
    line("Growth", g.what + ", CPU time", reporter.cpuTime(g.larger), "on an empty store",
         reporter.cpuTime(g.smaller));
  }
  // The rows > 0 check keeps an unrecorded entry from dividing by zero. For example, 400 reads
  // over 200 rows prints 2.00 reads.
  for (const auto* r : roundTrips)
    if (r->rows > 0)
      std::printf("Round trips - %s: %.2f reads, %.2f batches, %.2f transactions per trigger row\n",
                  r->what.c_str(), static_cast<double>(r->counts.reads) / r->rows,
                  static_cast<double>(r->counts.batches) / r->rows,
                  static_cast<double>(r->counts.transactions) / r->rows);
  // stdout is flushed before Shutdown, so the lines come out after the console table.
  std::fflush(stdout);
  benchmark::Shutdown();
  return 0;
}

}  // namespace qvn::bench
