#pragma once
// What a database engine must give Connection. Two implementations: the embedded
// engine (host "sqlite:<folder>") and ODBC (any other host).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/value.h"

namespace qvn::db {

struct ConnectParams {
  std::string host;
  std::string database;
  std::string user;
  std::string password;
  int loginTimeoutSeconds = 15;
  // How long one statement may wait for the server; 0 or less: the setting
  // QVN_ODBC_QUERY_TIMEOUT, else 120 s. The embedded engine never waits on a server.
  int queryTimeoutSeconds = 0;
};

// Named parameters, without the leading colon; names compare without regard to case.
using Params = std::vector<std::pair<std::string, Value>>;

struct ResultSet {
  std::vector<std::string> columns;
  std::vector<std::vector<Value>> rows;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Every method throws SqlError on failure; a lost link is flagged connectionLost.
  virtual void open(const ConnectParams& params) = 0;
  virtual void close() noexcept = 0;
  virtual bool isOpen() const = 0;

  virtual void begin() = 0;
  virtual void commit() = 0;
  virtual void rollback() = 0;

  // Runs a batch of statements (each ending in ";") as one command. Inside a
  // transaction an error leaves the transaction for the caller to roll back;
  // outside one each statement commits by itself.
  virtual void executeBatch(const std::string& text, const Params& params) = 0;

  // Runs one SELECT and fetches every row.
  virtual ResultSet query(const std::string& text, const Params& params) = 0;
};

// The backend that a host value selects: "sqlite:<folder>" embedded, anything else ODBC.
std::unique_ptr<Backend> makeBackend(const std::string& host);

bool isEmbeddedHost(const std::string& host);

// Tests: make every new connection's backend with this factory instead (nullptr: back
// to makeBackend's own choice).
using BackendFactory = std::function<std::unique_ptr<Backend>(const std::string& host)>;
void overrideBackendFactory(BackendFactory factory);

}  // namespace qvn::db
