// The full stock master download: batches of 50 items with progress lines, the audit
// row in the last batch, and what a failing batch leaves at the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/stkfms.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectValue;

class StkfmsTest : public test::StockDownloadTest {
 protected:
  // Items S000, S001, ... whose StockTypes fall, so the source order is the number order.
  void addItems(int n) {
    // Every INSERT goes into one multi-statement string, so a single execSql call loads all the
    // items into head office.
    std::string batch;
    for (int i = 0; i < n; ++i) {
      char code[16], type[16];
      std::snprintf(code, sizeof code, "S%03d", i);
      // Worked example: i = 0 gives code S000 with type 999, and i = 1 gives S001 with 998. The
      // type falls as the code rises.
      std::snprintf(type, sizeof type, "%03d", 999 - i);
      // Each item belongs to company '01', branch '001' and has an empty LinkCode, so every code
      // is a separate item under the same link.
      batch += "INSERT INTO STKMaster ( [CO], [Branch], [StockCode], [LinkCode], [StockType], "
               "[Description1] ) VALUES ( '01','001','" + std::string(code) + "','','" + type +
               "','item " + code + "') ;\n";
    }
    execSql(headOffice(), batch);
  }
  // Keeps only log lines that start with the module's prefix, and strips those 26 characters.
  // rfind(prefix, 0) == 0 is a starts-with test.
  std::vector<std::string> progress() {
    std::vector<std::string> lines;
    for (const auto& t : ui_->logTexts())
      if (t.rfind("Range Full Stock Master : ", 0) == 0) lines.push_back(t.substr(26));
    return lines;
  }
};

// items is how many head office rows addItems makes. progress is the counter text expected between
// "Updating Data.." and "Updating Data..DONE".
struct BatchCase {
  int items;
  std::vector<std::string> progress;
  // Makes gtest print a failing case as "N items" rather than as raw bytes.
  friend void PrintTo(const BatchCase& c, std::ostream* os) { *os << c.items << " items"; }
};

class StkfmsBatchTest : public StkfmsTest, public ::testing::WithParamInterface<BatchCase> {};

// Two warehouses give each item two balance rows, so STKBalance must hold 2 × items rows.
TEST_P(StkfmsBatchTest, CommitsEveryFiftyItemsAndLogsProgress) {
  const BatchCase& c = GetParam();
  addItems(c.items);
  addWarehouse("W1");
  addWarehouse("W2");
  setTrigger("STKMAL");

  ASSERT_TRUE(stkfms_Process());

  // "9" is the status a successful run leaves on the trigger, compared with "5" in the failure
  // tests below.
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  std::vector<std::string> expected = {"Reading Source Data..",
                                       "Reading Source Data..: " + std::to_string(c.items) + " Records Read",
                                       "Updating Data.."};
  // Each expected counter gets the "Updating Data.." prefix. Example: with 120 items the lines run
  // 50/120, 100/120, 120/120, then DONE.
  for (const auto& p : c.progress) expected.push_back("Updating Data.." + p);
  expected.push_back("Updating Data..DONE");
  EXPECT_EQ(progress(), expected);
  EXPECT_EQ(count("STKMaster"), std::to_string(c.items));
  EXPECT_EQ(count("STKBalance"), std::to_string(2 * c.items));
  // Exactly one audit row is written for the whole run, with an empty StockCode, however many
  // batches there were.
  EXPECT_EQ(storeValue("SELECT ModCode || '|' || FormCode || '|' || StockCode || '|' || FieldName || "
                       "'|' || FieldDesc || '|' || DTODate || '|' || DTOUser FROM SysAudit"),
            "STK|STKMST||INSERT/UPDATE|INSERT/UPDATE FULL STOCK MASTER|2026/12/14|SYSTEM");
  EXPECT_EQ(count("SysAudit"), "1");
  // Both source queries must be closed once the run returns.
  EXPECT_FALSE(gData->remQuery1.active());
  EXPECT_FALSE(gData->vQuery12.active());
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, StkfmsBatchTest,
    ::testing::Values(BatchCase{49, {"49/49"}},
                      BatchCase{100, {"50/100", "100/100", "100/100"}},
                      BatchCase{120, {"50/120", "100/120", "120/120"}}),
    [](const auto& info) { return std::to_string(info.param.items) + "Items"; });

TEST_F(StkfmsTest, AFailingThirdBatchKeepsTheFirstHundredItemsOnly) {
  addItems(150);
  addWarehouse("W1");
  // Item S120 (third batch) cannot be inserted: its stock code is taken under another link.
  execSql(store(), "CREATE UNIQUE INDEX OneCode ON STKMaster ( [StockCode] ) ;");
  addItem("S120", "OTHER", "1", {}, &store());
  setTrigger("STKMAL");

  EXPECT_FALSE(stkfms_Process());

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  const std::string prefix = "SQL Error Writing Target Data : ";
  // ReturnMsg must start with the prefix, and the next check pins the rest to gErrorMessage.
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(prefix, 0), 0u);
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, prefix + gErrorMessage);
  EXPECT_NE(gErrorMessage, "");
  // 101 rows are the 100 items from the two committed batches plus the pre-existing S120/OTHER
  // row. None of S100 to S149 survive the failed batch.
  EXPECT_EQ(count("STKMaster"), "101");
  EXPECT_EQ(storeValue("SELECT MAX(StockCode) FROM STKMaster WHERE LinkCode = ''"), "S099");
  // One warehouse × 100 committed items. The pre-added S120/OTHER row gets no balance.
  EXPECT_EQ(count("STKBalance"), "100");
  // The audit row would have been in the last batch, which never committed.
  EXPECT_EQ(count("SysAudit"), "0");
  // The counter stops at the last committed batch.
  EXPECT_EQ(progress().back(), "Updating Data..100/150");
}

TEST_F(StkfmsTest, AFailingLastBatchKeepsTheEarlierBatches) {
  addItems(60);
  // With no store SysAudit table, the last batch fails on its audit insert. For 60 items that is
  // the batch of items 51 to 60.
  execSql(store(), "DROP TABLE SysAudit ;");
  setTrigger("STKPAL");

  EXPECT_FALSE(stkfms_Process());

  EXPECT_NE(gErrorMessage, "");
  // A failure in the audit-carrying last batch names STKMaster in its message, while the mid-run
  // failure above says "Target Data".
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Writing STKMaster : " + gErrorMessage);
  EXPECT_EQ(count("STKMaster"), "50");
  EXPECT_EQ(progress().back(), "Updating Data..50/60");
}

TEST_F(StkfmsTest, NoSourceItemFailsAndWritesNothing) {
  addItem("A1", "", "1", {}, nullptr);
  // Moving the only head office item to branch 002 leaves nothing for the trigger's branch.
  execSql(headOffice(), "UPDATE STKMaster SET Branch = '002' ;");
  setTrigger("STKMAL");

  EXPECT_FALSE(stkfms_Process());

  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "NO Source Data Found");
  // The log line is in mixed case, while ReturnMsg starts with "NO" in capitals.
  EXPECT_EQ(progress().back(), "No Source Data Found");
  EXPECT_EQ(count("STKMaster"), "0");
  EXPECT_EQ(count("SysAudit"), "0");
}

TEST_F(StkfmsTest, ASourceReadErrorFailsWithTheReason) {
  execSql(headOffice(), "DROP TABLE STKMaster ;");
  setTrigger("STKMAL");

  EXPECT_FALSE(stkfms_Process());

  const std::string prefix = "ERROR Reading STKMaster : ";
  ASSERT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(prefix, 0), 0u);
  const std::string reason = HeadOfficeTrigger.ReturnMsg.substr(prefix.size());
  EXPECT_NE(reason, "");
  // The log splits the message with a CR after the colon, while ReturnMsg joins it with ": ".
  EXPECT_TRUE(ui_->logged("[stkfms_GetSourceData] - ERROR Reading STKMaster :" + std::string(CR) + reason));
}

TEST_F(StkfmsTest, EveryLinkCodeIsWrittenAndTheySharePerWarehouseBalances) {
  // Same stock code under two link codes. Both rows are written, but balances are per code and
  // warehouse, so two warehouses give two balance rows, not four.
  addItem("A1", "L1", "1");
  addItem("A1", "L2", "1");
  addWarehouse("W1");
  addWarehouse("W2");
  setTrigger("STKMAL");

  ASSERT_TRUE(stkfms_Process());

  EXPECT_EQ(storeValue("SELECT group_concat(LinkCode) FROM (SELECT LinkCode FROM STKMaster ORDER BY LinkCode)"),
            "L1,L2");
  EXPECT_EQ(count("STKBalance"), "2");
}

TEST_F(StkfmsTest, BringsTheSixColumnsTheSingleItemDownloadLeaves) {
  // The store already holds A1 with old values in these six columns and StockType S. The full
  // download overwrites the six columns but keeps the store's StockType S instead of head office's
  // 9. 2.50 reads back as 2.5.
  addItem("A1", "", "S",
          {{"Lastrecvsupp", "'OLD'"}, {"AvgSalesQty", "1"}, {"ScalePrice", "'1'"},
           {"Kitweighttol", "1"}, {"Glpostgroup", "'OLD'"}, {"Onlinerange", "'OLD'"}},
          &store());
  addItem("A1", "", "9",
          {{"Lastrecvsupp", "'SUP'"}, {"AvgSalesQty", "2.50"}, {"ScalePrice", "'Y'"},
           {"Kitweighttol", "0.125"}, {"Glpostgroup", "'GL'"}, {"Onlinerange", "'R'"}});
  setTrigger("STKMAL");

  ASSERT_TRUE(stkfms_Process());

  EXPECT_EQ(storeValue("SELECT StockType || '|' || Lastrecvsupp || '|' || AvgSalesQty || '|' || "
                       "ScalePrice || '|' || Kitweighttol || '|' || Glpostgroup || '|' || "
                       "Onlinerange FROM STKMaster"),
            "S|SUP|2.5|Y|0.125|GL|R");
}

TEST_F(StkfmsTest, BothFullTypesRunThisModuleThroughTheDriver) {
  // Registers the download modules so the driver can dispatch both STKMAL and STKPAL to this
  // module.
  registerDownloadModules();
  addItems(3);
  execSql(headOffice(),
          "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp] ) VALUES ( '0','01','001','STKMAL') ;\n"
          "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp] ) VALUES ( '0','01','001','STKPAL') ;");

  // Processes both pending triggers in RecID order. The second run updates the same three items,
  // so STKMaster stays at 3 while each run adds one audit row.
  shq_ReadSvrTrig();

  EXPECT_EQ(selectValue(headOffice(), "SELECT group_concat(Status || ':' || ReturnMsg, '|') FROM "
                                      "(SELECT Status, ReturnMsg FROM SvrTrig ORDER BY RecID)"),
            "9:Processed Successfully - STKMaster: Range FULL Stock Master|"
            "9:Processed Successfully - STKMaster: Range FULL Stock Prices");
  EXPECT_EQ(count("STKMaster"), "3");
  EXPECT_EQ(count("SysAudit"), "2");
}

}  // namespace
}  // namespace qvn
