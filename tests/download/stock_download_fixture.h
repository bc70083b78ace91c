/*
 * Sets up the stock download tests by inserting items, warehouses and rows of any table from
 * column and SQL literal pairs, and by resetting the head-office trigger record before a call. It
 * also reads values back from the store and texts from the run log. Items and triggers are for
 * company 01, branch 001; warehouses are for company 01, in branch 001 unless another is given.
 */
#pragma once
// Shared set-up of the stock master download tests: head-office items, store
// warehouses, the current head-office trigger.
#include <string>
#include <utility>
#include <vector>

#include "foundation/run_log.h"
#include "foundation/sql_text.h"
#include "tests/support/test_env.h"

namespace qvn::test {

class StockDownloadTest : public ServiceTest {
 protected:
  // Column name and an SQL literal ("'x'", "12.5", "NULL").
  using Cells = std::vector<std::pair<std::string, std::string>>;

  // An item of company 01, branch 001 in the given database (head office by default).
  void addItem(const std::string& stockCode, const std::string& linkCode, const std::string& stockType,
               const Cells& more = {}, db::Connection* database = nullptr) {
    // Literals in `more` go into the statement as written, so text must already be quoted.
    std::string names = "[CO], [Branch], [StockCode], [LinkCode], [StockType]";
    std::string values = "'01','001'," + sqlQuote(stockCode) + "," + sqlQuote(linkCode) + "," +
                         sqlQuote(stockType);
    for (const auto& [name, literal] : more) {
      names += ", [" + name + "]";
      values += "," + literal;
    }
    // A null database means head office.
    execSql(database ? *database : headOffice(),
            "INSERT INTO STKMaster ( " + names + " ) VALUES ( " + values + ") ;");
  }
  // One row of any table: the named columns only.
  static void addRow(db::Connection& database, const std::string& table, const Cells& cells) {
    std::string names;
    std::string values;
    for (const auto& [name, literal] : cells) {
      // Names are bracketed and values are not; the first of each gets no leading comma.
      names += (names.empty() ? "[" : ", [") + name + "]";
      values += (values.empty() ? "" : ",") + literal;
    }
    execSql(database, "INSERT INTO " + table + " ( " + names + " ) VALUES ( " + values + ") ;");
  }
  void addWarehouse(const std::string& wh, const std::string& branch = "001") {
    execSql(store(), "INSERT INTO SysWH ( [CO], [Branch], [WH] ) VALUES ( '01'," + sqlQuote(branch) +
                         "," + sqlQuote(wh) + ") ;");
  }
  void setTrigger(const std::string& txTp, const std::string& stockCode = "",
                  const std::string& linkCode = "") {
    // The record is rebuilt from scratch so nothing from an earlier trigger carries into this
    // call. Status starts at 5, which a failed call leaves in place.
    HeadOfficeTrigger = TTriggerRecord{};
    HeadOfficeTrigger.RecID = 1;
    HeadOfficeTrigger.CO = "01";
    HeadOfficeTrigger.Branch = "001";
    HeadOfficeTrigger.TxTp = txTp;
    HeadOfficeTrigger.StockCode = stockCode;
    HeadOfficeTrigger.LinkCode = linkCode;
    HeadOfficeTrigger.Status = "5";
  }
  std::string storeValue(const std::string& sql) { return selectValue(store(), sql); }
  std::string count(const std::string& table) {
    return selectValue(store(), "SELECT COUNT(*) FROM " + table);
  }
  // rfind with position 0 matches only at the start, so this tests every logged text for the
  // prefix.
  bool loggedStartingWith(const std::string& start) {
    for (const auto& t : ui_->logTexts())
      if (t.rfind(start, 0) == 0) return true;
    return false;
  }
};

}  // namespace qvn::test
