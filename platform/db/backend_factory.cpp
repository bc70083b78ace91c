/*
 * Picks the backend for a host: a factory installed through overrideBackendFactory wins; otherwise
 * hosts starting with "sqlite:" get SqliteBackend and every other host gets OdbcBackend.
 */
#include "platform/db/backend.h"
#include "platform/db/odbc/odbc_backend.h"
#include "platform/db/sqlite/sqlite_backend.h"

namespace qvn::db {

namespace {
BackendFactory& factoryOverride() {
  static BackendFactory factory;
  return factory;
}
}  // namespace

void overrideBackendFactory(BackendFactory factory) { factoryOverride() = std::move(factory); }

std::unique_ptr<Backend> makeBackend(const std::string& host) {
  if (factoryOverride()) return factoryOverride()(host);
  if (isEmbeddedHost(host)) return std::make_unique<SqliteBackend>();
  return std::make_unique<OdbcBackend>();
}

}  // namespace qvn::db
