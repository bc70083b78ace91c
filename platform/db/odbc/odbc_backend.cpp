#include "platform/db/odbc/odbc_backend.h"

// Texts go through the narrow (UTF-8) calls: unixODBC passes them to the driver
// unchanged, and FreeTDS is told to speak UTF-8 (see the connect string). On Windows
// the narrow calls use the process code page, which the program's manifest sets to
// UTF-8.
#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/db/odbc/odbc_connect_string.h"
#include "platform/db/odbc/odbc_sql_text.h"
#include "platform/db/sql_error.h"
#include "platform/os/ascii_text.h"

namespace qvn::db {

namespace {

SQLCHAR* sqlText(const std::string& text) {
  return reinterpret_cast<SQLCHAR*>(const_cast<char*>(text.c_str()));
}

SQLPOINTER attrValue(std::uintptr_t value) { return reinterpret_cast<SQLPOINTER>(value); }

// One ODBC handle, freed with its owner.
class OdbcHandle {
 public:
  OdbcHandle() = default;
  // Throws SqlError with the parent's reason (a statement on a dead link, say).
  OdbcHandle(SQLSMALLINT type, SQLHANDLE parent);
  OdbcHandle(OdbcHandle&& other) noexcept
      : type_(other.type_), handle_(std::exchange(other.handle_, nullptr)) {}
  OdbcHandle& operator=(OdbcHandle&& other) noexcept {
    if (this != &other) {
      reset();
      type_ = other.type_;
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  OdbcHandle(const OdbcHandle&) = delete;
  OdbcHandle& operator=(const OdbcHandle&) = delete;
  ~OdbcHandle() { reset(); }

  void reset() noexcept {
    if (handle_ != nullptr) SQLFreeHandle(type_, handle_);
    handle_ = nullptr;
  }
  SQLHANDLE get() const { return handle_; }
  SQLSMALLINT type() const { return type_; }
  explicit operator bool() const { return handle_ != nullptr; }

 private:
  SQLSMALLINT type_ = 0;
  SQLHANDLE handle_ = nullptr;
};

struct Diagnostic {
  std::string state;
  std::string message;
};

// Drops the "[vendor][component]" prefixes that driver managers and drivers put
// before the server's own words.
std::string withoutComponentPrefix(std::string message) {
  std::size_t start = 0;
  while (start < message.size() && message[start] == '[') {
    std::size_t close = message.find(']', start);
    if (close == std::string::npos) break;
    start = close + 1;
  }
  if (start >= message.size()) return message;
  return message.substr(start);
}

std::vector<Diagnostic> diagnostics(SQLSMALLINT type, SQLHANDLE handle) {
  std::vector<Diagnostic> out;
  if (handle == nullptr) return out;
  for (SQLSMALLINT record = 1;; ++record) {
    SQLCHAR state[6] = {};
    SQLINTEGER nativeError = 0;
    SQLSMALLINT length = 0;
    std::string message(512, '\0');
    SQLRETURN rc = SQLGetDiagRec(type, handle, record, state, &nativeError,
                                 reinterpret_cast<SQLCHAR*>(message.data()),
                                 static_cast<SQLSMALLINT>(message.size()), &length);
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(message.size())) {
      message.assign(static_cast<std::size_t>(length) + 1, '\0');
      rc = SQLGetDiagRec(type, handle, record, state, &nativeError,
                         reinterpret_cast<SQLCHAR*>(message.data()),
                         static_cast<SQLSMALLINT>(message.size()), &length);
    }
    if (!SQL_SUCCEEDED(rc)) break;
    message.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(length, 0)),
                                         message.size() - 1));
    out.push_back({reinterpret_cast<const char*>(state), withoutComponentPrefix(message)});
  }
  return out;
}

bool isLinkState(const std::string& state) { return state.rfind("08", 0) == 0; }

// Classes 00, 01 and 02 are success, warning and no data; every other class is an error.
bool isErrorState(const std::string& state) {
  return !(state.rfind("00", 0) == 0 || state.rfind("01", 0) == 0 || state.rfind("02", 0) == 0);
}

// Replaces every occurrence of each secret with "****".
std::string masked(std::string text, const std::vector<std::string>& secrets) {
  for (const std::string& secret : secrets) {
    if (secret.empty()) continue;
    for (std::size_t at = text.find(secret); at != std::string::npos;
         at = text.find(secret, at + 4)) {
      text.replace(at, secret.size(), "****");
    }
  }
  return text;
}

SqlError errorFrom(const std::vector<Diagnostic>& records, const std::string& fallback,
                   const std::vector<std::string>& secrets = {}) {
  std::string reason;
  bool lost = false;
  bool timedOut = false;
  std::vector<std::string> seen;
  for (const Diagnostic& record : records) {
    lost = lost || isLinkState(record.state);
    timedOut = timedOut || record.state == "HYT00" || record.state == "HYT01";
    // Drivers often repeat one reason once per layer.
    if (record.message.empty() || std::find(seen.begin(), seen.end(), record.message) != seen.end()) {
      continue;
    }
    seen.push_back(record.message);
    if (!reason.empty()) reason += "\n";
    reason += record.message;
  }
  if (reason.empty()) reason = fallback;
  return SqlError(masked(reason, secrets), lost, timedOut);
}

OdbcHandle::OdbcHandle(SQLSMALLINT type, SQLHANDLE parent) : type_(type) {
  if (SQL_SUCCEEDED(SQLAllocHandle(type, parent, &handle_))) return;
  handle_ = nullptr;
  const SQLSMALLINT parentType = type == SQL_HANDLE_STMT ? SQL_HANDLE_DBC : SQL_HANDLE_ENV;
  throw errorFrom(diagnostics(parentType, parent), "The ODBC driver manager could not allocate a handle");
}

[[noreturn]] void throwFrom(const OdbcHandle& handle, const std::string& fallback) {
  throw errorFrom(diagnostics(handle.type(), handle.get()), fallback);
}

// Checks the return code of a call that runs SQL: an error, or a warning that
// carries an error state (a later statement of a batch can report one that way).
void checkRun(SQLRETURN rc, const OdbcHandle& statement, const char* what) {
  if (rc == SQL_SUCCESS || rc == SQL_NO_DATA) return;
  if (rc == SQL_SUCCESS_WITH_INFO) {
    auto records = diagnostics(statement.type(), statement.get());
    bool failed = std::any_of(records.begin(), records.end(),
                              [](const Diagnostic& d) { return isErrorState(d.state); });
    if (!failed) return;
    throw errorFrom(records, what);
  }
  if (rc == SQL_NEED_DATA) throw SqlError(std::string(what) + ": the driver asked for data at execution");
  throwFrom(statement, what);
}

// Parameter values kept alive, at fixed addresses, until the statement has run.
struct BoundValue {
  SQLLEN indicator = 0;
  std::int64_t integer = 0;
  double real = 0;
  std::string text;
};

// A statement with the parameter values it was bound to. The values are declared
// first so that the handle is freed before them.
struct RunningStatement {
  std::vector<BoundValue> bound;
  OdbcHandle handle;
};

const Value& parameterValue(const Params& params, const std::string& name) {
  for (const auto& [key, value] : params) {
    if (os::equalsIgnoringCase(key, name)) return value;
  }
  throw SqlError("No value was given for the parameter :" + name);
}

void bindParameters(const OdbcHandle& statement, const std::vector<std::string>& names,
                    const Params& params, std::vector<BoundValue>& bound) {
  bound.assign(names.size(), BoundValue{});
  for (std::size_t i = 0; i < names.size(); ++i) {
    const Value& value = parameterValue(params, names[i]);
    BoundValue& slot = bound[i];
    const auto number = static_cast<SQLUSMALLINT>(i + 1);
    SQLRETURN rc;
    if (value.isNull()) {
      slot.indicator = SQL_NULL_DATA;
      slot.text.assign(1, '\0');
      rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR, SQL_VARCHAR, 1, 0,
                            slot.text.data(), 0, &slot.indicator);
    } else if (value.isInteger()) {
      slot.integer = value.asInteger();
      rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0,
                            &slot.integer, 0, &slot.indicator);
    } else if (value.isReal()) {
      slot.real = value.asFloat();
      rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0,
                            &slot.real, 0, &slot.indicator);
    } else {
      slot.text = value.asString();
      slot.indicator = static_cast<SQLLEN>(slot.text.size());
      const bool longText = slot.text.size() > 8000;
      rc = SQLBindParameter(statement.get(), number, SQL_PARAM_INPUT, SQL_C_CHAR,
                            longText ? SQL_LONGVARCHAR : SQL_VARCHAR,
                            std::max<SQLULEN>(slot.text.size(), 1), 0, slot.text.data(),
                            slot.indicator, &slot.indicator);
    }
    if (!SQL_SUCCEEDED(rc)) throwFrom(statement, "Could not bind the parameter :" + names[i]);
  }
}

// Steps past every further result of the statement; an error in any of them throws.
void drainResults(const OdbcHandle& statement) {
  for (;;) {
    SQLRETURN rc = SQLMoreResults(statement.get());
    if (rc == SQL_NO_DATA) return;
    checkRun(rc, statement, "The database reported an error in the batch");
  }
}

enum class ColumnKind { Integer, Real, Text };

ColumnKind kindOf(SQLSMALLINT sqlType) {
  switch (sqlType) {
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
    case SQL_BIT:
      return ColumnKind::Integer;
    case SQL_FLOAT:
    case SQL_REAL:
    case SQL_DOUBLE:
    case SQL_DECIMAL:
    case SQL_NUMERIC:
      return ColumnKind::Real;
    default:
      return ColumnKind::Text;
  }
}

Value readText(const OdbcHandle& statement, SQLUSMALLINT column) {
  std::string out;
  char buffer[4096];
  for (;;) {
    SQLLEN indicator = 0;
    SQLRETURN rc = SQLGetData(statement.get(), column, SQL_C_CHAR, buffer, sizeof buffer, &indicator);
    if (rc == SQL_NO_DATA) break;  // the previous piece was the last
    if (!SQL_SUCCEEDED(rc)) throwFrom(statement, "Could not read a column");
    if (indicator == SQL_NULL_DATA) return Value::null();
    const bool truncated =
        indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer);
    out.append(buffer, truncated ? sizeof buffer - 1 : static_cast<std::size_t>(indicator));
    if (rc == SQL_SUCCESS || !truncated) break;
  }
  return Value(std::move(out));
}

Value readValue(const OdbcHandle& statement, SQLUSMALLINT column, ColumnKind kind) {
  SQLLEN indicator = 0;
  SQLRETURN rc;
  switch (kind) {
    case ColumnKind::Integer: {
      std::int64_t value = 0;
      rc = SQLGetData(statement.get(), column, SQL_C_SBIGINT, &value, sizeof value, &indicator);
      if (!SQL_SUCCEEDED(rc)) throwFrom(statement, "Could not read a column");
      return indicator == SQL_NULL_DATA ? Value::null() : Value(value);
    }
    case ColumnKind::Real: {
      double value = 0;
      rc = SQLGetData(statement.get(), column, SQL_C_DOUBLE, &value, sizeof value, &indicator);
      if (!SQL_SUCCEEDED(rc)) throwFrom(statement, "Could not read a column");
      return indicator == SQL_NULL_DATA ? Value::null() : Value(value);
    }
    case ColumnKind::Text:
      break;
  }
  return readText(statement, column);
}

}  // namespace

struct OdbcBackend::Impl {
  // Declared in this order so that the connection is freed before its environment.
  OdbcHandle environment;
  OdbcHandle connection;
  bool open = false;
  bool inTransaction = false;
  bool splitBatches = false;
  SQLULEN queryTimeoutSeconds = 0;

  void requireOpen() const {
    // The SQLSTATE of a connection that does not exist, so Connection reconnects.
    if (!open) throw SqlError("Not connected to the database", true);
  }

  void setAutocommit(bool on) {
    SQLRETURN rc = SQLSetConnectAttr(connection.get(), SQL_ATTR_AUTOCOMMIT,
                                     attrValue(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF),
                                     SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc)) throwFrom(connection, "Could not change the transaction mode");
  }

  // Ends the transaction and goes back to autocommit whatever happens; the first
  // failure is thrown afterwards.
  void endTransaction(SQLSMALLINT completion) {
    inTransaction = false;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, connection.get(), completion);
    std::vector<Diagnostic> failure;
    if (!SQL_SUCCEEDED(rc)) {
      failure = diagnostics(SQL_HANDLE_DBC, connection.get());
      // Switching autocommit back on would commit what the failed commit left open.
      if (completion == SQL_COMMIT) SQLEndTran(SQL_HANDLE_DBC, connection.get(), SQL_ROLLBACK);
    }
    SQLRETURN autoRc = SQLSetConnectAttr(connection.get(), SQL_ATTR_AUTOCOMMIT,
                                         attrValue(SQL_AUTOCOMMIT_ON), SQL_IS_UINTEGER);
    if (!SQL_SUCCEEDED(rc)) {
      throw errorFrom(failure, completion == SQL_COMMIT ? "The commit failed" : "The rollback failed");
    }
    if (!SQL_SUCCEEDED(autoRc)) throwFrom(connection, "Could not change the transaction mode");
  }

  // Runs one command text with its parameters; the statement is left on its first result.
  RunningStatement run(const std::string& sql, const Params& params) {
    OdbcStatementText statementText = toOdbcMarkers(sql);
    RunningStatement running;
    running.handle = OdbcHandle(SQL_HANDLE_STMT, connection.get());
    // A server that stops answering fails the statement instead of holding the service.
    SQLSetStmtAttr(running.handle.get(), SQL_ATTR_QUERY_TIMEOUT, attrValue(queryTimeoutSeconds),
                   SQL_IS_UINTEGER);
    bindParameters(running.handle, statementText.parameterNames, params, running.bound);
    SQLRETURN rc = SQLExecDirect(running.handle.get(), sqlText(statementText.text),
                                 static_cast<SQLINTEGER>(statementText.text.size()));
    checkRun(rc, running.handle, "The database reported an error");
    return running;
  }
};

OdbcBackend::OdbcBackend() : impl_(std::make_unique<Impl>()) {}
OdbcBackend::~OdbcBackend() { close(); }

void OdbcBackend::open(const ConnectParams& params) {
  close();
  const std::string driver = odbcDriverName();
  const std::string connectString = buildOdbcConnectString(driver, params);

  OdbcHandle environment(SQL_HANDLE_ENV, nullptr);
  if (!SQL_SUCCEEDED(SQLSetEnvAttr(environment.get(), SQL_ATTR_ODBC_VERSION,
                                   attrValue(SQL_OV_ODBC3), 0))) {
    throwFrom(environment, "The ODBC driver manager refused ODBC 3");
  }
  OdbcHandle connection(SQL_HANDLE_DBC, environment.get());
  // Never wait for ever on a server that does not answer.
  const int timeout = params.loginTimeoutSeconds > 0 ? params.loginTimeoutSeconds : 15;
  SQLSetConnectAttr(connection.get(), SQL_ATTR_LOGIN_TIMEOUT,
                    attrValue(static_cast<std::uintptr_t>(timeout)), SQL_IS_UINTEGER);
  // Every other wait on the server (commit, rollback, catalogue calls) ends too.
  const auto queryTimeout = static_cast<std::uintptr_t>(odbcQueryTimeoutSeconds(params));
  SQLSetConnectAttr(connection.get(), SQL_ATTR_CONNECTION_TIMEOUT, attrValue(queryTimeout),
                    SQL_IS_UINTEGER);

  SQLRETURN rc = SQLDriverConnect(connection.get(), nullptr, sqlText(connectString),
                                  static_cast<SQLSMALLINT>(connectString.size()), nullptr, 0,
                                  nullptr, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    auto records = diagnostics(SQL_HANDLE_DBC, connection.get());
    // Some drivers repeat the attribute string or the password in their reason.
    std::vector<std::string> secrets = {connectString};
    if (!params.password.empty()) {
      secrets.push_back(odbcBraceQuote(params.password));
      secrets.push_back(params.password);
    }
    const bool driverMissing = std::any_of(records.begin(), records.end(), [](const Diagnostic& d) {
      return d.state == "IM002" || d.state == "IM003" ||
             d.message.find("Can't open lib") != std::string::npos;
    });
    SqlError error = errorFrom(records, "The connection failed", secrets);
    if (driverMissing) {
      throw SqlError("The ODBC driver \"" + driver +
                     "\" (setting QVN_ODBC_DRIVER) is not installed or cannot be loaded: " +
                     error.what());
    }
    // Drivers rarely say which server did not answer; the operator needs to know.
    throw SqlError("Server " + params.host + ": " + error.what(), error.connectionLost(),
                   error.timedOut());
  }

  impl_->environment = std::move(environment);
  impl_->connection = std::move(connection);
  impl_->open = true;
  impl_->inTransaction = false;
  impl_->queryTimeoutSeconds = queryTimeout;

  char dbms[256] = {};
  SQLSMALLINT length = 0;
  if (SQL_SUCCEEDED(SQLGetInfo(impl_->connection.get(), SQL_DBMS_NAME, dbms, sizeof dbms, &length))) {
    impl_->splitBatches = std::string_view(dbms).find("SQLite") != std::string_view::npos;
  }
}

void OdbcBackend::close() noexcept {
  if (!impl_ || !impl_->connection) return;
  if (impl_->open) {
    // A connection in manual-commit mode with work open refuses to disconnect (in
    // autocommit the rollback does nothing).
    SQLEndTran(SQL_HANDLE_DBC, impl_->connection.get(), SQL_ROLLBACK);
    SQLDisconnect(impl_->connection.get());
  }
  impl_->connection.reset();
  impl_->environment.reset();
  impl_->open = false;
  impl_->inTransaction = false;
  impl_->splitBatches = false;
}

bool OdbcBackend::isOpen() const {
  if (!impl_->open) return false;
  // A cheap flag the driver keeps: no round trip to the server.
  SQLUINTEGER dead = SQL_CD_FALSE;
  if (SQL_SUCCEEDED(SQLGetConnectAttr(impl_->connection.get(), SQL_ATTR_CONNECTION_DEAD, &dead,
                                      SQL_IS_UINTEGER, nullptr))) {
    return dead != SQL_CD_TRUE;
  }
  return true;
}

void OdbcBackend::begin() {
  impl_->requireOpen();
  if (impl_->inTransaction) throw SqlError("A transaction is already active");
  impl_->setAutocommit(false);
  impl_->inTransaction = true;
}

void OdbcBackend::commit() {
  impl_->requireOpen();
  if (!impl_->inTransaction) throw SqlError("No transaction is active");
  impl_->endTransaction(SQL_COMMIT);
}

void OdbcBackend::rollback() {
  impl_->requireOpen();
  if (!impl_->inTransaction) return;
  impl_->endTransaction(SQL_ROLLBACK);
}

void OdbcBackend::executeBatch(const std::string& text, const Params& params) {
  impl_->requireOpen();
  if (!impl_->splitBatches) {
    // The server runs the batch as one command; nothing to send for an empty one.
    if (!hasOdbcStatement(text)) return;
    drainResults(impl_->run(text, params).handle);
    return;
  }
  // A driver that runs one statement per command: the statements go one by one,
  // inside the caller's transaction when there is one.
  for (const std::string& statementText : splitOdbcBatch(text)) {
    drainResults(impl_->run(statementText, params).handle);
  }
}

ResultSet OdbcBackend::query(const std::string& text, const Params& params) {
  impl_->requireOpen();
  RunningStatement running = impl_->run(text, params);
  const OdbcHandle& statement = running.handle;
  ResultSet result;

  // Row counts of statements before the SELECT come first on some servers.
  SQLSMALLINT columnCount = 0;
  for (;;) {
    if (!SQL_SUCCEEDED(SQLNumResultCols(statement.get(), &columnCount))) {
      throwFrom(statement, "Could not read the result's columns");
    }
    if (columnCount > 0) break;
    SQLRETURN rc = SQLMoreResults(statement.get());
    if (rc == SQL_NO_DATA) return result;
    checkRun(rc, statement, "The database reported an error");
  }

  std::vector<ColumnKind> kinds;
  for (SQLUSMALLINT column = 1; column <= static_cast<SQLUSMALLINT>(columnCount); ++column) {
    std::string name(256, '\0');
    SQLSMALLINT nameLength = 0, sqlType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    auto describe = [&] {
      return SQLDescribeCol(statement.get(), column, reinterpret_cast<SQLCHAR*>(name.data()),
                            static_cast<SQLSMALLINT>(name.size()), &nameLength, &sqlType, &size,
                            &digits, &nullable);
    };
    SQLRETURN rc = describe();
    if (SQL_SUCCEEDED(rc) && nameLength >= static_cast<SQLSMALLINT>(name.size())) {
      name.assign(static_cast<std::size_t>(nameLength) + 1, '\0');
      rc = describe();
    }
    if (!SQL_SUCCEEDED(rc)) throwFrom(statement, "Could not read the result's columns");
    name.resize(std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLength, 0)),
                                      name.size() - 1));
    result.columns.push_back(std::move(name));
    kinds.push_back(kindOf(sqlType));
  }

  for (;;) {
    SQLRETURN rc = SQLFetch(statement.get());
    if (rc == SQL_NO_DATA) break;
    checkRun(rc, statement, "Could not read a row");
    std::vector<Value> row;
    row.reserve(kinds.size());
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      row.push_back(readValue(statement, static_cast<SQLUSMALLINT>(i + 1), kinds[i]));
    }
    result.rows.push_back(std::move(row));
  }
  drainResults(statement);
  return result;
}

}  // namespace qvn::db
