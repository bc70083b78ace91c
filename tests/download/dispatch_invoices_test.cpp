// The dispatch invoices download: a head-office document written into the store with
// its lines, once, through the document value classes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/dispatch_invoices.h"
#include "tests/download/download_test_fixture.h"

namespace qvn {
namespace {

using Rows = std::vector<std::string>;
using test::execSql;

// Head office holds one INV 1001 header for branch 005 and three lines, one of them under branch
// 009; the store starts empty unless a test adds to it.
class DispatchInvoicesTest : public test::DownloadTest {
 protected:
  // Document INV 1001 of account A'1, kept at head office under branch 005, raised by 001.
  void SetUp() override {
    DownloadTest::SetUp();
    addHeader(headOffice(), "005", "A'1");
    // Lines go in out of order, so the copy must sort them by line number; the branch 009 line
    // shares the document number and must not be copied.
    addLine("005", 2, "S2");
    addLine("005", 1, "S1");
    addLine("009", 3, "OTHER BRANCH");
    setTrigger("DSPINV", {.stockCode = "INV", .linkCode = "001", .account = "A'1", .docNo = "1001"});
  }
  // ServerStatus and EMail are filled here but come back empty in the store, so those columns are
  // not copied; the source branch, 001 by default, is kept as it is.
  void addHeader(db::Connection& database, const std::string& branch, const std::string& account,
                 const std::string& sourceBranch = "001") {
    insert(database, "DOCHeader",
           {{"CO", "01"}, {"Branch", branch}, {"SourceBranch", sourceBranch}, {"TxTp", "INV"},
            {"DocNo", "1001"}, {"Account", account}, {"Name", "O'Hara"}, {"TotalIncl", "115.5"},
            {"DetailLines", "2"}, {"ServerStatus", "S"}, {"EMail", "a@b"}, {"DTOUser", "HO"}});
  }
  void addLine(const std::string& branch, int lineNo, const std::string& stock) {
    insert(headOffice(), "DOCDetails",
           {{"CO", "01"}, {"Branch", branch}, {"TxTp", "INV"}, {"DocNo", "1001"}, {"Account", "A'1"},
            {"LineNo", std::to_string(lineNo)}, {"StockCode", stock}, {"Quantity", "2.5"},
            {"Text3", "not copied"}, {"SourceBranch", "001"}});
  }
  Rows headers() {
    return storeRows("SELECT CO, Branch, SourceBranch, TxTp, DocNo, Account, Name, TotalIncl, "
                     "DetailLines, ServerStatus, EMail, DTOUser FROM DOCHeader ORDER BY RecID");
  }
  Rows lines() {
    return storeRows("SELECT Branch, LineNo, StockCode, Quantity, Text3 FROM DOCDetails ORDER BY RecID");
  }
};

TEST_F(DispatchInvoicesTest, TheDocumentIsWrittenOnceWithItsLinesInLineOrder) {
  ASSERT_TRUE(shq_DSPINV_Process()) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "");
  // Columns follow headers()'s select; the two empty fields before HO are ServerStatus and EMail.
  EXPECT_EQ(headers(), Rows{"01|005|001|INV|1001|A'1|O'Hara|115.5|2|||HO"});
  EXPECT_EQ(lines(), (Rows{"005|1|S1|2.5|", "005|2|S2|2.5|"}));

  // setTrigger puts Status back to 5 and clears the message, so the second run's 9 and text come
  // from that run alone.
  setTrigger("DSPINV", {.stockCode = "INV", .linkCode = "001", .account = "A'1", .docNo = "1001"});
  // A repeat of the same document succeeds with a message instead of writing again, so the counts
  // stay at one header and two lines.
  ASSERT_TRUE(shq_DSPINV_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Document Already Uploaded to Branch");
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_EQ(lines().size(), 2u);
}

// Only the link code differs from SetUp's trigger, so it is part of the key the header is looked
// up by; the message lists company/link code, account, type and number.
TEST_F(DispatchInvoicesTest, AMissingHeaderNamesTheKey) {
  setTrigger("DSPINV", {.stockCode = "INV", .linkCode = "002", .account = "A'1", .docNo = "1001"});
  EXPECT_FALSE(shq_DSPINV_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[110004] Source DocHeader NOT FOUND : [01/002] [A'1] [INV] [1001]");
  EXPECT_EQ(headers(), Rows{});
}

TEST_F(DispatchInvoicesTest, FailedHeadOfficeReadsAreLoggedAndNamed) {
  struct Case {
    std::string table;
    std::string log;
    std::string message;
  };
  for (const Case& c :
       {Case{"DOCHeader", "[shq_DSPINV_Read_SourceDocument]SQL Error Reading DOCHEADER",
             "[110005] SLQ Error Reading DOCHEADER"},
        Case{"DOCDetails", "[shq_DSPINV_Read_SourceDocument] Error Reading DOCDetails",
             "[110006] SQL Error Reading DOCDETAILS"}}) {
    SCOPED_TRACE(c.table);
    // Renaming the table makes the read fail; the rename back at the end restores head office for
    // the next case, since SetUp runs once for the whole loop.
    execSql(headOffice(), "ALTER TABLE " + c.table + " RENAME TO Gone ;");
    setTrigger("DSPINV", {.stockCode = "INV", .linkCode = "001", .account = "A'1", .docNo = "1001"});
    EXPECT_FALSE(shq_DSPINV_Process());
    // rfind at position 0 is a prefix test, so only the numbered text and the CR after it are
    // fixed.
    EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(c.message + CR, 0), 0u);
    EXPECT_TRUE(loggedStartingWith(c.log + CR));
    EXPECT_EQ(headers(), Rows{});
    execSql(headOffice(), "ALTER TABLE Gone RENAME TO " + c.table + " ;");
  }
}

TEST_F(DispatchInvoicesTest, AStoreDocumentOfTheSameNumberUnderAnotherAccountIsRefused) {
  // A store header with the same type and number but account B2 makes the document a duplicate;
  // status stays 5, only that header remains and no line is written.
  addHeader(store(), "005", "B2");

  EXPECT_FALSE(shq_DSPINV_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg,
            "Error Creating DOCHeader SQL: 98 - Duplicate Document Found. Doc.No : 1001  [INV]");
  EXPECT_EQ(headers().size(), 1u);
  EXPECT_EQ(lines(), Rows{});
}

TEST_F(DispatchInvoicesTest, AFailedLookUpIsShownAndTheWriteStillTries) {
  // With SourceBranch gone from the store, looking for an existing copy fails in
  // shq_DSPINV_TargetDocument_Found, which raises one dialog numbered 999999 without stopping the
  // download.
  execSql(store(), "DROP INDEX IX_DOCHeader_2 ;");
  execSql(store(), "ALTER TABLE DOCHeader DROP COLUMN SourceBranch ;");

  EXPECT_FALSE(shq_DSPINV_Process());
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "999999");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(std::string(CR) + "SQL Error on Table: DOCHeader :-" + CR, 0), 0u);
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "shq_DSPINV_TargetDocument_Found");
  // The write went ahead and failed on the store's missing column: nothing is kept.
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Writing DOCHeader : ", 0), 0u);
  EXPECT_EQ(lines(), Rows{});
}

TEST_F(DispatchInvoicesTest, AFailedLineInsertLeavesNoHeaderEither) {
  // Dropping Quantity makes only the line inserts fail, yet no header remains, so header and lines
  // are written in one batch; the error file still holds the header insert.
  execSql(store(), "ALTER TABLE DOCDetails DROP COLUMN Quantity ;");

  EXPECT_FALSE(shq_DSPINV_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Writing DOCHeader : ", 0), 0u);
  EXPECT_GT(HeadOfficeTrigger.ReturnMsg.size(), std::string("SQL Error Writing DOCHeader : ").size());
  EXPECT_EQ(headers(), Rows{});
  EXPECT_NE(storeErrorFile().find("INSERT INTO DOCHeader"), std::string::npos);
}

}  // namespace
}  // namespace qvn
