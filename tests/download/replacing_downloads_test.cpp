// The downloads that replace store rows with head office's (prices, departments,
// sub-departments, pack sizes, the five category levels, properties, variants and
// variant promotions), each through its entry routine: what reaches the store, what
// other companies keep, and what a missing source, a read error or a failed insert
// leaves.
#include <gtest/gtest.h>

#include <string>

#include "download/stkc.h"
#include "download/stkdp.h"
#include "download/stkpr.h"
#include "download/stkps.h"
#include "download/stksd.h"
#include "download/stksp.h"
#include "download/stkvp.h"
#include "download/stkvr.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;

// Runs every head-office-to-store replacing download through one parameterised suite. Each
// ModuleCase bundles the entry routine, the trigger key, the seed rows for both databases, a query
// that flattens the store rows into one sorted text, the expected texts before and after, and the
// messages for a missing source, a read error and a failed write. SetUp seeds both sides and fills
// the trigger before every test. The four tests then run the entry on the normal path, with
// company 01's source rows deleted, with the source table dropped, and with one store column
// dropped so the batch fails. In each failure the store listing must still equal its before text.
struct ModuleCase {
  const char* name;
  // Takes no arguments and reads its key from HeadOfficeTrigger; the tests expect true on success
  // and false in each failure case here.
  bool (*entry)();
  // Transaction code handed to setTrigger; it selects which branch of the routine runs, e.g.
  // STKSPU for a price update.
  std::string txTp;
  std::string stockCode;  // trigger key fields (company 01, branch 001)
  std::string linkCode;
  // Set only by the price case (P1); every other case leaves it empty.
  std::string priceCode;
  // Written to HeadOfficeTrigger.DocNo; only the variant promotion case sets it, to "7".
  std::string docNo;
  std::string headOfficeRows;  // rows of the key, of other keys and of other companies
  std::string storeRows;       // earlier rows of the key and of company 02
  std::string listing;         // the store rows, one text
  std::string before;          // the listing before the run
  std::string after;           // the listing after a successful run
  std::string sourceTable;     // dropped at head office for the read error
  std::string notFound;        // ReturnMsg when head office lacks the rows
  std::string readError;       // how ReturnMsg begins after a read error
  std::string failingColumn;   // "Table.Column" dropped at the store so the insert fails
  std::string writeFailed;     // how ReturnMsg begins when the batch fails
  // Makes gtest print a failing parameter by its name rather than as raw bytes.
  friend void PrintTo(const ModuleCase& c, std::ostream* os) { *os << c.name; }
};

// Store rows as "CO:key:text" in order, joined by blanks.
std::string listing(const std::string& select) {
  // group_concat joins the rows of column x with blanks into one value, so a single string
  // comparison checks the whole table. ORDER BY 1 makes that text independent of insertion order.
  return "SELECT group_concat(x, ' ') FROM (" + select + " ORDER BY 1)";
}

// For level 2 this reads CO, Category2 and Description from STKCategory2, e.g. "01:C1:Cat 'one'".
std::string categoryListing(int level) {
  const std::string n = std::to_string(level);
  return listing("SELECT CO || ':' || Category" + n + " || ':' || Description AS x FROM STKCategory" + n);
}

// Builds the case for one level with trigger code STKC<n>A and key A1. Head office holds C1 and C2
// for company 01 and C9 for 02; the store holds OLD for 01 and KEEP for 02. Afterwards C1 and C2
// replace OLD, KEEP stays, and C9 is never copied because it belongs to company 02.
ModuleCase categoryCase(const char* name, bool (*entry)(), int level) {
  const std::string n = std::to_string(level);
  const std::string table = "STKCategory" + n;
  const std::string txTp = "STKC" + n + "A";
  // Captures the table and level name; the text is spliced raw, so any quote must already be
  // doubled, as in Cat ''one''.
  auto row = [&](const char* co, const char* code, const char* text) {
    return "INSERT INTO " + table + " ( [CO],[Category" + n + "],[Description] ) VALUES ( '" + co +
           "','" + code + "','" + text + "') ;";
  };
  // Categories give the same text for a missing source and for a dropped table. Dropping the
  // store's DTOMacID makes their insert fail with the add-failed text.
  return {name, entry, txTp, "A1", "", "", "",
          row("01", "C1", "Cat ''one''") + row("01", "C2", "two") + row("02", "C9", "other"),
          row("01", "OLD", "old") + row("02", "KEEP", "kept"),
          categoryListing(level),
          "01:OLD:old 02:KEEP:kept",
          "01:C1:Cat 'one' 01:C2:two 02:KEEP:kept",
          table,
          "[" + txTp + "] - Source Data not Found : A1",
          "[" + txTp + "] - Source Data not Found : A1",
          table + ".DTOMacID",
          "[" + txTp + "] - Failed to add data"};
}

// Shared prefix for the price seed rows; each use appends the values and the closing parenthesis,
// with Excl left unquoted.
const std::string kPriceRow = "INSERT INTO STKPrice ( [CO],[Branch],[StockCode],[LinkCode],[PriceCode],[Description],[Excl] ) VALUES ( ";

class ReplacingDownloadTest : public test::StockDownloadTest,
                              public ::testing::WithParamInterface<ModuleCase> {
 protected:
  // The base SetUp runs first because it provides the databases being seeded. The trigger's stock,
  // link, price code and document number are then all set from the case, empty ones included.
  void SetUp() override {
    StockDownloadTest::SetUp();
    const ModuleCase& c = GetParam();
    execSql(headOffice(), c.headOfficeRows);
    execSql(store(), c.storeRows);
    setTrigger(c.txTp, c.stockCode, c.linkCode);
    HeadOfficeTrigger.PriceCode = c.priceCode;
    HeadOfficeTrigger.DocNo = c.docNo;
  }
  // Runs the case's listing query against the store.
  std::string storeListing() { return storeValue(GetParam().listing); }
};

// The seeded before text is checked first, so a wrong seed fails here and does not look like a bad
// replace. After success, Status is 9 and gData->remQuery1 is no longer active.
TEST_P(ReplacingDownloadTest, ReplacesTheKeysRowsAndLeavesOtherCompaniesAlone) {
  const ModuleCase& c = GetParam();
  ASSERT_EQ(storeListing(), c.before);

  ASSERT_TRUE(c.entry()) << HeadOfficeTrigger.ReturnMsg;

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(storeListing(), c.after);
  EXPECT_FALSE(gData->remQuery1.active());
}

// Only company 01's source rows are deleted, and other companies' rows stay at head office, so
// finding nothing depends on the routine filtering by company.
TEST_P(ReplacingDownloadTest, NoSourceRowFailsAndKeepsTheStoreRows) {
  const ModuleCase& c = GetParam();
  execSql(headOffice(), "DELETE FROM " + c.sourceTable + " WHERE CO = '01' ;");

  EXPECT_FALSE(c.entry());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, c.notFound);
  EXPECT_EQ(storeListing(), c.before);
}

// Dropping the source table forces a read error; only the message prefix given by the case is
// compared.
TEST_P(ReplacingDownloadTest, AReadErrorFailsAndKeepsTheStoreRows) {
  const ModuleCase& c = GetParam();
  execSql(headOffice(), "DROP TABLE " + c.sourceTable + " ;");

  EXPECT_FALSE(c.entry());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(c.readError, 0), 0u) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_EQ(storeListing(), c.before);
}

// failingColumn is split at its dot, so STKPrice.Version gives ALTER TABLE STKPrice DROP COLUMN
// Version. The store then refuses the replacing batch, and the earlier rows must remain.
TEST_P(ReplacingDownloadTest, AFailedInsertLeavesTheEarlierStoreRowsInPlace) {
  const ModuleCase& c = GetParam();
  const auto dot = c.failingColumn.find('.');
  execSql(store(), "ALTER TABLE " + c.failingColumn.substr(0, dot) + " DROP COLUMN " +
                       c.failingColumn.substr(dot + 1) + " ;");

  EXPECT_FALSE(c.entry());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(c.writeFailed, 0), 0u) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_NE(gErrorMessage, "");
  // Only cases whose text begins with SQL Error Writing must end with gErrorMessage exactly;
  // categories, variants and the promotion use their own wording and are checked by prefix alone.
  if (c.writeFailed.rfind("SQL Error Writing ", 0) == 0) {
    EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, c.writeFailed + gErrorMessage);
  }
  EXPECT_EQ(storeListing(), c.before);
}

// Price adds head-office rows for code P2 and branch 002 that must not be copied, and keeps the
// store's P3 and company 02 rows. Departments break STKSubDept although the message names STKDept.
// Keys such as A'1 and 6'S exercise quote doubling. The promotion's header 8 must not reach the
// store. The lambda makes each case's name the test-name suffix.
INSTANTIATE_TEST_SUITE_P(
    Modules, ReplacingDownloadTest,
    ::testing::Values(
        ModuleCase{"StockPrice", stksp_Process, "STKSPU", "A'1", "L1", "P1", "",
                   kPriceRow + "'01','001','A''1','L1','P1','Sell ''x''',10.50) ;" +
                       kPriceRow + "'01','001','A''1','L1','P2','other price',3) ;" +
                       kPriceRow + "'01','002','A''1','L1','P1','other branch',4) ;",
                   kPriceRow + "'01','001','A''1','L1','P1','old',9) ;" +
                       kPriceRow + "'01','001','A''1','L1','P3','kept',8) ;" +
                       kPriceRow + "'02','001','A''1','L1','P1','other co',7) ;",
                   listing("SELECT CO || ':' || Branch || ':' || PriceCode || ':' || Description || "
                           "':' || Excl AS x FROM STKPrice"),
                   "01:001:P1:old:9.0 01:001:P3:kept:8.0 02:001:P1:other co:7.0",
                   "01:001:P1:Sell 'x':10.5 01:001:P3:kept:8.0 02:001:P1:other co:7.0",
                   "STKPrice",
                   "[SysSTKPrice - stksp_GetSourceData] : Source Data NOT FOUND",
                   std::string("SQL Error reading STKPRICE") + CR,
                   "STKPrice.Version",
                   "SQL Error Writing STKPRICE : "},
        ModuleCase{"Departments", stkdp_Process, "STKDEP", "", "", "", "",
                   "INSERT INTO STKDept ( [CO],[DeptCode],[Description],[Defgp] ) VALUES ( '01','D1','Dept ''1''',12.50) ;"
                   "INSERT INTO STKDept ( [CO],[DeptCode],[Description] ) VALUES ( '02','D9','other') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '01','D1','S1','Sub') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '02','D9','S9','other') ;",
                   "INSERT INTO STKDept ( [CO],[DeptCode],[Description] ) VALUES ( '01','OLD','old') ;"
                   "INSERT INTO STKDept ( [CO],[DeptCode],[Description] ) VALUES ( '02','KEEP','kept') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept] ) VALUES ( '01','OLD','SOLD') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept] ) VALUES ( '02','KEEP','SKEEP') ;",
                   listing("SELECT 'D:' || CO || ':' || DeptCode || ':' || Description || ':' || Defgp AS x "
                           "FROM STKDept UNION ALL SELECT 'S:' || CO || ':' || DeptCode || '/' || Subdept "
                           "FROM STKSubDept"),
                   "D:01:OLD:old:0.0 D:02:KEEP:kept:0.0 S:01:OLD/SOLD S:02:KEEP/SKEEP",
                   "D:01:D1:Dept '1':12.5 D:02:KEEP:kept:0.0 S:01:D1/S1 S:02:KEEP/SKEEP",
                   "STKDept",
                   "[STKDEP] - Department Source Data not Found",
                   "[STKDEP] - Department Source Data not Found",
                   "STKSubDept.DTOMacID",
                   "SQL Error Writing STKDept : "},
        ModuleCase{"SubDepartment", stksd_Process, "STKSDU", "D1", "S1", "", "",
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '01','D1','S1','Sub ''1''') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '01','D1','S2','new two') ;",
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '01','D1','S1','old') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '01','D1','S2','kept') ;"
                   "INSERT INTO STKSubDept ( [CO],[DeptCode],[Subdept],[Description] ) VALUES ( '02','D1','S1','kept') ;",
                   listing("SELECT CO || ':' || DeptCode || '/' || Subdept || ':' || Description AS x FROM STKSubDept"),
                   "01:D1/S1:old 01:D1/S2:kept 02:D1/S1:kept",
                   "01:D1/S1:Sub '1' 01:D1/S2:kept 02:D1/S1:kept",
                   "STKSubDept",
                   "[STKSDU] - Sub-Dept Source Data not Found [D1] S1",
                   "[STKSDU] - Sub-Dept Source Data not Found [D1] S1",
                   "STKSubDept.DTOMacID",
                   "SQL Error Writing STKSubDept : "},
        ModuleCase{"PackSize", stkps_Process, "STKPSU", "6'S", "", "", "",
                   "INSERT INTO STKPack ( [CO],[PackSize],[Description],[Units] ) VALUES ( '01','6''S','Six ''pack''',6) ;"
                   "INSERT INTO STKPack ( [CO],[PackSize],[Description],[Units] ) VALUES ( '01','12','Twelve',12) ;",
                   "INSERT INTO STKPack ( [CO],[PackSize],[Description],[Units] ) VALUES ( '01','6''S','old',5) ;"
                   "INSERT INTO STKPack ( [CO],[PackSize],[Description],[Units] ) VALUES ( '02','6''S','kept',1) ;",
                   listing("SELECT CO || ':' || PackSize || ':' || Description || ':' || Units AS x FROM STKPack"),
                   "01:6'S:old:5 02:6'S:kept:1",
                   "01:6'S:Six 'pack':6 02:6'S:kept:1",
                   "STKPack",
                   "[STKPSU] - Source Data not Found : 6'S",
                   std::string("SQL Error Reading : STKPack") + CR,
                   "STKPack.DTOMacID",
                   "SQL Error Writing STKPack : "},
        categoryCase("Category0", stkc0_Process, 0),
        categoryCase("Category1", stkc1_Process, 1),
        categoryCase("Category2", stkc2_Process, 2),
        categoryCase("Category3", stkc3_Process, 3),
        categoryCase("Category4", stkc4_Process, 4),
        ModuleCase{"Properties", stkpr_Process, "STKPR1", "", "", "", "",
                   "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) VALUES ( '01',1,'P''1','Colour') ;"
                   "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) VALUES ( '01',2,'P2','Size') ;",
                   "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) VALUES ( '01',9,'OLD','old') ;"
                   "INSERT INTO STKProperty ( [CO],[PropNo],[PropCode],[PropDescription] ) VALUES ( '02',1,'KEEP','kept') ;",
                   listing("SELECT CO || ':' || PropNo || ':' || PropCode AS x FROM STKProperty"),
                   "01:9:OLD 02:1:KEEP",
                   "01:1:P'1 01:2:P2 02:1:KEEP",
                   "STKProperty",
                   "[STKPR1] - Source Data not Found",
                   std::string("SQL Error Reading : STKProperty") + CR,
                   "STKProperty.PropDescription",
                   "SQL Error Writing STKProperty : "},
        ModuleCase{"Variants", stkvr_Process, "STKVR1", "", "", "", "",
                   "INSERT INTO STKVariant ( [CO],[VariantCode],[Description] ) VALUES ( '01','V''1','Red') ;"
                   "INSERT INTO STKVariant ( [CO],[VariantCode],[Description] ) VALUES ( '02','V9','other') ;",
                   "INSERT INTO STKVariant ( [CO],[VariantCode],[Description] ) VALUES ( '01','OLD','old') ;"
                   "INSERT INTO STKVariant ( [CO],[VariantCode],[Description] ) VALUES ( '02','KEEP','kept') ;",
                   listing("SELECT CO || ':' || VariantCode || ':' || Description AS x FROM STKVariant"),
                   "01:OLD:old 02:KEEP:kept",
                   "01:V'1:Red 02:KEEP:kept",
                   "STKVariant",
                   "No Source Data found for STKVariant",
                   std::string("SQL Error Reading STKVariant") + CR,
                   "STKVariant.DTOMacID",
                   "Error Adding New Source Data for : STKVariant "},
        ModuleCase{"VariantPromotion", stkvp_Process, "STKVX1", "", "", "", "7",
                   "INSERT INTO STKVarPromHdr ( [CO],[Branch],[VarPromNo],[Description] ) VALUES ( '01','001',7,'Promo ''7''') ;"
                   "INSERT INTO STKVarPromDet ( [CO],[Branch],[Varpromno],[VariantCode],[Excl] ) VALUES ( '01','001',7,'V1',2.50) ;"
                   "INSERT INTO STKVarPromDet ( [CO],[Branch],[Varpromno],[VariantCode],[Excl] ) VALUES ( '01','001',7,'V2',3) ;"
                   "INSERT INTO STKVarPromHdr ( [CO],[Branch],[VarPromNo],[Description] ) VALUES ( '01','001',8,'other') ;",
                   "INSERT INTO STKVarPromHdr ( [CO],[Branch],[VarPromNo],[Description] ) VALUES ( '01','001',7,'old') ;"
                   "INSERT INTO STKVarPromDet ( [CO],[Branch],[Varpromno],[VariantCode] ) VALUES ( '01','001',7,'VOLD') ;"
                   "INSERT INTO STKVarPromHdr ( [CO],[Branch],[VarPromNo],[Description] ) VALUES ( '02','001',7,'kept') ;",
                   listing("SELECT 'H:' || CO || ':' || VarPromNo || ':' || Description AS x FROM STKVarPromHdr "
                           "UNION ALL SELECT 'L:' || CO || ':' || Varpromno || ':' || VariantCode || ':' || Excl "
                           "FROM STKVarPromDet"),
                   "H:01:7:old H:02:7:kept L:01:7:VOLD:0.0",
                   "H:01:7:Promo '7' H:02:7:kept L:01:7:V1:2.5 L:01:7:V2:3.0",
                   "STKVarPromHdr",
                   "Source Variant Promotion Header NOT FOUND : 7",
                   std::string("SQL Error Reading STKVarPromHdr") + CR,
                   "STKVarPromDet.Incl",
                   "Error Adding New Variant Promotion Data : 7"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn
