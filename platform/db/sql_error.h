#pragma once
#include <stdexcept>
#include <string>

namespace qvn::db {

// An error the database reported. what() is the database's own reason, free of
// connection secrets. connectionLost() tells a broken link from a refused statement.
// timedOut() marks a statement the server did not answer in time: it may still be
// running there, so it is never sent again.
class SqlError : public std::runtime_error {
 public:
  explicit SqlError(const std::string& reason, bool connectionLost = false, bool timedOut = false)
      : std::runtime_error(reason), connectionLost_(connectionLost), timedOut_(timedOut) {}
  bool connectionLost() const { return connectionLost_; }
  bool timedOut() const { return timedOut_; }

 private:
  bool connectionLost_;
  bool timedOut_;
};

}  // namespace qvn::db
