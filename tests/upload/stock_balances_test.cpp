/*
 * Tests the stock-balance upload, which copies a store's STKBalance rows into head office's
 * STKBalance. Each test fills the store table with numbered rows. It then runs the upload in one
 * of two ways: through the queue driver sbr_ReadSvrTrig, or by setting BranchTrigger and calling
 * sbr_STKBAL_UploadBalances directly. Results are read back from head office, from the trigger's
 * Status and ReturnMsg, and from the routine's progress lines in the run log. The cases cover
 * writing in batches of a hundred, the warehouse filter, a failing middle batch, and failures on
 * the write side and the read side.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "platform/os/program.h"
#include "tests/upload/upload_fixture.h"
#include "upload/stock_balances.h"

namespace qvn {
namespace {

class StockBalancesTest : public test::UploadTest {
 protected:
  // `count` balance rows of warehouse `wh`, stock codes <prefix>1 ... <prefix>count.
  void addBalances(const std::string& wh, int count, const std::string& prefix) {
    // All rows go into one string so the store gets them in a single execSql call. For example,
    // addBalances("01", 2, "A") gives A1 with OnHand 1.5 and A2 with OnHand 2.5, each with
    // SalesOrder 2, Laybye 1 and AP 12. Lastsupplier repeats the stock code, so every row's
    // supplier is distinct unless a test changes one.
    std::string sql;
    for (int i = 1; i <= count; ++i)
      sql += "INSERT INTO STKBalance ([CO],[Branch],[StockCode],[Wh],[OnHand],[SalesOrder],[Laybye],[AP],"
             "[Lastsupplier],[DTOUser]) VALUES ('01','001','" + prefix + std::to_string(i) + "','" + wh + "'," +
             std::to_string(i) + ".5,2,1,12,'" + prefix + std::to_string(i) + "','TILL') ;";
    test::execSql(store(), sql);
  }
  // The warehouse travels in the trigger's StockCode field, not in a field of its own.
  static TTriggerRecord balances(const std::string& warehouse) {
    TTriggerRecord t = trigger("STKBAL");
    t.StockCode = warehouse;
    return t;
  }
  // Each kept line is cut from the routine's name onward, so whatever the log puts before that
  // name is ignored in comparisons.
  std::vector<std::string> progress() {
    std::vector<std::string> out;
    for (const auto& line : ui_->log)
      if (line.find("sbr_STKBAL_UploadBalances : ") != std::string::npos)
        out.push_back(line.substr(line.find("sbr_STKBAL_UploadBalances : ")));
    return out;
  }
};

TEST_F(StockBalancesTest, AllWarehousesInBatchesOfAHundred) {
  addBalances("01", 150, "A");
  addBalances("02", 100, "B");
  // Head office already holds A1 in 01: only the four quantities and the stamps change.
  test::execSql(headOffice(), "INSERT INTO STKBalance ([CO],[Branch],[StockCode],[Wh],[OnHand],[SalesOrder],"
                              "[Lastsupplier],[DTOUser]) VALUES ('01','001','A1','01',99,7,'HOSUPP','HOUSER')");
  // The padded " *ALL* " still selects every warehouse: 150 rows from 01 plus 100 from 02 reach
  // head office.
  queue(balances(" *ALL* "));

  sbr_ReadSvrTrig();

  EXPECT_EQ(rows(store(), "SELECT Status, ReturnMsg FROM SvrTrig"), "9|Processed Successfully");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKBalance"), "250");
  // The existing A1 row takes OnHand 1.5 and Laybye 1 from the store but keeps head office's
  // SalesOrder 7 and Lastsupplier HOSUPP. Its user, machine and date stamps are replaced by the
  // service's.
  EXPECT_EQ(ho("SELECT OnHand, SalesOrder, Laybye, Lastsupplier, DTOUser, DTOMacID, DTODate FROM STKBalance "
               "WHERE StockCode = 'A1'"),
            "1.5|7|1|HOSUPP|SYSTEM|TESTPC|2026/12/14");
  // A new row is the store's, with this service's stamps.
  EXPECT_EQ(ho("SELECT Wh, OnHand, SalesOrder, AP, Lastsupplier, DTOUser FROM STKBalance WHERE StockCode = 'B100'"),
            "02|100.5|2|12|B100|SYSTEM");
  // A balance upload queues no head-office trigger row.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  // With 250 rows, counts are logged after each batch: 100, 200, then the partial last batch at
  // 250.
  EXPECT_EQ(progress(), (std::vector<std::string>{
                            "sbr_STKBAL_UploadBalances : Reading Source Data",
                            "sbr_STKBAL_UploadBalances : Reading Records : 250",
                            "sbr_STKBAL_UploadBalances : Writing Target Records ",
                            "sbr_STKBAL_UploadBalances : Writing Target Records - Records Written : 100",
                            "sbr_STKBAL_UploadBalances : Writing Target Records - Records Written : 200",
                            "sbr_STKBAL_UploadBalances : Writing Target Records - Records Written : 250"}));
  EXPECT_FALSE(gData->vQuery1.active());
}

TEST_F(StockBalancesTest, WarehouseFilter) {
  addBalances("01", 3, "A");
  addBalances("02", 2, "B");
  addBalances("", 1, "C");
  struct Case {
    const char* filter;
    const char* written;
  };
  // An empty filter matches only the row with an empty warehouse (C1), and "03" matches nothing
  // yet still succeeds with Status 9.
  const Case cases[] = {{"01", "A1,A2,A3"}, {"", "C1"}, {"*ALL*", "A1,A2,A3,B1,B2,C1"}, {"03", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    // Head office is emptied each time so the written list holds only this case's rows.
    test::execSql(headOffice(), "DELETE FROM STKBalance");
    BranchTrigger = balances(c.filter);
    ASSERT_TRUE(sbr_STKBAL_UploadBalances()) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(BranchTrigger.Status, "9");
    EXPECT_EQ(ho("SELECT group_concat(StockCode) FROM (SELECT StockCode FROM STKBalance ORDER BY StockCode)"),
              c.written);
  }
  // After the loop vQuery1 holds the query of the last case, "03", which shows how the warehouse
  // is appended as its own AND term.
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM STKBalance WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = '001'", " AND WH = '03'"}));
  // An empty read still logs a final written count of 0.
  EXPECT_EQ(progress().back(), "sbr_STKBAL_UploadBalances : Writing Target Records - Records Written : 0");
}

TEST_F(StockBalancesTest, FailedSecondBatchKeepsTheFirst) {
  addBalances("01", 250, "A");
  // Row 150 repeats row 50's supplier, which head office refuses.
  test::execSql(store(), "UPDATE STKBalance SET Lastsupplier = 'A50' WHERE StockCode = 'A150'");
  // Row 150 falls in the second batch (rows 101 to 200) and collides with row 50 from the first.
  // The first hundred stay at head office, the second batch is lost as a whole, and the third is
  // never written.
  test::execSql(headOffice(), "CREATE UNIQUE INDEX UX_Test ON STKBalance ([Lastsupplier])");
  BranchTrigger = balances("01");

  EXPECT_FALSE(sbr_STKBAL_UploadBalances());

  // On failure Status stays at the "5" the fixture set, not the "9" of success.
  EXPECT_EQ(BranchTrigger.Status, "5");
  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing STKBalance : ", 0), 0u) << BranchTrigger.ReturnMsg;
  EXPECT_EQ(ho("SELECT COUNT(*) FROM STKBalance"), "100");
  EXPECT_EQ(progress().back(), "sbr_STKBAL_UploadBalances : Writing Target Records - Records Written : 100");
}

TEST_F(StockBalancesTest, FailedReadAndFailedLastBatchCarryTheReason) {
  addBalances("01", 1, "A");
  // With head office's table gone, the write fails and the error file keeps the batch; with one
  // row, that batch is a single statement.
  test::execSql(headOffice(), "DROP TABLE STKBalance");
  BranchTrigger = balances("01");
  EXPECT_FALSE(sbr_STKBAL_UploadBalances());
  EXPECT_NE(BranchTrigger.ReturnMsg.find("STKBalance"), std::string::npos) << BranchTrigger.ReturnMsg;
  // The statement of one balance row, as the error file keeps it.
  const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
  // An existing row gets only Onhand, Laybye, Dispatch, Intransit and the four stamps, while a new
  // row gets the full column list.
  EXPECT_EQ(batch.rfind("IF EXISTS ( SELECT RECID FROM STKBalance WHERE CO = '01' AND Branch = '001' AND "
                        "StockCode = 'A1' AND WH = '01' ) UPDATE STKBalance SET [Onhand] = '1.5',[Laybye] = '1',"
                        "[Dispatch] = '0',[Intransit] = '0',[DTODate] = '2026/12/14',[DTOTime] = '09:05:03',"
                        "[DTOUser] = 'SYSTEM',[DTOMacID] = 'TESTPC' WHERE CO = '01' AND Branch = '001' AND "
                        "StockCode = 'A1' AND WH = '01' ELSE INSERT INTO STKBalance ( [CO],[Branch],[StockCode],"
                        "[LinkCode],[AP],[Wh],[Onhand],",
                        0),
            0u)
      << batch;
  EXPECT_NE(batch.find(" ) VALUES ( '01','001','A1','','12','01','1.5','2','0','1','0','0','0','0','A1','0','0','',"
                       "'0','','','','','','2026/12/14','09:05:03','SYSTEM','TESTPC','0',"),
            std::string::npos);

  // Dropping the store's table makes the read fail instead, before any write.
  test::execSql(store(), "DROP TABLE STKBalance");
  BranchTrigger = balances("01");
  EXPECT_FALSE(sbr_STKBAL_UploadBalances());
  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error reading Branch STKBalance\r", 0), 0u) << BranchTrigger.ReturnMsg;
}

}  // namespace
}  // namespace qvn
