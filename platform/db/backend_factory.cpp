#include "platform/db/backend.h"
#include "platform/db/odbc/odbc_backend.h"
#include "platform/db/sqlite/sqlite_backend.h"

namespace qvn::db {

std::unique_ptr<Backend> makeBackend(const std::string& host) {
  if (isEmbeddedHost(host)) return std::make_unique<SqliteBackend>();
  return std::make_unique<OdbcBackend>();
}

}  // namespace qvn::db
