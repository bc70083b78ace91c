#pragma once
#include <memory>
#include <string>

#include "platform/db/backend.h"
#include "platform/db/sql_error.h"

namespace qvn::db {

// One connection to one database. A read or an execute on a closed connection first
// connects with the last settings, as the suite's data layer always did.
class Connection {
 public:
  Connection() = default;
  explicit Connection(std::string name) : name_(std::move(name)) {}
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();

  const std::string& name() const { return name_; }

  // Local failover: a read that loses the link is retried once on a new link, and a
  // batch that loses it before its commit is re-run once in a new transaction.
  void setLocalFailover(bool on) { localFailover_ = on; }
  bool localFailover() const { return localFailover_; }

  void setParams(const ConnectParams& params) { params_ = params; }
  const ConnectParams& params() const { return params_; }

  void connect(const ConnectParams& params);
  void connect();  // with the last settings
  void disconnect() noexcept;
  bool connected() const;

  void begin();
  void commit();
  void rollback() noexcept;
  bool inTransaction() const { return inTransaction_; }

  // Runs the batch inside the caller's transaction (or statement by statement
  // when none is open).
  void executeBatch(const std::string& text, const Params& params = {});

  // begin, executeBatch, commit as one unit; on failure rolls back and rethrows.
  // With local failover a link lost before the commit was sent re-runs the batch once.
  void executeInTransaction(const std::string& text, const Params& params = {});

  ResultSet select(const std::string& text, const Params& params = {});

 private:
  void ensureConnected();

  std::string name_;
  ConnectParams params_;
  std::unique_ptr<Backend> backend_;
  bool inTransaction_ = false;
  bool localFailover_ = false;
};

}  // namespace qvn::db
