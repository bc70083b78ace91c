#pragma once
// Shared set-up of the download module tests: rows put into either database, the
// current head-office trigger, and rows read back as "a|b|c" texts.
#include <string>
#include <utility>
#include <vector>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn::test {

class DownloadTest : public ServiceTest {
 protected:
  // Column name and its value, written as a quoted literal.
  using Cells = std::vector<std::pair<std::string, std::string>>;

  struct TriggerKeys {
    std::string stockCode;
    std::string linkCode;
    std::string account;
    std::string docNo;
  };

  void insert(db::Connection& database, const std::string& table, const Cells& cells) {
    std::string names, values;
    for (const auto& [name, value] : cells) {
      names += (names.empty() ? "[" : ", [") + name + "]";
      values += (values.empty() ? "" : ",") + sqlQuote(value);
    }
    execSql(database, "INSERT INTO " + table + " ( " + names + " ) VALUES ( " + values + ") ;");
  }

  // Company 01, this branch 001, Status "5", as the driver hands a row over.
  void setTrigger(const std::string& txTp, const TriggerKeys& keys = {}) {
    HeadOfficeTrigger = TTriggerRecord{};
    HeadOfficeTrigger.RecID = 1;
    HeadOfficeTrigger.CO = "01";
    HeadOfficeTrigger.Branch = "001";
    HeadOfficeTrigger.TxTp = txTp;
    HeadOfficeTrigger.StockCode = keys.stockCode;
    HeadOfficeTrigger.LinkCode = keys.linkCode;
    HeadOfficeTrigger.Account = keys.account;
    HeadOfficeTrigger.DocNo = keys.docNo;
    HeadOfficeTrigger.Status = "5";
  }

  // Each row of the select as its values joined by "|".
  std::vector<std::string> rows(db::Connection& database, const std::string& sql) {
    std::vector<std::string> out;
    for (const auto& row : selectRows(database, sql).rows) {
      std::string line;
      for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i].asString();
      out.push_back(line);
    }
    return out;
  }
  std::vector<std::string> storeRows(const std::string& sql) { return rows(store(), sql); }

  // The store's error file: the last failed batch, statement by statement.
  std::string storeErrorFile() {
    return os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT");
  }
  bool errorFileHolds(const std::string& statement) {
    return storeErrorFile().find(statement + " ;") != std::string::npos;
  }

  bool loggedStartingWith(const std::string& start) {
    for (const auto& t : ui_->logTexts())
      if (t.rfind(start, 0) == 0) return true;
    return false;
  }
};

}  // namespace qvn::test
