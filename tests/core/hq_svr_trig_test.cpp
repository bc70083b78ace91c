/*
 * Checks THQSvrTrig, which validates a company, branch and transaction type and builds INSERT
 * statements for the HQSvrTrig table into ReturnSQL. GenerateSQL answers "0" on success or a
 * numbered message on failure. A failure leaves ReturnSQL empty. Prepare resets every field to its
 * defaults and clears the statement, so it comes before each fresh use. In all-branches mode the
 * object reads SYSBranch on the connection it was built with and writes one statement per
 * qualifying branch.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/hq_svr_trig.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

class HQSvrTrigTest : public test::ServiceTest {
 protected:
  // Inserts one SYSBranch row on the head-office database. The codes are pasted in unescaped, so
  // callers pass plain codes without quotes.
  void addBranch(const std::string& co, const std::string& branch, const std::string& trading,
                 const std::string& category) {
    test::execSql(headOffice(), "INSERT INTO SYSBranch ([CO],[Branch],[TradingBranch],[BranchCategory]) "
                                "VALUES ('" + co + "','" + branch + "','" + trading + "','" +
                                    category + "')");
  }
};

TEST_F(HQSvrTrigTest, EveryCheckRunsAndTheLastFailureIsReported) {
  struct Case {
    const char* co;
    const char* branch;
    const char* txtp;
    const char* expected;
  };
  // A code of one space counts as blank. The last row has both company and branch blank and
  // expects the branch message, so the checks all run and a later failure replaces an earlier one.
  const Case cases[] = {
      {" ", "001", "POSCSH", "1 - Company Code is Blank"},
      {"01", "", "POSCSH", "2 - Branch Code is Blank"},
      {"", "001", "", "3 - Transaction Type is Blank"},
      {"", "", "POSCSH", "2 - Branch Code is Blank"},
  };
  for (const auto& c : cases) {
    THQSvrTrig t(headOffice());
    t.Prepare();
    t.CO = c.co;
    t.Branch = c.branch;
    t.TxTp = c.txtp;
    EXPECT_EQ(t.GenerateSQL(), c.expected);
    // A failed validation keeps no statement.
    EXPECT_EQ(t.ReturnSQL(), "");
  }
}

TEST_F(HQSvrTrigTest, OneRowWithDefaultCreatorStamps) {
  THQSvrTrig t(headOffice());
  t.Prepare();
  // Prepare's defaults: single-row mode and priority 9. The priority does not appear among the
  // written columns.
  EXPECT_EQ(t.AllBranches, "N");
  EXPECT_EQ(t.Priority, 9);
  t.CO = "01";
  t.Branch = "001";
  t.TxTp = "POSCSH";
  t.Account = "CASH";
  t.DocNo = "INV1";
  t.Description1 = "O'Brien's";
  // In single-row mode the excluded branch is ignored, so the row for 001 is still written.
  t.ExcludeBranch = "001";  // only all-branches mode uses it
  ASSERT_EQ(t.GenerateSQL(), "0");
  // The apostrophes in Description1 come out doubled. The creation date, time, user and MAC come
  // from the test session and clock because none were given, and the processing columns stay
  // blank.
  EXPECT_EQ(t.ReturnSQL(),
            "INSERT INTO HQSvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], "
            "[Description1], [PriceCode],  [Account], [SubAccount], [DocNo], [Text1], [Text2], "
            "[Text3], [CreateDate], [CreateTime],  [CreateUser], [CreateMacID], [ProcessDate], "
            "[ProcessTime], [ProcessUser], [ProcessMacID],  [ReturnMSG]    ) VALUES ( "
            "'0','01','001','POSCSH','','','O''Brien''s','','CASH','','INV1','','','',"
            "'2026/12/14','09:05:03','Quenbrast','00-00-00-00','','','','','')");
  // Running the statement and reading it back proves the doubled quotes store the original text.
  test::execSql(headOffice(), t.ReturnSQL());
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT Description1 FROM HQSvrTrig"), "O'Brien's");

  // Stamps the caller gives are kept; Prepare makes the object reusable.
  t.CreateUser = "ME";
  t.CreateDate = "2026/01/01";
  // A second GenerateSQL without Prepare keeps the stamps the caller set and fills only the ones
  // still blank.
  ASSERT_EQ(t.GenerateSQL(), "0");
  EXPECT_NE(t.ReturnSQL().find("'2026/01/01','09:05:03','ME','00-00-00-00'"), std::string::npos);
  t.Prepare();
  EXPECT_EQ(t.ReturnSQL(), "");
  EXPECT_EQ(t.CO, "");
  EXPECT_EQ(t.CreateUser, "");
}

TEST_F(HQSvrTrigTest, AllBranchesModeWritesOneRowPerTradingBranch) {
  // Of these rows only 001, 002 and 003 qualify. 000 is the head office, HQ1 is excluded, 004 is
  // not trading and 005 belongs to company 02. 002 has a blank category and still counts.
  addBranch("01", "000", "Y", "H");   // head office itself
  addBranch("01", "003", "Y", "S");
  addBranch("01", "001", "Y", "S");
  addBranch("01", "HQ1", "Y", "S");   // excluded below
  addBranch("01", "002", "Y", "");
  addBranch("01", "004", "N", "S");   // not trading
  addBranch("02", "005", "Y", "S");   // another company

  THQSvrTrig t(headOffice());
  t.Prepare();
  t.AllBranches = "Y";
  t.ExcludeBranch = "HQ1";
  t.CO = "01";
  t.Branch = "HQ1";
  t.TxTp = "STKMST";
  ASSERT_EQ(t.GenerateSQL(), "0");
  const std::string sql = t.ReturnSQL();
  std::vector<std::string> branches;
  // Each statement for company 01 contains this 19-character marker, and the three characters
  // after it are the branch. The rows come out in branch-code order, not insertion order.
  for (std::size_t pos = 0; (pos = sql.find("VALUES ( '0','01','", pos)) != std::string::npos;) {
    pos += 19;
    branches.push_back(sql.substr(pos, 3));
  }
  EXPECT_EQ(branches, (std::vector<std::string>{"001", "002", "003"}));
  // Every statement, the last included, ends in " ;", and the next INSERT follows with no
  // separator.
  EXPECT_EQ(sql.size() - sql.rfind(") ;"), 3u);
  EXPECT_NE(sql.find("'') ;INSERT INTO HQSvrTrig ( "), std::string::npos);

  // Without an excluded branch every trading branch gets its row.
  t.ExcludeBranch = "";
  ASSERT_EQ(t.GenerateSQL(), "0");
  EXPECT_NE(t.ReturnSQL().find("'0','01','HQ1'"), std::string::npos);

  // No trading branch at all: success with nothing to write.
  t.CO = "03";
  // A company with no trading branch is a success with nothing to run.
  EXPECT_EQ(t.GenerateSQL(), "0");
  EXPECT_EQ(t.ReturnSQL(), "");
}

// The common database lacks SYSBranch, so the branch read fails. The message starts with error
// number 9 and the table name, followed by the database's own error text.
TEST_F(HQSvrTrigTest, BranchReadErrorIsReported) {
  // The common database has no SYSBranch table.
  THQSvrTrig t(common());
  t.Prepare();
  t.AllBranches = "Y";
  t.CO = "01";
  t.Branch = "001";
  t.TxTp = "STKMST";
  const std::string result = t.GenerateSQL();
  EXPECT_EQ(result.rfind("9 - SQL Error on Table: SYSBranch:-\r", 0), 0u) << result;
}

// The expected row creator is SYSTEM on TESTPC, not the defaults seen in the single-row test, so
// the copy stamps the running service's user and machine. ReturnMsg is left out and its column
// stays blank.
TEST_F(HQSvrTrigTest, TriggerCopyStampsThisService) {
  TTriggerRecord trigger;
  trigger.CO = "01";
  trigger.Branch = "001";
  trigger.TxTp = "CMNMAC";
  trigger.StockCode = "S";
  trigger.LinkCode = "L";
  trigger.Description1 = "D";
  trigger.PriceCode = "P";
  trigger.Account = "A";
  trigger.SubAccount = "SA";
  trigger.DocNo = "N";
  trigger.Text1 = "T1";
  trigger.Text2 = "T2";
  trigger.Text3 = "T3";
  trigger.ReturnMsg = "not copied";
  THQSvrTrig t(headOffice());
  t.Prepare();
  copyTriggerToHQSvrTrig(trigger, t);
  ASSERT_EQ(t.GenerateSQL(), "0");
  EXPECT_NE(t.ReturnSQL().find("VALUES ( '0','01','001','CMNMAC','S','L','D','P','A','SA','N','T1','T2','T3',"
                               "'2026/12/14','09:05:03','SYSTEM','TESTPC','','','','','')"),
            std::string::npos)
      << t.ReturnSQL();
}

}  // namespace
}  // namespace qvn
