#pragma once
// What every database backend must do for Connection and Query, in portable SQL only.
// A backend's test file instantiates the suite with a way to make a fresh database:
//
//   INSTANTIATE_TEST_SUITE_P(Mine, BackendContract,
//                            ::testing::Values(BackendContractParam{"Mine", makeMine}),
//                            backendContractName);
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "platform/db/connection.h"

namespace qvn::test {

// A fresh empty database for one test.
struct ContractDatabase {
  db::ConnectParams params;       // connects to the fresh database
  db::ConnectParams unreachable;  // settings whose connect must fail
  std::shared_ptr<void> keepAlive;  // whatever the database needs while the test runs (a temp folder)
};

struct BackendContractParam {
  std::string name;  // letters and digits: it names the instantiation
  std::function<ContractDatabase()> makeDatabase;
};

// Test listings name the backend instead of dumping the parameter's bytes.
inline void PrintTo(const BackendContractParam& param, std::ostream* os) { *os << param.name; }

inline std::string backendContractName(const ::testing::TestParamInfo<BackendContractParam>& info) {
  return info.param.name;
}

class BackendContract : public ::testing::TestWithParam<BackendContractParam> {
 protected:
  void SetUp() override {
    database_ = GetParam().makeDatabase();
    connection.connect(database_.params);
    connection.executeInTransaction("CREATE TABLE Items ( RecID INTEGER, Code TEXT, Name TEXT, Price REAL, Qty INTEGER ) ;");
  }
  void TearDown() override {
    connection.disconnect();
    other.disconnect();
  }

  const ContractDatabase& database() const { return database_; }

  db::Connection connection{"contract"};
  db::Connection other{"contract-second"};

 private:
  ContractDatabase database_;
};

}  // namespace qvn::test
