/*
 * Tests the upload of quotes and sales orders from the store database to the head-office database,
 * both supplied by the UploadTest fixture. Each test seeds ORDHeader and ORDDetails at the store
 * and then queues or sets a trigger for one document. It runs either the whole trigger reader or
 * sbr_DEBQOT_Process directly, then reads head office back through ho, which joins columns with
 * '|' and rows with ','. Tests that go through sbr_ReadSvrTrig check the store's trigger row,
 * while tests that call the process function directly check BranchTrigger.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/upload/upload_fixture.h"
#include "upload/quotes.h"

namespace qvn {
namespace {

class QuotesTest : public test::UploadTest {
 protected:
  // An order of account D100 under `branch` whose header counts `detailLines`.
  void addStoreOrder(const std::string& txtp, const std::string& docNo, int detailLines,
                     const std::string& branch = "001") {
    // DetailLines is the count that validation compares with the number of ORDDetails rows read,
    // as the refusal messages further down show.
    test::execSql(store(),
                  "INSERT INTO ORDHeader ([CO],[Branch],[TxTp],[DocNo],[Account],[TranDate],[Name],[TotalIncl],"
                  "[TotalVAT],[AP],[TermDays],[DetailLines],[DocDiscVAT],[Status],[DropSafe]) VALUES ('01','" +
                      branch + "','" + txtp + "','" + docNo + "','D100','2026/12/10','O''Reilly Hardware',"
                      "1150.75,150.1,12,30," + std::to_string(detailLines) + ",NULL,'O',77)");
  }
  // All lines share one quantity, total and units. Only LineNo, the derived StockCode ITEM<n> and
  // the description vary, so the order in which lines arrive at head office can be read off
  // StockCode.
  void addLine(const std::string& txtp, const std::string& docNo, int lineNo, const std::string& description,
               const std::string& branch = "001") {
    test::execSql(store(),
                  "INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[Description1],[Quantity],[LineTotal],[Units],[DispatchItem]) VALUES ('01','" + branch +
                      "','" + txtp + "','" + docNo + "','D100'," + std::to_string(lineNo) + ",'ITEM" +
                      std::to_string(lineNo) + "','" + description + "',2.5,575.375,6,'Y')");
  }
  // The earlier copy's two lines are under account OTHER, not D100, so a replace that matched
  // lines by account would leave them behind.
  void addHeadOfficeOrder(const std::string& txtp, const std::string& docNo, const std::string& name) {
    test::execSql(headOffice(),
                  "INSERT INTO ORDHeader ([CO],[Branch],[TxTp],[DocNo],[Account],[Name]) VALUES ('01','001','" +
                      txtp + "','" + docNo + "','D100','" + name + "') ;"
                      "INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode]) "
                      "VALUES ('01','001','" + txtp + "','" + docNo + "','OTHER',1,'OLD1') ;"
                      "INSERT INTO ORDDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode]) "
                      "VALUES ('01','001','" + txtp + "','" + docNo + "','OTHER',2,'OLD2') ;");
  }
};

TEST_F(QuotesTest, NewOrderReachesHeadOfficeWithItsLinesInLineOrder) {
  const std::string longText(60, 'x');  // wider than the line class's 50: written whole
  addStoreOrder("DEBSOR", "SO1", 2);
  addLine("DEBSOR", "SO1", 2, longText);
  addLine("DEBSOR", "SO1", 1, "Bolt");
  addTrigger("DEBSOR", "D100", "SO1");

  sbr_ReadSvrTrig();

  // storeRow's expression joins Status 9 directly to the success text.
  EXPECT_EQ(storeRow("Status || ReturnMsg"), "9Processed Successfully");
  // The apostrophe doubled in the store insert arrives as one quote. The NULL DocDiscVAT arrives
  // as 0, and DropSafe arrives as 0 instead of 77.
  EXPECT_EQ(ho("SELECT Branch, TxTp, DocNo, Account, Name, TotalIncl, TotalVAT, AP, TermDays, DetailLines, "
               "DocDiscVAT, Status, DropSafe FROM ORDHeader"),
            "001|DEBSOR|SO1|D100|O'Reilly Hardware|1150.75|150.1|12|30|2|0|O|0");
  EXPECT_EQ(ho("SELECT LineNo, StockCode, Description1, Quantity, LineTotal, Units, DispatchItem FROM ORDDetails "
               "ORDER BY RecID"),
            "1|ITEM1|Bolt|2.5|575.375|6|Y,2|ITEM2|" + longText + "|2.5|575.375|6|Y");
  // One head-office trigger row with status 0, carrying the store trigger's keys.
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBSOR|D100|SO1");

  using Lines = std::vector<std::string>;
  // The header and the lines are both read with NOLOCK under CO, Branch and TxTp. Only the header
  // read also filters by Account, and the lines are ordered by [LineNo].
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (Lines{"SELECT * FROM ORDHEADER WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TxTp = 'DEBSOR'", " AND Account = 'D100'", " AND DocNo = 'SO1'"}));
  EXPECT_EQ(gData->vQuery2.sqlLines(),
            (Lines{"SELECT * FROM ORDDETAILS WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TxTp = 'DEBSOR'", " AND DocNo = 'SO1'", " ORDER BY [LineNo]"}));
  // The head-office existence check uses the header's keys and fetches only RecID.
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (Lines{"SELECT RecID FROM ORDHEADER WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TxTp = 'DEBSOR'", " AND Account = 'D100'", " AND DocNo = 'SO1'"}));
  // Every query used is closed once processing ends.
  for (auto* q : {&gData->vQuery1, &gData->vQuery2, &gData->remLoadQuery1}) EXPECT_FALSE(q->active()) << q->name();
}

// Head office holds a quote and a sales order that share number Q1, and only the DEBQOT copy may
// be replaced.
TEST_F(QuotesTest, ResentOrderReplacesHeadOfficesCopyOnly) {
  addHeadOfficeOrder("DEBQOT", "Q1", "Old quote");
  addHeadOfficeOrder("DEBSOR", "Q1", "Sales order of the same number");
  addStoreOrder("DEBQOT", "Q1", 1);
  addLine("DEBQOT", "Q1", 1, "Only line left");
  // setTrigger fills BranchTrigger for a direct sbr_DEBQOT_Process call instead of queueing a row
  // for the reader.
  setTrigger("DEBQOT", "D100", "Q1");

  ASSERT_TRUE(sbr_DEBQOT_Process());

  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(ho("SELECT TxTp, Name FROM ORDHeader ORDER BY TxTp"),
            "DEBQOT|O'Reilly Hardware,DEBSOR|Sales order of the same number");
  // The old lines go although their account differs; the order's other type keeps its own.
  EXPECT_EQ(ho("SELECT TxTp, StockCode FROM ORDDetails ORDER BY TxTp, LineNo"),
            "DEBQOT|ITEM1,DEBSOR|OLD1,DEBSOR|OLD2");
}

TEST_F(QuotesTest, OrdersLiveUnderTheSharedDebtorBranch) {
  // gSHDEB sets the branch that order rows are read and written under. The trigger row keeps
  // branch 001, as hoTriggers shows.
  gSHDEB = "002";
  addStoreOrder("DEBQOT", "Q1", 1, "002");
  addLine("DEBQOT", "Q1", 1, "Bolt", "002");
  setTrigger("DEBQOT", "D100", "Q1");

  ASSERT_TRUE(sbr_DEBQOT_Process());

  EXPECT_EQ(ho("SELECT Branch FROM ORDHeader") + ho("SELECT Branch FROM ORDDetails"), "002002");
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBQOT|D100|Q1");

  // With the shared branch moved to 003, the store has no header under that branch, so the read
  // fails and names [01/003].
  gSHDEB = "003";
  setTrigger("DEBQOT", "D100", "Q1");
  EXPECT_FALSE(sbr_DEBQOT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source ORDHEADER NOT FOUND : [01/003] [DEBQOT] [D100]");
}

TEST_F(QuotesTest, RefusedOrdersLeaveHeadOfficeUnchanged) {
  struct Case {
    const char* name;
    int detailLines;
    int lines;
    const char* message;
  };
  // A header count of 3 with 2 lines gives (H)3(D)2, and a count of 1 with 2 lines gives (H)1(D)2.
  // With no line rows at all, the details read fails before any count is compared.
  const Case cases[] = {
      {"more lines counted than read", 3, 2, "Line Count Header/Details dont Match. (H)3(D)2"},
      {"fewer lines counted than read", 1, 2, "Line Count Header/Details dont Match. (H)1(D)2"},
      {"no lines", 0, 0, "[999999] Source ORDDETAILS NOT FOUND : [01/001] [DEBQOT] [D100]"},
  };
  addHeadOfficeOrder("DEBQOT", "Q1", "Old quote");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the store is emptied between cases. Head office keeps the one old quote, so every case
    // can show it untouched.
    test::execSql(store(), "DELETE FROM ORDHeader ; DELETE FROM ORDDetails ;");
    addStoreOrder("DEBQOT", "Q1", c.detailLines);
    for (int i = 1; i <= c.lines; ++i) addLine("DEBQOT", "Q1", i, "Bolt");
    setTrigger("DEBQOT", "D100", "Q1");
    EXPECT_FALSE(sbr_DEBQOT_Process());
    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    // A refusal from a direct process call leaves status 5.
    EXPECT_EQ(BranchTrigger.Status, "5");
    EXPECT_EQ(ho("SELECT Name FROM ORDHeader"), "Old quote");
    // The two old lines remain and no trigger row was written, so the counts 2 and 0 read as "20".
    EXPECT_EQ(ho("SELECT COUNT(*) FROM ORDDetails") + ho("SELECT COUNT(*) FROM HQSvrTrig"), "20");
  }
  // With the header gone as well, the header read is the one that fails.
  test::execSql(store(), "DELETE FROM ORDHeader");
  setTrigger("DEBQOT", "D100", "Q1");
  EXPECT_FALSE(sbr_DEBQOT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source ORDHEADER NOT FOUND : [01/001] [DEBQOT] [D100]");
}

TEST_F(QuotesTest, FailedBatchKeepsHeadOfficesEarlierCopy) {
  addHeadOfficeOrder("DEBQOT", "Q1", "Old quote");
  addStoreOrder("DEBQOT", "Q1", 1);
  addLine("DEBQOT", "Q1", 1, "Bolt");
  addTrigger("DEBQOT", "D100", "Q1");

  // failAtHeadOffice makes the head-office write fail and returns the statements of the refused
  // batch. The prefix passed in is the message expected for an order.
  const auto batch = failAtHeadOffice("SQL Error Writing Order : ");

  // The old header and both old lines survive, so none of the batch's deletes or inserts took
  // effect on their own.
  EXPECT_EQ(ho("SELECT Name FROM ORDHeader"), "Old quote");
  EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM ORDDetails"), "OLD1,OLD2");
  // The batch holds five statements: two deletes, the header insert, one line insert and the
  // trigger row.
  ASSERT_EQ(batch.size(), 5u);
  EXPECT_EQ(batch[0],
            "DELETE FROM ORDHEADER  WHERE CO = '01' AND Branch = '001' AND TxTp = 'DEBQOT' AND Account = 'D100' "
            "AND DocNo = 'Q1' ;");
  // Lines are deleted without an Account filter, which is why the OTHER lines go in the resend
  // test.
  EXPECT_EQ(batch[1],
            "DELETE FROM ORDDETAILS  WHERE CO = '01' AND Branch = '001' AND TxTp = 'DEBQOT' AND DocNo = 'Q1' ;");
  EXPECT_EQ(batch[2].rfind("INSERT INTO ORDHeader ( [CO],[Branch],[TxTp],[Tillno],[DocNo],", 0), 0u) << batch[2];
  EXPECT_NE(batch[2].find(",[CellPhone],[DocdiscVAT] ) VALUES ( '01','001','DEBQOT','','Q1','D100','2026/12/10',"),
            std::string::npos)
      << batch[2];
  EXPECT_EQ(batch[3].rfind("INSERT INTO ORDDETAILS ( [CO],[Branch],[TxTp],[TillNo],[DocNo],", 0), 0u) << batch[3];
  EXPECT_EQ(batch[4], hqSvrTrigInsert("DEBQOT", "D100", "Q1", "T-ONE"));
}

TEST_F(QuotesTest, ReadErrorsAreLoggedAndFailTheRow) {
  addStoreOrder("DEBQOT", "Q1", 1);
  addLine("DEBQOT", "Q1", 1, "Bolt");
  // The three failing reads report with different prefixes: the header check in
  // sbr_DEBQOT_Validation, then the details read and the header read in sbr_DEBQOT_ReadSourceData.
  expectReadErrors(
      {
          {"ORDHeader", true, "[999999] SLQ Error Reading ORDHEADER \r",
           "[sbr_DEBQOT_Validation]SQL Error Reading ORDHEADER\r"},
          {"ORDDetails", false, "[999999] SLQ Error Reading ORDDETAILS\r",
           "[sbr_DEBQOT_ReadSourceData]SQL Error Reading ORDDETAILS\r"},
          {"ORDHeader", false, "[999999] SLQ Error Reading ORDHEADER\r",
           "[sbr_DEBQOT_ReadSourceData]SQL Error Reading ORDHEADER\r"},
      },
      [] {
        setTrigger("DEBQOT", "D100", "Q1");
        return sbr_DEBQOT_Process();
      });
}

}  // namespace
}  // namespace qvn
