// The contract prices download: a whole contract replaced, deleted, or one part of it
// (header, line, debtor) refreshed, and what a missing or failing read or batch leaves.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/stkcp.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectRows;
using test::selectValue;

// Exercises the contract-price download through each trigger code it handles. STKXAA replaces a
// contract's header, lines and debtors; STKXAD deletes them; STKXAB refreshes the header; STKXA1
// and STKXA2 replace one line; STKXA4 and STKXA5 replace one debtor; and a code such as STKXAZ
// only reads. The helpers build rows with addRow in either database, and headOfficeAndStoreCopies
// lays down differing copies of contract C1 plus an untouched C2, so each test can see exactly
// which rows changed. Failure tests break a store or head-office table, then check ReturnMsg, the
// log and the statements saved in the store's error file.
class StkcpTest : public test::StockDownloadTest {
 protected:
  // Every DTO field is set so the copied header can be compared column by column. A branch other
  // than 001 adds a second header that the download must ignore.
  void addHeader(db::Connection& database, const std::string& number, const std::string& description,
                 const std::string& branch = "001") {
    addRow(database, "STKCprHdr",
           {{"CO", "'01'"}, {"Branch", sqlQuote(branch)}, {"Cprno", sqlQuote(number)},
            {"Description", sqlQuote(description)}, {"FromDate", "'2026/12/01'"},
            {"ToDate", "'2026/12/31'"}, {"CprType", "'Q'"}, {"Scale", "'Y'"},
            {"DTODate", "'2026/12/13'"}, {"DTOTime", "'10:00:00'"}, {"DTOUser", "'HOADMIN'"},
            {"DTOMacID", "'HOPC'"}});
  }
  // priceExcl is spliced unquoted as numeric text, and the cells in more are appended after the
  // key cells, e.g. Units 6 and Description1 'Tea'.
  void addLine(db::Connection& database, const std::string& number, const std::string& stockCode,
               const std::string& linkCode, const std::string& priceExcl, const Cells& more = {}) {
    Cells cells{{"CO", "'01'"}, {"Branch", "'001'"}, {"Cprno", sqlQuote(number)},
                {"StockCode", sqlQuote(stockCode)}, {"LinkCode", sqlQuote(linkCode)},
                {"PriceExcl", priceExcl}};
    cells.insert(cells.end(), more.begin(), more.end());
    addRow(database, "STKCprDet", cells);
  }
  // DTODate, DTOTime and DTOMacID are left unset, and the expected rows show them as empty.
  void addDebtor(db::Connection& database, const std::string& number, const std::string& account,
                 const std::string& name) {
    addRow(database, "STKCprDeb",
           {{"CO", "'01'"}, {"Branch", "'001'"}, {"Cprno", sqlQuote(number)},
            {"Account", sqlQuote(account)}, {"Name", sqlQuote(name)}, {"DTOUser", "'HOADMIN'"}});
  }
  // The contract number goes to DocNo, stock and link go through setTrigger, and the debtor goes
  // to Account. The empty defaults suit the codes that act on a whole contract.
  void setContractTrigger(const std::string& txTp, const std::string& number,
                          const std::string& stockCode = "", const std::string& linkCode = "",
                          const std::string& account = "") {
    setTrigger(txTp, stockCode, linkCode);
    HeadOfficeTrigger.DocNo = number;
    HeadOfficeTrigger.Account = account;
  }
  // Every column but RecID of the rows the query selects, one "a|b|c" text per row.
  static std::string rowsText(db::Connection& database, const std::string& sql) {
    const auto rows = selectRows(database, sql);
    std::string out;
    for (const auto& row : rows.rows) {
      for (std::size_t i = 0; i < row.size(); ++i)
        if (rows.columns[i] != "RecID") out += row[i].asString() + "|";
      out += "\n";
    }
    return out;
  }
  std::string storeRows(const std::string& sql) { return rowsText(store(), sql); }
  std::string headOfficeRows(const std::string& sql) { return rowsText(headOffice(), sql); }
  // Read whole, and compared with exact statements joined by '\n'.
  std::string storeErrorFile() {
    return os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT");
  }

  // Head office's contract C1 with two lines and a debtor; the store's older copy of
  // it with three lines and two debtors; a contract C2 that no trigger names.
  void headOfficeAndStoreCopies() {
    addHeader(headOffice(), "C1", "Winter contract");
    addLine(headOffice(), "C1", "A1", "L1", "10.5",
            {{"Units", "6"}, {"Pageno", "2"}, {"SalesRebate", "1.25"}, {"Description1", "'Tea'"}});
    addLine(headOffice(), "C1", "A2", "", "7");
    addDebtor(headOffice(), "C1", "D100", "O'Hara Traders");
    addHeader(store(), "C1", "Old contract");
    // The store's C1 has lines A1 to A3, all priced 1 with no link, so A3 exists only at the
    // store.
    for (const char* item : {"A1", "A2", "A3"}) addLine(store(), "C1", item, "", "1");
    addDebtor(store(), "C1", "D100", "old name");
    // D200 exists only at the store, so a whole-contract add must drop it.
    addDebtor(store(), "C1", "D200", "gone at head office");
    addHeader(store(), "C2", "Other contract");
    addLine(store(), "C2", "A1", "", "3");
    addDebtor(store(), "C2", "D300", "other");
  }
};

// The branch-002 header must not reach the store. Each table's branch-001 rows for C1 must equal
// head office's, so the store-only line A3 and debtor D200 disappear.
TEST_F(StkcpTest, AddReplacesTheStoresContractWithHeadOfficesWholeContract) {
  headOfficeAndStoreCopies();
  addHeader(headOffice(), "C1", "another branch", "002");
  setContractTrigger("STKXAA", "C1");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  for (const char* table : {"STKCprHdr", "STKCprDet", "STKCprDeb"}) {
    const std::string sql =
        std::string("SELECT * FROM ") + table + " WHERE Cprno = 'C1' AND Branch = '001' ORDER BY 5";
    EXPECT_EQ(storeRows(sql), headOfficeRows(sql)) << table;
  }
  // The extra columns given to addLine survive the copy.
  EXPECT_EQ(storeValue("SELECT Units || '/' || Pageno || '/' || SalesRebate || '/' || Description1 "
                       "FROM STKCprDet WHERE Cprno = 'C1' AND StockCode = 'A1'"),
            "6/2/1.25/Tea");
  // The other contract is untouched.
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprHdr WHERE Cprno = 'C2'"), "1");
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprDet WHERE Cprno = 'C2'"), "1");
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprDeb WHERE Cprno = 'C2'"), "1");
}

// Neither side has debtors, so an empty debtor set is no error and the add still writes the header
// and line.
TEST_F(StkcpTest, AContractWithoutDebtorsAddsHeaderAndLinesOnly) {
  addHeader(headOffice(), "C1", "no debtors");
  addLine(headOffice(), "C1", "A1", "", "4");
  setContractTrigger("STKXAA", "C1");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(count("STKCprHdr"), "1");
  EXPECT_EQ(count("STKCprDet"), "1");
  EXPECT_EQ(count("STKCprDeb"), "0");
}

// Only the debtor statements can fail, yet the header and lines keep their old values, so the
// three deletes and all the inserts run as one batch.
TEST_F(StkcpTest, AFailedAddKeepsTheStoresEarlierCopyAndHoldsTheWholeBatch) {
  headOfficeAndStoreCopies();
  const std::string before = storeRows("SELECT * FROM STKCprDet ORDER BY Cprno, StockCode");
  // The debtor statements fail at the store, so the whole batch rolls back.
  execSql(store(), "ALTER TABLE STKCprDeb RENAME TO STKCprDebGone ;");
  setContractTrigger("STKXAA", "C1");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Error Adding Target Contract Data : C1");
  EXPECT_EQ(storeValue("SELECT Description FROM STKCprHdr WHERE Cprno = 'C1'"), "Old contract");
  EXPECT_EQ(storeRows("SELECT * FROM STKCprDet ORDER BY Cprno, StockCode"), before);
  // The deletes use mixed-case table names keyed by CO, Branch and CPRNo. The inserts bracket
  // every column, upper-case the table name, and fill unset numbers with '0' and unset text with
  // ''.
  const std::string key = " WHERE CO = '01' AND Branch = '001' AND CPRNo = 'C1'";
  EXPECT_EQ(
      storeErrorFile(),
      "DELETE FROM STKCprHdr" + key + " ;\n"
      "DELETE FROM STKCprDet" + key + " ;\n"
      "DELETE FROM STKCprDeb" + key + " ;\n"
      "INSERT INTO STKCPRHDR ( [CO],[Branch],[Cprno],[Description],[FromDate],[ToDate],[CprType],"
      "[Scale],[DTODate],[DTOTime],[DTOUser],[DTOMacID] ) VALUES ( '01','001','C1',"
      "'Winter contract','2026/12/01','2026/12/31','Q','Y','2026/12/13','10:00:00','HOADMIN',"
      "'HOPC') ;\n"
      "INSERT INTO STKCPRDET ( [CO],[Branch],[Cprno],[StockCode],[LinkCode],[Description1],"
      "[FromQty],[ToQty],[PrCode],[Discountperc],[PriceExcl],[PriceIncl],[MaxQty],[FreeStockCode],"
      "[FreeLinkCode],[FreeDescription1],[FreeQty],[Freeper],[LastCostExcl],[AvgCostExcl],"
      "[BuyCostExcl],[RebAmnt],[SalesQty],[SalesExcl],[Pageno],[Scalerange],[DTODate],[DTOTime],"
      "[DTOUser],[DTOMacID],[Minbuy],[Spotno],[Units],[VATCode],[LastCostIncl],[AvgCostIncl],"
      "[BuyCostIncl],[SalesCostExcl],[SalesVAT],[SalesIncl],[SalesProfit],[SalesRebate] ) VALUES ( "
      "'01','001','C1','A1','L1','Tea','0','0','','0','10.5','0','0','','','','0','0','0','0','0',"
      "'0','0','0','2','','','','','','0','','6','','0','0','0','0','0','0','0','1.25') ;\n"
      "INSERT INTO STKCPRDET ( [CO],[Branch],[Cprno],[StockCode],[LinkCode],[Description1],"
      "[FromQty],[ToQty],[PrCode],[Discountperc],[PriceExcl],[PriceIncl],[MaxQty],[FreeStockCode],"
      "[FreeLinkCode],[FreeDescription1],[FreeQty],[Freeper],[LastCostExcl],[AvgCostExcl],"
      "[BuyCostExcl],[RebAmnt],[SalesQty],[SalesExcl],[Pageno],[Scalerange],[DTODate],[DTOTime],"
      "[DTOUser],[DTOMacID],[Minbuy],[Spotno],[Units],[VATCode],[LastCostIncl],[AvgCostIncl],"
      "[BuyCostIncl],[SalesCostExcl],[SalesVAT],[SalesIncl],[SalesProfit],[SalesRebate] ) VALUES ( "
      "'01','001','C1','A2','','','0','0','','0','7','0','0','','','','0','0','0','0','0',"
      "'0','0','0','0','','','','','','0','','0','','0','0','0','0','0','0','0','0') ;\n"
      "INSERT INTO STKCPRDEB ( [CO],[Branch],[Cprno],[Account],[Name],[DTODate],[DTOTime],"
      "[DTOUser],[DTOMacID] ) VALUES ( '01','001','C1','D100','O''Hara Traders','','','HOADMIN',"
      "'') ;");
}

// Debtors are read before anything is written, so dropping head office's debtor table fails the
// call. The store keeps its old header and all three debtors (D100, D200, D300).
TEST_F(StkcpTest, ADebtorReadErrorFailsTheAddBeforeAnythingIsWritten) {
  headOfficeAndStoreCopies();
  execSql(headOffice(), "DROP TABLE STKCprDeb ;");
  setContractTrigger("STKXAA", "C1");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error Reading STKCprDeb") + CR, 0), 0u);
  EXPECT_TRUE(loggedStartingWith(std::string("SQL Error Reading STKCprDeb") + CR));
  EXPECT_EQ(storeValue("SELECT Description FROM STKCprHdr WHERE Cprno = 'C1'"), "Old contract");
  EXPECT_EQ(count("STKCprDeb"), "3");
}

// Delete needs nothing at head office: with its header and lines gone, the store still loses C1
// from all three tables and keeps C2.
TEST_F(StkcpTest, DeleteRemovesTheStoresContractEvenWhenHeadOfficeNoLongerHasIt) {
  headOfficeAndStoreCopies();
  execSql(headOffice(), "DELETE FROM STKCprHdr ; DELETE FROM STKCprDet ;");
  setContractTrigger("STKXAD", "C1");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeValue("SELECT group_concat(Cprno) FROM STKCprHdr"), "C2");
  EXPECT_EQ(storeValue("SELECT group_concat(Cprno) FROM STKCprDet"), "C2");
  EXPECT_EQ(storeValue("SELECT group_concat(Cprno) FROM STKCprDeb"), "C2");
}

// Dropping the store's debtor table fails the delete with its own text. C1's header remains
// although the header delete comes first in the batch.
TEST_F(StkcpTest, AFailedDeleteKeepsItsText) {
  headOfficeAndStoreCopies();
  execSql(store(), "DROP TABLE STKCprDeb ;");
  setContractTrigger("STKXAD", "C1");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Error Deleting Source Contract Price : C1");
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprHdr WHERE Cprno = 'C1'"), "1");
}

// Head office changes Scale and ToDate. The store takes the new ToDate and every other field
// except Scale, which stays S, and its four lines (three of C1, one of C2) are left alone.
TEST_F(StkcpTest, HeaderRefreshSetsEverythingButScaleAndLeavesTheLines) {
  headOfficeAndStoreCopies();
  execSql(headOffice(), "UPDATE STKCprHdr SET Scale = 'N', ToDate = '2027/01/31' ;");
  execSql(store(), "UPDATE STKCprHdr SET Scale = 'S' ;");
  setContractTrigger("STKXAB", "C1");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(storeRows("SELECT * FROM STKCprHdr WHERE Cprno = 'C1'"),
            "01|001|C1|Winter contract|2026/12/01|2027/01/31|Q|S|2026/12/13|10:00:00|HOADMIN|HOPC|\n");
  EXPECT_EQ(storeValue("SELECT Description FROM STKCprHdr WHERE Cprno = 'C2'"), "Other contract");
  EXPECT_EQ(count("STKCprDet"), "4");
}

// The saved update sets every header column except the key and Scale, with bracketed upper-case
// names, and is keyed by CO, Branch and CPRNO.
TEST_F(StkcpTest, AFailedHeaderRefreshHoldsItsStatement) {
  headOfficeAndStoreCopies();
  execSql(store(), "DROP TABLE STKCprHdr ;");
  setContractTrigger("STKXAB", "C1");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Error Updating Contract Header: C1");
  EXPECT_EQ(storeErrorFile(),
            "UPDATE STKCPRHDR SET [DESCRIPTION] = 'Winter contract',[FROMDATE] = '2026/12/01',"
            "[TODATE] = '2026/12/31',[CPRTYPE] = 'Q',[DTODATE] = '2026/12/13',[DTOTIME] = '10:00:00',"
            "[DTOUSER] = 'HOADMIN',[DTOMACID] = 'HOPC' WHERE CO = '01' AND BRANCH = '001' "
            "AND CPRNO = 'C1' ;");
}

// SalesIncl 99 at the store shows that the replaced line loses its old value. LinkCode L1 makes
// the store line match the trigger key. The replacing insert omits the eight columns from
// LastCostIncl to SalesRebate, so SalesIncl and SalesRebate read 0.0 although head office has a
// rebate of 1.25.
TEST_F(StkcpTest, LineRefreshReplacesOneLineWithoutTheEightLaterColumns) {
  headOfficeAndStoreCopies();
  execSql(store(), "UPDATE STKCprDet SET SalesIncl = 99 WHERE Cprno = 'C1' AND StockCode = 'A1' ;");
  setContractTrigger("STKXA2", "C1", "A1", "L1");
  execSql(store(), "UPDATE STKCprDet SET LinkCode = 'L1' WHERE Cprno = 'C1' AND StockCode = 'A1' ;");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  // Still three C1 lines: one was deleted and one inserted in its place.
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprDet WHERE Cprno = 'C1'"), "3");
  EXPECT_EQ(storeValue("SELECT PriceExcl || '/' || Units || '/' || Pageno || '/' || SalesIncl || '/' "
                       "|| SalesRebate FROM STKCprDet WHERE Cprno = 'C1' AND StockCode = 'A1'"),
            "10.5/6/2/0.0/0.0");
  EXPECT_EQ(storeValue("SELECT PriceExcl FROM STKCprDet WHERE Cprno = 'C2'"), "3");
}

// A3 exists only at the store. The refresh logs both notices, leaves the line and still reports
// success.
TEST_F(StkcpTest, LineThatHeadOfficeNoLongerHoldsStaysAtTheStore) {
  headOfficeAndStoreCopies();
  setContractTrigger("STKXA2", "C1", "A3", "");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprDet WHERE Cprno = 'C1' AND StockCode = 'A3'"), "1");
  EXPECT_TRUE(ui_->logged("[STKXA2] No Source Detail lines found for contract C1"));
  EXPECT_TRUE(ui_->logged("[STKXA2] Source Item NOT Found : A3"));
}

// With the store's line table renamed, the message joins the write text, the contract number and
// gErrorMessage. The saved pair deletes by the full line key and inserts with bare column names
// that stop at VATCode.
TEST_F(StkcpTest, AFailedLineReplacementCarriesItsReasonAndHoldsItsStatements) {
  headOfficeAndStoreCopies();
  execSql(store(), "ALTER TABLE STKCprDet RENAME TO STKCprDetGone ;");
  setContractTrigger("STKXA1", "C1", "A1", "L1");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Writing STKCprDet : C1 : " + gErrorMessage);
  EXPECT_NE(gErrorMessage, "");
  EXPECT_EQ(storeErrorFile(),
            "DELETE FROM STKCPRDET  WHERE CO = '01' AND BRANCH = '001' AND CPRNO = 'C1' "
            "AND STOCKCODE = 'A1' AND LINKCODE = 'L1' ;\n"
            "INSERT INTO STKCPRDET ( CO,Branch,Cprno,StockCode,LinkCode,Description1,FromQty,ToQty,"
            "PrCode,Discountperc,PriceExcl,PriceIncl,MaxQty,FreeStockCode,FreeLinkCode,"
            "FreeDescription1,FreeQty,Freeper,LastCostExcl,AvgCostExcl,BuyCostExcl,RebAmnt,SalesQty,"
            "SalesExcl,Pageno,Scalerange,DTODate,DTOTime,DTOUser,DTOMacID,Minbuy,Spotno,Units,"
            "VATCode ) VALUES ( '01','001','C1','A1','L1','Tea','0','0','','0','10.5','0','0','','','',"
            "'0','0','0','0','0','0','0','0','2','','','','','','0','','6','') ;");
}

// Calls the line routine directly, with head office's line table dropped. The loop scans every
// logged text for one that starts with the upper-case read text and ends with the contract number
// C1. Both A1 lines, C1's and C2's, remain.
TEST_F(StkcpTest, AnSqlErrorReadingTheLineFailsTheCall) {
  headOfficeAndStoreCopies();
  execSql(headOffice(), "DROP TABLE STKCprDet ;");
  setContractTrigger("STKXA3", "C1", "A1", "L1");

  EXPECT_FALSE(stkcp_UpdateDetailLine());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error Reading STKCprDet") + CR, 0), 0u);
  bool logged = false;
  for (const auto& t : ui_->logTexts())
    logged = logged || (t.rfind("[STKXA3] SQL Error Reading STKCPRDET", 0) == 0 &&
                        t.size() >= 2 && t.substr(t.size() - 2) == "C1");
  EXPECT_TRUE(logged);
  EXPECT_EQ(storeValue("SELECT COUNT(*) FROM STKCprDet WHERE StockCode = 'A1'"), "2");
}

// Only D100 takes head office's name; D200 survives although head office lacks it, and C2's debtor
// is untouched.
TEST_F(StkcpTest, DebtorRefreshReplacesOneDebtor) {
  headOfficeAndStoreCopies();
  setContractTrigger("STKXA4", "C1", "", "", "D100");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeRows("SELECT * FROM STKCprDeb ORDER BY Cprno, Account"),
            "01|001|C1|D100|O'Hara Traders|||HOADMIN||\n"
            "01|001|C1|D200|gone at head office|||HOADMIN||\n"
            "01|001|C2|D300|other|||HOADMIN||\n");
}

// Head office lacks D200, so the call logs a notice, succeeds and leaves the store's row as it
// was.
TEST_F(StkcpTest, ADebtorHeadOfficeDoesNotHoldLeavesTheStoresDebtors) {
  headOfficeAndStoreCopies();
  setContractTrigger("STKXA5", "C1", "", "", "D200");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeValue("SELECT Name FROM STKCprDeb WHERE Account = 'D200'"), "gone at head office");
  EXPECT_TRUE(ui_->logged("[STKXA5] No Source debtor found for contract C1"));
}

// Renaming the store's debtor table fails the delete-insert pair, which is saved with bare column
// names.
TEST_F(StkcpTest, DebtorReadAndWriteFailuresFailTheCall) {
  headOfficeAndStoreCopies();
  execSql(store(), "ALTER TABLE STKCprDeb RENAME TO STKCprDebGone ;");
  setContractTrigger("STKXA4", "C1", "", "", "D100");

  EXPECT_FALSE(stkcp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Error Updating Contract Debtor : C1");
  EXPECT_EQ(storeErrorFile(),
            "DELETE FROM STKCPRDEB  WHERE CO = '01' AND BRANCH = '001' AND CPRNO = 'C1' AND "
            "ACCOUNT = 'D100' ;\n"
            "INSERT INTO STKCPRDEB ( CO,Branch,Cprno,Account,Name,DTODate,DTOTime,DTOUser,DTOMacID )"
            " VALUES ( '01','001','C1','D100','O''Hara Traders','','','HOADMIN','') ;");

  // The store table is still renamed, but the message is now the read-error prefix because head
  // office's debtor table is gone.
  execSql(headOffice(), "DROP TABLE STKCprDeb ;");
  setContractTrigger("STKXA4", "C1", "", "", "D100");
  EXPECT_FALSE(stkcp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error Reading STKCprDeb") + CR, 0), 0u);
}

// Every key field is set, yet the unknown code changes neither headers nor lines and still reports
// success.
TEST_F(StkcpTest, AnyOtherContractCodeOnlyReads) {
  headOfficeAndStoreCopies();
  const std::string before = storeRows("SELECT * FROM STKCprHdr") + storeRows("SELECT * FROM STKCprDet");
  setContractTrigger("STKXAZ", "C1", "A1", "L1", "D100");

  ASSERT_TRUE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeRows("SELECT * FROM STKCprHdr") + storeRows("SELECT * FROM STKCprDet"), before);
}

// Every code but the delete needs head office's header and at least one of its lines.
struct MissingCase {
  const char* name;
  std::string txTp;
  // True keeps the header and removes the lines; false removes the header instead.
  bool header;
  // For missing lines the logged text has two spaces before NOT, unlike the returned message.
  std::string log;
  std::string message;
  friend void PrintTo(const MissingCase& c, std::ostream* os) { *os << c.name; }
};

class StkcpMissingTest : public StkcpTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(StkcpMissingTest, FailsWithItsTextsAndWritesNothing) {
  const MissingCase& c = GetParam();
  headOfficeAndStoreCopies();
  // Head office's rows are removed before the store snapshot is taken; the three store tables are
  // compared as one text.
  execSql(headOffice(), c.header ? "DELETE FROM STKCprDet ;" : "DELETE FROM STKCprHdr ;");
  const std::string before = storeRows("SELECT * FROM STKCprHdr") + storeRows("SELECT * FROM STKCprDet") +
                             storeRows("SELECT * FROM STKCprDeb");
  setContractTrigger(c.txTp, "C1", "A1", "L1", "D100");

  EXPECT_FALSE(stkcp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, c.message);
  EXPECT_TRUE(ui_->logged(c.log));
  EXPECT_EQ(storeRows("SELECT * FROM STKCprHdr") + storeRows("SELECT * FROM STKCprDet") +
                storeRows("SELECT * FROM STKCprDeb"),
            before);
}

// Header-missing cases cover the add and debtor codes. Lines-missing cases cover the add, header
// and line codes, so each of these checks both parts before writing.
INSTANTIATE_TEST_SUITE_P(
    Cases, StkcpMissingTest,
    ::testing::Values(
        MissingCase{"NoHeaderAdd", "STKXAA", false, "[STKXAA] - Source Contract Header NOT Found : C1",
                    "[STKXAA] - Source Contract Header NOT Found : C1"},
        MissingCase{"NoHeaderDebtor", "STKXA4", false,
                    "[STKXA4] - Source Contract Header NOT Found : C1",
                    "[STKXA4] - Source Contract Header NOT Found : C1"},
        MissingCase{"NoLinesAdd", "STKXAA", true,
                    "[STKXAA] - Source Contract Detail Lines  NOT Found : C1",
                    "[STKXAA] - Source Contract Detail Lines NOT Found : C1"},
        MissingCase{"NoLinesHeader", "STKXAB", true,
                    "[STKXAB] - Source Contract Detail Lines  NOT Found : C1",
                    "[STKXAB] - Source Contract Detail Lines NOT Found : C1"},
        MissingCase{"NoLinesLine", "STKXA1", true,
                    "[STKXA1] - Source Contract Detail Lines  NOT Found : C1",
                    "[STKXA1] - Source Contract Detail Lines NOT Found : C1"}),
    [](const auto& info) { return std::string(info.param.name); });

// With only the line table dropped, the line read error appears. Dropping the header table too
// switches the message to the header read error, so the header is read first. Each message is also
// logged, and remQuery1 is inactive afterwards.
TEST_F(StkcpTest, HeaderAndLineReadErrorsGiveTheirTexts) {
  headOfficeAndStoreCopies();
  execSql(headOffice(), "DROP TABLE STKCprDet ;");
  setContractTrigger("STKXAA", "C1");
  EXPECT_FALSE(stkcp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error Reading STKCprDet") + CR, 0), 0u);
  EXPECT_TRUE(ui_->logged(HeadOfficeTrigger.ReturnMsg));

  execSql(headOffice(), "DROP TABLE STKCprHdr ;");
  setContractTrigger("STKXAA", "C1");
  EXPECT_FALSE(stkcp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error Reading STKCprHdr") + CR, 0), 0u);
  EXPECT_TRUE(ui_->logged(HeadOfficeTrigger.ReturnMsg));
  EXPECT_FALSE(gData->remQuery1.active());
}

// registerDownloadModules lets shq_ReadSvrTrig route SvrTrig rows by TxTp. Both status-0 rows, an
// add of C1 and a delete of C2, are marked 9 with the success text, leaving only C1 at the store.
TEST_F(StkcpTest, TheDriverRoutesContractCodesHere) {
  registerDownloadModules();
  headOfficeAndStoreCopies();
  execSql(headOffice(),
          "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [DocNo] ) VALUES "
          "( '0','01','001','STKXAA','C1') ;\n"
          "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [DocNo] ) VALUES "
          "( '0','01','001','STKXAD','C2') ;");

  shq_ReadSvrTrig();

  EXPECT_EQ(selectValue(headOffice(), "SELECT group_concat(Status || ':' || ReturnMsg, '|') FROM "
                                      "(SELECT Status, ReturnMsg FROM SvrTrig ORDER BY RecID)"),
            "9:Processed Successfully|9:Processed Successfully");
  EXPECT_EQ(storeValue("SELECT group_concat(Cprno) FROM STKCprHdr"), "C1");
}

}  // namespace
}  // namespace qvn
