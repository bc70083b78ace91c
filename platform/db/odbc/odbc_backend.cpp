#include "platform/db/odbc/odbc_backend.h"

#include "platform/db/sql_error.h"

namespace qvn::db {

struct OdbcBackend::Impl {};

OdbcBackend::OdbcBackend() : impl_(std::make_unique<Impl>()) {}
OdbcBackend::~OdbcBackend() = default;
void OdbcBackend::open(const ConnectParams&) { throw SqlError("not built yet"); }
void OdbcBackend::close() noexcept {}
bool OdbcBackend::isOpen() const { return false; }
void OdbcBackend::begin() {}
void OdbcBackend::commit() {}
void OdbcBackend::rollback() {}
void OdbcBackend::executeBatch(const std::string&, const Params&) {}
ResultSet OdbcBackend::query(const std::string&, const Params&) { return {}; }

}  // namespace qvn::db
