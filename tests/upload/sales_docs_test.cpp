#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"
#include "upload/sales_docs.h"
#include "upload/upload_modules.h"

namespace qvn {
namespace {

class SalesDocsTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    registerUploadModules();
  }

  // A document of the store: header kept under `branch`, raised by SourceBranch 001.
  void addStoreDoc(const std::string& txtp, const std::string& docNo, int detailLines,
                   const std::string& branch = "001") {
    test::execSql(store(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],"
                  "[TranDate],[Name],[TotalIncl],[DetailLines],[AP],[Wallets],[ExportDoc],[ServerStatus],"
                  "[DTOUser],[TotalVAT],[Version]) VALUES ('01','" + branch + "','001','" + txtp + "','" + docNo +
                      "','CASH','T1','2026/12/13','O''Brien',115.5,'" + std::to_string(detailLines) +
                      "',12,99,'Y','S','TILLUSER',NULL,'7.1.0.2')");
  }
  void addLine(const std::string& txtp, const std::string& docNo, int lineNo,
               const std::string& account = "CASH", const std::string& branch = "001") {
    test::execSql(store(),
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[Quantity],[LineTotal],[DispatchItem],[Text3]) VALUES ('01','" + branch + "','" + txtp +
                      "','" + docNo + "','" + account + "'," + std::to_string(lineNo) + ",'ITEM" +
                      std::to_string(lineNo) + "',2,12.50,'Y','not carried')");
  }
  void addPayment(const std::string& txtp, const std::string& docNo, int lineNo, double amount,
                  const std::string& branch = "001") {
    test::execSql(store(),
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],"
                  "[Amount],[CardNo],[CardCVC],[TranDate],[BPNumber]) VALUES ('01','" + branch + "','" + txtp +
                      "','T1','" + docNo + "','CARD'," + std::to_string(lineNo) + "," +
                      std::to_string(amount) + ",'4111111111111111','123','2026/12/13','BP9')");
  }
  void addTrigger(const std::string& txtp, const std::string& docNo) {
    test::execSql(store(),
                  "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[Text1]) "
                  "VALUES ('0','01','001','" + txtp + "','CASH','" + docNo + "','T-ONE')");
  }
  // Sets the current trigger as the driver does before calling the module.
  void setTrigger(const std::string& txtp, const std::string& docNo) {
    BranchTrigger = TTriggerRecord{};
    BranchTrigger.CO = "01";
    BranchTrigger.Branch = "001";
    BranchTrigger.TxTp = txtp;
    BranchTrigger.Account = "CASH";
    BranchTrigger.DocNo = docNo;
    BranchTrigger.Status = "5";
  }
  // An earlier head-office copy kept under head office's own branch code.
  void addHeadOfficeCopy(const std::string& txtp, const std::string& docNo) {
    test::execSql(headOffice(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[Name]) "
                  "VALUES ('01','HO1','001','" + txtp + "','" + docNo + "','CASH','OLD') ;"
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[StockCode]) "
                  "VALUES ('01','HO1','" + txtp + "','" + docNo + "','CASH','OLDITEM') ;"
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[DocNo],[PayCode],[Amount]) "
                  "VALUES ('01','HO1','" + txtp + "','" + docNo + "','OLDPAY',1) ;");
  }
  std::string ho(const std::string& sql) { return test::selectValue(headOffice(), sql); }
  // Every row of a head-office select, values in the general decimal form joined by
  // "|", rows by ",".
  std::string hoRows(const std::string& sql) {
    std::string out;
    for (const auto& r : test::selectRows(headOffice(), sql).rows) {
      if (!out.empty()) out += ',';
      for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "|" : "") + r[i].asString();
    }
    return out;
  }
  std::string storeRow(const std::string& column) {
    return test::selectValue(store(), "SELECT " + column + " FROM SvrTrig WHERE RecID = 1");
  }
};

TEST_F(SalesDocsTest, DocumentWithLinesAndPaymentsReachesHeadOffice) {
  addStoreDoc("POSCSH", "INV1", 2);
  addLine("POSCSH", "INV1", 2);
  addLine("POSCSH", "INV1", 1);
  addPayment("POSCSH", "INV1", 1, 100);
  addPayment("POSCSH", "INV1", 2, 15.5);
  addTrigger("POSCSH", "INV1");

  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status"), "9");
  EXPECT_EQ(storeRow("ReturnMsg"), "Processed Successfully");
  // The header, with the columns that are not carried at their reset values.
  EXPECT_EQ(hoRows("SELECT Name, TotalIncl, DetailLines, AP, TotalVAT, DTOUser FROM DOCHeader"),
            "O'Brien|115.5|2|12|0|TILLUSER");
  EXPECT_EQ(hoRows("SELECT ExportDoc, Wallets, ServerStatus, Version FROM DOCHeader"),
            "N|0||7.1.0.2");
  // Lines in LineNo order, with DispatchItem and the other uncarried columns reset.
  EXPECT_EQ(hoRows("SELECT StockCode, LineTotal, DispatchItem, Text3 FROM DOCDetails ORDER BY RecID"),
            "ITEM1|12.5|N|,ITEM2|12.5|N|");
  // Payments in LineNo order; the card security code never arrives.
  EXPECT_EQ(hoRows("SELECT Amount, CardNo, CardCVC, BPNumber FROM DOCPayments ORDER BY RecID"),
            "100|4111111111111111||,15.5|4111111111111111||");
  // One head-office trigger row with the store trigger's keys.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
  EXPECT_EQ(ho("SELECT Status || '|' || CO || '|' || Branch || '|' || TxTp || '|' || Account || '|' || DocNo "
               "|| '|' || Text1 || '|' || CreateDate || '|' || CreateUser || '|' || CreateMacID FROM HQSvrTrig"),
            "0|01|001|POSCSH|CASH|INV1|T-ONE|2026/12/14|SYSTEM|TESTPC");
  // Nothing of the card reaches the run log.
  for (const auto& line : ui_->log) EXPECT_EQ(line.find("4111"), std::string::npos) << line;
  EXPECT_FALSE(gData->vQuery1.active());
  EXPECT_FALSE(gData->vQuery2.active());
  EXPECT_FALSE(gData->vQuery3.active());

  using Lines = std::vector<std::string>;
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (Lines{"SELECT * FROM DOCHeader WITH (NOLOCK) ", " WHERE CO = '01'", " AND SourceBranch = '001'",
                   " AND Account = 'CASH'", " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'"}));
  EXPECT_EQ(gData->vQuery3.sqlLines(),
            (Lines{"SELECT * FROM DOCPayments WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'", " ORDER BY [LineNo]"}));
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (Lines{"SELECT RecID, Branch, TranDate, SourceBranch ", " FROM DOCHeader WITH (NOLOCK) ",
                   " WHERE CO = '01'", " AND SourceBranch = '001'", " AND Account = 'CASH'",
                   " AND TxTp = 'POSCSH'", " AND DocNo = 'INV1'"}));
}

TEST_F(SalesDocsTest, LineCountIsCheckedExceptForLaybyePayments) {
  addStoreDoc("POSLPM", "LP1", 3);
  addTrigger("POSLPM", "LP1");
  addStoreDoc("POSCSH", "INV2", 3);
  addTrigger("POSCSH", "INV2");

  sbr_ReadSvrTrig();

  EXPECT_EQ(test::selectValue(store(), "SELECT Status || ReturnMsg FROM SvrTrig WHERE RecID = 1"),
            "9Processed Successfully");
  EXPECT_EQ(test::selectValue(store(), "SELECT Status || '|' || ReturnMsg FROM SvrTrig WHERE RecID = 2"),
            "2|Line Count Header/Details dont Match. (H)3(D)0");
  EXPECT_EQ(ho("SELECT group_concat(DocNo) FROM DOCHeader"), "LP1");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DOCPayments"), "0");
  EXPECT_EQ(ho("SELECT group_concat(TxTp) FROM HQSvrTrig"), "POSLPM");
}

TEST_F(SalesDocsTest, EachRegisteredTypeRunsTheModuleOnce) {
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
  BranchTrigger.ReturnMsg = "untouched";

  ASSERT_TRUE(sbr_POSCSH_Process());

  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(BranchTrigger.ReturnMsg, "untouched");
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "001:O'Brien");
  EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "ITEM1");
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
  test::execSql(store(), "UPDATE SvrTrig SET Status = '0' WHERE RecID = 1");
  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status"), "9");
  EXPECT_EQ(hoRows("SELECT DocNo FROM DOCHeader"), docNo);
  EXPECT_EQ(hoRows("SELECT DocNo, StockCode FROM DOCDetails ORDER BY RecID"),
            "INV-2026-12-13-|ITEM1,INV-2026-12-13-|ITEM2");
  EXPECT_EQ(hoRows("SELECT Amount FROM DOCPayments"), "25");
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
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || StockCode) FROM DOCDetails"), "X01:ITEM1");
  EXPECT_EQ(hoRows("SELECT Amount FROM DOCPayments"), "5");
}

TEST_F(SalesDocsTest, DocumentThatCannotBeBuiltLeavesHeadOfficeUnchanged) {
  struct Case {
    const char* name;
    bool blankLineAccount;
    double payment;
    const char* message;
  };
  const Case cases[] = {
      {"line without account", true, 10,
       "Error Creating DOCDetails SQL : 5 - [vtDocDetails]-Account is Blank"},
      {"zero payment", false, 0, "Error Creating DOCPayments SQL : 7 - The Transaction Amount is Zero"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::execSql(store(), "DELETE FROM DOCHeader ; DELETE FROM DOCDetails ; DELETE FROM DOCPayments ;");
    test::execSql(headOffice(), "DELETE FROM DOCHeader ; DELETE FROM DOCDetails ; DELETE FROM DOCPayments ;");
    addHeadOfficeCopy("POSCSH", "INV1");
    addStoreDoc("POSCSH", "INV1", 1);
    addLine("POSCSH", "INV1", 1, c.blankLineAccount ? "" : "CASH");
    addPayment("POSCSH", "INV1", 1, c.payment);
    setTrigger("POSCSH", "INV1");

    EXPECT_FALSE(sbr_POSCSH_Process());

    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    EXPECT_EQ(BranchTrigger.Status, "5");
    EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "HO1:OLD");
    EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "OLDITEM");
    EXPECT_EQ(ho("SELECT group_concat(PayCode) FROM DOCPayments"), "OLDPAY");
    EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  }
}

TEST_F(SalesDocsTest, FailedHeadOfficeBatchKeepsTheEarlierCopy) {
  addHeadOfficeCopy("POSCSH", "INV1");
  addStoreDoc("POSCSH", "INV1", 0);
  addTrigger("POSCSH", "INV1");
  // The last statement of the batch, the trigger row, fails.
  test::execSql(headOffice(), "DROP TABLE HQSvrTrig");

  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status"), "2");
  EXPECT_EQ(storeRow("ReturnMsg").rfind("SQL Error Writing Document : ", 0), 0u);
  EXPECT_NE(storeRow("ReturnMsg").find("HQSvrTrig"), std::string::npos);
  EXPECT_FALSE(ui_->messages.empty());
  EXPECT_EQ(ho("SELECT group_concat(Branch || ':' || Name) FROM DOCHeader"), "HO1:OLD");
  EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM DOCDetails"), "OLDITEM");

  // The failed batch, as the error file keeps it: the deletes of the earlier copy
  // under its own branch, then the new copy and its trigger row, in one batch.
  const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < batch.size();) {
    std::size_t end = batch.find('\n', start);
    if (end == std::string::npos) end = batch.size();
    lines.push_back(batch.substr(start, end - start));
    start = end + 1;
  }
  ASSERT_EQ(lines.size(), 5u) << batch;
  EXPECT_EQ(lines[0],
            "DELETE FROM DOCHeader  WHERE CO = '01' AND Branch = 'HO1' AND Account = 'CASH' "
            "AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[1],
            "DELETE FROM DOCDetails  WHERE CO = '01' AND Branch = 'HO1' AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[2],
            "DELETE FROM DOCPayments  WHERE CO = '01' AND Branch = 'HO1' AND TxTp = 'POSCSH' AND DocNo = 'INV1' ;");
  EXPECT_EQ(lines[3].rfind("INSERT INTO DOCHeader ( [CO], [Branch], ", 0), 0u);
  EXPECT_EQ(lines[4],
            "INSERT INTO HQSvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], "
            "[Description1], [PriceCode],  [Account], [SubAccount], [DocNo], [Text1], [Text2], "
            "[Text3], [CreateDate], [CreateTime],  [CreateUser], [CreateMacID], [ProcessDate], "
            "[ProcessTime], [ProcessUser], [ProcessMacID],  [ReturnMSG]    ) VALUES ( "
            "'0','01','001','POSCSH','','','','','CASH','','INV1','T-ONE','','',"
            "'2026/12/14','09:05:03','SYSTEM','TESTPC','','','','','') ;");
}

TEST_F(SalesDocsTest, MissingHeaderAndReadErrors) {
  setTrigger("POSCSH", "NOPE");
  EXPECT_FALSE(sbr_POSCSH_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110004] Source DocHeader NOT FOUND : [01/001] [CASH] [POSCSH] [NOPE]");

  struct Case {
    const char* table;
    bool atHeadOffice;
    const char* message;  // the reason follows
    const char* logLine;  // a carriage return and the reason follow
  };
  // Each case drops one more table, from the last read to the first.
  const Case cases[] = {
      {"DOCHeader", true, "[110005] SQL Error reading DOCHEADER",
       "[SysUploadDoc - sud_Validation] Error Reading DOCHEADER\r"},
      {"DOCPayments", false, "[110007] SQL Error Reading DOCPayments\r",
       "[sbr_POSCSH_ReadSourceDoc] SQL Error Reading DOCPayments\r"},
      {"DOCDetails", false, "[110006] SQL Error Reading DOCDETAILS\r",
       "[sbr_POSCSH_ReadSourceDoc] Error Reading DOCDetails\r"},
      {"DOCHeader", false, "[110005] SLQ Error Reading DOCHEADER\r",
       "[sbr_POSCSH_ReadSourceDoc]SQL Error Reading DOCHEADER\r"},
  };
  addStoreDoc("POSCSH", "INV1", 0);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
    setTrigger("POSCSH", "INV1");
    ui_->log.clear();
    EXPECT_FALSE(sbr_POSCSH_Process());
    const std::string& msg = BranchTrigger.ReturnMsg;
    EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
    EXPECT_GT(msg.size(), std::string(c.message).size());
    const auto texts = ui_->logTexts();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].rfind(c.logLine, 0), 0u) << texts[0];
    EXPECT_FALSE(gData->vQuery1.active());
  }
}

}  // namespace
}  // namespace qvn
