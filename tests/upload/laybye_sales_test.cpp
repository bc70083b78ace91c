/*
 * Tests the laybye upload, which carries a store customer, its laybye header, the laybye's own
 * detail lines and its transactions to head office, and adds a head-office trigger row. Each test
 * seeds the store through addStoreLaybye, sometimes seeds head office as well, then runs either
 * the full trigger loop sbr_ReadSvrTrig or the single entry sbr_LBS_Process for the trigger
 * POSLBS, C1, LB1. The checks read back head-office rows, the trigger's Status and ReturnMsg, the
 * system errors shown to the user and the SQL the queries last held. The existence check and the
 * source reads all run before anything is written, and the customer is then committed on its own
 * ahead of the laybye. So a refused or failed laybye can still leave the customer at head office.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/upload/upload_fixture.h"
#include "upload/laybye_sales.h"

namespace qvn {
namespace {

// Fixture adding laybye seed data on top of UploadTest, whose store() and headOffice()
// connections, trigger helpers and ho() reader the tests use; ho() joins columns with | and rows
// with commas.
class LaybyeSalesTest : public test::UploadTest {
 protected:
  // Customer C1 with laybye LB1: header, two lines of the laybye (and one of another
  // type under the same number), two transactions.
  void addStoreLaybye() {
    test::execSql(store(),
                  "INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[IDNo],[DTOUser]) "
                  "VALUES ('01','001','C1','Ann','8001015009087','CLERK') ;"
                  "INSERT INTO POSLBHead ([CO],[Branch],[LBCustNo],[LBNo],[LBDate],[OpenBalance],[Paid],"
                  "[Balance],[Deposit],[AP],[DetailLines],[PrevLaybyeName],[DTOUser]) VALUES "
                  "('01','001','C1','LB1','2026/12/01',300,50.5,249.5,50.5,12,2,'O''Hara','CLERK') ;"
                  "INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[Quantity],[LineTotal],[SplitQty],[Text3],[DispatchItem]) VALUES "
                  "('01','001','POSLBS','LB1','C1',2,'ITEM2',1,100,4,'not carried','Y') ;"
                  "INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[Quantity],[LineTotal]) VALUES ('01','001','POSLBS','LB1','C1',1,'ITEM1',2,200) ;"
                  "INSERT INTO POSLBDetail ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode]) "
                  "VALUES ('01','001','POSLBC','LB1','C1',3,'OTHER') ;"
                  "INSERT INTO POSLBTxan ([CO],[Branch],[LBCustNo],[LBNo],[TxTp],[TxanDate],[Details],"
                  "[Amount],[DrCr],[AP]) VALUES ('01','001','C1','LB1','POSLBP','2026/12/05','Payment',20.5,'C',12) ;"
                  "INSERT INTO POSLBTxan ([CO],[Branch],[LBCustNo],[LBNo],[TxTp],[TxanDate],[Details],"
                  "[Amount],[DrCr],[AP]) VALUES ('01','001','C1','LB1','POSLBD','2026/12/01','Deposit',30,'C',12) ;");
  }
  // An older copy of C1 under the same keys, so tests can see the store's name Ann replace Old.
  void addHeadOfficeCustomer() {
    test::execSql(headOffice(),
                  "INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name]) VALUES ('01','001','C1','Old') ;");
  }
};

TEST_F(LaybyeSalesTest, LaybyeReachesHeadOfficeWithItsCustomer) {
  addStoreLaybye();
  // Queues the trigger that sbr_ReadSvrTrig picks up and routes to the laybye upload.
  addTrigger("POSLBS", "C1", "LB1");

  sbr_ReadSvrTrig();

  // After a successful run the store trigger row holds Status 9 followed by the return message.
  EXPECT_EQ(storeRow("Status || ReturnMsg"), "9Processed Successfully");
  EXPECT_EQ(ho("SELECT Branch, LBCustNo, Name, IDNo, DTOUser FROM POSLBCust"),
            "001|C1|Ann|8001015009087|CLERK");
  // Decimal values such as 50.5 and 249.5 come back unrounded, and O'Hara arrives with its doubled
  // quote undone.
  EXPECT_EQ(ho("SELECT LBNo, LBCustNo, OpenBalance, Paid, Balance, Deposit, AP, DetailLines, "
                   "PrevLaybyeName FROM POSLBHead"),
            "LB1|C1|300|50.5|249.5|50.5|12|2|O'Hara");
  // Lines of the laybye only, in the order the store holds them, with the columns that
  // are not carried at the line class's reset values.
  EXPECT_EQ(ho("SELECT TxTp, LineNo, StockCode, LineTotal, SplitQty, Text3, DispatchItem "
                   "FROM POSLBDetail ORDER BY RecID"),
            "POSLBS|2|ITEM2|100|4||N,POSLBS|1|ITEM1|200|0||N");
  // The deposit comes first at head office although the store inserted the payment first, so the
  // upload imposes its own read order; changing that order breaks this check.
  EXPECT_EQ(ho("SELECT TxTp, Details, Amount FROM POSLBTxan ORDER BY RecID"),
            "POSLBD|Deposit|30,POSLBP|Payment|20.5");
  // One head-office trigger row per upload, created on 2026/12/14 by SYSTEM rather than by the
  // laybye's CLERK.
  EXPECT_EQ(ho("SELECT TxTp, Account, DocNo, CreateDate, CreateUser FROM HQSvrTrig"),
            "POSLBS|C1|LB1|2026/12/14|SYSTEM");
  // Each of the four shared queries must be closed when the run ends; name() labels any left open.
  for (auto* q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3, &gData->vQuery4})
    EXPECT_FALSE(q->active()) << q->name();
}

TEST_F(LaybyeSalesTest, FailedBatchLeavesOnlyTheCustomerAtHeadOffice) {
  addStoreLaybye();
  addHeadOfficeCustomer();
  addTrigger("POSLBS", "C1", "LB1");

  // Makes the head-office write fail and returns the refused batch as a list of statements.
  const auto batch = failAtHeadOffice("");

  // The failure is reported on the trigger, not through the global error message.
  EXPECT_TRUE(gErrorMessage.empty());
  // The customer was committed on its own before the laybye.
  EXPECT_EQ(ho("SELECT Name FROM POSLBCust"), "Ann");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBHead"), "0");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBDetail"), "0");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBTxan"), "0");

  // Six statements in order: the header, the two POSLBS lines, the two transactions and the
  // trigger insert; the POSLBC line is left out.
  ASSERT_EQ(batch.size(), 6u);
  // Every value is sent as quoted text, columns the store row lacks go as '' or '0', and O'Hara is
  // escaped again as O''Hara.
  EXPECT_EQ(batch[0],
            "INSERT INTO POSLBHEAD ( [CO], [Branch], [Lbcustno], [Lbno], [LbDate], [LbexpDate], [OpenBalance], "
            "[Paid], [Balance], [Status], [CostExcl], [CostIncl], [Profit], [TotalVAT], [RepCode], [Discount], "
            "[Levy], [Tillno], [DocNo], [AP], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [Deposit], "
            "[Detaillines], [DateOrdered], [Datereceived], [Datecollected], [Manualslipno], [BackDated], "
            "[PrevlaybyeName], [Adjustments] ) VALUES ( '01','001','C1','LB1','2026/12/01','','300','50.5',"
            "'249.5','','0','0','0','0','','0','0','','','12','','','CLERK','','50.5','2','','','','','',"
            "'O''Hara','0') ;");
  // Only the start of a detail statement is fixed, so the rest of its column list can change
  // without breaking the test.
  EXPECT_EQ(batch[1].rfind("INSERT INTO POSLBDetail ( [CO], [Branch], [TxTp], ", 0), 0u) << batch[1];
  EXPECT_EQ(batch[3],
            "INSERT INTO POSLBTXAN ( [CO], [Branch], [Lbcustno], [Lbno], [TxTp], [TxanDate], [Details], "
            "[Reference], [Amount], [DrCr], [AP], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( "
            "'01','001','C1','LB1','POSLBD','2026/12/01','Deposit','','30','C','12','','','','') ;");
  // The last statement is the head-office trigger insert for the same keys.
  EXPECT_EQ(batch[5], hqSvrTrigInsert("POSLBS", "C1", "LB1", "T-ONE"));
}

TEST_F(LaybyeSalesTest, LaybyeAlreadyAtHeadOfficeIsRefusedAfterTheCustomerIsWritten) {
  addStoreLaybye();
  addHeadOfficeCustomer();
  // Another laybye of the customer, raised at another branch.
  test::execSql(headOffice(),
                "INSERT INTO POSLBHead ([CO],[Branch],[LBCustNo],[LBNo]) VALUES ('01','002','C1','LB9') ;");
  // Sets BranchTrigger directly, so sbr_LBS_Process runs without the driver.
  setTrigger("POSLBS", "C1", "LB1");

  EXPECT_FALSE(sbr_LBS_Process());

  EXPECT_EQ(BranchTrigger.ReturnMsg, "Laybye Already Exists at Head Office");
  // A refused laybye leaves Status 5 on the trigger.
  EXPECT_EQ(BranchTrigger.Status, "5");
  EXPECT_EQ(ho("SELECT Name FROM POSLBCust"), "Ann");
  // LB9 from branch 002 stays and LB1 is not added.
  EXPECT_EQ(ho("SELECT group_concat(LBNo) FROM POSLBHead"), "LB9");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBDetail") + ho("SELECT COUNT(*) FROM HQSvrTrig"), "00");
  // The existence check selects by CO and LBCustNo only, with no branch or LBNo, which is why
  // another branch's laybye of C1 blocks this one.
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT RecID FROM POSLBHead ", " WHERE CO = '01'", " AND LBCustNo = 'C1'"}));

  // Sent again after it went through: refused the same way, nothing doubled.
  test::execSql(headOffice(), "DELETE FROM POSLBHead");
  setTrigger("POSLBS", "C1", "LB1");
  // The first send goes into the emptied head office and succeeds.
  ASSERT_TRUE(sbr_LBS_Process());
  setTrigger("POSLBS", "C1", "LB1");
  EXPECT_FALSE(sbr_LBS_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "Laybye Already Exists at Head Office");
  // One header and two lines: the second send added nothing.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBHead") + ho("SELECT COUNT(*) FROM POSLBDetail"), "12");
}

TEST_F(LaybyeSalesTest, MissingPartsOfTheLaybyeAreNotUploaded) {
  struct Case {
    const char* removed;  // store rows deleted before the run
    const char* message;
  };
  // One case for each part of the laybye. The customer message alone carries a bracketed error
  // number.
  const Case cases[] = {
      {"DELETE FROM POSLBTxan", "Laybye Transactions Lines NOT FOUND : LB1"},
      {"DELETE FROM POSLBDetail WHERE TxTp = 'POSLBS'", "Laybye Detail Lines NOT FOUND : LB1"},
      {"DELETE FROM POSLBHead", "Laybye Header NOT FOUND for Laybye: LB1"},
      {"DELETE FROM POSLBCust", "[110001] Laybye Customer NOT FOUND at Branch : C1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    // Resets the store each round, so the single deletion is the only difference between cases.
    test::execSql(store(), "DELETE FROM POSLBCust ; DELETE FROM POSLBHead ; DELETE FROM POSLBDetail ; "
                           "DELETE FROM POSLBTxan ;");
    addStoreLaybye();
    test::execSql(store(), c.removed);
    setTrigger("POSLBS", "C1", "LB1");
    EXPECT_FALSE(sbr_LBS_Process());
    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    // Even with the customer present at the store, a missing laybye part stops the upload before
    // the customer is written.
    EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBCust") + ho("SELECT COUNT(*) FROM POSLBHead"), "00");
  }
  // Missing rows are ordinary refusals and raise no system error.
  EXPECT_TRUE(ui_->systemErrors.empty());
}

TEST_F(LaybyeSalesTest, ReadErrorsShowTheTableAndFailTheRow) {
  struct Case {
    const char* table;
    bool atHeadOffice;
    const char* errorNo;
    const char* dialog;   // the reason follows
    const char* routine;
    const char* message;  // the reason follows when withReason
    bool withReason;
  };
  // Each case drops one more table, from the last read to the first.
  const Case cases[] = {
      {"POSLBHead", true, "999999", "\rSQL Error on Table: HO POSLBHead :-\r", "sbr_LBS_Validate_TargetData",
       "SQL Error Reading HO POSLBHead ", true},
      {"POSLBTxan", false, "999999", "\rSQL Error on Table: POSLBTxan :-\r", "slbs_Read_SourceData",
       "SQL Error Reading POSLBTxan", false},
      {"POSLBDetail", false, "999999", "\rSQL Error on Table: POSLBDetail :-\r", "slbs_Read_SourceData",
       "SQL Error Reading POSLBDetail ", true},
      {"POSLBHead", false, "999999", "\rSQL Error on Table: POSLBHead :-\r", "slbs_Read_SourceData",
       "SQL Error Reading POSLBHead ", true},
      {"POSLBCust", false, "110002", "\rSQL Error on Table: POSLBCust :-\r", "slbc_ReadSourceData",
       "[110002]SQL Error Reading Source POSLBCust", false},
  };
  // Seeded once. Tables dropped in earlier rounds stay dropped, so each round fails at the next
  // earlier read.
  addStoreLaybye();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
    // Cleared each round so the size check below counts only this round's error.
    ui_->systemErrors.clear();
    setTrigger("POSLBS", "C1", "LB1");
    EXPECT_FALSE(sbr_LBS_Process());
    const std::string& msg = BranchTrigger.ReturnMsg;
    // Where the database's reason follows, only the prefix is fixed, and something must follow it.
    if (c.withReason) {
      EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
      EXPECT_GT(msg.size(), std::string(c.message).size());
    } else {
      EXPECT_EQ(msg, c.message);
    }
    // Exactly one error per failure, carrying the error number, the table in the text and the
    // routine that failed.
    ASSERT_EQ(ui_->systemErrors.size(), 1u);
    EXPECT_EQ(ui_->systemErrors[0].xErrorNo, c.errorNo);
    EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(c.dialog, 0), 0u) << ui_->systemErrors[0].xMessage;
    EXPECT_EQ(ui_->systemErrors[0].xRoutine, c.routine);
    // The head-office look-up query is closed even after a failed read.
    EXPECT_FALSE(gData->remLoadQuery1.active());
  }
}

TEST_F(LaybyeSalesTest, LineRefusedByTheLineClassWritesNoLaybye) {
  addStoreLaybye();
  // A blank Account on one POSLBS line makes the line class refuse that line.
  test::execSql(store(), "UPDATE POSLBDetail SET Account = '' WHERE LineNo = 1");
  setTrigger("POSLBS", "C1", "LB1");

  EXPECT_FALSE(sbr_LBS_Process());

  // The line class's refusal text becomes the return message unchanged.
  EXPECT_EQ(BranchTrigger.ReturnMsg, "5 - [vtDocDetails]-Account is Blank");
  // Nothing is written when a line is refused, not even the trigger row.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBHead") + ho("SELECT COUNT(*) FROM HQSvrTrig"), "00");
}

}  // namespace
}  // namespace qvn
