/*
 * Tests the upload of point-of-sale documents from the store to head office: a DOCHeader with its
 * DOCDetails lines and DOCPayments. Headers are looked up by SourceBranch, while lines and
 * payments are read under the header's own Branch. An earlier head-office copy is deleted under
 * its head-office branch, and the new copy and its trigger row follow in the same batch. Tests
 * either run sbr_ReadSvrTrig over queued triggers and read the store's SvrTrig row, or set
 * BranchTrigger and call sbr_POSCSH_Process directly. Several columns reach head office reset
 * rather than copied.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/upload/upload_fixture.h"
#include "upload/sales_docs.h"

namespace qvn {
namespace {

class SalesDocsTest : public test::UploadTest {
 protected:
  // A document of the store: header kept under `branch`, raised by SourceBranch 001.
  void addStoreDoc(const std::string& txtp, const std::string& docNo, int detailLines,
                   const std::string& branch = "001") {
    // SourceBranch is always 001 while Branch may differ. ExportDoc Y, Wallets 99, ServerStatus S
    // and the NULL TotalVAT all arrive reset, as the first test checks. DetailLines is inserted as
    // text.
    test::execSql(store(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],"
                  "[TranDate],[Name],[TotalIncl],[DetailLines],[AP],[Wallets],[ExportDoc],[ServerStatus],"
                  "[DTOUser],[TotalVAT],[Version]) VALUES ('01','" + branch + "','001','" + txtp + "','" + docNo +
                      "','CASH','T1','2026/12/13','O''Brien',115.5,'" + std::to_string(detailLines) +
                      "',12,99,'Y','S','TILLUSER',NULL,'7.1.0.2')");
  }
  void addLine(const std::string& txtp, const std::string& docNo, int lineNo,
               const std::string& account = "CASH", const std::string& branch = "001") {
    // DispatchItem Y and Text3 do not reach head office as stored. The account defaults to CASH
    // and can be blanked to make building the line fail.
    test::execSql(store(),
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[Quantity],[LineTotal],[DispatchItem],[Text3]) VALUES ('01','" + branch + "','" + txtp +
                      "','" + docNo + "','" + account + "'," + std::to_string(lineNo) + ",'ITEM" +
                      std::to_string(lineNo) + "',2,12.50,'Y','not carried')");
  }
  void addPayment(const std::string& txtp, const std::string& docNo, int lineNo, double amount,
                  const std::string& branch = "001") {
    // std::to_string renders 15.5 as 15.500000, which the column holds as 15.5. The CVC and
    // BPNumber arrive empty, and the card number must never appear in the log.
    test::execSql(store(),
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],"
                  "[Amount],[CardNo],[CardCVC],[TranDate],[BPNumber]) VALUES ('01','" + branch + "','" + txtp +
                      "','T1','" + docNo + "','CARD'," + std::to_string(lineNo) + "," +
                      std::to_string(amount) + ",'4111111111111111','123','2026/12/13','BP9')");
  }
  // Sales to the cash account.
  void addTrigger(const std::string& txtp, const std::string& docNo) { UploadTest::addTrigger(txtp, "CASH", docNo); }
  // Fills the trigger for a direct sbr_POSCSH_Process call, while addTrigger queues a SvrTrig row
  // for the reader.
  static void setTrigger(const std::string& txtp, const std::string& docNo) {
    UploadTest::setTrigger(txtp, "CASH", docNo);
  }
  // An earlier head-office copy kept under head office's own branch code.
  void addHeadOfficeCopy(const std::string& txtp, const std::string& docNo) {
    // The earlier copy sits under HO1 rather than 001, so replacing it needs the head-office
    // copy's branch, as the failed batch's deletes show.
    test::execSql(headOffice(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[Name]) "
                  "VALUES ('01','HO1','001','" + txtp + "','" + docNo + "','CASH','OLD') ;"
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[StockCode]) "
                  "VALUES ('01','HO1','" + txtp + "','" + docNo + "','CASH','OLDITEM') ;"
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[DocNo],[PayCode],[Amount]) "
                  "VALUES ('01','HO1','" + txtp + "','" + docNo + "','OLDPAY',1) ;");
  }
};

TEST_F(SalesDocsTest, DocumentWithLinesAndPaymentsReachesHeadOffice) {
  addStoreDoc("POSCSH", "INV1", 2);
  addLine("POSCSH", "INV1", 2);
  // Lines go in 2 then 1, and payments in 1 then 2. Head office receives both in LineNo order.
  addLine("POSCSH", "INV1", 1);
  addPayment("POSCSH", "INV1", 1, 100);
  addPayment("POSCSH", "INV1", 2, 15.5);
  addTrigger("POSCSH", "INV1");

  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status"), "9");
  EXPECT_EQ(storeRow("ReturnMsg"), "Processed Successfully");
  // The header, with the columns that are not carried at their reset values.
  EXPECT_EQ(ho("SELECT Name, TotalIncl, DetailLines, AP, TotalVAT, DTOUser FROM DOCHeader"),
            "O'Brien|115.5|2|12|0|TILLUSER");
  // ExportDoc becomes N, Wallets becomes 0 and ServerStatus becomes empty, while Version is
  // carried unchanged.
  EXPECT_EQ(ho("SELECT ExportDoc, Wallets, ServerStatus, Version FROM DOCHeader"),
            "N|0||7.1.0.2");
  // Lines in LineNo order, with DispatchItem and the other uncarried columns reset.
  EXPECT_EQ(ho("SELECT StockCode, LineTotal, DispatchItem, Text3 FROM DOCDetails ORDER BY RecID"),
            "ITEM1|12.5|N|,ITEM2|12.5|N|");
  // Payments in LineNo order; the card security code never arrives.
  EXPECT_EQ(ho("SELECT Amount, CardNo, CardCVC, BPNumber FROM DOCPayments ORDER BY RecID"),
            "100|4111111111111111||,15.5|4111111111111111||");
  // One head-office trigger row with the store trigger's keys.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
  // Text1, CreateDate, CreateUser and CreateMacID are not taken from the store document.
  EXPECT_EQ(ho("SELECT Status || '|' || CO || '|' || Branch || '|' || TxTp || '|' || Account || '|' || DocNo "
               "|| '|' || Text1 || '|' || CreateDate || '|' || CreateUser || '|' || CreateMacID FROM HQSvrTrig"),
            "0|01|001|POSCSH|CASH|INV1|T-ONE|2026/12/14|SYSTEM|TESTPC");
  // Nothing of the card reaches the run log.
  for (const auto& line : ui_->log) EXPECT_EQ(line.find("4111"), std::string::npos) << line;
  EXPECT_FALSE(gData->vQuery1.active());
  EXPECT_FALSE(gData->vQuery2.active());
  EXPECT_FALSE(gData->vQuery3.active());

  using Lines = std::vector<std::string>;
  // The header is read by SourceBranch and Account, while payments are read by Branch and ordered
  // by [LineNo].
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (Lines{"SELECT * FROM DOCHeader WITH (NOLOCK) ", " WHERE CO = '01'", " AND SourceBranch = '001'",
                   " AND Account = 'CASH'", " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'"}));
  EXPECT_EQ(gData->vQuery3.sqlLines(),
            (Lines{"SELECT * FROM DOCPayments WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'", " ORDER BY [LineNo]"}));
  // The head-office lookup also returns Branch, and the deletes of an earlier copy use the
  // head-office branch, which is HO1 in the tests below.
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (Lines{"SELECT RecID, Branch, TranDate, SourceBranch ", " FROM DOCHeader WITH (NOLOCK) ",
                   " WHERE CO = '01'", " AND SourceBranch = '001'", " AND Account = 'CASH'",
                   " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'"}));
}

TEST_F(SalesDocsTest, LineCountIsCheckedExceptForLaybyePayments) {
  // The laybye payment counts 3 lines, has none, and still succeeds. The cash sale with the same
  // count is refused with (H)3(D)0.
  addStoreDoc("POSLPM", "LP1", 3);
  addTrigger("POSLPM", "LP1");
  addStoreDoc("POSCSH", "INV2", 3);
  addTrigger("POSCSH", "INV2");

  sbr_ReadSvrTrig();

  EXPECT_EQ(test::selectValue(store(), "SELECT Status || ReturnMsg FROM SvrTrig WHERE RecID = 1"),
            "9Processed Successfully");
  // Through the queue reader, a refusal is recorded with status 2.
  EXPECT_EQ(test::selectValue(store(), "SELECT Status || '|' || ReturnMsg FROM SvrTrig WHERE RecID = 2"),
            "2|Line Count Header/Details dont Match. (H)3(D)0");
  EXPECT_EQ(ho("SELECT group_concat(DocNo) FROM DOCHeader"), "LP1");
  // Neither document had payments, and the refused document wrote nothing at all.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DOCPayments"), "0");
  EXPECT_EQ(ho("SELECT group_concat(TxTp) FROM HQSvrTrig"), "POSLPM");
}

TEST_F(SalesDocsTest, EachRegisteredTypeRunsTheModuleOnce) {
  // Each type is sent with no lines. Five success rows, five headers and five trigger rows mean
  // each trigger ran its type's module exactly once.
  for (const char* txtp : {"POSCSH", "POSCSR", "POSASL", "POSART", "POSLPM"}) {
    addStoreDoc(txtp, "D1", 0);
    addTrigger(txtp, "D1");
  }
  sbr_ReadSvrTrig();
  EXPECT_EQ(test::selectValue(store(), "SELECT COUNT(*) FROM SvrTrig WHERE Status = '9'"), "5");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DOCHeader"), "5");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "5");
}

TEST_F(SalesDocsTest, EarlierHeadOfficeCopyIsReplaced) {
  addHeadOfficeCopy("POSCSH", "INV1");
  addStoreDoc("POSCSH", "INV1", 1);
  addLine("POSCSH", "INV1", 1);
  setTrigger("POSCSH", "INV1");
  // A successful direct call leaves ReturnMsg as it was, so the success text in the queue tests is
  // not set by sbr_POSCSH_Process.
  BranchTrigger.ReturnMsg = "untouched";

  ASSERT_TRUE(sbr_POSCSH_Process());

  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(BranchTrigger.ReturnMsg, "untouched");
  // The HO1 copy is gone, and the new header is under the store's branch 001.
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "001:O'Brien");
  EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "ITEM1");
  // The old payment was deleted, and the new document has no payments.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DOCPayments"), "0");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
}

TEST_F(SalesDocsTest, DocumentNumberWiderThanTheLineTableIsReplacedOnASecondSend) {
  // The line class keeps 15 characters of the number; the header keeps all 20.
  const std::string docNo = "INV-2026-12-13-00042";
  addStoreDoc("POSCSH", docNo, 2);
  addLine("POSCSH", docNo, 1);
  addLine("POSCSH", docNo, 2);
  addPayment("POSCSH", docNo, 1, 25);
  addTrigger("POSCSH", docNo);

  sbr_ReadSvrTrig();
  // Resetting the status to 0 queues the same trigger again, so the document is sent a second
  // time.
  test::execSql(store(), "UPDATE SvrTrig SET Status = '0' WHERE RecID = 1");
  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status"), "9");
  EXPECT_EQ(ho("SELECT DocNo FROM DOCHeader"), docNo);
  // Line rows keep the number cut to 15 characters. The second send still replaced them, leaving
  // two lines rather than four.
  EXPECT_EQ(ho("SELECT DocNo, StockCode FROM DOCDetails ORDER BY RecID"),
            "INV-2026-12-13-|ITEM1,INV-2026-12-13-|ITEM2");
  EXPECT_EQ(ho("SELECT Amount FROM DOCPayments"), "25");
  // Each send adds its own head-office trigger row, so there are two.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "2");
}

TEST_F(SalesDocsTest, LinesAndPaymentsAreReadUnderTheHeadersBranch) {
  addStoreDoc("POSCSH", "INV1", 1, "X01");
  addLine("POSCSH", "INV1", 1, "CASH", "X01");
  addLine("POSCSH", "INV1", 2, "CASH", "001");  // same number under the raising branch
  addPayment("POSCSH", "INV1", 1, 5, "X01");
  addPayment("POSCSH", "INV1", 2, 7, "001");
  setTrigger("POSCSH", "INV1");
  ASSERT_TRUE(sbr_POSCSH_Process());
  // Only the X01 line and the payment of 5 arrive. The 001 rows share the number but not the
  // header's Branch.
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || StockCode) FROM DOCDetails"), "X01:ITEM1");
  EXPECT_EQ(ho("SELECT Amount FROM DOCPayments"), "5");
}

TEST_F(SalesDocsTest, DocumentThatCannotBeBuiltLeavesHeadOfficeUnchanged) {
  struct Case {
    const char* name;
    bool blankLineAccount;
    double payment;
    const char* message;
  };
  // A blank line account and a zero payment both fail while the statements are being built, so
  // nothing is sent.
  const Case cases[] = {
      {"line without account", true, 10,
       "Error Creating DOCDetails SQL : 5 - [vtDocDetails]-Account is Blank"},
      {"zero payment", false, 0, "Error Creating DOCPayments SQL : 7 - The Transaction Amount is Zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::execSql(store(), "DELETE FROM DOCHeader ; DELETE FROM DOCDetails ; DELETE FROM DOCPayments ;");
    // Both databases are reset for each case, so head office starts with only the one old
    // document.
    test::execSql(headOffice(), "DELETE FROM DOCHeader ; DELETE FROM DOCDetails ; DELETE FROM DOCPayments ;");
    addHeadOfficeCopy("POSCSH", "INV1");
    addStoreDoc("POSCSH", "INV1", 1);
    addLine("POSCSH", "INV1", 1, c.blankLineAccount ? "" : "CASH");
    addPayment("POSCSH", "INV1", 1, c.payment);
    setTrigger("POSCSH", "INV1");

    EXPECT_FALSE(sbr_POSCSH_Process());

    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    EXPECT_EQ(BranchTrigger.Status, "5");
    // Nothing of the earlier copy was deleted, and no trigger row was written.
    EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "HO1:OLD");
    EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "OLDITEM");
    EXPECT_EQ(ho("SELECT group_concat(PayCode) FROM DOCPayments"), "OLDPAY");
    EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  }
}

TEST_F(SalesDocsTest, FailedHeadOfficeBatchKeepsTheEarlierCopy) {
  addHeadOfficeCopy("POSCSH", "INV1");
  // With no lines and no payments, the batch holds only the deletes, the header insert and the
  // trigger row.
  addStoreDoc("POSCSH", "INV1", 0);
  addTrigger("POSCSH", "INV1");

  // The last statement of the batch, the trigger row, fails.
  const auto lines = failAtHeadOffice("SQL Error Writing Document : ");

  // The failure also produces at least one user message.
  EXPECT_FALSE(ui_->messages.empty());
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "HO1:OLD");
  EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "OLDITEM");

  // The failed batch, as the error file keeps it: the deletes of the earlier copy
  // under its own branch, then the new copy and its trigger row, in one batch.
  ASSERT_EQ(lines.size(), 5u);
  // All three deletes use HO1, the head-office copy's branch, and only the header delete filters
  // by Account.
  EXPECT_EQ(lines[0],
            "DELETE FROM DOCHeader  WHERE CO = '01' AND Branch = 'HO1' AND Account = 'CASH' "
            "AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[1],
            "DELETE FROM DOCDetails  WHERE CO = '01' AND Branch = 'HO1' AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[2],
            "DELETE FROM DOCPayments  WHERE CO = '01' AND Branch = 'HO1' AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[3].rfind("INSERT INTO DOCHeader ( [CO], [Branch], ", 0), 0u);
  EXPECT_EQ(lines[4], hqSvrTrigInsert("POSCSH", "CASH", "INV1", "T-ONE"));
}

TEST_F(SalesDocsTest, MissingHeaderAndReadErrors) {
  // There is no header under NOPE, so the process fails before any read is made to fail.
  setTrigger("POSCSH", "NOPE");
  EXPECT_FALSE(sbr_POSCSH_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110004] Source DocHeader NOT FOUND : [01/001] [CASH] [POSCSH] [NOPE]");

  addStoreDoc("POSCSH", "INV1", 0);
  // The four failing reads are the head-office header check in validation, then the store's
  // payments, details and header reads. Each has its own message and log prefix.
  expectReadErrors(
      {
          {"DOCHeader", true, "[110005] SQL Error reading DOCHEADER",
           "[SysUploadDoc - sud_Validation] Error Reading DOCHEADER\r"},
          {"DOCPayments", false, "[110007] SQL Error Reading DOCPayments\r",
           "[sbr_POSCSH_ReadSourceDoc] SQL Error Reading DOCPayments\r"},
          {"DOCDetails", false, "[110006] SQL Error Reading DOCDETAILS\r",
           "[sbr_POSCSH_ReadSourceDoc] Error Reading DOCDetails\r"},
          {"DOCHeader", false, "[110005] SLQ Error Reading DOCHEADER\r",
           "[sbr_POSCSH_ReadSourceDoc]SQL Error Reading DOCHEADER\r"},
      },
      [] {
        setTrigger("POSCSH", "INV1");
        const bool result = sbr_POSCSH_Process();
        // The header query must also be closed after each failure.
        EXPECT_FALSE(gData->vQuery1.active());
        return result;
      });
}

}  // namespace
}  // namespace qvn
