#include "platform/db/sqlite/sqlite_backend.h"

#include "platform/db/sql_error.h"

namespace qvn::db {

struct SqliteBackend::Impl {};

SqliteBackend::SqliteBackend() : impl_(std::make_unique<Impl>()) {}
SqliteBackend::~SqliteBackend() = default;
void SqliteBackend::open(const ConnectParams&) { throw SqlError("not built yet"); }
void SqliteBackend::close() noexcept {}
bool SqliteBackend::isOpen() const { return false; }
void SqliteBackend::begin() {}
void SqliteBackend::commit() {}
void SqliteBackend::rollback() {}
void SqliteBackend::executeBatch(const std::string&, const Params&) {}
ResultSet SqliteBackend::query(const std::string&, const Params&) { return {}; }

}  // namespace qvn::db
