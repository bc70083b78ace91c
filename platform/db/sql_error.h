#pragma once
#include <stdexcept>
#include <string>

namespace qvn::db {

// An error the database reported. what() is the database's own reason, free of
// connection secrets. connectionLost() tells a broken link from a refused statement.
class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const std::string& reason, bool connectionLost = false)
      : std::runtime_error(reason), connectionLost_(connectionLost) {}
  bool connectionLost() const { return connectionLost_; }

 private:
  bool connectionLost_;
};

}  // namespace qvn::db
