/*
 * Connection owns at most one Backend, built by makeBackend from the stored ConnectParams. begin,
 * executeBatch and select connect lazily through ensureConnected. inTransaction_ records whether
 * begin succeeded, and disconnect rolls back open work before closing. When local failover is on,
 * executeInTransaction and select retry once on a new link after a lost connection that did not
 * time out; the batch is retried only if its commit had not been sent.
 */
#include "platform/db/connection.h"

namespace qvn::db {

// A prefix test, because rfind starting at position 0 can only match there: "sqlite:a.db" is true,
// while "x sqlite:" is false.
bool isEmbeddedHost(const std::string& host) { return host.rfind("sqlite:", 0) == 0; }

Connection::~Connection() { disconnect(); }

void Connection::connect(const ConnectParams& params) {
  params_ = params;
  connect();
}

// backend_ is set only after open succeeds, so a failed open leaves no backend and the next
// ensureConnected tries again.
void Connection::connect() {
  disconnect();
  auto backend = makeBackend(params_.host);
  backend->open(params_);
  backend_ = std::move(backend);
}

void Connection::disconnect() noexcept {
  if (backend_) {
    // The rollback failure is swallowed because disconnect is noexcept and runs from the
    // destructor.
    if (inTransaction_) {
      try {
        backend_->rollback();
      } catch (...) {
      }
    }
    backend_->close();
    backend_.reset();
  }
  inTransaction_ = false;
}

// A link that the backend reports as dead counts as disconnected, so ensureConnected reconnects.
bool Connection::connected() const { return backend_ && backend_->isOpen(); }

void Connection::ensureConnected() {
  if (!connected()) connect();
}

void Connection::begin() {
  ensureConnected();
  backend_->begin();
  inTransaction_ = true;
}

void Connection::commit() {
  if (!backend_ || !inTransaction_) throw SqlError("No transaction is active");
  // The flag is cleared before the backend commits, so after a throwing commit a later rollback()
  // returns at once.
  inTransaction_ = false;
  backend_->commit();
}

void Connection::rollback() noexcept {
  if (!backend_ || !inTransaction_) return;
  inTransaction_ = false;
  try {
    backend_->rollback();
  } catch (...) {
  }
}

void Connection::executeBatch(const std::string& text, const Params& params) {
  ensureConnected();
  backend_->executeBatch(text, params);
}

void Connection::executeInTransaction(const std::string& text, const Params& params) {
  for (int attempt = 0;; ++attempt) {
    bool commitSent = false;
    try {
      begin();
      backend_->executeBatch(text, params);
      commitSent = true;
      commit();
      return;
    } catch (const SqlError& e) {
      rollback();
      // A link lost before the commit went out cannot have changed anything:
      // run the whole batch again, once, on a new link.
      if (localFailover_ && e.connectionLost() && !e.timedOut() && !commitSent && attempt == 0) {
        disconnect();
        continue;
      }
      // A link that left a statement unanswered is not trusted again.
      if (e.connectionLost() || e.timedOut()) disconnect();
      throw;
    } catch (...) {
      rollback();
      throw;
    }
  }
}

ResultSet Connection::select(const std::string& text, const Params& params) {
  for (int attempt = 0;; ++attempt) {
    try {
      ensureConnected();
      return backend_->query(text, params);
    } catch (const SqlError& e) {
      // Other errors leave the link open. A timeout always disconnects but is never retried.
      if (!e.connectionLost() && !e.timedOut()) throw;
      disconnect();
      if (!localFailover_ || e.timedOut() || attempt > 0) throw;
    }
  }
}

}  // namespace qvn::db
