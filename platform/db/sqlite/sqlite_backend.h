#pragma once
// The embedded engine: SQLite files that accept the T-SQL forms the suite writes and
// run them with SQL Server's meaning.
#include <memory>
#include <string>

#include "platform/db/backend.h"

namespace qvn::db {

class SqliteBackend : public Backend {
 public:
  SqliteBackend();
  ~SqliteBackend() override;

  void open(const ConnectParams& params) override;
  void close() noexcept override;
  bool isOpen() const override;
  void begin() override;
  void commit() override;
  void rollback() override;
  void executeBatch(const std::string& text, const Params& params) override;
  ResultSet query(const std::string& text, const Params& params) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// Creates the empty database file <folder>/<database>.db (and the folder when
// missing); the schema then goes in through a Connection. Throws SqlError when the
// file already exists or cannot be made.
void createEmbeddedDatabase(const std::string& folder, const std::string& database);

}  // namespace qvn::db
