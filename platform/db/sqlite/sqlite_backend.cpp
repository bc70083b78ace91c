#include "platform/db/sqlite/sqlite_backend.h"

#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <set>
#include <unordered_map>

#include "platform/db/sql_error.h"
#include "platform/db/sqlite/text_collation.h"
#include "platform/db/sqlite/tsql_translator.h"
#include "platform/os/ascii_text.h"
#include "platform/os/clock.h"

namespace qvn::db {
namespace {

namespace fs = std::filesystem;
using sqlite::PlainStatement;
using sqlite::Statement;

constexpr std::string_view kHostPrefix = "sqlite:";
// Several connections of one process may share a file; a writer waits this long
// for another's transaction to end before the statement fails.
constexpr int kBusyTimeoutMs = 5000;
// SQLite's Bloom filter on join lookups hashes texts by their bytes (by their length
// in some releases), so it drops rows that QVNTEXT finds equal ('A' and 'a '). It is
// only a speed-up: switched off on every connection.
constexpr int kBloomFilterOptimization = 0x00080000;

// Session ids as a server hands them out: distinct among open connections, from 51 up,
// a closed connection's id free for the next.
class SpidRegistry {
 public:
  static SpidRegistry& instance() {
    static SpidRegistry registry;
    return registry;
  }
  int acquire() {
    std::lock_guard lock(mutex_);
    int id = 51;
    while (inUse_.count(id)) ++id;
    inUse_.insert(id);
    return id;
  }
  void release(int id) {
    std::lock_guard lock(mutex_);
    inUse_.erase(id);
  }

 private:
  std::mutex mutex_;
  std::set<int> inUse_;
};

struct StatementFinalizer {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using StatementPtr = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Prepared statements kept by their text, so that the next statement of a shape the
// service writes row after row skips SQLite's parser. The least recently used one
// goes when the cache is full.
class StatementCache {
 public:
  static constexpr std::size_t kCapacity = 48;

  struct Kept {
    sqlite3_stmt* statement = nullptr;
    bool markersInPlace = false;
  };
  Kept find(const std::string& sql) {
    const auto it = entries_.find(sql);
    if (it == entries_.end()) return {};
    it->second.lastUse = ++clock_;
    return {it->second.statement.get(), it->second.markersInPlace};
  }
  void add(const std::string& sql, StatementPtr statement, bool markersInPlace) {
    if (entries_.size() >= kCapacity) {
      auto oldest = entries_.begin();
      for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      entries_.erase(oldest);
    }
    entries_[sql] = {std::move(statement), ++clock_, markersInPlace};
  }
  void clear() { entries_.clear(); }

 private:
  struct Entry {
    StatementPtr statement;
    std::uint64_t lastUse = 0;
    bool markersInPlace = false;
  };
  std::unordered_map<std::string, Entry> entries_;
  std::uint64_t clock_ = 0;
};

// A kept statement goes back to the cache reset, with nothing bound, however its run ends.
struct ResetOnExit {
  sqlite3_stmt* statement;
  ~ResetOnExit() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

bool onlyBlanks(const char* text, const char* end) {
  for (; text < end; ++text)
    if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n' && *text != '\f' && *text != '\v')
      return false;
  return true;
}

int collateText(void*, int lengthA, const void* a, int lengthB, const void* b) {
  return sqlite::compareText(std::string_view(static_cast<const char*>(a), static_cast<std::size_t>(lengthA)),
                             std::string_view(static_cast<const char*>(b), static_cast<std::size_t>(lengthB)));
}

fs::path databaseFile(const std::string& folder, const std::string& database) {
  return fs::path(folder) / (database + ".db");
}

void execOn(sqlite3* db, const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string reason = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    throw SqlError(reason);
  }
}

Value columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
      return Value(static_cast<std::int64_t>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
      return Value(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT: {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
      return Value(std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      return Value(std::string(bytes ? bytes : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))));
    }
    default:
      return Value::null();
  }
}

}  // namespace

struct SqliteBackend::Impl {
  sqlite3* db = nullptr;
  int spid = 0;
  StatementCache cache;

  [[noreturn]] void fail() const { throw SqlError(sqlite3_errmsg(db)); }

  sqlite::TranslateContext context() const { return {os::formatTimestamp(os::now()), spid}; }

  // Whether every marker of a prepared statement is one the translation wrote, each
  // ?i in its own place i with no gap: then parameter i needs no look-up by name.
  static bool markersInPlace(sqlite3_stmt* stmt, const PlainStatement& statement) {
    const int count = sqlite3_bind_parameter_count(stmt);
    if (count < 0 || static_cast<std::size_t>(count) > statement.paramNames.size()) return false;
    for (int i = 1; i <= count; ++i) {
      const char* marker = sqlite3_bind_parameter_name(stmt, i);
      if (!marker || marker != "?" + std::to_string(i)) return false;
    }
    return true;
  }

  void bind(sqlite3_stmt* stmt, const PlainStatement& statement, const Params& params,
            bool inPlace = false) const {
    const int count = sqlite3_bind_parameter_count(stmt);
    for (int i = 1; i <= count; ++i) {
      unsigned long index = static_cast<unsigned long>(i);
      if (!inPlace) {
        const char* marker = sqlite3_bind_parameter_name(stmt, i);
        if (!marker) continue;  // a gap in ?1, ?2 ...: nothing refers to it
        char* end = nullptr;
        index = marker[0] == '?' ? std::strtoul(marker + 1, &end, 10) : 0;
        if (index < 1 || index > statement.paramNames.size())
          throw SqlError(std::string("Unknown parameter ") + marker);
      }
      const std::string_view name = statement.paramNames[index - 1];
      if (name.empty()) {  // a literal lifted out of the text
        const std::string_view text = statement.literals[index - 1];
        if (sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC) != SQLITE_OK)
          fail();
        continue;
      }
      const Value* value = nullptr;
      for (const auto& p : params)
        if (os::equalsIgnoringCase(p.first, name)) value = &p.second;
      if (!value) throw SqlError("Parameter '" + std::string(name) + "' has no value");
      int rc = SQLITE_OK;
      if (value->isNull()) {
        rc = sqlite3_bind_null(stmt, i);
      } else if (value->isInteger()) {
        rc = sqlite3_bind_int64(stmt, i, value->asInteger());
      } else if (value->isReal()) {
        rc = sqlite3_bind_double(stmt, i, value->asFloat());
      } else {
        const std::string text = value->asString();
        rc = sqlite3_bind_text(stmt, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      if (rc != SQLITE_OK) fail();
    }
  }

  // Steps one prepared statement. Rows go to `out` when it still has no result set;
  // with `firstRowOnly` it stops at the first row. Returns whether any row came back.
  bool step(sqlite3_stmt* stmt, ResultSet* out, bool firstRowOnly) {
    const int columns = sqlite3_column_count(stmt);
    const bool collect = out && out->columns.empty() && columns > 0;
    if (collect) {
      for (int c = 0; c < columns; ++c) {
        const char* name = sqlite3_column_name(stmt, c);
        out->columns.emplace_back(name ? name : "");
      }
    }
    bool anyRow = false;
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) fail();
      anyRow = true;
      if (firstRowOnly) return true;
      if (collect) {
        std::vector<Value> row;
        row.reserve(static_cast<std::size_t>(columns));
        for (int c = 0; c < columns; ++c) row.push_back(columnValue(stmt, c));
        out->rows.push_back(std::move(row));
      }
    }
    return anyRow;
  }

  // Runs one translated statement (see step). A reusable one is taken from the cache
  // or prepared and kept; the text SQLite may still find several statements in is
  // prepared and run piece by piece.
  bool run(const PlainStatement& statement, const Params& params, ResultSet* out, bool firstRowOnly = false) {
    const char* sql = statement.sql.c_str();
    const char* const end = sql + statement.sql.size();
    if (statement.reusable) {
      auto [kept, inPlace] = cache.find(statement.sql);
      if (!kept) {
        sqlite3_stmt* raw = nullptr;
        const char* tail = nullptr;
        if (sqlite3_prepare_v3(db, sql, static_cast<int>(end - sql), SQLITE_PREPARE_PERSISTENT, &raw, &tail) !=
            SQLITE_OK)
          fail();
        StatementPtr prepared(raw);
        if (prepared && onlyBlanks(tail, end)) {
          kept = prepared.get();
          inPlace = markersInPlace(kept, statement);
          cache.add(statement.sql, std::move(prepared), inPlace);
        }
      }
      if (kept) {
        ResetOnExit reset{kept};
        bind(kept, statement, params, inPlace);
        return step(kept, out, firstRowOnly);
      }
    }
    bool anyRow = false;
    while (sql < end) {
      sqlite3_stmt* raw = nullptr;
      const char* tail = nullptr;
      if (sqlite3_prepare_v2(db, sql, static_cast<int>(end - sql), &raw, &tail) != SQLITE_OK) fail();
      StatementPtr stmt(raw);
      sql = tail;
      if (!stmt) continue;  // nothing but blanks left
      bind(stmt.get(), statement, params);
      if (step(stmt.get(), out, firstRowOnly)) {
        anyRow = true;
        if (firstRowOnly) return true;
      }
    }
    return anyRow;
  }

  void run(const Statement& statement, const Params& params, ResultSet* out) {
    if (!statement.conditional) {
      run(statement.plain, params, out);
      return;
    }
    const bool found = run(statement.test, params, nullptr, true);
    if (found != statement.negated)
      run(*statement.whenTrue, params, out);
    else if (statement.whenFalse)
      run(*statement.whenFalse, params, out);
  }

  void requireOpen() const {
    if (!db) throw SqlError("The database is not open");
  }
};

SqliteBackend::SqliteBackend() : impl_(std::make_unique<Impl>()) {}

SqliteBackend::~SqliteBackend() { close(); }

void SqliteBackend::open(const ConnectParams& params) {
  close();
  if (params.host.rfind(kHostPrefix, 0) != 0)
    throw SqlError("The host of an embedded database is written sqlite:<folder>");
  if (params.database.empty()) throw SqlError("No database name given");
  const fs::path file = databaseFile(params.host.substr(kHostPrefix.size()), params.database);
  std::error_code error;
  if (!fs::is_regular_file(file, error))
    throw SqlError("Cannot open database [" + params.database + "]: the file " + file.string() +
                   " does not exist");

  sqlite3* db = nullptr;
  // A connection belongs to one thread at a time, so SQLite need not lock it on every
  // call (a result row's columns alone took three locks each).
  const int rc = sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
  // The handle exists even when opening failed, and must be closed either way.
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw SqlError("Cannot open database [" + params.database + "]: " +
                   (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  sqlite3_test_control(SQLITE_TESTCTRL_OPTIMIZATIONS, db, kBloomFilterOptimization);
  if (sqlite3_create_collation_v2(db, sqlite::kTextCollation, SQLITE_UTF8, nullptr, collateText, nullptr) !=
      SQLITE_OK)
    throw SqlError(sqlite3_errmsg(db));
  try {
    execOn(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;");
  } catch (const SqlError& e) {
    throw SqlError("Cannot open database [" + params.database + "]: " + e.what());
  }
  impl_->db = guard.release();
  impl_->spid = SpidRegistry::instance().acquire();
}

void SqliteBackend::close() noexcept {
  if (!impl_->db) return;
  impl_->cache.clear();
  sqlite3_close_v2(impl_->db);
  impl_->db = nullptr;
  SpidRegistry::instance().release(impl_->spid);
  impl_->spid = 0;
}

bool SqliteBackend::isOpen() const { return impl_->db != nullptr; }

void SqliteBackend::begin() {
  impl_->requireOpen();
  // IMMEDIATE takes the write lock now: two connections that both read and then
  // write would otherwise deadlock on the upgrade instead of waiting their turn.
  execOn(impl_->db, "BEGIN IMMEDIATE");
}

void SqliteBackend::commit() {
  impl_->requireOpen();
  try {
    execOn(impl_->db, "COMMIT");
  } catch (const SqlError&) {
    // A commit that did not go through must not leave the write lock held.
    if (!sqlite3_get_autocommit(impl_->db)) sqlite3_exec(impl_->db, "ROLLBACK", nullptr, nullptr, nullptr);
    throw;
  }
}

void SqliteBackend::rollback() {
  impl_->requireOpen();
  // Some errors end the transaction by themselves; then there is nothing to undo.
  if (!sqlite3_get_autocommit(impl_->db)) execOn(impl_->db, "ROLLBACK");
}

void SqliteBackend::executeBatch(const std::string& text, const Params& params) {
  impl_->requireOpen();
  const auto statements = sqlite::translateBatch(text, impl_->context());
  for (const auto& statement : statements) impl_->run(statement, params, nullptr);
}

ResultSet SqliteBackend::query(const std::string& text, const Params& params) {
  impl_->requireOpen();
  const auto statements = sqlite::translateBatch(text, impl_->context());
  if (statements.empty()) throw SqlError("The query holds no statement");
  ResultSet result;
  for (const auto& statement : statements) impl_->run(statement, params, &result);
  return result;
}

void createEmbeddedDatabase(const std::string& folder, const std::string& database) {
  if (database.empty()) throw SqlError("No database name given");
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) throw SqlError("Cannot create the folder " + folder + ": " + error.message());
  const fs::path file = databaseFile(folder, database);
  if (fs::exists(file, error)) throw SqlError("The database file " + file.string() + " already exists");
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> guard(db, sqlite3_close_v2);
  if (rc != SQLITE_OK)
    throw SqlError("Cannot create database [" + database + "]: " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)));
  // WAL is kept in the file, so every later connection finds it set.
  execOn(db, "PRAGMA journal_mode=WAL;");
}

}  // namespace qvn::db
