// The price changes download: the document copied, refreshed or deleted at the store,
// and, once its dates are due, its costs spread over the pack sizes, its selling prices
// with their mark-up and gross profit, the deals removed, the audit rows and the marks.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/stkpc.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "platform/os/clock.h"
#include "platform/os/program.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectRows;
using test::selectValue;

constexpr const char* kToday = "2026/12/14";  // the test clock's date
// Dates after today are not yet due; today and earlier dates are due, as the due cases below show.
constexpr const char* kTomorrow = "2026/12/15";
constexpr const char* kYesterday = "2026/12/13";

// Builds a price change at head office, plus items and deals at the store, then starts the call
// through the trigger and reads back what the store holds. Every row is for company 01, branch
// 001, which is the key the service's statements use.
class StkpcTest : public test::StockDownloadTest {
 protected:
  // A header with both marks open ('O'). `more` only replaces columns already in the defaults, so
  // a name not listed there is dropped without notice.
  void addHeader(db::Connection& database, const std::string& costDate, const std::string& sellDate,
                 const Cells& more = {}, const std::string& number = "P1") {
    Cells cells{{"CO", "'01'"}, {"Branch", "'001'"}, {"PrChgNo", sqlQuote(number)},
                {"Description", "'Summer prices'"}, {"Account", "'SUP1'"}, {"Name", "'Supplier One'"},
                {"DateCostUpd", sqlQuote(costDate)}, {"DateSellUpd", sqlQuote(sellDate)},
                {"CostStatus", "'O'"}, {"SellStatus", "'O'"}, {"DTODate", "'2026/12/10'"},
                {"DTOTime", "'08:00:00'"}, {"DTOUser", "'HOADMIN'"}, {"DTOMacID", "'HOPC'"},
                {"DEBCompany", "'01'"}, {"DEBBranch", "'HO'"}};
    for (const auto& cell : more)
      for (auto& c : cells)
        if (c.first == cell.first) c.second = cell.second;
    addRow(database, "STKPrChgHdr", cells);
  }
  // A line with a cost of 12 (13.8) for 6 units and default, deal and express prices
  // of 15, 14 and 16; `more` overrides or adds columns.
  void addLine(db::Connection& database, const std::string& stockCode, const std::string& linkCode,
               const Cells& more = {}, const std::string& number = "P1") {
    Cells cells{{"CO", "'01'"}, {"Branch", "'001'"}, {"PRChgNo", sqlQuote(number)},
                {"StockCode", sqlQuote(stockCode)}, {"LinkCode", sqlQuote(linkCode)},
                {"Description1", "'Tea 6s'"}, {"Units", "6"}, {"Purchaseitem", "'Y'"},
                {"OldCostExcl", "10"}, {"NewCostExcl", "12"}, {"OldCostIncl", "11.5"},
                {"NewCostIncl", "13.8"}, {"PRCode", "'1'"}, {"OldSellExcl", "14"},
                {"NewSellExcl", "15"}, {"NewsellIncl", "17.25"}, {"DealprCode", "'2'"},
                {"OlddealExcl", "13"}, {"NewdealExcl", "14"}, {"NewdealIncl", "16.1"},
                {"ExpprCode", "'3'"}, {"OldexpExcl", "15"}, {"NewexpExcl", "16"},
                {"NewexpIncl", "18.4"}, {"DTOUser", "'PRICER'"}, {"VATRate", "15"}};
    // Unlike addHeader, a column missing from the defaults is appended, so tests can add VATCode,
    // Variant or NewRebate.
    for (const auto& cell : more) {
      bool replaced = false;
      for (auto& c : cells)
        if (c.first == cell.first) c.second = cell.second, replaced = true;
      if (!replaced) cells.push_back(cell);
    }
    addRow(database, "STKPrChgDet", cells);
  }
  // An item in the store with its own pack size. Its buying cost starts at 5 both excl and incl,
  // which is the "5|5" the tests expect wherever a cost is not applied.
  void addStoreItem(const std::string& stockCode, const std::string& linkCode, int units,
                    const std::string& buyCostExcl = "5") {
    addItem(stockCode, linkCode, "1",
            {{"Units", std::to_string(units)}, {"BuyCostExcl", buyCostExcl}, {"BuyCostIncl", buyCostExcl}},
            &store());
  }
  // A store deal priced at 9. The tests vary company, branch and stock code to show which deals
  // the call deletes.
  void addDeal(const std::string& co, const std::string& branch, const std::string& account,
               const std::string& stockCode) {
    addRow(store(), "DEBDeals",
           {{"CO", sqlQuote(co)}, {"Branch", sqlQuote(branch)}, {"Account", sqlQuote(account)},
            {"StockCode", sqlQuote(stockCode)}, {"PriceExcl", "9"}});
  }
  // setTrigger clears the whole record, so the document number must be set after it or it is lost.
  void setPriceChangeTrigger(const std::string& txTp, const std::string& number = "P1") {
    setTrigger(txTp);
    HeadOfficeTrigger.DocNo = number;
  }
  // Values as the service reads them back ("12", "19.998"), joined by "|", rows by ";".
  std::string storeRows(const std::string& sql) {
    const auto rows = selectRows(store(), sql);
    std::string out;
    for (const auto& row : rows.rows) {
      if (!out.empty()) out += ";";
      // The first value gets no separator and each later one is preceded by "|"; an empty value
      // shows as "||".
      for (std::size_t i = 0; i < row.size(); ++i) out += (i ? "|" : "") + row[i].asString();
    }
    return out;
  }
  // Excl and incl buying cost of one pack size as "excl|incl", or empty when the store has no such
  // row.
  std::string buyCost(const std::string& stockCode, const std::string& linkCode) {
    return storeRows("SELECT BuyCostExcl, BuyCostIncl FROM STKMaster WHERE StockCode = " +
                     sqlQuote(stockCode) + " AND LinkCode = " + sqlQuote(linkCode));
  }
  // Both marks of every store header as "cost|sell". Each test leaves one header at the store.
  std::string marks() { return storeRows("SELECT CostStatus, SellStatus FROM STKPrChgHdr"); }
  // The statements of a failed batch are written to this file under the program's folder. The
  // tests compare it whole or split into lines.
  std::string storeErrorFile() {
    return os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT");
  }
  std::vector<std::string> errorFileStatements() {
    std::vector<std::string> out;
    const std::string text = storeErrorFile();
    std::size_t start = 0;
    // Splits on '\n'. A trailing newline adds no empty entry, and an empty file gives no
    // statements.
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      out.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return out;
  }
};

// With both dates today, STKXCA copies header and line, applies the line's cost and spreads it,
// writes three prices, deletes the item's deals in company 01, and writes one audit row per
// change.
TEST_F(StkpcTest, AddingADueChangeCopiesItAndAppliesCostsPricesDealsAuditAndMarks) {
  addHeader(headOffice(), kToday, kToday);
  // These extra columns are never read by the tests below, but the row compare shows they are
  // copied too.
  addLine(headOffice(), "A1", "L6", {{"VATCode", "'1'"}, {"Variant", "'V'"}, {"NewRebate", "0.5"}});
  addStoreItem("A1", "L1", 1);
  addStoreItem("A1", "L6", 6);
  addStoreItem("A1", "L12", 12);
  // The deals of A1 in branches 001 and 002 of company 01 go; B9 in company 01 and A1 in company
  // 02 stay.
  addDeal("01", "001", "D1", "A1");
  addDeal("01", "002", "D2", "A1");
  addDeal("01", "001", "D1", "B9");
  addDeal("02", "001", "D3", "A1");
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  // The copied header carries the call's date, the test clock's time and the service user instead
  // of head office's, and both marks are closed ('C').
  EXPECT_EQ(storeRows("SELECT CO, Branch, PrChgNo, Description, Account, Name, DateCostUpd, "
                      "DateSellUpd, CostStatus, SellStatus, DTODate, DTOTime, DTOUser, DTOMacID, "
                      "DEBCompany, DEBBranch FROM STKPrChgHdr"),
            "01|001|P1|Summer prices|SUP1|Supplier One|2026/12/14|2026/12/14|C|C|2026/12/14|"
            "09:05:03|QVNBRSVR|SYSTEM|01|HO");
  const auto source = selectRows(headOffice(), "SELECT * FROM STKPrChgDet");
  const auto target = selectRows(store(), "SELECT * FROM STKPrChgDet");
  ASSERT_EQ(target.rows.size(), 1u);
  // The store's line equals head office's in every selected column.
  EXPECT_EQ(target.rows[0], source.rows[0]);

  // Per unit 12 / 6 = 2.000 (13.8 / 6 = 2.300) for the other pack sizes.
  EXPECT_EQ(buyCost("A1", "L1"), "2|2.3");
  EXPECT_EQ(buyCost("A1", "L6"), "12|13.8");
  // With 12 units: 2 × 12 = 24 and 2.3 × 12 = 27.6.
  EXPECT_EQ(buyCost("A1", "L12"), "24|27.6");

  // Mark-up is profit over cost and gross profit is profit over selling price, to two decimals,
  // against the line's cost of 12. Default 15 gives 3/12 = 25 and 3/15 = 20. Deal 14 gives 2/12 =
  // 16.67 and 2/14 = 14.29. Express 16 gives 4/12 = 33.33 and 4/16 = 25. Prices carry the line's
  // DTOUser, not the service's.
  EXPECT_EQ(storeRows("SELECT StockCode, LinkCode, PriceCode, Description, FromDate, ToDate, Excl, "
                      "Incl, Mup, Gp, DiscP, MinGP, PriceRule, Rounding, DefaultGP, DTODate, "
                      "DTOTime, DTOUser, DTOMacID, Version FROM STKPrice ORDER BY PriceCode"),
            "A1|L6|1|Default SellExcl : PrChg : P1[1]|2026/12/14||15|17.25|25|20|0|0| |0|0|"
            "2026/12/14|09:05:03|PRICER|SYSTEM|3.07.05;"
            "A1|L6|2|Deal SellExcl : PrChg : P1[2]|2026/12/14||14|16.1|16.67|14.29|0|0| |0|0|"
            "2026/12/14|09:05:03|PRICER|SYSTEM|3.07.05;"
            "A1|L6|3|Express Sell.Excl : PrChg : P1[3]|2026/12/14||16|18.4|33.33|25|0|0| |0|0|"
            "2026/12/14|09:05:03|PRICER|SYSTEM|3.07.05");

  // Every deal of the item in the company goes, whatever its branch.
  EXPECT_EQ(storeRows("SELECT CO, Branch, StockCode FROM DEBDeals ORDER BY CO, StockCode"),
            "01|001|B9;02|001|A1");

  // One cost audit row for the line's own pack size only, none for the spread sizes, then one row
  // per price code with old and new excl values.
  EXPECT_EQ(storeRows("SELECT CO, Branch, ModCode, FormCode, Account, StockCode, LinkCode, "
                      "Description1, FieldName, FieldDesc, OldText, NewText, OldValue, NewValue, "
                      "DTODate, DTOTime, DTOUser, DTOMacID FROM SysAudit ORDER BY RecID"),
            "01|001|STK|STKMSU||A1|L6|Tea 6s|BUYCOSTEXCL|Buying Cost Excl : PrChg : P1|||10|12|"
            "2026/12/14|09:05:03|QVNBRSVR|SYSTEM;"
            "01|001|STK|STKSPU||A1|L6|Tea 6s|SELLEXCL|Default SellExcl : PrChg : P1[1]|||14|15|"
            "2026/12/14|09:05:03|QVNBRSVR|SYSTEM;"
            "01|001|STK|STKSPU||A1|L6|Tea 6s|SELLEXCL|Deal SellExcl : PrChg : P1[2]|||13|14|"
            "2026/12/14|09:05:03|QVNBRSVR|SYSTEM;"
            "01|001|STK|STKSPU||A1|L6|Tea 6s|SELLEXCL|Express Sell.Excl : PrChg : P1[3]|||15|16|"
            "2026/12/14|09:05:03|QVNBRSVR|SYSTEM");
}

// The cost batch fails on its audit insert. Nothing of it stays, the sell batch does not run, and
// the batch's statements go to the error file in order.
TEST_F(StkpcTest, AFailedCostBatchLeavesThePricesOutAndHoldsItsStatements) {
  addHeader(headOffice(), kToday, kToday);
  addHeader(store(), kToday, kToday);
  addLine(headOffice(), "A1", "L6");
  addStoreItem("A1", "L1", 1);
  addStoreItem("A1", "L6", 6);
  // Renaming SysAudit makes the audit insert inside the cost batch fail.
  execSql(store(), "ALTER TABLE SysAudit RENAME TO SysAuditGone ;");
  setPriceChangeTrigger("STKXCU");

  EXPECT_FALSE(stkpc_Process());

  // Status keeps the 5 setTrigger set, and the returned message joins the batch name, the document
  // number and the SQL error.
  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_NE(gErrorMessage, "");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Applying Price Change Costs : P1 : " + gErrorMessage);
  // The store header keeps both marks open, since the mark update was part of the failed batch.
  EXPECT_EQ(marks(), "O|O");
  EXPECT_EQ(count("STKPrice"), "0");
  // The line's own item keeps its starting cost, so the batch's first update is not kept either.
  EXPECT_EQ(buyCost("A1", "L6"), "5|5");
  // The order is: the line's pack cost, its audit row, each other pack size by RecID (L1 gets
  // 2|2.3), the item's deal delete, and last the cost mark.
  EXPECT_EQ(storeErrorFile(),
            "UPDATE STKMaster SET [BuyCostExcl] = '12',[BuyCostIncl] = '13.8' WHERE CO = '01' AND "
            "Branch = '001' AND StockCode = 'A1' AND LinkCode = 'L6' ;\n"
            "INSERT INTO SYSAUDIT ( [CO],[Branch],[ModCode],[FormCode],[Account],[StockCode],"
            "[LinkCode],[Description1],[FieldName],[FieldDesc],[OldText],[NewText],[OldValue],"
            "[NewValue],[DTODate],[DTOTime],[DTOUser],[DTOMacID] ) VALUES ( '01','001','STK',"
            "'STKMSU','','A1','L6','Tea 6s','BUYCOSTEXCL','Buying Cost Excl : PrChg : P1','','',"
            "'10','12','2026/12/14','09:05:03','QVNBRSVR','SYSTEM') ;\n"
            "UPDATE STKMaster SET [BuyCostExcl] = '2',[BuyCostIncl] = '2.3' WHERE RecID = '1' ;\n"
            "DELETE FROM DEBDeals  WHERE CO = '01' AND StockCode = 'A1' ;\n"
            "UPDATE STKPrChgHdr SET [CostStatus] = 'C',[DTODate] = '2026/12/14',[DTOTime] = "
            "'09:05:03',[DTOUser] = 'QVNBRSVR',[DTOMacID] = 'SYSTEM' WHERE RecID = '1' ;");
}

// Costs are due tomorrow, so only the sell batch runs. With DEBDeals renamed, its deal delete
// fails and the call returns false.
TEST_F(StkpcTest, AFailedSellBatchFailsTheCallAndHoldsItsStatements) {
  addHeader(headOffice(), kTomorrow, kToday);
  addHeader(store(), kTomorrow, kToday);
  // The express price code is blank; the line still gets an express price row.
  addLine(headOffice(), "A1", "L6", {{"ExpprCode", "''"}});
  addStoreItem("A1", "L6", 6);
  execSql(store(), "ALTER TABLE DEBDeals RENAME TO DEBDealsGone ;");
  setPriceChangeTrigger("STKXCU");

  EXPECT_FALSE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg,
            "SQL Error Applying Price Change Selling Prices : P1 : " + gErrorMessage);
  EXPECT_EQ(marks(), "O|O");
  EXPECT_EQ(count("STKPrice"), "0");
  const std::vector<std::string> statements = errorFileStatements();
  ASSERT_EQ(statements.size(), 10u);  // three kinds of price, deal delete and audit row; the mark
  // Each price is matched on company, branch, item, pack size and price code. It is updated when a
  // row exists and inserted otherwise, with the description, dates and zeroed discount and rule
  // fields.
  const std::string key =
      " WHERE CO = '01' AND Branch = '001' AND StockCode = 'A1' AND LinkCode = 'L6' AND PriceCode = '1'";
  EXPECT_EQ(statements[0],
            "IF EXISTS ( SELECT RECID FROM STKPrice" + key +
                " ) UPDATE STKPRICE SET [Excl] = '15',[Incl] = '17.25',[Mup] = '25',[Gp] = '20',"
                "[DTODate] = '2026/12/14',[DTOTime] = '09:05:03',[DTOUser] = 'PRICER',"
                "[DTOMacID] = 'SYSTEM',[Version] = '3.07.05'" + key +
                " ELSE INSERT INTO STKPRICE ( [CO],[Branch],[StockCode],[LinkCode],[PriceCode],"
                "[Description],[FromDate],[ToDate],[Excl],[Incl],[MUP],[GP],[DiscP],[DiscV],"
                "[MaxDiscP],[MaxDiscV],[MinGP],[PriceRule],[Rounding],[DefaultMUP],[DefaultGP],"
                "[DTODate],[DTOTime],[DTOUser],[DTOMacID],[Version] ) VALUES ( '01','001','A1','L6',"
                "'1','Default SellExcl : PrChg : P1[1]','2026/12/14','','15','17.25','25','20','0',"
                "'0','0','0','0',' ','0','0','0','2026/12/14','09:05:03','PRICER','SYSTEM',"
                "'3.07.05') ;");
  // The deal delete follows each price, so the same statement appears three times in the batch.
  EXPECT_EQ(statements[1], "DELETE FROM DEBDeals  WHERE CO = '01' AND StockCode = 'A1' ;");
  EXPECT_EQ(statements[2].rfind("INSERT INTO SYSAUDIT ( ", 0), 0u);
  // A blank price code is applied too.
  EXPECT_NE(statements[6].find("'Express Sell.Excl : PrChg : P1[]'"), std::string::npos);
  // The sell mark ends the batch, after the three groups of price, delete and audit.
  EXPECT_EQ(statements[9],
            "UPDATE STKPRChgHdr SET [SellStatus] = 'C',[DTODate] = '2026/12/14',[DTOTime] = "
            "'09:05:03',[DTOUser] = 'QVNBRSVR',[DTOMacID] = 'SYSTEM' WHERE RecID = '1' ;");
}

// The arithmetic of one line: its cost per unit spread to another pack size of the
// item, and the mark-up and gross profit of its default price.
struct ArithmeticCase {
  const char* name;
  // Pack size of the line's own item, LX.
  int lineUnits;
  std::string costExcl;
  std::string costIncl;
  // Pack size of the other item, PK, that the cost is spread to.
  int packUnits;
  std::string packCost;  // excl|incl
  std::string sellExcl;
  std::string margins;   // Mup|Gp
  // Makes a failing case print by its name instead of its bytes.
  friend void PrintTo(const ArithmeticCase& c, std::ostream* os) { *os << c.name; }
};

class StkpcArithmeticTest : public StkpcTest, public ::testing::WithParamInterface<ArithmeticCase> {};

// The line's cost per unit is rounded to three decimals and then multiplied by PK's units. The
// margins are worked from the line's cost and its default selling price.
TEST_P(StkpcArithmeticTest, SpreadsTheCostAndWorksOutTheMargins) {
  const ArithmeticCase& c = GetParam();
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "LX",
          {{"Units", std::to_string(c.lineUnits)},
           {"NewCostExcl", c.costExcl},
           {"NewCostIncl", c.costIncl},
           {"NewSellExcl", c.sellExcl}});
  // LX has the same units as the line, so it takes the line's cost as sent.
  addStoreItem("A1", "LX", c.lineUnits);
  addStoreItem("A1", "PK", c.packUnits);
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(buyCost("A1", "PK"), c.packCost);
  // Selecting the literals returns them in the form the store prints numbers in ("24.00" as "24"),
  // so LX must hold exactly the sent cost.
  EXPECT_EQ(buyCost("A1", "LX"), storeRows("SELECT " + c.costExcl + ", " + c.costIncl));
  EXPECT_EQ(storeRows("SELECT Mup, Gp FROM STKPrice WHERE PriceCode = '1'"), c.margins);
}

// TwelvesToSix: 24 / 12 = 2, × 6 = 12, and 27.6 / 12 = 2.3, × 6 = 13.8; selling at 30 on a cost of
// 24 gives 6/24 = 25 and 6/30 = 20. A selling price equal to cost gives 0|0. A selling price of 0
// gives mark-up -100 and gross profit 0. A cost of 0 gives mark-up 0 and gross profit 100.
// ThirdsToOne: 11.5 / 3 rounds to 3.833.
INSTANTIATE_TEST_SUITE_P(
    Cases, StkpcArithmeticTest,
    ::testing::Values(
        ArithmeticCase{"TwelvesToSix", 12, "24.00", "27.60", 6, "12|13.8", "30", "25|20"},
        ArithmeticCase{"TwelvesToOne", 12, "24.00", "27.60", 1, "2|2.3", "24", "0|0"},
        // 10 / 3 rounds to 3.333 before it is multiplied: 19.998, not 20.
        ArithmeticCase{"ThirdsRoundFirst", 3, "10.00", "11.50", 6, "19.998|22.998", "0", "-100|0"},
        ArithmeticCase{"ThirdsToOne", 3, "10.00", "11.50", 1, "3.333|3.833", "12.5", "25|20"},
        ArithmeticCase{"EightyToAHundred", 2, "80.00", "92.00", 4, "160|184", "100.00", "25|20"},
        ArithmeticCase{"CostZero", 1, "0", "0", 6, "0|0", "50.00", "0|100"}),
    [](const auto& info) { return std::string(info.param.name); });

// One header's two dates, and whether its costs and prices are expected to be applied.
struct DueCase {
  const char* name;
  std::string costDate;
  std::string sellDate;
  bool costs;
  bool prices;
  friend void PrintTo(const DueCase& c, std::ostream* os) { *os << c.name; }
};

class StkpcDueTest : public StkpcTest, public ::testing::WithParamInterface<DueCase> {};

// Costs and prices follow their own dates. A date up to today applies; a later one waits and
// leaves its mark open. A blank sell date counts as due. Either way the status becomes 9.
TEST_P(StkpcDueTest, AppliesOnlyWhatIsDue) {
  const DueCase& c = GetParam();
  addHeader(headOffice(), c.costDate, c.sellDate);
  // The line and the store item both have an empty link code, and they still match.
  addLine(headOffice(), "A1", "");
  addStoreItem("A1", "", 6);
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(buyCost("A1", ""), c.costs ? "12|13.8" : "5|5");
  // Three prices, one per price code of the line.
  EXPECT_EQ(count("STKPrice"), c.prices ? "3" : "0");
  EXPECT_EQ(marks(), std::string(c.costs ? "C" : "O") + "|" + (c.prices ? "C" : "O"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StkpcDueTest,
    ::testing::Values(DueCase{"BothToday", kToday, kToday, true, true},
                      DueCase{"CostTomorrowSellToday", kTomorrow, kToday, false, true},
                      DueCase{"CostTodaySellTomorrow", kToday, kTomorrow, true, false},
                      DueCase{"YesterdayAndBlank", kYesterday, "", true, true},
                      DueCase{"NeitherYet", kTomorrow, kTomorrow, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Z9 has no store item, so it gets no price, cost, audit row or deal delete. B2 on the same change
// is applied in full.
TEST_F(StkpcTest, ALineWhoseItemTheStoreLacksIsLeftOutAndTheOthersApplied) {
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "Z9", "");
  addLine(headOffice(), "B2", "");
  addStoreItem("B2", "", 6);
  addDeal("01", "001", "D1", "Z9");
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(storeRows("SELECT DISTINCT StockCode FROM STKPrice"), "B2");
  EXPECT_EQ(buyCost("B2", ""), "12|13.8");
  EXPECT_EQ(storeRows("SELECT COUNT(*) FROM STKMaster WHERE StockCode = 'Z9'"), "0");
  // Z9's deal stays because its whole line was left out.
  EXPECT_EQ(storeRows("SELECT StockCode FROM DEBDeals"), "Z9");
  EXPECT_EQ(storeRows("SELECT COUNT(*) FROM SysAudit WHERE StockCode = 'Z9'"), "0");
}

// Purchaseitem 'N' skips the cost and its audit row, but prices, the deal delete and both marks go
// ahead.
TEST_F(StkpcTest, ALineThatIsNoPurchaseItemKeepsItsCostButGetsItsPrices) {
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "", {{"Purchaseitem", "'N'"}});
  addStoreItem("A1", "", 6);
  addDeal("01", "001", "D1", "A1");
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(buyCost("A1", ""), "5|5");
  EXPECT_EQ(count("STKPrice"), "3");
  EXPECT_EQ(count("DEBDeals"), "0");
  EXPECT_EQ(storeRows("SELECT DISTINCT FormCode FROM SysAudit"), "STKSPU");
  EXPECT_EQ(marks(), "C|C");
}

// A line with 0 units still sets its own item's cost. The cost per unit would be divided by its
// units, so with 0 the call logs a note instead of spreading, and carries on with the next line.
TEST_F(StkpcTest, UnitsZeroSpreadsNothingAndTheRestGoesOn) {
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "L0", {{"Units", "0"}});
  addLine(headOffice(), "B2", "L6");
  addStoreItem("A1", "L0", 0);
  addStoreItem("A1", "L1", 1);
  addStoreItem("B2", "L6", 6);
  addStoreItem("B2", "L1", 1);
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(buyCost("A1", "L0"), "12|13.8");
  // A1's other pack size keeps its starting cost.
  EXPECT_EQ(buyCost("A1", "L1"), "5|5");
  // B2 still spreads: 12 / 6 = 2 and 13.8 / 6 = 2.3.
  EXPECT_EQ(buyCost("B2", "L1"), "2|2.3");
  EXPECT_TRUE(ui_->logged("[STKXCA] Price Change P1 : A1/L0 has Units 0 - cost NOT spread to its pack sizes"));
  // Six prices, three for each line, the 0-unit line included.
  EXPECT_EQ(count("STKPrice"), "6");
}

// The clock moves past midnight while the call runs, yet every audit and price row still carries
// the date and time the call started.
TEST_F(StkpcTest, AuditAndPriceRowsOfACallThatRunsAcrossMidnightCarryTheDateAndTimeOfItsStart) {
  // The fixed clock starts one second before midnight.
  os::setFixedNow({2026, 12, 14, 23, 59, 59, 0});
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "L0", {{"Units", "0"}});
  addLine(headOffice(), "B2", "L6");
  addStoreItem("A1", "L0", 0);
  addStoreItem("B2", "L6", 6);
  // One price the call updates; the others it inserts.
  addRow(store(), "STKPrice",
         {{"CO", "'01'"}, {"Branch", "'001'"}, {"StockCode", "'B2'"}, {"LinkCode", "'L6'"},
          {"PriceCode", "'1'"}, {"FromDate", "'2026/01/01'"}, {"DTODate", "'2026/01/01'"},
          {"DTOTime", "'08:00:00'"}});
  setPriceChangeTrigger("STKXCA");
  // The first line's run-log note comes between its audit row and the second line's:
  // the day changes there.
  bool midnight = false;
  // Runs as the service handles events. Once the first line's note is logged, it moves the clock
  // to the next day; the flag stops it from being set again.
  ui_->onEvents = [this, &midnight] {
    if (midnight || !ui_->logged("[STKXCA] Price Change P1 : A1/L0 has Units 0 - cost NOT spread to its pack sizes"))
      return;
    os::setFixedNow({2026, 12, 15, 0, 0, 1, 0});
    midnight = true;
  };

  ASSERT_TRUE(stkpc_Process());
  // Proves the clock did move during the call, so the checks below test something.
  ASSERT_TRUE(midnight);

  EXPECT_EQ(storeRows("SELECT StockCode, FieldName, DTODate, DTOTime FROM SysAudit ORDER BY RecID"),
            "A1|BUYCOSTEXCL|2026/12/14|23:59:59;B2|BUYCOSTEXCL|2026/12/14|23:59:59;"
            "A1|SELLEXCL|2026/12/14|23:59:59;A1|SELLEXCL|2026/12/14|23:59:59;A1|SELLEXCL|2026/12/14|23:59:59;"
            "B2|SELLEXCL|2026/12/14|23:59:59;B2|SELLEXCL|2026/12/14|23:59:59;B2|SELLEXCL|2026/12/14|23:59:59");
  // B2's existing default price keeps its FromDate but gets the start's DTODate and DTOTime; the
  // others are inserted with the start's date as FromDate.
  EXPECT_EQ(storeRows("SELECT StockCode, PriceCode, FromDate, DTODate, DTOTime FROM STKPrice "
                      "ORDER BY StockCode, PriceCode"),
            "A1|1|2026/12/14|2026/12/14|23:59:59;A1|2|2026/12/14|2026/12/14|23:59:59;"
            "A1|3|2026/12/14|2026/12/14|23:59:59;B2|1|2026/01/01|2026/12/14|23:59:59;"
            "B2|2|2026/12/14|2026/12/14|23:59:59;B2|3|2026/12/14|2026/12/14|23:59:59");
}

// Cost is due tomorrow, yet the margins use the line's new cost of 80: 100 on 80 gives 20/80 = 25
// and 20/100 = 20.
TEST_F(StkpcTest, AnExistingPriceIsUpdatedInPlace) {
  addHeader(headOffice(), kTomorrow, kToday);
  addLine(headOffice(), "A1", "L6", {{"NewCostExcl", "80"}, {"NewSellExcl", "100"}});
  addStoreItem("A1", "L6", 6);
  addRow(store(), "STKPrice",
         {{"CO", "'01'"}, {"Branch", "'001'"}, {"StockCode", "'A1'"}, {"LinkCode", "'L6'"},
          {"PriceCode", "'1'"}, {"Description", "'Shelf price'"}, {"FromDate", "'2026/01/01'"},
          {"Excl", "9"}, {"DiscP", "5"}});
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  // Excl, Incl, margins and the DTO fields change. Description, FromDate and DiscP keep the
  // store's values, and Incl is the line's 17.25, not worked from the new excl.
  EXPECT_EQ(storeRows("SELECT Description, FromDate, Excl, Incl, Mup, Gp, DiscP, DTOUser, Version "
                      "FROM STKPrice WHERE PriceCode = '1'"),
            "Shelf price|2026/01/01|100|17.25|25|20|5|PRICER|3.07.05");
  EXPECT_EQ(count("STKPrice"), "3");
}

// STKXCD removes the store's P1 header and lines and leaves P2. It applies neither costs nor
// prices, though both dates are today.
TEST_F(StkpcTest, DeleteRemovesTheStoresCopyOnlyAndAppliesNothing) {
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "");
  addHeader(store(), kToday, kToday);
  addLine(store(), "A1", "");
  addHeader(store(), kToday, kToday, {}, "P2");
  addLine(store(), "A1", "", {}, "P2");
  addStoreItem("A1", "", 6);
  setPriceChangeTrigger("STKXCD");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeRows("SELECT PrChgNo FROM STKPrChgHdr"), "P2");
  EXPECT_EQ(storeRows("SELECT PRChgNo FROM STKPrChgDet"), "P2");
  EXPECT_EQ(buyCost("A1", ""), "5|5");
  EXPECT_EQ(count("STKPrice"), "0");
}

// The delete first reads head office's header; without it the call fails and nothing at the store
// is removed.
TEST_F(StkpcTest, DeleteOfAChangeHeadOfficeNoLongerHoldsFailsAndKeepsTheStoresCopy) {
  addHeader(store(), kToday, kToday);
  addLine(store(), "A1", "");
  setPriceChangeTrigger("STKXCD");

  EXPECT_FALSE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source Price Change Header NOT Found : P1");
  EXPECT_EQ(count("STKPrChgHdr"), "1");
  EXPECT_EQ(count("STKPrChgDet"), "1");
}

// An add over a copy the store already holds removes the old header and all its lines (OLD
// included), inserts head office's, and then marks the new header.
TEST_F(StkpcTest, AddingAChangeTheStoreHoldsReplacesItAndMarksTheNewHeader) {
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "");
  addHeader(store(), kToday, kToday, {{"Description", "'old'"}});
  addLine(store(), "A1", "");
  addLine(store(), "OLD", "");
  addStoreItem("A1", "", 6);
  const std::string oldRecId = storeRows("SELECT RecID FROM STKPrChgHdr");
  setPriceChangeTrigger("STKXCA");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(storeRows("SELECT Description, CostStatus, SellStatus FROM STKPrChgHdr"), "Summer prices|C|C");
  // A different RecID shows the header was inserted again rather than updated.
  EXPECT_NE(storeRows("SELECT RecID FROM STKPrChgHdr"), oldRecId);
  EXPECT_EQ(storeRows("SELECT StockCode FROM STKPrChgDet"), "A1");
}

// Both dates are tomorrow, so only the copy runs, and it fails on the renamed detail table.
TEST_F(StkpcTest, AFailedAddKeepsTheStoresEarlierCopy) {
  addHeader(headOffice(), kTomorrow, kTomorrow);
  addLine(headOffice(), "A1", "");
  addHeader(store(), kTomorrow, kTomorrow, {{"Description", "'old'"}});
  execSql(store(), "ALTER TABLE STKPrChgDet RENAME TO STKPrChgDetGone ;");
  setPriceChangeTrigger("STKXCA");

  EXPECT_FALSE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Adding Price Change : P1 : " + gErrorMessage);
  // The store's earlier header is left as it was.
  EXPECT_EQ(storeRows("SELECT Description FROM STKPrChgHdr"), "old");
}

// STKXCH takes description, dates, DEBBranch and DTO fields from head office but keeps the store's
// Account, and sets both marks back to 'O'.
TEST_F(StkpcTest, HeaderRefreshSetsTheMarksBackAndKeepsAccountAndName) {
  addHeader(headOffice(), kTomorrow, kTomorrow,
            {{"Description", "'new'"}, {"Account", "'NEWACC'"}, {"DEBBranch", "'002'"}});
  addLine(headOffice(), "A1", "");
  addHeader(store(), kToday, kToday,
            {{"Description", "'old'"}, {"Account", "'OLDACC'"}, {"CostStatus", "'C'"},
             {"SellStatus", "'C'"}, {"DTOUser", "'QVNBRSVR'"}});
  setPriceChangeTrigger("STKXCH");

  ASSERT_TRUE(stkpc_Process());

  EXPECT_EQ(storeRows("SELECT Description, Account, DateCostUpd, DateSellUpd, CostStatus, SellStatus, "
                      "DTOUser, DEBBranch FROM STKPrChgHdr"),
            "new|OLDACC|2026/12/15|2026/12/15|O|O|HOADMIN|002");
}

// Costs are due and sell is not. With STKMaster gone the item look-up fails, so the line is
// skipped, no audit row is written, and the call returns false.
TEST_F(StkpcTest, AFailedItemLookUpSkipsItsLinesAndFailsTheCall) {
  addHeader(headOffice(), kToday, kTomorrow);
  addHeader(store(), kToday, kTomorrow);
  addLine(headOffice(), "A1", "");
  execSql(store(), "ALTER TABLE STKMaster RENAME TO STKMasterGone ;");
  setPriceChangeTrigger("STKXCU");

  EXPECT_FALSE(stkpc_Process());

  // The returned message starts with the read error; the log adds the step name in brackets and
  // the document number.
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Reading STKMASTER : ", 0), 0u);
  EXPECT_TRUE(loggedStartingWith("SQL Error Reading STKMASTER [Find-Item] : P1 - "));
  EXPECT_EQ(count("SysAudit"), "0");
}

// Reads that end the call before anything is written.
struct ReadFailureCase {
  const char* name;
  // Whether the statement runs against the store's database instead of head office's.
  bool atStore;
  // A statement run before the call so that one read fails or finds nothing.
  std::string sql;
  std::string messageStart;
  std::vector<std::string> logStarts;
  friend void PrintTo(const ReadFailureCase& c, std::ostream* os) { *os << c.name; }
};

class StkpcReadFailureTest : public StkpcTest, public ::testing::WithParamInterface<ReadFailureCase> {};

// Each case fails before any write: the status stays 5, the item keeps its cost, and the returned
// message is at most 200 characters.
TEST_P(StkpcReadFailureTest, EndsTheCallWithItsTexts) {
  const ReadFailureCase& c = GetParam();
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "");
  addStoreItem("A1", "", 6);
  execSql(c.atStore ? store() : headOffice(), c.sql);
  setPriceChangeTrigger("STKXCA");

  EXPECT_FALSE(stkpc_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(c.messageStart, 0), 0u) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_LE(HeadOfficeTrigger.ReturnMsg.size(), 200u);
  for (const auto& log : c.logStarts) EXPECT_TRUE(loggedStartingWith(log)) << log;
  EXPECT_EQ(buyCost("A1", ""), "5|5");
  // remQuery2 is not left active after the failure.
  EXPECT_FALSE(gData->remQuery2.active());
}

// The store's header read uses its own wording, and its log line ends with CR.
INSTANTIATE_TEST_SUITE_P(
    Cases, StkpcReadFailureTest,
    ::testing::Values(
        ReadFailureCase{"NoHeader", false, "DELETE FROM STKPrChgHdr ;",
                        "Source Price Change Header NOT Found : P1",
                        {"[STKXCA] - Source Price Change Header NOT Found : P1"}},
        ReadFailureCase{"NoLines", false, "DELETE FROM STKPrChgDet ;",
                        "No Detail Lines found for Price Change : P1",
                        {"[STKXCA] No Source Detail lines found for Price Change : P1"}},
        ReadFailureCase{"HeaderError", false, "DROP TABLE STKPrChgHdr ;",
                        "SQL Error Reading STKPrChgHdr : ",
                        {"Error Reading STKPrChgHdr : CO/Branch : 01/001",
                         "                      Price Change No : P1"}},
        ReadFailureCase{"LinesError", false, "DROP TABLE STKPrChgDet ;",
                        "SQL Error Reading STKPrChgDet : ", {"SQL Error Reading STKPrChgDet : P1 - "}},
        ReadFailureCase{"StoreHeaderError", true, "DROP TABLE STKPrChgHdr ;",
                        "SQL Error Reading : STKPrChgHdr : ",
                        {std::string("SQL Error Reading : STKPrChgHdr") + CR}}),
    [](const auto& info) { return std::string(info.param.name); });

// After the download modules are registered, reading the trigger table picks up a status '0' row
// for STKXCA and hands it to this module. The row ends with status 9 and "Processed Successfully".
TEST_F(StkpcTest, TheDriverRoutesPriceChangeCodesHere) {
  registerDownloadModules();
  addHeader(headOffice(), kToday, kToday);
  addLine(headOffice(), "A1", "");
  addStoreItem("A1", "", 6);
  execSql(headOffice(),
          "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [DocNo] ) VALUES "
          "( '0','01','001','STKXCA','P1') ;");

  shq_ReadSvrTrig();

  EXPECT_EQ(selectValue(headOffice(), "SELECT Status || ':' || ReturnMsg FROM SvrTrig"),
            "9:Processed Successfully");
  EXPECT_EQ(buyCost("A1", ""), "12|13.8");
}

}  // namespace
}  // namespace qvn
