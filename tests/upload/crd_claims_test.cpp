/*
 * Tests the creditor-claim upload, which copies one claim's header and lines from the store to
 * head office together with a head-office trigger row. Runs go either through the driver,
 * `sbr_ReadSvrTrig`, on a queued row or straight into `sbr_CRDCLM_Process` after `setTrigger`.
 * Claims are kept under the shared creditor branch in `gSHCRD`, not under the trigger's branch.
 * The helpers seed store claims and an earlier head-office copy, and `headOfficeClaims` sums up
 * both head-office tables in one string. The cases cover success, whole replacement, a refused
 * batch, refusals before any write, a statement that cannot be built, and read errors.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "tests/upload/document_upload_fixture.h"
#include "upload/crd_claims.h"

namespace qvn {
namespace {

class CrdClaimsTest : public test::DocumentUploadTest {
 protected:
  void SetUp() override {
    DocumentUploadTest::SetUp();
    gSHCRD = "000";  // this branch's creditors are kept under branch 000
  }
  // Adds claim 77's header for account SUP1 under `branch`. The name is pasted into the SQL as
  // given, so callers pass quotes already doubled, as in "O''Neil". Only headers under '000' match
  // the upload's queries.
  void addClaim(const std::string& branch, const std::string& name) {
    test::execSql(store(),
                  "INSERT INTO CRDCLAIMHDR ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[ClaimDate],[Name],"
                  "[GRVNo],[Gltraceno],[TotalIncl],[Notes],[DTOUser]) VALUES ('01','" + branch +
                      "','SUP1','001',77,'2026/12/13','" + name + "',12,1234.5,115,'note','CLERK')");
  }
  // Adds a line to claim 77 under branch 000 with quantity 2 and units 6. The remark holds an
  // escaped quote, so the expectations can check that the generated insert doubles it again.
  // `std::to_string(10.25)` gives "10.250000", which the table stores as a number and reads back
  // as 10.25.
  void addClaimLine(const std::string& stockCode, double price) {
    test::execSql(store(),
                  "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[SourceBranch],[ClaimNo],[StockCode],"
                  "[Description1],[Quantity],[Price],[Remarks],[Units]) VALUES ('01','000','SUP1','001',77,'" +
                      stockCode + "','Damaged',2," + std::to_string(price) + ",'O''Brien said so',6)");
  }
  // Head office's copy of claim 77 from an earlier upload (three lines), and another claim.
  void addHeadOfficeCopy() {
    test::execSql(headOffice(),
                  "INSERT INTO CRDCLAIMHDR ([CO],[Branch],[Account],[ClaimNo],[Name]) VALUES ('01','000','SUP1',77,'OLD') ;"
                  "INSERT INTO CRDCLAIMHDR ([CO],[Branch],[Account],[ClaimNo],[Name]) VALUES ('01','000','SUP1',78,'OTHER') ;"
                  "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[ClaimNo],[StockCode]) VALUES ('01','000','SUP1',77,'OLD1') ;"
                  "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[ClaimNo],[StockCode]) VALUES ('01','000','SUP1',77,'OLD2') ;"
                  "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[ClaimNo],[StockCode]) VALUES ('01','000','SUP1',77,'OLD3') ;"
                  "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[ClaimNo],[StockCode]) VALUES ('01','000','SUP1',78,'KEEP') ;");
  }
  // Yields "ClaimNo:Name" rows, then " / ", then "ClaimNo:StockCode" rows, with rows comma-joined
  // as the expectations show. For example, "77:OLD,78:OTHER / 77:OLD1,...".
  std::string headOfficeClaims() {
    return ho("SELECT ClaimNo || ':' || Name FROM CRDCLAIMHDR ORDER BY ClaimNo") + " / " +
           ho("SELECT ClaimNo || ':' || StockCode FROM CRDCLAIMDETL ORDER BY ClaimNo, StockCode");
  }
};

// Two headers for claim 77 exist at the store, but only the one under '000' is read. SourceBranch
// 001 travels unchanged.
TEST_F(CrdClaimsTest, ClaimReachesHeadOfficeUnderTheSharedCreditorBranch) {
  addClaim("000", "O''Neil Supplies");
  addClaim("001", "UNDER OWN BRANCH");  // not the branch claims are kept under
  addClaimLine("ITEM1", 10.25);
  addClaimLine("ITEM2", 3);
  queue("CRDCLM", "SUP1", "77");

  // The driver processes the single queued row and writes its outcome back to the store's queue.
  sbr_ReadSvrTrig();

  EXPECT_EQ(queueOutcomes(), std::vector<std::string>{"9|Processed Successfully"});
  // The doubled quote in the seeded name arrives as a single quote, so quoting survives the round
  // trip.
  EXPECT_EQ(ho("SELECT Branch, SourceBranch, ClaimNo, Name, GRVNo, Gltraceno, TotalIncl, Notes, DTOUser FROM CRDCLAIMHDR"),
            "000|001|77|O'Neil Supplies|12|1234.5|115|note|CLERK");
  EXPECT_EQ(ho("SELECT Branch, StockCode, Quantity, Price, Remarks, Units FROM CRDCLAIMDETL ORDER BY RecID"),
            "000|ITEM1|2|10.25|O'Brien said so|6,000|ITEM2|2|3|O'Brien said so|6");
  // The head-office trigger row carries the store's own branch.
  EXPECT_EQ(ho("SELECT Status, Branch, TxTp, Account, DocNo, CreateUser FROM HQSvrTrig"),
            "0|001|CRDCLM|SUP1|77|SYSTEM");

  using Lines = std::vector<std::string>;
  // The store's detail query is recorded on `vQuery2`, and the head-office RecID lookup on
  // `remLoadQuery1`. Both filter on branch 000 and quote ClaimNo as the text '77'.
  EXPECT_EQ(gData->vQuery2.sqlLines(),
            (Lines{"SELECT * FROM CRDCLAIMDETL WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '000'",
                   " AND Account = 'SUP1'", " AND ClaimNo = '77'"}));
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (Lines{"SELECT RecID FROM CRDCLAIMHDR WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '000'",
                   " AND Account = 'SUP1'", " AND ClaimNo = '77'"}));
  // Both store queries are closed once the run ends.
  EXPECT_FALSE(gData->vQuery1.active());
  EXPECT_FALSE(gData->vQuery2.active());
}

// Head office held three lines of claim 77. Afterwards only ITEM1 is left, so the upload deletes
// and reinserts rather than merging. Claim 78 and its line are untouched, and exactly one trigger
// row is written.
TEST_F(CrdClaimsTest, ResentClaimReplacesTheEarlierCopyWhole) {
  addHeadOfficeCopy();
  addClaim("000", "NEW");
  addClaimLine("ITEM1", 1);
  setTrigger("CRDCLM", "SUP1", "77");

  // Called directly, so it is the module and not the driver that sets Status 9 on success.
  ASSERT_TRUE(sbr_CRDCLM_Process());

  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(headOfficeClaims(), "77:NEW,78:OTHER / 77:ITEM1,78:KEEP");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
}

// Dropping HQSvrTrig makes the batch's last statement fail. Because the deletes run in the same
// batch, the earlier copy must still be whole afterwards.
TEST_F(CrdClaimsTest, FailedBatchLeavesTheEarlierCopy) {
  addHeadOfficeCopy();
  addClaim("000", "NEW");
  addClaimLine("ITEM1", 10.25);
  setTrigger("CRDCLM", "SUP1", "77");
  test::execSql(headOffice(), "DROP TABLE HQSvrTrig");  // the batch's last statement fails

  EXPECT_FALSE(sbr_CRDCLM_Process());

  // The message is a fixed prefix followed by the database's reason, which names the missing
  // table.
  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing CRDCLAIMHDR : ", 0), 0u) << BranchTrigger.ReturnMsg;
  EXPECT_NE(BranchTrigger.ReturnMsg.find("HQSvrTrig"), std::string::npos);
  // Status remains the "5" that `setTrigger` put there.
  EXPECT_EQ(BranchTrigger.Status, "5");
  EXPECT_EQ(headOfficeClaims(), "77:OLD,78:OTHER / 77:OLD1,77:OLD2,77:OLD3,78:KEEP");

  // One batch: the deletes of the earlier copy, the new copy and its trigger row.
  const auto batch = refusedBatch();
  // `refusedBatch` splits the error file at newlines, one statement per line: two deletes, two
  // inserts and the trigger insert.
  ASSERT_EQ(batch.size(), 5u);
  EXPECT_EQ(batch[0], "DELETE FROM CRDCLAIMHDR  WHERE CO = '01' AND Branch = '000' AND Account = 'SUP1' AND ClaimNo = '77' ;");
  EXPECT_EQ(batch[1], "DELETE FROM CRDCLAIMDETL  WHERE CO = '01' AND Branch = '000' AND Account = 'SUP1' AND ClaimNo = '77' ;");
  // Only the start of the header insert is checked, because it lists every header column.
  EXPECT_EQ(batch[2].rfind("INSERT INTO CRDCLAIMHDR ( [CO], [Branch], [Account], [SubAccount], ", 0), 0u);
  // Every value is written as a quoted string. Columns absent from the seeded row come through as
  // '' or '0', and the remark's quote is doubled.
  EXPECT_EQ(batch[3],
            "INSERT INTO CRDCLAIMDETL ( [CO], [Branch], [Account], [SubAccount], [SourceBranch], [ClaimNo], "
            "[StockCode], [LinkCode], [GLAcNo], [Description1], [Description2], [SuppCode], [ClaimCode], "
            "[Quantity], [Price], [Price1], [Price2], [Discount], [TotalIncl], [TotalExcl], [VATAmount], "
            "[VATCode], [VATRate], [Remarks], [DTODate], [DTOTime], [DTOUser], [DTOMacID], [LinkQty], [Units] ) "
            "VALUES ( '01','000','SUP1','','001','77','ITEM1','','','Damaged','','','','2','10.25','0','0','0',"
            "'0','0','0','','0','O''Brien said so','','','','','0','6') ;");
  // Built by the fixture's three-argument helper, which holds the trigger insert's fixed create
  // fields.
  EXPECT_EQ(batch[4], test::hqSvrTrigInsert("CRDCLM", "SUP1", "77"));
}

TEST_F(CrdClaimsTest, ClaimThatCannotBeSentLeavesHeadOfficeUnchanged) {
  struct Case {
    const char* name;
    bool header;
    bool line;
    const char* txtp;
    const char* message;
  };
  // The third case has a blank TxTp, which the trigger builder refuses with code 3 before anything
  // is sent.
  const Case cases[] = {
      {"no header", false, true, "CRDCLM", "[999999] Source CRDCLAIMHDR NOT FOUND : [01/000] [CRDCLM] [SUP1]"},
      {"header without lines", true, false, "CRDCLM",
       "[999999] Source CRDCLAIMDETL NOT FOUND : [01/000] [CRDCLM] [SUP1]"},
      {"trigger row not built", true, true, "", "Error Creating HQSvrTrig SQL : 3 - Transaction Type is Blank"},
  };
  // The earlier copy is seeded once and must survive all three cases unchanged.
  addHeadOfficeCopy();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Store claims are cleared on each pass, so one case's rows cannot satisfy the next.
    test::execSql(store(), "DELETE FROM CRDCLAIMHDR ; DELETE FROM CRDCLAIMDETL ;");
    if (c.header) addClaim("000", "NEW");
    if (c.line) addClaimLine("ITEM1", 1);
    setTrigger(c.txtp, "SUP1", "77");

    EXPECT_FALSE(sbr_CRDCLM_Process());

    EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    EXPECT_EQ(headOfficeClaims(), "77:OLD,78:OTHER / 77:OLD1,77:OLD2,77:OLD3,78:KEEP");
    EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
    // No statement is left pending in `gSQLMemo1` after a refusal.
    EXPECT_TRUE(gSQLMemo1.empty());
  }
}

// A source row without a column of the statement cannot be built: the error leaves
// the module for the driver, and nothing reaches head office.
TEST_F(CrdClaimsTest, StatementThatCannotBeBuiltEscapesAndNothingRuns) {
  addHeadOfficeCopy();
  addClaim("000", "NEW");
  // Recreates the detail table with only key columns. The source line then lacks columns the
  // insert needs, and building the statement throws.
  test::execSql(store(), "DROP TABLE CRDCLAIMDETL ; CREATE TABLE CRDCLAIMDETL ([RecID] INTEGER PRIMARY KEY, "
                         "[CO] TEXT, [Branch] TEXT, [Account] TEXT, [ClaimNo] INTEGER) ;"
                         "INSERT INTO CRDCLAIMDETL ([CO],[Branch],[Account],[ClaimNo]) VALUES ('01','000','SUP1',77) ;");
  setTrigger("CRDCLM", "SUP1", "77");

  EXPECT_ANY_THROW(sbr_CRDCLM_Process());

  EXPECT_EQ(headOfficeClaims(), "77:OLD,78:OTHER / 77:OLD1,77:OLD2,77:OLD3,78:KEEP");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  EXPECT_TRUE(gSQLMemo1.empty());
  // The store detail query is closed even though an exception left the module.
  EXPECT_FALSE(gData->vQuery2.active());
}

// The drops accumulate and are never undone. The first case breaks the head-office check after the
// store reads succeed, and later cases break the store reads themselves.
TEST_F(CrdClaimsTest, ReadErrors) {
  struct Case {
    const char* table;
    bool atHeadOffice;
    const char* message;  // the reason follows
    const char* logLine;  // the reason follows
  };
  // Each case drops one more table, from the last read to the first.
  const Case cases[] = {
      {"CRDCLAIMHDR", true, "[999999] SLQ Error Reading CRDCLAIMHDR \r",
       "[sbr_CRDCLM_Validation]SQL Error Reading CRDCLAIMHDR\r"},
      {"CRDCLAIMDETL", false, "[999999] SLQ Error Reading CRDCLAIMDETL\r",
       "[sbr_CRDCLM_ReadSourceData]SQL Error Reading CRDCLAIMDETL\r"},
      {"CRDCLAIMHDR", false, "[999999] SLQ Error Reading CRDCLAIMHDR\r",
       "[sbr_CRDCLM_ReadSourceData]SQL Error Reading CRDCLAIMHDR\r"},
  };
  addClaim("000", "NEW");
  addClaimLine("ITEM1", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
    setTrigger("CRDCLM", "SUP1", "77");
    // The log is cleared so that `onlyLogLine` sees just this run's line.
    ui_->log.clear();

    EXPECT_FALSE(sbr_CRDCLM_Process());

    const std::string reason = "no such table: " + std::string(c.table);
    // Messages are matched by prefix only. The first case's text has a space before the carriage
    // return, while the other two do not.
    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind(c.message, 0), 0u) << BranchTrigger.ReturnMsg;
    EXPECT_NE(BranchTrigger.ReturnMsg.find(reason), std::string::npos) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(onlyLogLine().rfind(c.logLine, 0), 0u) << onlyLogLine();
    EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  }
}

}  // namespace
}  // namespace qvn
