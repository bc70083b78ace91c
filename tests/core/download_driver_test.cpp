// The download driver: which rows it reads, how a row's type selects its modules, the
// status and message written back, and what happens when a read, a module or a
// write-back fails.
#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectRows;
using test::selectValue;

// A SvrTrig row for queue() to insert. The defaults (company 01, branch 001, status 0) match the
// rows shq_ReadSvrTrig picks up, so a test only overrides what it needs.
struct QueuedRow {
  std::string txTp;
  std::string stockCode;
  std::string linkCode;
  std::string co = "01";
  std::string branch = "001";
  std::string status = "0";
};

class DownloadDriverTest : public test::ServiceTest {
 protected:
  // The host and database names set here show up in the log texts, as in "Reading SvrTrig on
  // [HQSRV] QVNHO...".
  void SetUp() override {
    ServiceTest::SetUp();
    shq_HQHost = "HQSRV";
    shq_HQDBase = "QVNHO";
  }

  // Queues a row at head office; returns its RecID.
  std::string queue(const QueuedRow& row) {
    // Every value goes through sqlQuote and RecID is left to the database. Rows are queued one at
    // a time, so MAX(RecID) right after the insert is the new row.
    execSql(headOffice(),
            "INSERT INTO SvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode] ) "
            "VALUES ( " + sqlQuote(row.status) + "," + sqlQuote(row.co) + "," + sqlQuote(row.branch) +
                "," + sqlQuote(row.txTp) + "," + sqlQuote(row.stockCode) + "," +
                sqlQuote(row.linkCode) + ") ;");
    return selectValue(headOffice(), "SELECT MAX(RecID) FROM SvrTrig");
  }
  // Reads one column of one row as text, looked up by RecID.
  std::string column(const std::string& recId, const std::string& name) {
    return selectValue(headOffice(), "SELECT [" + name + "] FROM SvrTrig WHERE RecID = " + recId);
  }
  // A route that records its calls and ends as told.
  TriggerRoute route(TriggerMatch match, std::string code, bool result, std::string status,
                     std::string message = "") {
    // The entry records "code:TxTp" into calls and sets HeadOfficeTrigger.Status only when status
    // is non-empty, leaving the driver's value otherwise. It always overwrites ReturnMsg and
    // returns result.
    TriggerRoute r;
    r.match = match;
    r.code = code;
    r.entry = [this, code, result, status, message] {
      calls.push_back(code + ":" + HeadOfficeTrigger.TxTp);
      if (!status.empty()) HeadOfficeTrigger.Status = status;
      HeadOfficeTrigger.ReturnMsg = message;
      return result;
    };
    return r;
  }
  // Module calls in the order the driver made them, across every row of a cycle.
  std::vector<std::string> calls;
};

// The three rows from another company, branch or status are never read. Of the 250 waiting rows,
// the first cycle takes 200 in RecID order; with an empty dispatch table each ends as 5. ids[199],
// the 200th row, gets 5, while ids[200] stays 0.
TEST_F(DownloadDriverTest, ReadsOnlyWaitingRowsOfThisBranchTwoHundredPerCycleInRecIdOrder) {
  queue({.txTp = "ZZZZZZ", .co = "02"});
  queue({.txTp = "ZZZZZZ", .branch = "002"});
  queue({.txTp = "ZZZZZZ", .status = "9"});
  std::vector<std::string> ids;
  for (int i = 0; i < 250; ++i) ids.push_back(queue({.txTp = "R" + std::to_string(i)}));

  shq_ReadSvrTrig();

  EXPECT_EQ(column(ids[199], "Status"), "5");
  EXPECT_EQ(column(ids[200], "Status"), "0");
  EXPECT_EQ(selectValue(headOffice(), "SELECT COUNT(*) FROM SvrTrig WHERE Status = '5'"), "200");
  const auto texts = ui_->logTexts();
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts.front(), "Reading SvrTrig on [HQSRV] QVNHO...");
  EXPECT_EQ(texts[1], "Head Office Trigger Records Found to Process : 200");
  EXPECT_EQ(texts[2], "Processing HeadOffice Trigger : 1/200 - [R0]");
  // The count is joined to the text with no space between them.
  EXPECT_EQ(texts.back(), "200Head Office Trigger Records Processed...");

  ui_->log.clear();
  shq_ReadSvrTrig();
  // The second cycle takes the last 50, starting at R200.
  EXPECT_EQ(ui_->logTexts()[2], "Processing HeadOffice Trigger : 1/50 - [R200]");
  EXPECT_EQ(selectValue(headOffice(), "SELECT COUNT(*) FROM SvrTrig WHERE Status = '0' AND Branch = '001' AND CO = '01'"), "0");
  // The rows of another company, branch or status were never touched.
  EXPECT_EQ(selectValue(headOffice(), "SELECT COUNT(*) FROM SvrTrig WHERE ProcessDate = ''"), "3");

  ui_->log.clear();
  shq_ReadSvrTrig();
  // With nothing waiting, the cycle logs just two lines.
  EXPECT_EQ(ui_->logTexts(), (std::vector<std::string>{"Reading SvrTrig on [HQSRV] QVNHO...",
                                                       "--> NO Head-Office Records to Process"}));
}

TEST_F(DownloadDriverTest, WritesStatusMessageAndProcessingStampsBack) {
  // The module succeeds with status 9 and the message "not stored". On success the driver writes
  // its own "Processed Successfully" text instead.
  downloadDispatchTable = {route(TriggerMatch::Whole, "AAAAAA", true, "9", "not stored")};
  const std::string id = queue({.txTp = "AAAAAA"});

  shq_ReadSvrTrig();

  const auto rows = selectRows(headOffice(),
                               "SELECT Status, ReturnMsg, ProcessDate, ProcessTime, ProcessUser, "
                               "ProcessMacID FROM SvrTrig WHERE RecID = " + id);
  ASSERT_EQ(rows.rows.size(), 1u);
  std::vector<std::string> got;
  for (const auto& v : rows.rows[0]) got.push_back(v.asString());
  // Besides status and message, the write-back stamps the date, time, user and machine id of the
  // run.
  EXPECT_EQ(got, (std::vector<std::string>{"9", "Processed Successfully", "2026/12/14", "09:05:03",
                                           "Marlowpike", "TESTPC"}));
  EXPECT_TRUE(ui_->logged("[AAAAAA] - Processed Successfully"));
  EXPECT_TRUE(ui_->logged("1Head Office Trigger Records Processed..."));
}

// The outcome of one row by its type and what its module did.
struct OutcomeCase {
  // The name is used by PrintTo and as the suffix of the test name.
  const char* name;
  std::string txTp;
  std::string linkCode;
  std::string status;
  std::string message;
  friend void PrintTo(const OutcomeCase& c, std::ostream* os) { *os << c.name; }
};

class DownloadOutcomeTest : public DownloadDriverTest,
                            public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(DownloadOutcomeTest, StoresTheStatusAndMessageOfTheTable) {
  const OutcomeCase& c = GetParam();
  // FirstFive compares only the first five characters of TxTp with the code, so STKMS handles
  // STKMST and STKMSU. Whole needs an exact match, so STKMALX finds nothing. Matching is
  // case-sensitive, so "stkmst" is not handled.
  TriggerRoute master = route(TriggerMatch::FirstFive, "STKMS", true, "9");
  // On success this detail appends detailText and the stock code, plus " [link]" when the link
  // code is not blank. "  " counts as blank and adds nothing.
  master.detail = SuccessDetail::StockCodeAndLink;
  master.detailText = " - STKMaster: Stock Code : ";
  TriggerRoute full = route(TriggerMatch::Whole, "STKMAL", true, "9");
  full.detail = SuccessDetail::Fixed;
  full.detailText = " - STKMaster: Range FULL Stock Master";
  // The module fails with its own text, but FixedWithStockCode stores failureText followed by the
  // stock code instead: STKC2X gives "...NOT processed : A1" with status 2.
  TriggerRoute category = route(TriggerMatch::FirstFive, "STKC2", false, "", "module text");
  category.failure = FailureText::FixedWithStockCode;
  category.failureText = "ERROR - Stock Category 2 NOT processed : ";
  // Fixed failure replaces the module's message with failureText alone.
  TriggerRoute department = route(TriggerMatch::Whole, "STKDEP", false, "", "module text");
  department.failure = FailureText::Fixed;
  department.failureText = "ERROR - Department Updates NOT processed";
  // Routes with no failure kind keep the module's message, even an empty one. STKPR1 returns true
  // without setting 9, and that ends as not handled (5). LONGMS's 1500 characters are cut to 1024.
  downloadDispatchTable = {master,
                           full,
                           department,
                           category,
                           route(TriggerMatch::FirstFive, "STKPS", false, "", "pack size failed"),
                           route(TriggerMatch::Whole, "STKPR1", true, ""),
                           route(TriggerMatch::Whole, "LONGMS", false, "", std::string(1500, 'x')),
                           route(TriggerMatch::Whole, "FAILNO", false, "")};
  const std::string id = queue({.txTp = c.txTp, .stockCode = "A1", .linkCode = c.linkCode});

  shq_ReadSvrTrig();

  EXPECT_EQ(column(id, "Status"), c.status);
  EXPECT_EQ(column(id, "ReturnMsg"), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DownloadOutcomeTest,
    ::testing::Values(
        OutcomeCase{"BlankType", "   ", "", "1", "ERROR - TxTp is Blank"},
        OutcomeCase{"UnknownType", "QQQQQQ", "", "5", "Transaction Type NOT Handled by the Server"},
        OutcomeCase{"LowerCaseKnownCode", "stkmst", "", "5", "Transaction Type NOT Handled by the Server"},
        OutcomeCase{"WholeCodeWithExtraCharacter", "STKMALX", "", "5",
                    "Transaction Type NOT Handled by the Server"},
        OutcomeCase{"FirstFiveWithoutLink", "STKMST", "", "9",
                    "Processed Successfully - STKMaster: Stock Code : A1"},
        OutcomeCase{"FirstFiveWithLink", "STKMSU", "L7", "9",
                    "Processed Successfully - STKMaster: Stock Code : A1 [L7]"},
        OutcomeCase{"BlankLinkAddsNothing", "STKMST", "  ", "9",
                    "Processed Successfully - STKMaster: Stock Code : A1"},
        OutcomeCase{"FixedDetail", "STKMAL", "", "9",
                    "Processed Successfully - STKMaster: Range FULL Stock Master"},
        OutcomeCase{"FixedFailureTextWithStockCode", "STKC2X", "", "2",
                    "ERROR - Stock Category 2 NOT processed : A1"},
        OutcomeCase{"FixedFailureText", "STKDEP", "", "2", "ERROR - Department Updates NOT processed"},
        OutcomeCase{"ModuleMessage", "STKPS1", "", "2", "pack size failed"},
        OutcomeCase{"FailureWithoutMessage", "FAILNO", "", "2", ""},
        OutcomeCase{"TrueWithoutNineIsNotHandled", "STKPR1", "", "5",
                    "Transaction Type NOT Handled by the Server"},
        OutcomeCase{"LongMessageCut", "LONGMS", "", "2", std::string(1024, 'x')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadDriverTest, TheMessageIsCutAtCharactersNotBytes) {
  std::string message;
  // 1100 two-byte characters make 2200 bytes. The stored message is the first 2048 bytes, which is
  // exactly 1024 whole characters, so the cut counts characters.
  for (int i = 0; i < 1100; ++i) message += "\xC3\xA9";  // é
  downloadDispatchTable = {route(TriggerMatch::Whole, "UTF8MS", false, "", message)};
  const std::string id = queue({.txTp = "UTF8MS"});
  shq_ReadSvrTrig();
  EXPECT_EQ(column(id, "ReturnMsg"), message.substr(0, 2048));
}

// A type that passes two tests runs both modules; the first failure decides the row.
struct TwoModuleCase {
  const char* name;
  bool groupOk;
  bool usersOk;
  std::string status;
  std::string message;
  friend void PrintTo(const TwoModuleCase& c, std::ostream* os) { *os << c.name; }
};

class TwoModuleTest : public DownloadDriverTest,
                      public ::testing::WithParamInterface<TwoModuleCase> {};

TEST_P(TwoModuleTest, RunsBothInTableOrder) {
  const TwoModuleCase& c = GetParam();
  // SYSUSG matches both the Whole SYSUSG route and the FirstFive SYSUS route. Every case runs
  // both, even after the first fails, and the first failure's status and message are stored:
  // BothFail keeps "group failed".
  downloadDispatchTable = {
      route(TriggerMatch::Whole, "SYSUSG", c.groupOk, c.groupOk ? "9" : "", "group failed"),
      route(TriggerMatch::FirstFive, "SYSUS", c.usersOk, c.usersOk ? "9" : "", "users failed")};
  const std::string id = queue({.txTp = "SYSUSG"});

  shq_ReadSvrTrig();

  EXPECT_EQ(calls, (std::vector<std::string>{"SYSUSG:SYSUSG", "SYSUS:SYSUSG"}));
  EXPECT_EQ(column(id, "Status"), c.status);
  EXPECT_EQ(column(id, "ReturnMsg"), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TwoModuleTest,
    ::testing::Values(TwoModuleCase{"BothSucceed", true, true, "9", "Processed Successfully"},
                      TwoModuleCase{"FirstFailsSecondSucceeds", false, true, "2", "group failed"},
                      TwoModuleCase{"BothFail", false, false, "2", "group failed"},
                      TwoModuleCase{"SecondFails", true, false, "2", "users failed"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DownloadDriverTest, EachRowStartsWithAnEmptyBatch) {
  TriggerRoute leaves = route(TriggerMatch::Whole, "LEAVES", false, "", "left a statement");
  // LEAVES queues a statement with sg_AddSQL and returns without running it. WRITES queues its own
  // and runs the batch. Only "OWN" reaches the store, so the batch is emptied before each row;
  // otherwise LEFT would run with WRITES's statement.
  leaves.entry = [] {
    sg_AddSQL("INSERT INTO SysWH ( [CO], [Branch], [WH] ) VALUES ( '01','001','LEFT')", "");
    return false;
  };
  TriggerRoute writes = route(TriggerMatch::Whole, "WRITES", true, "9");
  writes.entry = [] {
    sg_AddSQL("INSERT INTO SysWH ( [CO], [Branch], [WH] ) VALUES ( '01','001','OWN')", "");
    HeadOfficeTrigger.Status = "9";
    return gData->qvn_ExecSQL(1);
  };
  downloadDispatchTable = {leaves, writes};
  queue({.txTp = "LEAVES"});
  queue({.txTp = "WRITES"});

  shq_ReadSvrTrig();

  EXPECT_EQ(selectValue(store(), "SELECT group_concat(WH) FROM SysWH"), "OWN");
}

TEST_F(DownloadDriverTest, AnErrorOutOfAModuleEndsThePassAndLeavesTheRestWaiting) {
  TriggerRoute throws = route(TriggerMatch::Whole, "THROWS", true, "9");
  // An exception from a module ends the whole pass. The row before it keeps its 9, while the
  // throwing row and the one after stay 0 without a write-back.
  throws.entry = []() -> bool { throw std::runtime_error("connection broken"); };
  downloadDispatchTable = {route(TriggerMatch::Whole, "OKAYOK", true, "9"), throws};
  const std::string first = queue({.txTp = "OKAYOK"});
  const std::string failing = queue({.txTp = "THROWS"});
  const std::string after = queue({.txTp = "OKAYOK"});

  shq_ReadSvrTrig();

  EXPECT_EQ(column(first, "Status"), "9");
  EXPECT_EQ(column(failing, "Status"), "0");
  EXPECT_EQ(column(after, "Status"), "0");
  // The log joins the read-error prefix and the exception text with CR.
  EXPECT_TRUE(ui_->logged(std::string("SQL Error reading SVRTRIG on [HQSRV] QVNHO") + CR +
                          "connection broken"));
  // A pass ended by an exception never logs its final count line.
  EXPECT_FALSE(ui_->logged("3Head Office Trigger Records Processed..."));
  // The next cycle takes the rows again, in the same order.
  calls.clear();
  // Now THROWS succeeds. The row that threw is taken first on the next pass, in RecID order, and
  // the already-finished first row is not run again.
  downloadDispatchTable = {route(TriggerMatch::Whole, "OKAYOK", true, "9"),
                           route(TriggerMatch::Whole, "THROWS", true, "9")};
  shq_ReadSvrTrig();
  EXPECT_EQ(calls, (std::vector<std::string>{"THROWS:THROWS", "OKAYOK:OKAYOK"}));
}

TEST_F(DownloadDriverTest, ARowThatAlwaysThrowsFailsOnItsThirdPassAndStopsBlockingTheQueue) {
  // Captured by reference, so it counts entries across passes.
  int transientCalls = 0;
  TriggerRoute always = route(TriggerMatch::Whole, "THROWS", true, "9");
  always.entry = []() -> bool { throw std::runtime_error("no such column: Foo"); };
  // A fault that clears after two passes is retried and ends well.
  TriggerRoute transient = route(TriggerMatch::Whole, "BLIPPY", true, "9");
  transient.entry = [&]() -> bool {
    if (++transientCalls <= 2) throw std::runtime_error("server away");
    HeadOfficeTrigger.Status = "9";
    return true;
  };
  downloadDispatchTable = {route(TriggerMatch::Whole, "OKAYOK", true, "9"), always, transient};
  const std::string blip = queue({.txTp = "BLIPPY"});
  const std::string failing = queue({.txTp = "THROWS"});
  const std::string behind = queue({.txTp = "OKAYOK"});

  // Per pass: BLIPPY throws on passes 1 and 2 and ends each pass; it succeeds on pass 3, where
  // THROWS then throws for the first time. THROWS throws again on pass 4. On pass 5, its third
  // throw, it is written as 2 but that pass still ends, so the row behind it only reaches 9 on
  // pass 6.
  const std::vector<std::string> expected[] = {
      {"0", "0", "0"}, {"0", "0", "0"}, {"9", "0", "0"},
      {"9", "0", "0"}, {"9", "2", "0"}, {"9", "2", "9"}};
  for (const auto& statuses : expected) {
    shq_ReadSvrTrig();
    EXPECT_EQ((std::vector<std::string>{column(blip, "Status"), column(failing, "Status"),
                                        column(behind, "Status")}),
              statuses);
  }
  // The stored message is "ERROR - " followed by the exception text, and the row is stamped like
  // any other finished row.
  EXPECT_EQ(column(failing, "ReturnMsg"), "ERROR - no such column: Foo");
  EXPECT_EQ(column(failing, "ProcessUser"), "Marlowpike");
  EXPECT_TRUE(ui_->logged("[THROWS] - ERROR - no such column: Foo"));
}

TEST_F(DownloadDriverTest, AQueueThatCannotBeReadIsLoggedOnce) {
  // Dropping the queue makes the read fail. The cycle logs the reading line and one error line:
  // the prefix, CR, then whatever text the database gave.
  execSql(headOffice(), "DROP TABLE SvrTrig ;");
  shq_ReadSvrTrig();
  const auto texts = ui_->logTexts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[1].rfind(std::string("SQL Error reading SVRTRIG on [HQSRV] QVNHO") + CR, 0), 0u);
  EXPECT_GT(texts[1].size(), std::string("SQL Error reading SVRTRIG on [HQSRV] QVNHO\r").size());
}

TEST_F(DownloadDriverTest, AFailedWriteBackLeavesTheRowWaitingAndGoesOn) {
  // Only one row may hold a given message, so the second "not handled" write-back fails.
  execSql(headOffice(), "CREATE UNIQUE INDEX OneMessage ON SvrTrig ( [ReturnMsg] ) WHERE [ReturnMsg] <> '' ;");
  // The branch 009 row is never read. The UPDATE gives it the not-handled message while it is the
  // only row, so writing that message to the refused row later breaks the index.
  queue({.txTp = "QQQQQQ", .branch = "009", .status = "9"});
  execSql(headOffice(), "UPDATE SvrTrig SET ReturnMsg = 'Transaction Type NOT Handled by the Server' ;");
  const std::string refused = queue({.txTp = "QQQQQQ"});
  const std::string blank = queue({.txTp = ""});

  shq_ReadSvrTrig();

  // The failed write-back leaves the row waiting with no stamps, and the driver moves on: the
  // blank row still gets 1, since its message differs.
  EXPECT_EQ(column(refused, "Status"), "0");
  EXPECT_EQ(column(refused, "ProcessDate"), "");
  EXPECT_EQ(column(blank, "Status"), "1");
  const auto texts = ui_->logTexts();
  bool logged = false;
  for (const auto& t : texts) logged |= t.rfind("SQL Error Writing to REMOTE SVRTRIG TABLE", 0) == 0;
  EXPECT_TRUE(logged);
  // The refused UPDATE text is saved to SQL/SQLError-RemoteDB.TXT under the executable path, with
  // RecID written quoted.
  EXPECT_EQ(os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT"),
            "UPDATE SVRTrig SET  Status = '5', ReturnMsg = 'Transaction Type NOT Handled by the "
            "Server', ProcessDate = '2026/12/14', ProcessTime = '09:05:03', ProcessUser = "
            "'Marlowpike', ProcessMacID = 'TESTPC' WHERE RecID = '" + refused + "'");
  EXPECT_TRUE(ui_->messages.empty());  // the write-back shows no dialog
}

TEST_F(DownloadDriverTest, UpdateReturnsWhetherTheRowWasWritten) {
  const std::string id = queue({.txTp = "QQQQQQ"});
  // Returns true once the row is written. The apostrophe comes back intact, so the message is
  // quoted.
  EXPECT_TRUE(shq_UpdateSvrTrig("2", "O'Brien failed", std::stoll(id)));
  EXPECT_EQ(column(id, "ReturnMsg"), "O'Brien failed");
  execSql(headOffice(), "DROP TABLE SvrTrig ;");
  // When the table is gone the update returns false and leaves no transaction open on RemoteDB.
  EXPECT_FALSE(shq_UpdateSvrTrig("2", "x", std::stoll(id)));
  EXPECT_FALSE(gData->RemoteDB.inTransaction());
}

TEST_F(DownloadDriverTest, StockMasterTypesReachTheStockMasterDownload) {
  // registerDownloadModules fills the dispatch table with the real routes. With no source data,
  // STKMST fails with "Source Data NOT FOUND" and STKPAL with "NO Source Data Found", both 2.
  // STKMSD succeeds, with the stock-code detail and no link part.
  registerDownloadModules();
  const std::string missing = queue({.txTp = "STKMST", .stockCode = "NONE", .linkCode = "L1"});
  const std::string deleted = queue({.txTp = "STKMSD", .stockCode = "NONE"});
  const std::string full = queue({.txTp = "STKPAL"});

  shq_ReadSvrTrig();

  EXPECT_EQ(column(missing, "Status"), "2");
  EXPECT_EQ(column(missing, "ReturnMsg"), "Source Data NOT FOUND");
  EXPECT_EQ(column(deleted, "Status"), "9");
  EXPECT_EQ(column(deleted, "ReturnMsg"), "Processed Successfully - STKMaster: Stock Code : NONE");
  EXPECT_EQ(column(full, "Status"), "2");
  EXPECT_EQ(column(full, "ReturnMsg"), "NO Source Data Found");
}

TEST_F(DownloadDriverTest, TypesOfModulesNotYetBuiltEndUnhandled) {
  // Each of these types matches a registered route that has no entry yet, and every such row ends
  // as not handled.
  registerDownloadModules();
  std::vector<std::string> ids;
  for (const char* txTp : {"STKSP1", "STKDEP", "STKC0A", "STKXC1", "POSLBC", "SYSUSG", "SYSMSG"})
    ids.push_back(queue({.txTp = txTp, .stockCode = "A1", .linkCode = "L7"}));

  shq_ReadSvrTrig();

  for (const auto& id : ids) {
    EXPECT_EQ(column(id, "Status"), "5") << id;
    EXPECT_EQ(column(id, "ReturnMsg"), "Transaction Type NOT Handled by the Server") << id;
  }
}

// What a row of the registered table stores once its module is there and ends as told.
struct RegisteredCase {
  const char* name;
  std::string txTp;
  bool succeeds;
  std::string status;
  std::string message;
  std::vector<std::string> modules;
  friend void PrintTo(const RegisteredCase& c, std::ostream* os) { *os << c.name; }
};

class RegisteredRouteTest : public DownloadDriverTest,
                            public ::testing::WithParamInterface<RegisteredCase> {};

TEST_P(RegisteredRouteTest, StoresTheTextsOfItsRoute) {
  const RegisteredCase& c = GetParam();
  registerDownloadModules();
  // Stand-ins for the modules later work adds, each at its own place in the order.
  for (TriggerRoute& r : downloadDispatchTable) {
    if (r.entry) continue;
    r.entry = [this, code = r.code, ok = c.succeeds] {
      calls.push_back(code);
      if (ok) HeadOfficeTrigger.Status = "9";
      HeadOfficeTrigger.ReturnMsg = "module text";
      return ok;
    };
  }
  const std::string id = queue({.txTp = c.txTp, .stockCode = "A1", .linkCode = "L7"});

  shq_ReadSvrTrig();

  EXPECT_EQ(column(id, "Status"), c.status);
  EXPECT_EQ(column(id, "ReturnMsg"), c.message);
  EXPECT_EQ(calls, c.modules);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RegisteredRouteTest,
    ::testing::Values(
        RegisteredCase{"PricesDetail", "STKSPU", true, "9",
                       "Processed Successfully - Prices: Stock Code : A1 [L7]", {"STKSP"}},
        RegisteredCase{"DepartmentText", "STKDEP", false, "2",
                       "ERROR - Department Updates NOT processed", {"STKDEP"}},
        RegisteredCase{"SubDepartmentText", "STKSD1", false, "2",
                       "ERROR - Department Updates NOT processed", {"STKSD"}},
        RegisteredCase{"CategoryText", "STKC3A", false, "2",
                       "ERROR - Stock Category 3 NOT processed : A1", {"STKC3"}},
        RegisteredCase{"ModuleMessage", "STKVX1", false, "2", "module text", {"STKVX"}},
        RegisteredCase{"NoDetail", "DSPINV", true, "9", "Processed Successfully", {"DSPINV"}},
        RegisteredCase{"UserGroupsThenUsers", "SYSUSG", true, "9", "Processed Successfully",
                       {"SYSUSG", "SYSUS"}},
        RegisteredCase{"UsersOnly", "SYSUSA", true, "9", "Processed Successfully", {"SYSUS"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn
