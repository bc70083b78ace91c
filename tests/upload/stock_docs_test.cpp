/*
 * Tests the stock-document uploads STKADJ and STKWHT, which copy a store's STKDocHdr header and
 * its STKDocDet lines to head office. The fixture writes a store document 500 and can place an
 * older head-office copy under the same key. The tests check four things: each kind replaces only
 * its own header and lines, and queues one HQSvrTrig row per document; each kind's failures name
 * that kind's own routines; and a header without lines is refused.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "tests/upload/document_upload_fixture.h"
#include "upload/stock_docs.h"

namespace qvn {
namespace {

class StockDocsTest : public test::DocumentUploadTest {
 protected:
  // Line stock codes are built as txtp-ITEMi with quantity -1.5 and price 12.25, so head office's
  // rows show which kind wrote them. The header's Detaillines holds `lines`.
  void addStoreDoc(const std::string& txtp, const std::string& reference, int lines) {
    test::execSql(store(),
                  "INSERT INTO STKDocHdr ([CO],[Branch],[TxTp],[DocNo],[TranDate],[Reference],[TotalExcl],[AP],"
                  "[Detaillines],[AdjReason]) VALUES ('01','001','" + txtp + "',500,'2026/12/13','" + reference +
                      "',86.96," + "12," + std::to_string(lines) + ",'Breakage')");
    for (int i = 1; i <= lines; ++i)
      test::execSql(store(),
                    "INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[LineNo],[StockCode],[Quantity],[Price],"
                    "[Units]) VALUES ('01','001','" + txtp + "',500," + std::to_string(i) + ",'" + txtp +
                        "-ITEM" + std::to_string(i) + "',-1.5,12.25,1)");
  }
  // The old copy has Reference OLD and lines OLD1 and OLD2, so a replacement shows as those values
  // disappearing.
  void addHeadOfficeCopy(const std::string& txtp) {
    test::execSql(headOffice(),
                  "INSERT INTO STKDocHdr ([CO],[Branch],[TxTp],[DocNo],[Reference]) VALUES ('01','001','" + txtp +
                      "',500,'OLD') ;"
                      "INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[StockCode]) VALUES ('01','001','" + txtp +
                      "',500,'OLD1') ;"
                      "INSERT INTO STKDocDet ([CO],[Branch],[TxTp],[DocNo],[StockCode]) VALUES ('01','001','" + txtp +
                      "',500,'OLD2') ;");
  }
  // Headers, then lines, in one string joined by " / ", each sorted so the kinds are easy to tell
  // apart.
  std::string headOfficeDocs() {
    return ho("SELECT TxTp || ':' || Reference FROM STKDocHdr ORDER BY TxTp") + " / " +
           ho("SELECT StockCode FROM STKDocDet ORDER BY TxTp, StockCode");
  }
};

TEST_F(StockDocsTest, EachKindReplacesOnlyItsOwnDocument) {
  addHeadOfficeCopy("STKADJ");
  addHeadOfficeCopy("STKWHT");
  addStoreDoc("STKADJ", "ADJ NEW", 2);
  addStoreDoc("STKWHT", "WHT NEW", 1);

  queue("STKADJ", "", "500");
  sbr_ReadSvrTrig();
  // STKADJ's lines replaced nothing of STKWHT: OLD1 and OLD2 here are still STKWHT's lines,
  // because the replacement is keyed by TxTp.
  EXPECT_EQ(headOfficeDocs(), "STKADJ:ADJ NEW,STKWHT:OLD / STKADJ-ITEM1,STKADJ-ITEM2,OLD1,OLD2");

  queue("STKWHT", "", "500");
  sbr_ReadSvrTrig();
  EXPECT_EQ(headOfficeDocs(), "STKADJ:ADJ NEW,STKWHT:WHT NEW / STKADJ-ITEM1,STKADJ-ITEM2,STKWHT-ITEM1");

  EXPECT_EQ(queueOutcomes(), (std::vector<std::string>{"9|Processed Successfully", "9|Processed Successfully"}));
  EXPECT_EQ(ho("SELECT DocNo, TotalExcl, AP, Detaillines, AdjReason FROM STKDocHdr WHERE TxTp = 'STKADJ'"),
            "500|86.96|12|2|Breakage");
  EXPECT_EQ(ho("SELECT [LineNo], Quantity, Price, Units FROM STKDocDet WHERE TxTp = 'STKADJ' ORDER BY [LineNo]"),
            "1|-1.5|12.25|1,2|-1.5|12.25|1");
  EXPECT_EQ(ho("SELECT TxTp || ':' || Branch || ':' || DocNo FROM HQSvrTrig ORDER BY RecID"),
            "STKADJ:001:500,STKWHT:001:500");
  // vQuery1 keeps the last header read, that of STKWHT, keyed by company, branch, kind and
  // document number.
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM STKDocHdr WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = '001'", " AND TxTp = 'STKWHT'", " AND DocNo = '500'"}));
}

TEST_F(StockDocsTest, FailuresNameEachKindsOwnRoutines) {
  struct Case {
    const char* txtp;
    std::function<bool()> entry;
    const char* dropped;
    bool atHeadOffice;
    const char* message;
    const char* logLine;
  };
  // A dropped store STKDocDet fails in each kind's ReadSourceData routine. A dropped head-office
  // STKDocHdr fails in its Validation routine, and that message carries a space before the
  // carriage return.
  const Case cases[] = {
      {"STKWHT", sbr_STKWHT_Process, "STKDocDet", false, "[999999] SLQ Error Reading STKDocDet\r",
       "[sbr_STKWHT_ReadSourceData]SQL Error Reading STKDocDet\r"},
      {"STKADJ", sbr_STKADJ_Process, "STKDocDet", false, "[999999] SLQ Error Reading STKDocDet\r",
       "[sbr_STKADJ_ReadSourceData]SQL Error Reading STKDocDet\r"},
      {"STKWHT", sbr_STKWHT_Process, "STKDocHdr", true, "[999999] SLQ Error Reading STKDocHdr \r",
       "[sbr_STKWHT_Validation]SQL Error Reading STKDocHdr\r"},
      {"STKADJ", sbr_STKADJ_Process, "STKDocHdr", true, "[999999] SLQ Error Reading STKDocHdr \r",
       "[sbr_STKADJ_Validation]SQL Error Reading STKDocHdr\r"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.txtp) + " without " + c.dropped);
    // Each case needs fresh databases because the previous case dropped a table.
    TearDown();
    SetUp();
    addStoreDoc(c.txtp, "NEW", 1);
    test::execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.dropped);
    setTrigger(c.txtp, "", "500");
    // The log is cleared so onlyLogLine sees just this run's single line.
    ui_->log.clear();

    EXPECT_FALSE(c.entry());

    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind(c.message, 0), 0u) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(onlyLogLine().rfind(c.logLine, 0), 0u) << onlyLogLine();
  }
}

TEST_F(StockDocsTest, HeaderWithoutLinesIsNotSent) {
  // A header whose document has zero lines.
  addStoreDoc("STKADJ", "NEW", 0);
  setTrigger("STKADJ", "", "500");
  EXPECT_FALSE(sbr_STKADJ_Process());
  // An empty Account shows as an empty pair of brackets.
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source STKDocDet NOT FOUND : [01/001] [STKADJ] []");
  // No header reaches head office when the lines are missing.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKDocHdr"), "0");
}

}  // namespace
}  // namespace qvn
