#pragma once
// SQL Server (or any ODBC source) through unixODBC / the Windows driver manager.
#include <memory>

#include "platform/db/backend.h"

namespace qvn::db {

class OdbcBackend : public Backend {
 public:
  OdbcBackend();
  ~OdbcBackend() override;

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

}  // namespace qvn::db
