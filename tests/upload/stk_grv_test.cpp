/*
 * Tests the upload of goods-received and returns vouchers from the store to head office: a
 * STKGRVHEAD header, its STKGRVDETL lines, six further child tables and a STKGLOG receiving-log
 * row. The log row is written to head office first, in a statement of its own. It is taken from
 * the store's STKGLOG row when one exists, and otherwise built from the header's create fields.
 * Only after that are the voucher and its trigger row sent together, and a voucher head office
 * already holds is refused after its log has been updated. The DocumentUploadTest fixture supplies
 * queue, queueOutcomes, refusedBatch and onlyLogLine next to the direct sbr_STKGRV_Process call.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "tests/upload/document_upload_fixture.h"
#include "upload/stk_grv.h"

namespace qvn {
namespace {

class StkGrvTest : public test::DocumentUploadTest {
 protected:
  // A voucher of creditor SUP1 with two lines, written out of line order.
  void addVoucher(const std::string& txtp, int grvNo) {
    // GRVNo goes into the inserts unquoted, but it appears quoted in the generated SQL below.
    const std::string no = std::to_string(grvNo);
    test::execSql(store(),
                  "INSERT INTO STKGRVHEAD ([CO],[Branch],[Account],[TxTp],[GRVNo],[GrvDate],[DocNo],[DocType],"
                  "[DocTotalIncl],[Rate],[Orderno],[AP],[Detaillines],[CreateDate],[CreateTime],[CreateUser],"
                  "[CreateMacID]) VALUES ('01','001','SUP1','" + txtp + "'," + no +
                      ",'2026/12/13','INV-9','I',230.5,1,42,12,2,'2026/12/13','08:15:00','RECEIVER','PC07') ;"
                      "INSERT INTO STKGRVDETL ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[StockCode],[RecvQty],"
                      "[RecvPrice],[Units],[InputrTotal],[Baseline]) VALUES ('01','001','SUP1','" + txtp + "'," + no +
                      ",2,'MUG-01',4,12.5,1,'50.00',3) ;"
                      "INSERT INTO STKGRVDETL ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[StockCode],[RecvQty],"
                      "[RecvPrice],[Units],[InputrTotal],[Baseline]) VALUES ('01','001','SUP1','" + txtp + "'," + no +
                      ",1,'TEA-100',10,18.05,6,'180.50',1) ;");
  }
  // One row of each other child table, and three suppliers.
  void addVoucherChildren(int grvNo) {
    // Every child row is keyed to the STKGRV voucher, so a returns voucher of the same number
    // finds none.
    const std::string key = "'01','001','SUP1','STKGRV'," + std::to_string(grvNo);
    test::execSql(store(),
                  "INSERT INTO STKGRVDCLM ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[ClaimCode],[Quantity],"
                  "[GLAcNo],[GLAccNo]) VALUES (" + key + ",1,'SHORT',1,'4000/01',4000) ;"
                  "INSERT INTO STKGRVDREB ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[Rebateno],[Rebateperc]) "
                  "VALUES (" + key + ",1,3,2.5) ;"
                  "INSERT INTO STKGRVDSER ([CO],[Branch],[Account],[TxTp],[GRVNo],[LineNo],[Serialno],[Period]) "
                  "VALUES (" + key + ",2,'SN-1',12) ;"
                  "INSERT INTO STKGRVHCHG ([CO],[Branch],[Account],[TxTp],[GRVNo],[Chgdesc],[ChgValue]) "
                  "VALUES (" + key + ",'Freight',15) ;"
                  "INSERT INTO STKGRVHDISC ([CO],[Branch],[Account],[TxTp],[GRVNo],[SeqNo],[Description],[Discount]) "
                  "VALUES (" + key + ",1,'O''Neil settlement',5.25) ;"
                  "INSERT INTO STKGRVHSUPP ([CO],[Branch],[Account],[TxTp],[GRVNo],[Supplier],[ClaimTotal]) "
                  "VALUES (" + key + ",'S1',1) ;"
                  "INSERT INTO STKGRVHSUPP ([CO],[Branch],[Account],[TxTp],[GRVNo],[Supplier],[ClaimTotal]) "
                  "VALUES (" + key + ",'S2',2) ;"
                  "INSERT INTO STKGRVHSUPP ([CO],[Branch],[Account],[TxTp],[GRVNo],[Supplier],[ClaimTotal]) "
                  "VALUES (" + key + ",'S3',3) ;");
  }
  // The store's own receiving-log row of the voucher, posted.
  void addStoreLog(int grvNo) {
    // The receive time and user and all the print, recon and auth columns are left empty, so
    // replacing head office's header-built row blanks them.
    test::execSql(store(),
                  "INSERT INTO STKGLOG ([CO],[Branch],[Account],[GRVNo],[GrvDate],[DocType],[RecvDate],[RecvMacID],"
                  "[PostDate],[Posttime],[Postuser],[PostMacID],[GrvType]) VALUES ('01','001','SUP1'," +
                      std::to_string(grvNo) + ",'2026/12/13','I','2026/12/13','PC07','2026/12/14','09:00:00',"
                      "'O''Hara','PC09','G')");
  }
  // These columns distinguish a header-built log row, which repeats the create fields as receive,
  // print, recon and auth, from the store's own row.
  std::string headOfficeLog() {
    return ho("SELECT GRVNo, RecvDate, Recvtime, Recvuser, RecvMacID, Printuser, Reconuser, Authtime, PostDate, "
              "Postuser, GrvType FROM STKGLOG ORDER BY RecID");
  }
};

TEST_F(StkGrvTest, VoucherWithEveryChildTableReachesHeadOffice) {
  addVoucher("STKGRV", 1001);
  addVoucherChildren(1001);
  queue("STKGRV", "SUP1", "1001");

  sbr_ReadSvrTrig();

  EXPECT_EQ(queueOutcomes(), std::vector<std::string>{"9|Processed Successfully"});
  EXPECT_EQ(ho("SELECT TxTp, GRVNo, DocTotalIncl, Rate, Orderno, AP, Detaillines, CreateUser FROM STKGRVHEAD"),
            "STKGRV|1001|230.5|1|42|12|2|RECEIVER");
  EXPECT_EQ(ho("SELECT [LineNo], StockCode, RecvQty, RecvPrice, Units, InputrTotal, Baseline FROM STKGRVDETL ORDER BY RecID"),
            "1|TEA-100|10|18.05|6|180.50|1,2|MUG-01|4|12.5|1|50.00|3");
  EXPECT_EQ(ho("SELECT ClaimCode, GLAcNo, GLAccNo FROM STKGRVDCLM"), "SHORT|4000/01|4000");
  EXPECT_EQ(ho("SELECT Rebateno, Rebateperc FROM STKGRVDREB"), "3|2.5");
  EXPECT_EQ(ho("SELECT Serialno, Period FROM STKGRVDSER"), "SN-1|12");
  EXPECT_EQ(ho("SELECT Chgdesc, ChgValue FROM STKGRVHCHG"), "Freight|15");
  EXPECT_EQ(ho("SELECT Description, Discount FROM STKGRVHDISC"), "O'Neil settlement|5.25");
  EXPECT_EQ(ho("SELECT Supplier FROM STKGRVHSUPP ORDER BY RecID"), "S1,S2,S3");
  // The head-office trigger's DocNo carries the GRV number.
  EXPECT_EQ(ho("SELECT Branch, TxTp, Account, DocNo FROM HQSvrTrig"), "001|STKGRV|SUP1|1001");
  // Without a log row at the store, head office's is made from the header: received,
  // printed, reconciled and authorised when the voucher was created, not posted.
  EXPECT_EQ(headOfficeLog(), "1001|2026/12/13|08:15:00|RECEIVER|PC07|RECEIVER|RECEIVER|08:15:00|||G");

  using Lines = std::vector<std::string>;
  // Each child table has its own query. vQuery5 reads serials ordered by [LineNo], and vQuery8
  // reads suppliers unordered. Child reads filter by GRVNo without Account.
  EXPECT_EQ(gData->vQuery1.sqlLines(), (Lines{"SELECT * FROM STKGRVHEAD WITH (NOLOCK) ", " WHERE CO = '01'",
                                              " AND Branch = '001'", " AND Account = 'SUP1'", " AND GRVNo = '1001'"}));
  EXPECT_EQ(gData->vQuery5.sqlLines(), (Lines{"SELECT * FROM STKGRVDSER WITH (NOLOCK) ", " WHERE CO = '01'",
                                              " AND Branch = '001'", " AND GRVNo = '1001'", " ORDER BY [LineNo]"}));
  EXPECT_EQ(gData->vQuery8.sqlLines(), (Lines{"SELECT * FROM STKGRVHSUPP WITH (NOLOCK) ", " WHERE CO = '01'",
                                              " AND Branch = '001'", " AND GRVNo = '1001'"}));
  // The head-office existence check fetches only RECID.
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(), (Lines{"SELECT RECID FROM STKGRVHEAD WITH (NOLOCK) ", " WHERE CO = '01'",
                                                    " AND Branch = '001'", " AND Account = 'SUP1'", " AND GRVNo = '1001'"}));
  // The head-office load query must be closed, as must the store queries.
  for (db::Query* q : {&gData->vQuery1, &gData->vQuery8, &gData->vLoadQuery1}) EXPECT_FALSE(q->active());
}

TEST_F(StkGrvTest, ReturnsVoucherRunsTheSameStepsWithLogTypeR) {
  addVoucher("STKGRV", 1001);
  addVoucher("STKRTD", 1002);
  queue("STKGRV", "SUP1", "1001");
  queue("STKRTD", "SUP1", "1002");

  sbr_ReadSvrTrig();

  EXPECT_EQ(queueOutcomes(), (std::vector<std::string>{"9|Processed Successfully", "9|Processed Successfully"}));
  // STKRTD gives log type R, and STKGRV gives G.
  EXPECT_EQ(ho("SELECT GRVNo || ':' || GrvType FROM STKGLOG ORDER BY GRVNo"), "1001:G,1002:R");
  EXPECT_EQ(ho("SELECT GRVNo || ':' || TxTp FROM STKGRVHEAD ORDER BY GRVNo"), "1001:STKGRV,1002:STKRTD");
  // Each voucher contributes two lines.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKGRVDETL"), "4");
  EXPECT_EQ(ho("SELECT group_concat(TxTp) FROM HQSvrTrig"), "STKGRV,STKRTD");
}

TEST_F(StkGrvTest, VoucherHeadOfficeHoldsIsRefusedButItsLogIsKeptUpToDate) {
  addVoucher("STKGRV", 1001);
  queue("STKGRV", "SUP1", "1001");
  // The same trigger is queued twice, so the second run finds the voucher already at head office.
  queue("STKGRV", "SUP1", "1001");
  sbr_ReadSvrTrig();

  EXPECT_EQ(queueOutcomes(), (std::vector<std::string>{"9|Processed Successfully",
                                                       "2|Goods Received Voucher Already Exists at Head Office"}));
  // Sent twice without a store log row: still one log row at head office.
  EXPECT_EQ(headOfficeLog(), "1001|2026/12/13|08:15:00|RECEIVER|PC07|RECEIVER|RECEIVER|08:15:00|||G");

  // The store's own log row replaces head office's, every column of it.
  addStoreLog(1001);
  queue("STKGRV", "SUP1", "1001");
  sbr_ReadSvrTrig();

  // A refusal still updates the log. The store row's empty receive time and user and its empty
  // print, recon and auth columns overwrite the header-built values, and its post fields arrive.
  EXPECT_EQ(queueOutcomes().back(), "2|Goods Received Voucher Already Exists at Head Office");
  EXPECT_EQ(headOfficeLog(), "1001|2026/12/13|||PC07||||2026/12/14|O'Hara|G");
  // The voucher itself is not sent again.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKGRVHEAD"), "1");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKGRVDETL"), "2");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
}

TEST_F(StkGrvTest, FailedLogWriteStopsTheUpload) {
  struct Case {
    const char* name;
    bool storeLog;
    const char* statement;
  };
  // Without a store row, the insert runs only when head office has no log row, and it fills
  // receive, print, recon and auth from the create fields. With a store row, an existing log row
  // is updated column by column or else inserted, copying the store's values including empty ones.
  const Case cases[] = {
      {"log row made from the header", false,
       "IF NOT EXISTS ( SELECT RecID FROM STKGLOG WHERE CO = '01' AND Branch = '001' AND Account = 'SUP1' "
       "AND GRVNo = '1001' ) INSERT INTO STKGLOG ( [CO], [Branch], [Account], [SubAccount], [GRVNo], [GrvDate], "
       "[DocType], [RecvDate], [Recvtime], [Recvuser], [RecvMacID], [PrintDate], [Printtime], [Printuser], "
       "[PrintMacID], [ReconDate], [Recontime], [Reconuser], [ReconMacID], [AuthDate], [Authtime], [Authuser], "
       "[AuthMacID], [PostDate], [Posttime], [Postuser], [PostMacID], [GrvType] ) VALUES ( "
       "'01','001','SUP1','','1001','2026/12/13','I','2026/12/13','08:15:00','RECEIVER','PC07','2026/12/13',"
       "'08:15:00','RECEIVER','PC07','2026/12/13','08:15:00','RECEIVER','PC07','2026/12/13','08:15:00',"
       "'RECEIVER','PC07','','','','','G') ;"},
      {"the store's log row", true,
       "IF EXISTS ( SELECT RecID FROM STKGLOG WHERE CO = '01' AND Branch = '001' AND Account = 'SUP1' "
       "AND GRVNo = '1001' ) UPDATE STKGLOG SET [CO] = '01',[Branch] = '001',[Account] = 'SUP1',"
       "[SubAccount] = '',[GRVNo] = '1001',[GrvDate] = '2026/12/13',[DocType] = 'I',[RecvDate] = '2026/12/13',"
       "[Recvtime] = '',[Recvuser] = '',[RecvMacID] = 'PC07',[PrintDate] = '',[Printtime] = '',[Printuser] = '',"
       "[PrintMacID] = '',[ReconDate] = '',[Recontime] = '',[Reconuser] = '',[ReconMacID] = '',[AuthDate] = '',"
       "[Authtime] = '',[Authuser] = '',[AuthMacID] = '',[PostDate] = '2026/12/14',[Posttime] = '09:00:00',"
       "[Postuser] = 'O''Hara',[PostMacID] = 'PC09',[GrvType] = 'G' WHERE CO = '01' AND Branch = '001' "
       "AND Account = 'SUP1' AND GRVNo = '1001' ELSE INSERT INTO STKGLOG ( [CO], [Branch], [Account], "
       "[SubAccount], [GRVNo], [GrvDate], [DocType], [RecvDate], [Recvtime], [Recvuser], [RecvMacID], "
       "[PrintDate], [Printtime], [Printuser], [PrintMacID], [ReconDate], [Recontime], [Reconuser], "
       "[ReconMacID], [AuthDate], [Authtime], [Authuser], [AuthMacID], [PostDate], [Posttime], [Postuser], "
       "[PostMacID], [GrvType] ) VALUES ( '01','001','SUP1','','1001','2026/12/13','I','2026/12/13','','',"
       "'PC07','','','','','','','','','','','','','2026/12/14','09:00:00','O''Hara','PC09','G') ;"},
  };
  addVoucher("STKGRV", 1001);
  // Dropping STKGLOG at head office makes only the log write fail.
  test::execSql(headOffice(), "DROP TABLE STKGLOG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one setup: the second adds the store log row, and the first wrote nothing to
    // head office.
    if (c.storeLog) addStoreLog(1001);
    setTrigger("STKGRV", "SUP1", "1001");

    EXPECT_FALSE(sbr_STKGRV_Process());

    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing STKGLOG : ", 0), 0u) << BranchTrigger.ReturnMsg;
    // "SQL Error Writing " is 18 characters long, so the prefix's own STKGLOG starts at index 18.
    // Searching from 20 therefore needs the database's reason to name the table too.
    EXPECT_NE(BranchTrigger.ReturnMsg.find("STKGLOG", 20), std::string::npos);
    // The refused batch holds only the log statement, so the log write's failure stops the voucher
    // from being sent.
    EXPECT_EQ(refusedBatch(), std::vector<std::string>{c.statement});
    EXPECT_EQ(ho("SELECT COUNT(*) FROM STKGRVHEAD"), "0");
    EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  }
}

TEST_F(StkGrvTest, VoucherThatCannotBeSentLeavesOnlyTheLogRow) {
  struct Case {
    const char* name;
    const char* txtp;
    const char* dropped;  // at head office
    const char* message;  // the start of it
  };
  const Case cases[] = {
      {"batch fails", "STKGRV", "STKGRVHSUPP", "SQL Error Writing STKGRVHEAD : "},
      {"trigger row not built", "", nullptr, "Error Creating HQSvrTrig SQL : 3 - Transaction Type is Blank"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // TearDown and SetUp give each case fresh databases, because a failed case still leaves a log
    // row at head office.
    TearDown();
    SetUp();
    addVoucher("STKGRV", 1001);
    addVoucherChildren(1001);
    // Dropping the supplier table at head office makes the voucher batch fail. In the other case,
    // the blank transaction type stops the trigger row from being built.
    if (c.dropped) test::execSql(headOffice(), std::string("DROP TABLE ") + c.dropped);
    setTrigger(c.txtp, "SUP1", "1001");

    EXPECT_FALSE(sbr_STKGRV_Process());

    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind(c.message, 0), 0u) << BranchTrigger.ReturnMsg;
    // There is no header, no line and no trigger row, so the three counts read as "000".
    EXPECT_EQ(ho("SELECT COUNT(*) FROM STKGRVHEAD") + ho("SELECT COUNT(*) FROM STKGRVDETL") +
                  ho("SELECT COUNT(*) FROM HQSvrTrig"),
              "000");
    // The log row was written before the voucher step failed, and it stays.
    EXPECT_EQ(ho("SELECT GRVNo FROM STKGLOG"), "1001");
  }
}

TEST_F(StkGrvTest, MissingRowsAndReadErrors) {
  // There is no voucher at the store, so the header read finds nothing.
  setTrigger("STKGRV", "SUP1", "1001");
  EXPECT_FALSE(sbr_STKGRV_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv]-NO StkGrvHead Record Found");

  addVoucher("STKGRV", 1001);
  // A header without lines is refused by the source read itself.
  test::execSql(store(), "DELETE FROM STKGRVDETL");
  setTrigger("STKGRV", "SUP1", "1001");
  EXPECT_FALSE(sbr_STKGRV_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv]-NO StkGrvDETL Records Found");
  // The voucher is restored before the read-error cases.
  test::execSql(store(), "DELETE FROM STKGRVHEAD");
  addVoucher("STKGRV", 1001);

  struct Case {
    const char* table;
    bool atHeadOffice;
    const char* message;  // a carriage return and the reason follow
    const char* logLine;  // a carriage return and the reason follow
  };
  // Each case drops one more table, from the last read to the first.
  const Case cases[] = {
      {"STKGRVHEAD", true, "[SysBR_UploadSTKGRV - sbr_STKGRV_Validation]- Error Reading STKGRVHEAD",
       "[SysUplStkGrv - sbr_STKGRV_Validation] Error Reading STKGRVHEAD"},
      {"STKGLOG", false, "[999999] SLQ Error Reading STKGLOG", "[sbr_STKGRV_UpdateGRVLog]SQL Error Reading STKGLOG"},
      {"STKGRVHSUPP", false, "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading STKGRVHSUPP",
       "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading STKGRVHSUPP"},
      {"STKGRVDCLM", false, "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading STKGRVDCLM",
       "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading STKGRVDCLM"},
  };
  // Each case keeps the earlier drops, so every run stops at the newly dropped table. This means
  // the head-office header check in validation comes after the store log read, which in turn comes
  // after the supplier and claim reads.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
    setTrigger("STKGRV", "SUP1", "1001");
    // Clearing the log lets onlyLogLine see just this run's line.
    ui_->log.clear();

    EXPECT_FALSE(sbr_STKGRV_Process());

    // Both the message and the log line are the prefix, then a carriage return, then the
    // database's no-such-table reason.
    const std::string reason = std::string("\rno such table: ") + c.table;
    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind(std::string(c.message) + reason, 0), 0u) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(onlyLogLine().rfind(std::string(c.logLine) + reason, 0), 0u) << onlyLogLine();
  }
}

TEST_F(StkGrvTest, LongReadErrorIsCutInTheMessageButLoggedWhole) {
  addVoucher("STKGRV", 1001);
  // A reason of about 190 characters: the read of the suppliers names a missing table.
  test::execSql(store(), "DROP TABLE STKGRVHSUPP ; CREATE VIEW STKGRVHSUPP AS SELECT * FROM " + std::string(150, 'X') + " ;");
  setTrigger("STKGRV", "SUP1", "1001");

  EXPECT_FALSE(sbr_STKGRV_Process());

  const std::string prefix = "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading STKGRVHSUPP\r";
  const std::string logged = onlyLogLine();
  ASSERT_EQ(logged.rfind(prefix, 0), 0u) << logged;
  // The logged line keeps the whole reason.
  EXPECT_GT(logged.size(), 200u);
  EXPECT_NE(logged.find(std::string(150, 'X')), std::string::npos);
  // ReturnMsg is the same text cut to its first 200 characters.
  EXPECT_EQ(BranchTrigger.ReturnMsg, logged.substr(0, 200));
}

}  // namespace
}  // namespace qvn
