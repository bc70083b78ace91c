// The stock master download of one item: what reaches the store's stock master, the
// balance rows and the audit row, and what a missing item or a failure leaves.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "download/stkms.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectRows;

// Written by the full download only.
const std::set<std::string> kFullOnly = {"Lastrecvsupp", "AvgSalesQty", "ScalePrice",
                                         "Kitweighttol", "Glpostgroup", "Onlinerange"};

// Uses the shared stock download fixture unchanged. Its helpers set up head office and store rows
// and the trigger.
class StkmsTest : public test::StockDownloadTest {};

TEST_F(StkmsTest, ANewItemGetsEveryColumnOfTheHeadOfficeRow) {
  addItem("A1", "L1", "1");
  // A distinct value in every column, of the column's own type.
  auto row = selectRows(headOffice(), "SELECT * FROM STKMaster");
  std::string sets;
  for (std::size_t i = 0; i < row.columns.size(); ++i) {
    const std::string& name = row.columns[i];
    // The key columns and RecID keep their values, so the trigger still finds the row.
    if (name == "RecID" || name == "CO" || name == "Branch" || name == "StockCode" || name == "LinkCode")
      continue;
    const db::Value& v = row.rows[0][i];
    // The kind comes from the stored value, so a column addItem left without a number falls to the
    // text branch. Example: a real column at index 7 gets 7.25, and a text column Salegroup gets
    // 'TSalegroup'.
    const std::string value = v.isReal()    ? std::to_string(i) + ".25"
                              : v.isInteger() ? std::to_string(i)
                                              : "'T" + name + "'";
    sets += (sets.empty() ? "" : ", ") + ("[" + name + "] = " + value);
  }
  execSql(headOffice(), "UPDATE STKMaster SET " + sets + " ;");
  setTrigger("STKMST", "A1", "L1");

  ASSERT_TRUE(stkms_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  const auto source = selectRows(headOffice(), "SELECT * FROM STKMaster");
  const auto target = selectRows(store(), "SELECT * FROM STKMaster");
  ASSERT_EQ(target.rows.size(), 1u);
  // Both sides have the same schema, so columns compare by index.
  ASSERT_EQ(source.columns, target.columns);
  int copied = 0;
  for (std::size_t i = 0; i < source.columns.size(); ++i) {
    const std::string& name = source.columns[i];
    if (name == "RecID") continue;
    // A single-item download must not write the kFullOnly columns, so they differ from the source.
    if (kFullOnly.count(name)) {
      EXPECT_NE(target.rows[0][i], source.rows[0][i]) << name;
      continue;
    }
    EXPECT_EQ(target.rows[0][i], source.rows[0][i]) << name;
    ++copied;
  }
  // The count of columns copied verbatim, which is every column except RecID and the six full-only
  // ones. It changes whenever the STKMaster schema does.
  EXPECT_EQ(copied, 152);
}

TEST_F(StkmsTest, AnExistingItemIsUpdatedAndKeepsItsStockTypeAndTheFullOnlyColumns) {
  // The store row has StockType S and Lastrecvsupp STORE. Head office has 9 and HEADOFFICE. The
  // update takes Description1 and Sugsell but keeps both store values.
  addItem("A1", "", "S", {{"Description1", "'old'"}, {"Lastrecvsupp", "'STORE'"}}, &store());
  addItem("A1", "", "9", {{"Description1", "'new'"}, {"Lastrecvsupp", "'HEADOFFICE'"}, {"Sugsell", "3.5"}});
  setTrigger("STKMSU", "A1");

  ASSERT_TRUE(stkms_Process());

  EXPECT_EQ(count("STKMaster"), "1");
  EXPECT_EQ(storeValue("SELECT StockType || '|' || Description1 || '|' || Lastrecvsupp || '|' || "
                       "Sugsell FROM STKMaster"),
            "S|new|STORE|3.5");
}

TEST_F(StkmsTest, StatementsWriteValuesByKindQuotedAndInTableOrder) {
  addItem("A1", "L1", "1",
          {{"Description1", "'O''Brien''s'"},
           {"Description2", "NULL"},
           {"Weight", "NULL"},
           {"Units", "12"},
           {"Sugsell", "12.50"},
           {"Salegroup", "'G'"}});
  addWarehouse("W1");
  setTrigger("STKMST", "A1", "L1");
  // Loads the source row and the warehouses directly, so the statements can be built and inspected
  // without running them.
  ASSERT_TRUE(stkms_GetSourceData());
  stkms_GetWarehouses();

  // Shape: IF EXISTS (SELECT RECID … key) UPDATE … SET … key ELSE INSERT … VALUES (…). Every value
  // is quoted and single quotes are doubled.
  const std::string master = stockMasterStatement(stockMasterColumns());
  const std::string key = " WHERE CO = '01' AND Branch = '001' AND StockCode = 'A1' AND LinkCode = 'L1'";
  EXPECT_EQ(master.rfind("IF EXISTS ( SELECT RECID FROM STKMaster" + key +
                             " ) UPDATE STKMaster SET [Description1] = 'O''Brien''s',"
                             "[Description2] = '',[VATCode] = '',",
                         0),
            0u);
  EXPECT_NE(master.find(",[Units] = '12',"), std::string::npos);
  // Text columns given NULL become '' and numeric ones become '0'. 12.50 is written as '12.5', and
  // the integer 12 as '12'.
  EXPECT_NE(master.find(",[Weight] = '0',"), std::string::npos);
  EXPECT_NE(master.find(",[Sugsell] = '12.5',"), std::string::npos);
  EXPECT_NE(master.find(",[Salegroup] = 'G'" + key +
                        " ELSE INSERT INTO STKMaster ( [CO],[Branch],[StockType],[StockCode],"
                        "[LinkCode],[Description1],"),
            std::string::npos);
  EXPECT_NE(master.find(",[Reportingitem],[Salegroup] ) VALUES ( '01','001','1','A1','L1',"
                        "'O''Brien''s','',"),
            std::string::npos);
  // The INSERT's value list ends with Salegroup, the last column in table order.
  EXPECT_EQ(master.substr(master.size() - 8), ",'','G')");
  // The full-only columns appear in neither the UPDATE nor the INSERT.
  EXPECT_EQ(master.find("Lastrecvsupp"), std::string::npos);

  // Clearing the SQL memo first means the count below sees only what stkms_AddBalance appended.
  sg_ClearSQL();
  stkms_AddBalance();
  ASSERT_EQ(gSQLMemo1.count(), 1u);
  const std::string balanceKey =
      " WHERE CO = '01' AND Branch = '001' AND StockCode = 'A1' AND LinkCode = '' AND Wh = 'W1'";
  EXPECT_EQ(
      gSQLMemo1[0],
      "IF EXISTS ( SELECT RECID FROM STKBalance" + balanceKey +
          " ) UPDATE STKBalance SET [DTODate] = '2026/12/14',[DTOTime] = '09:05:03',"
          "[DTOUser] = 'SYSTEM',[DTOMacID] = 'TESTPC'" + balanceKey +
          " ELSE INSERT INTO STKBalance ( [CO],[Branch],[StockCode],[LinkCode],[AP],[Wh],[OnHand],"
          "[SalesOrder],[PurOrder],[Laybye],[Dispatch],[Consignment],[Unpacked],[Intransit],"
          "[Lastsupplier],[LastQuantity],[LastCostExcl],[Lastinvoiceno],[LastGRVNo],[Binloc1],"
          "[Binloc2],[Binloc3],[Binloc4],[Binloc5],[DTODate],[DTOTime],[DTOUser],[DTOMacID],"
          "[OnHand01],[OnHand02],[OnHand03],[OnHand04],[OnHand05],[OnHand06],[OnHand07],[OnHand08],"
          "[OnHand09],[OnHand10],[OnHand11],[OnHand12],[OnHand13],[OnHand14],[OnHand15],[OnHand16],"
          "[OnHand17],[OnHand18],[OnHand19],[OnHand20],[OnHand21],[OnHand22],[OnHand23],[OnHand24],"
          "[OnHand25],[OnHand26],[OnHand27],[OnHand28],[OnHand29],[OnHand30],[OnHand31],[Damaged] )"
          " VALUES ( '01','001','A1','','0','W1','0','0','0','0','0','0','0','0',' ','0','0',' ',"
          "'0',' ',' ',' ',' ',' ','2026/12/14','09:05:03','SYSTEM','TESTPC','0','0','0','0','0',"
          "'0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0','0',"
          "'0','0','0','0','0') ;");
}

TEST_F(StkmsTest, DeletedItemIsAcknowledgedWithoutAnyChange) {
  addItem("A1", "", "1");
  addWarehouse("W1");
  setTrigger("STKMSD", "A1");
  // Seeds one statement. A count of 1 afterwards proves the deleted trigger neither added to nor
  // cleared the memo.
  sg_AddSQL("SELECT 1", "");

  ASSERT_TRUE(stkms_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(count("STKMaster"), "0");
  EXPECT_EQ(count("STKBalance"), "0");
  EXPECT_EQ(count("SysAudit"), "0");
  EXPECT_EQ(gSQLMemo1.count(), 1u);  // nothing built, nothing run
}

class StkmsTypeTest : public StkmsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(StkmsTypeTest, EveryOtherStockMasterTypeDownloadsTheItem) {
  addItem("A1", "", "1");
  setTrigger(GetParam(), "A1");
  ASSERT_TRUE(stkms_Process());
  EXPECT_EQ(count("STKMaster"), "1");
}

// Each of these trigger types takes the same path as STKMST.
INSTANTIATE_TEST_SUITE_P(Types, StkmsTypeTest, ::testing::Values("STKMST", "STKMSA", "STKMSd", "STKMS"));

TEST_F(StkmsTest, OnlyTheRowWithTheHighestStockTypeIsWrittenWhateverTheLinkCode) {
  // The trigger asks for L1, but the A1 row with the highest StockType (L2, type 2) is written
  // instead. A2 is ignored.
  addItem("A1", "L1", "1", {{"Description1", "'one'"}});
  addItem("A1", "L2", "2", {{"Description1", "'two'"}});
  addItem("A2", "L1", "9", {{"Description1", "'other item'"}});
  setTrigger("STKMST", "A1", "L1");

  ASSERT_TRUE(stkms_Process());

  EXPECT_EQ(count("STKMaster"), "1");
  EXPECT_EQ(storeValue("SELECT StockCode || '/' || LinkCode || '/' || Description1 FROM STKMaster"),
            "A1/L2/two");
}

TEST_F(StkmsTest, EachStoreWarehouseHasOneBalanceRowSharedByTheLinkCodes) {
  addItem("A1", "L1", "1");
  addWarehouse("W2");
  addWarehouse("W1");
  addWarehouse("W3");
  // W9 is in branch 002 and gets no balance. Only the store's own-branch warehouses W1 to W3
  // count.
  addWarehouse("W9", "002");
  execSql(store(),
          "INSERT INTO STKBalance ( [CO], [Branch], [StockCode], [LinkCode], [Wh], [OnHand], "
          "[Lastsupplier], [DTODate], [DTOUser] ) VALUES ( '01','001','A1','','W2',7,'SUP',"
          "'2020/01/01','OLD') ;");
  // The existing W2 row must keep its OnHand and Lastsupplier and gain new stamps only. Its
  // Binloc5 stays as the test inserted it, not the ' ' a new row gets.
  setTrigger("STKMST", "A1", "L1");

  ASSERT_TRUE(stkms_Process());
  ASSERT_TRUE(stkms_Process());  // again: no more rows, new stamps only

  const auto rows = selectRows(store(),
                               "SELECT Wh, LinkCode, OnHand, Lastsupplier, Binloc5, OnHand31, "
                               "DTODate, DTOTime, DTOUser, DTOMacID FROM STKBalance ORDER BY Wh");
  std::vector<std::string> got;
  for (const auto& r : rows.rows) {
    std::string line;
    // Renders each row as bracketed values, so empty strings and single spaces stay visible.
    for (const auto& v : r) line += "[" + v.asString() + "]";
    got.push_back(line);
  }
  EXPECT_EQ(got, (std::vector<std::string>{
                     "[W1][][0][ ][ ][0][2026/12/14][09:05:03][SYSTEM][TESTPC]",
                     "[W2][][7][SUP][][0][2026/12/14][09:05:03][SYSTEM][TESTPC]",
                     "[W3][][0][ ][ ][0][2026/12/14][09:05:03][SYSTEM][TESTPC]"}));
}

TEST_F(StkmsTest, OneAuditRowRecordsTheDownload) {
  addItem("A1", "L1", "1");
  setTrigger("STKMST", "A1", "L1");
  // A value left from earlier must not leak into the new audit row, whose OldText comes out empty.
  AuditRecord.OldText = "left over";

  ASSERT_TRUE(stkms_Process());

  // The audit row has empty Account and LinkCode even though the trigger carries L1. OldValue
  // reads 0.0.
  EXPECT_EQ(count("STKBalance"), "0");  // no warehouses: item and audit row only
  EXPECT_EQ(storeValue("SELECT CO || '|' || Branch || '|' || ModCode || '|' || FormCode || '|' || "
                       "Account || '|' || StockCode || '|' || LinkCode || '|' || FieldName || '|' "
                       "|| FieldDesc || '|' || OldText || '|' || OldValue || '|' || DTODate || '|' "
                       "|| DTOTime || '|' || DTOUser || '|' || DTOMacID FROM SysAudit"),
            "01|001|STK|STKMST||A1||INSERT/UPDATE|INSERT/UPDATE STOCK ITEM||0.0|2026/12/14|"
            "09:05:03|SYSTEM|TESTPC");
}

TEST_F(StkmsTest, AMissingItemFailsWithItsMessage) {
  addItem("A1", "L1", "1", {}, &store());
  // A9 exists only under branch 002, so it is missing for the trigger's branch. The store's own A1
  // is irrelevant.
  execSql(headOffice(), "INSERT INTO STKMaster ( [CO], [Branch], [StockCode] ) VALUES ( '01','002','A9') ;");
  setTrigger("STKMST", "A9", "L1");

  EXPECT_FALSE(stkms_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source Data NOT FOUND");
  // The log names the trigger type and the code/link pair that was asked for.
  EXPECT_TRUE(ui_->logged("[STKMST] - Source Data not Found : A9/L1"));
  EXPECT_EQ(count("SysAudit"), "0");
}

TEST_F(StkmsTest, AHeadOfficeReadErrorCountsAsMissing) {
  execSql(headOffice(), "DROP TABLE STKMaster ;");
  setTrigger("STKMST", "A1", "L1");

  EXPECT_FALSE(stkms_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source Data NOT FOUND");
  // A read error is logged with the code and link, then handled like a missing item.
  EXPECT_TRUE(ui_->logged("[stkms_GetSourceData] - ERROR Reading STKMaster - [A1] Link[L1]"));
  EXPECT_TRUE(ui_->logged("[STKMST] - Source Data not Found : A1/L1"));
}

TEST_F(StkmsTest, AWarehouseReadErrorLeavesTheModuleAndWritesNothing) {
  addItem("A1", "", "1");
  execSql(store(), "DROP TABLE SysWH ;");
  setTrigger("STKMST", "A1");

  // A store warehouse read error is not turned into a status. It escapes stkms_Process as an
  // exception after logging, leaving remQuery1 closed.
  EXPECT_ANY_THROW(stkms_Process());

  EXPECT_TRUE(loggedStartingWith(std::string("SQL Error reading SysWH ") + CR));
  EXPECT_EQ(count("STKMaster"), "0");
  EXPECT_EQ(count("SysAudit"), "0");
  EXPECT_FALSE(gData->remQuery1.active());
}

TEST_F(StkmsTest, AColumnHeadOfficeLacksLeavesTheModuleBeforeAnythingRuns) {
  addItem("A1", "", "1");
  // Head office lacking a column the statement needs also throws, before any store write.
  execSql(headOffice(), "ALTER TABLE STKMaster DROP COLUMN Salegroup ;");
  setTrigger("STKMST", "A1");

  EXPECT_ANY_THROW(stkms_Process());

  EXPECT_EQ(count("STKMaster"), "0");
}

TEST_F(StkmsTest, AFailingBatchLeavesNeitherItemNorBalanceNorAudit) {
  addItem("A1", "", "1");
  addWarehouse("W1");
  addWarehouse("W2");
  // Without SysAudit the single batch fails, and the item and both balance rows roll back with it.
  execSql(store(), "DROP TABLE SysAudit ;");
  setTrigger("STKMST", "A1");

  EXPECT_FALSE(stkms_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_NE(gErrorMessage, "");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Writing STKMaster : " + gErrorMessage);
  EXPECT_EQ(count("STKMaster"), "0");
  EXPECT_EQ(count("STKBalance"), "0");
  // The failed batch's text is saved under the SQL folder beside the executable. It starts with
  // the master statement and includes the audit insert.
  const std::string saved = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT");
  EXPECT_EQ(saved.rfind("IF EXISTS ( SELECT RECID FROM STKMaster", 0), 0u);
  EXPECT_NE(saved.find("INSERT INTO SysAudit"), std::string::npos);
}

}  // namespace
}  // namespace qvn
