#pragma once
// What every pass benchmark shares: the service's embedded databases in a folder of
// their own, bare SQLite with the same text collation for the baseline, a count of
// the backend calls, and the output lines with their ratios.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvn::bench {

// The text of a file of schema/.
std::string schemaText(const char* file);

// A new empty folder under the temporary folder, removed by its owner.
std::filesystem::path makeFolder(const char* name);

// The three embedded databases (QVNCMN, QVNSTORE, QVNHO) made from schema/, the
// session set as a log-in sets it (company 01, branch 001, user SYSTEM, computer
// BENCH) and the data modules connected to them.
class ServiceDatabases {
 public:
  explicit ServiceDatabases(const char* name);
  ~ServiceDatabases();
  ServiceDatabases(const ServiceDatabases&) = delete;
  ServiceDatabases& operator=(const ServiceDatabases&) = delete;
  // The file of one database, for filling it with bare SQLite before a run.
  std::string file(const char* database) const;

 private:
  std::filesystem::path folder_;
};

// One bare SQLite database with the suite's text collation; prepared statements are
// kept for reuse.
class BareDb {
 public:
  explicit BareDb(const std::string& path);
  ~BareDb();
  BareDb(const BareDb&) = delete;
  BareDb& operator=(const BareDb&) = delete;
  void exec(const std::string& sql);
  // The statement, reset with its bindings cleared.
  sqlite3_stmt* statement(const std::string& sql);
  void step(sqlite3_stmt* s);  // a statement without rows

 private:
  sqlite3* db_ = nullptr;
  std::map<std::string, sqlite3_stmt*> statements_;
};

// The bare road's store.db and head-office ho.db, made from schema/ and filled with
// the given rows, in a folder of their own.
class BareDatabases {
 public:
  BareDatabases(const char* name, const std::string& storeRows, const std::string& headOfficeRows);
  ~BareDatabases();
  // Runs each batch in a transaction of its own.
  void reset(const std::string& storeBatch, const std::string& headOfficeBatch);

 private:
  std::filesystem::path folder_;

 protected:
  std::unique_ptr<BareDb> store_;
  std::unique_ptr<BareDb> ho_;
};

// One untimed warm-up pass, then each timed pass after an untimed reset.
template <class Reset, class Pass>
void timePasses(benchmark::State& state, Reset reset, Pass pass) {
  reset();
  pass();
  for (auto _ : state) {
    state.PauseTiming();
    reset();
    state.ResumeTiming();
    pass();
  }
}

void bindText(sqlite3_stmt* s, int i, const std::string& v);
std::string columnText(sqlite3_stmt* s, int i);
// A numbered code, printf-style: numberedCode("S%03d", 7) is "S007".
std::string numberedCode(const char* format, int i);
// "?,?,..." with n markers.
std::string markers(std::size_t n);
// "[A],[B],..."
std::string bracketed(const std::vector<std::string>& names);
// Today's date and the time as the service writes them.
std::string nowDate();
std::string nowTime();

// Every pass benchmark: milliseconds, kPassesPerRepetition timed passes (after one
// untimed pass that warms the caches), kRepetitions times, the repetitions of all the
// benchmarks in a random order; the lines take the fastest repetition of each.
constexpr int kPassesPerRepetition = 5;
constexpr int kRepetitions = 9;
void passBenchmark(benchmark::internal::Benchmark* b);

// Backend calls of the service's connections, counted from the moment
// countBackendCalls() is called (before the connections open).
struct CallCounts {
  std::int64_t reads = 0;
  std::int64_t batches = 0;
  std::int64_t transactions = 0;
};
void countBackendCalls();
CallCounts& backendCalls();

// Keeps each benchmark's real and CPU time per pass, of its fastest repetition, for
// the closing lines.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Without colours: the closing lines must start clean for whoever reads them.
  RatioReporter() : ConsoleReporter(OO_Tabular) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // -1 when the benchmark did not run or failed.
  double realTime(const std::string& name) const;
  double cpuTime(const std::string& name) const;

 private:
  std::map<std::string, double> real_;
  std::map<std::string, double> cpu_;
};

// Runs the benchmarks, then prints the real-time and CPU-time lines of `engine`
// against `bare`, "Growth" lines for each pair of `growth` (larger, smaller) and the
// round-trip lines. Names are the benchmark functions' names ("BM_DriverPass").
struct Comparison {
  std::string what;    // "driver pass on the embedded engine"
  std::string engine;  // benchmark name
  std::string bare;
};
struct Growth {
  std::string what;  // "driver pass on a store of 20,000 items"
  std::string larger;
  std::string smaller;
};
struct RoundTrips {
  std::string what;  // "download pass"
  CallCounts counts;
  int rows = 0;
};
int runAndReport(int argc, char** argv, const Comparison& comparison, const std::vector<Growth>& growth,
                 const std::vector<const RoundTrips*>& roundTrips);

}  // namespace qvn::bench
