#pragma once
// Closes the shared queries a download module used, whichever way the module ends.
#include <initializer_list>
#include <vector>

#include "platform/db/query.h"

namespace qvn {

class QueriesClosedOnExit {
 public:
  QueriesClosedOnExit(std::initializer_list<db::Query*> queries) : queries_(queries) {}
  ~QueriesClosedOnExit() {
    for (db::Query* query : queries_) query->close();
  }
  QueriesClosedOnExit(const QueriesClosedOnExit&) = delete;
  QueriesClosedOnExit& operator=(const QueriesClosedOnExit&) = delete;

 private:
  std::vector<db::Query*> queries_;
};

}  // namespace qvn
