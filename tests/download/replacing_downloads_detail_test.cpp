// What sets some replacing downloads apart: the exact statements of each shape, the
// price's audit row, the codes that only delete, and the partial sources.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/stkc.h"
#include "download/stkdp.h"
#include "download/stkpr.h"
#include "download/stkps.h"
#include "download/stksp.h"
#include "download/stkvp.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;

// Checks the exact SQL and side effects of the single-purpose downloads for prices, pack sizes,
// categories, properties, departments and variant promotions, using the fixture's head-office and
// store databases. Helpers seed rows in either database and set the HeadOfficeTrigger fields that
// each entry routine reads. Many tests break a store table so the write batch is refused, then
// read the statements saved to the error file with refusedBatch. Trigger state carries between
// calls within one test, so a later call sees the Status and rows that earlier calls left behind.
class ReplacingDetailTest : public test::StockDownloadTest {
 protected:
  // The statements of the batch the store refused, in order.
  std::vector<std::string> refusedBatch() {
    // Reads the whole error file under the program's SQL folder; each test calls this right after
    // an entry routine has returned false on a write.
    const std::string text = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT");
    std::vector<std::string> out;
    std::size_t start = 0;
    // Splits on newline: each '\n' closes one statement and the text after the last one is pushed
    // as the final element, so "a\nb" gives {"a","b"} and a trailing newline would add an empty
    // last entry.
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
      out.push_back(text.substr(start, end - start));
    out.push_back(text.substr(start));
    return out;
  }
  // Every row has company 01, branch 001, stock A1 and link L'1 (written L''1); only price code,
  // description and Excl vary. Excl is spliced in unquoted, so callers pass numeric text such as
  // "10.50", which the price routine writes back as 10.5.
  void addPrice(db::Connection& database, const std::string& priceCode, const std::string& excl,
                const std::string& description) {
    execSql(database,
            "INSERT INTO STKPrice ( [CO],[Branch],[StockCode],[LinkCode],[PriceCode],[Description],"
            "[Excl],[Incl],[Pricerule],[DTODate],[Version] ) VALUES ( '01','001','A1','L''1'," +
                sqlQuote(priceCode) + "," + sqlQuote(description) + "," + excl +
                ",1.15,'R','2026/12/01','3.1') ;");
  }
  // Keys the trigger on the same stock and link that addPrice writes, with price code P1, so the
  // price routine selects exactly those rows.
  void setPriceTrigger() {
    setTrigger("STKSPU", "A1", "L'1");
    HeadOfficeTrigger.PriceCode = "P1";
  }
  // Pack 6S for company 01 with Units '6' and DTOUser HQ; the pack tests key their trigger on 6S.
  void addPack(db::Connection& database, const std::string& description) {
    execSql(database, "INSERT INTO STKPack ( [CO],[PackSize],[Description],[Units],[DTOUser] ) VALUES "
                      "( '01','6S'," + sqlQuote(description) + ",'6','HQ') ;");
  }
  // Header number 7 for company 01, branch 001; withLines false leaves it without any
  // STKVarPromDet row, which the deletion test uses to reach the missing-details case.
  void addPromotion(db::Connection& database, bool withLines) {
    execSql(database, "INSERT INTO STKVarPromHdr ( [CO],[Branch],[VarPromNo],[Description] ) VALUES "
                      "( '01','001',7,'Promo') ;");
    if (withLines)
      execSql(database, "INSERT INTO STKVarPromDet ( [CO],[Branch],[Varpromno],[VariantCode] ) VALUES "
                        "( '01','001',7,'V1') ;");
  }
  // The promotion routine keys on DocNo, so "7" here matches the VarPromNo that addPromotion
  // writes.
  void setPromotionTrigger(const std::string& txTp) {
    setTrigger(txTp);
    HeadOfficeTrigger.DocNo = "7";
  }
};

// Dropping SysAudit.NewValue makes only the audit insert fail, yet the store's price stays "old",
// so the delete, the full insert and the audit insert ran as one unit.
TEST_F(ReplacingDetailTest, PriceStatementsAndAuditRowAreOneBatch) {
  addPrice(headOffice(), "P1", "10.50", "Sell");
  addPrice(store(), "P1", "9", "old");
  setPriceTrigger();
  execSql(store(), "ALTER TABLE SysAudit DROP COLUMN NewValue ;");  // refuse the batch

  EXPECT_FALSE(stksp_Process());

  const auto batch = refusedBatch();
  ASSERT_EQ(batch.size(), 3u);
  // The delete keys on every trigger field with upper-case column names and the link's quote
  // doubled. The insert lists every price column, with '' or '0' for those addPrice never set, and
  // Excl 10.50 appears as '10.5'.
  EXPECT_EQ(batch[0],
            "DELETE FROM STKPRICE WHERE CO = '01' AND BRANCH = '001' AND STOCKCODE = 'A1' AND "
            "LINKCODE = 'L''1' AND PRICECODE = 'P1' ;");
  EXPECT_EQ(batch[1],
            "INSERT INTO STKPRICE ( [CO],[Branch],[StockCode],[LinkCode],[PriceCode],[Description],"
            "[FromDate],[ToDate],[Excl],[Incl],[Mup],[Gp],[Discp],[Discv],[Maxdiscp],[Maxdiscv],"
            "[Mingp],[Pricerule],[Rounding],[Defaultmup],[Defaultgp],[DTODate],[DTOTime],[DTOUser],"
            "[DTOMacID],[Version] ) VALUES ( '01','001','A1','L''1','P1','Sell','','','10.5','1.15',"
            "'0','0','0','0','0','0','0','R','','0','0','2026/12/01','','','','3.1') ;");
  EXPECT_EQ(batch[2].rfind("INSERT INTO SysAudit", 0), 0u);
  EXPECT_EQ(storeValue("SELECT Description FROM STKPrice"), "old");
}

// Both head-office rows share one key and are copied in RecID order. The audit records the store's
// old Excl 9 as 9.0 and the first row's 10.5, not the second row's 11. Its date, time, user and
// machine do not come from the price row, whose DTODate differs.
TEST_F(ReplacingDetailTest, PriceAuditRowRecordsOldAndNewExclusivePrice) {
  addPrice(headOffice(), "P1", "10.50", "first");
  addPrice(headOffice(), "P1", "11", "second");  // same key: both copied
  addPrice(store(), "P1", "9", "old");
  setPriceTrigger();

  ASSERT_TRUE(stksp_Process());

  EXPECT_EQ(storeValue("SELECT group_concat(Description, ',') FROM (SELECT Description FROM STKPrice "
                       "ORDER BY RecID)"),
            "first,second");
  EXPECT_EQ(storeValue("SELECT ModCode || '|' || FormCode || '|' || StockCode || '|' || LinkCode || '|' || "
                       "FieldName || '|' || FieldDesc || '|' || OldValue || '|' || NewValue || '|' || "
                       "DTODate || '|' || DTOTime || '|' || DTOUser || '|' || DTOMacID FROM SysAudit"),
            "STK|STKPRC|A1|L'1|PRICE|ADD/UPDATE SELLING PRICE : P1|9.0|10.5|2026/12/14|09:05:03|"
            "SYSTEM|TESTPC");
}

// With no store row to replace, OldValue falls back to 0.0, and NewValue 4 is rendered 4.0.
TEST_F(ReplacingDetailTest, APriceNewToTheStoreAuditsAnOldValueOfZero) {
  addPrice(headOffice(), "P1", "4", "new");
  setPriceTrigger();

  ASSERT_TRUE(stksp_Process());

  EXPECT_EQ(storeValue("SELECT OldValue || '|' || NewValue FROM SysAudit"), "0.0|4.0");
  EXPECT_EQ(count("STKPrice"), "1");
}

// Renaming the store's STKPrice makes the read of the existing price fail. The message begins with
// the read text plus CR, and no audit row appears, so the failure comes before any write.
TEST_F(ReplacingDetailTest, AStoreReadErrorOfThePriceTouchesNothing) {
  addPrice(headOffice(), "P1", "4", "new");
  setPriceTrigger();
  execSql(store(), "ALTER TABLE STKPrice RENAME TO STKPriceGone ;");

  EXPECT_FALSE(stksp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error reading STKPRICE") + CR, 0), 0u);
  EXPECT_EQ(count("SysAudit"), "0");
}

// Dropping DTOMacID at the store makes the insert fail and exposes the batch. The delete targets
// the store row's RecID 41, quoted as text. The insert uses bare column names, '' for DTODate,
// DTOTime and DTOMacID, and head office's DTOUser HQ.
TEST_F(ReplacingDetailTest, PackSizeIsDeletedByRecIDAndInsertedWithPlainColumnNames) {
  addPack(headOffice(), "Six");
  execSql(store(), "INSERT INTO STKPack ( [RecID],[CO],[PackSize] ) VALUES ( 41,'01','6S') ;");
  setTrigger("STKPSU", "6S");
  execSql(store(), "ALTER TABLE STKPack DROP COLUMN DTOMacID ;");

  EXPECT_FALSE(stkps_Process());

  const auto batch = refusedBatch();
  ASSERT_EQ(batch.size(), 2u);
  EXPECT_EQ(batch[0], "DELETE FROM STKPack  WHERE RecID = '41' ;");
  EXPECT_EQ(batch[1],
            "INSERT INTO STKPack ( CO,PackSize,Description,Units,DTODate,DTOTime,DTOUser,DTOMacID ) "
            "VALUES ( '01','6S','Six','6','','','HQ','') ;");
}

// STKPSD deletes only when head office still holds the pack: without it the call fails with the
// not-found text and the store row stays.
TEST_F(ReplacingDetailTest, PackSizeDeletionNeedsHeadOfficesRow) {
  addPack(store(), "old");
  setTrigger("STKPSD", "6S");
  EXPECT_FALSE(stkps_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[STKPSD] - Source Data not Found : 6S");
  EXPECT_EQ(count("STKPack"), "1");

  addPack(headOffice(), "still at head office");
  ASSERT_TRUE(stkps_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(count("STKPack"), "0");

  // Status is reset because the previous success left it at 9; a second delete with no store row
  // still succeeds, so an absent target is not an error.
  HeadOfficeTrigger.Status = "5";
  ASSERT_TRUE(stkps_Process());  // nothing left to delete
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
}

// With no earlier store row, STKPSA simply inserts head office's pack.
TEST_F(ReplacingDetailTest, APackSizeNewToTheStoreIsInserted) {
  addPack(headOffice(), "Six");
  setTrigger("STKPSA", "6S");
  ASSERT_TRUE(stkps_Process());
  EXPECT_EQ(storeValue("SELECT Description || '|' || Units FROM STKPack"), "Six|6");
}

// Dropping SysAudit and one column per store table makes both batches fail. The category batch
// deletes every company-01 row, with no per-key filter, and inserts with bare names and O'Neil's
// quote doubled.
TEST_F(ReplacingDetailTest, CategoriesAndPropertiesWriteTheirStatementShapes) {
  execSql(headOffice(), "INSERT INTO STKCategory1 ( [CO],[Category1],[Description],[FoodLink],[DeptCode] ) "
                        "VALUES ( '01','C1','O''Neil','F','D1') ;");
  execSql(headOffice(), "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) "
                        "VALUES ( '01',3,'P3','Size') ;");
  execSql(store(), "DROP TABLE SysAudit ;");
  execSql(store(), "ALTER TABLE STKCategory1 DROP COLUMN DTOMacID ;");
  execSql(store(), "ALTER TABLE STKProperty DROP COLUMN PropDescription ;");

  setTrigger("STKC1A", "A1");
  EXPECT_FALSE(stkc1_Process());
  EXPECT_EQ(refusedBatch(),
            (std::vector<std::string>{
                "DELETE FROM STKCategory1  WHERE CO = '01' ;",
                "INSERT INTO STKCategory1 ( CO,Category1,Description,FoodLink,DeptCode,DTODate,DTOTime,"
                "DTOUser,DTOMacID ) VALUES ( '01','C1','O''Neil','F','D1','','','','') ;"}));
  // A failed category batch also logs the add-failed text through the fixture's UI.
  EXPECT_TRUE(ui_->logged("[STKC1A] - Failed to add data"));

  // The property delete also filters only on CO, but its insert brackets the column names and
  // quotes PropNo 3 as '3'.
  setTrigger("STKPR1");
  EXPECT_FALSE(stkpr_Process());
  EXPECT_EQ(refusedBatch(),
            (std::vector<std::string>{
                "DELETE FROM STKProperty  WHERE CO = '01' ;",
                "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) VALUES ( "
                "'01','3','P3','Size') ;"}));
}

// Head office has department D1 but no sub-departments. The store's company-01 sub-department is
// removed while company 02's survives, so an empty source set still replaces that company's
// sub-departments.
TEST_F(ReplacingDetailTest, DepartmentsWithoutSubDepartmentsEmptyTheStoresSubDepartments) {
  execSql(headOffice(), "INSERT INTO STKDept ( [CO],[DeptCode] ) VALUES ( '01','D1') ;");
  execSql(store(), "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept] ) VALUES ( '01','D1','S1') ;");
  execSql(store(), "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept] ) VALUES ( '02','D1','S1') ;");
  setTrigger("STKDEP");

  ASSERT_TRUE(stkdp_Process());

  EXPECT_EQ(count("STKDept"), "1");
  EXPECT_EQ(storeValue("SELECT group_concat(CO) FROM STKSubDept"), "02");
}

// The first call has no header at head office, so it fails with a text that is also logged. The
// second has the header but no lines and fails with the details text. The store keeps its header
// both times.
TEST_F(ReplacingDetailTest, PromotionDeletionNeedsHeadOfficesHeaderAndLines) {
  addPromotion(store(), true);
  setPromotionTrigger("STKVPD");
  EXPECT_FALSE(stkvp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source Variant Promotion Header NOT FOUND : 7");
  EXPECT_TRUE(ui_->logged("Source Variant Promotion Header NOT FOUND : 7"));

  addPromotion(headOffice(), false);
  EXPECT_FALSE(stkvp_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source Variant Promotion Details NOT FOUND : 7");
  EXPECT_EQ(count("STKVarPromHdr"), "1");

  // A line with no VariantCode is enough for the lines check; the store then loses header and
  // lines, and Status becomes 9.
  execSql(headOffice(), "INSERT INTO STKVarPromDet ( [CO],[Branch],[Varpromno] ) VALUES ( '01','001',7) ;");
  ASSERT_TRUE(stkvp_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(count("STKVarPromHdr"), "0");
  EXPECT_EQ(count("STKVarPromDet"), "0");
}

// Both sources exist, but the store's detail table is renamed, so the delete fails with its own
// text. The header survives, so header and lines are deleted together or not at all.
TEST_F(ReplacingDetailTest, AFailedPromotionDeletionGivesItsOwnText) {
  addPromotion(headOffice(), true);
  addPromotion(store(), true);
  execSql(store(), "ALTER TABLE STKVarPromDet RENAME TO Gone ;");
  setPromotionTrigger("STKVPD");

  EXPECT_FALSE(stkvp_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Error Deleting Old Source Variant Promotion : 7");
  EXPECT_EQ(count("STKVarPromHdr"), "1");
}

// Two identical headers and two lines at head office give one store header but two lines: the
// header is written once while every source line is copied.
TEST_F(ReplacingDetailTest, APromotionWritesOneHeaderWhateverHeadOfficeHolds) {
  addPromotion(headOffice(), true);
  addPromotion(headOffice(), true);
  setPromotionTrigger("STKVXA");

  ASSERT_TRUE(stkvp_Process());

  EXPECT_EQ(count("STKVarPromHdr"), "1");
  EXPECT_EQ(count("STKVarPromDet"), "2");
}

}  // namespace
}  // namespace qvn
