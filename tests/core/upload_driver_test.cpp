/*
 * Drives sbr_ReadSvrTrig over an SvrTrig queue in a store database. The checks show that a pass
 * reads waiting rows of one company and branch, ordered by RecID, takes at most 200, and passes
 * each to the module whose route code equals the row's TxTp exactly. Status, message, date, time,
 * user and machine are then written back to that row. Modules exchange the row through the shared
 * BranchTrigger and build head-office SQL through sg_AddSQL. An exception escaping a module ends
 * the pass, and uploadEscapedErrors counts such escapes per row until the third one fails it.
 * CMNMAC rows need no route and are copied into the head-office HQSvrTrig.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

class UploadDriverTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // These names appear in the first log line, "Reading SvrTrig on [STORESRV] QVNSTORE...".
    sbr_StoreHost = "STORESRV";
    sbr_StoreDBase = "QVNSTORE";
  }

  // By default a row is waiting (Status '0') for company 01 and branch 001; rows get RecIDs 1, 2,
  // ... in insertion order, which row(id) relies on.
  void addTrigger(const std::string& txtp, const std::string& co = "01",
                  const std::string& branch = "001", const std::string& status = "0",
                  const std::string& docNo = "") {
    test::execSql(store(),
                  "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[DocNo]) VALUES ('" + status +
                      "','" + co + "','" + branch + "','" + txtp + "','" + docNo + "')");
  }

  struct Row {
    std::string status, message, date, time, user, mac;
  };
  // Reads one queue row by RecID; rows.at(0) throws std::out_of_range if the RecID has no row.
  Row row(int recId) {
    const auto rs = test::selectRows(
        store(), "SELECT Status, ReturnMsg, ProcessDate, ProcessTime, ProcessUser, ProcessMacID "
                 "FROM SvrTrig WHERE RecID = " + std::to_string(recId));
    const auto& r = rs.rows.at(0);
    return {r[0].asString(), r[1].asString(), r[2].asString(),
            r[3].asString(), r[4].asString(), r[5].asString()};
  }

  // A module that records the rows it saw and ends as told.
  std::vector<std::string> seen;
  // The entry records TxTp:DocNo:Status as found on entry, then sets Status only when one is
  // given, so "" keeps the status the driver set. ReturnMsg is always overwritten, and the entry
  // returns the given result.
  std::function<bool()> module(const std::string& status, bool result, const std::string& msg = "") {
    return [this, status, result, msg] {
      seen.push_back(BranchTrigger.TxTp + ":" + BranchTrigger.DocNo + ":" + BranchTrigger.Status);
      if (!status.empty()) BranchTrigger.Status = status;
      BranchTrigger.ReturnMsg = msg;
      return result;
    };
  }
};

// Only rows 1 and 5 are waiting for 01/001; the others differ in branch, company or status.
// Modules see Status 5 on entry, and on success the driver's message replaces the module's.
TEST_F(UploadDriverTest, WorksOwnWaitingRowsInOrderAndWritesTheOutcomeBack) {
  addTrigger("POSCSH", "01", "001", "0", "D1");
  addTrigger("POSCSH", "01", "002", "0", "OTHER-BRANCH");
  addTrigger("POSCSH", "02", "001", "0", "OTHER-CO");
  addTrigger("POSCSH", "01", "001", "9", "DONE");
  addTrigger("POSCSR", "01", "001", "0", "D2");
  setUploadModuleRoutes({{.code = "POSCSH", .entry = module("9", true)},
                         {.code = "POSCSR", .entry = module("9", true)}});

  sbr_ReadSvrTrig();

  EXPECT_EQ(seen, (std::vector<std::string>{"POSCSH:D1:5", "POSCSR:D2:5"}));
  for (int id : {1, 5}) {
    const Row r = row(id);
    EXPECT_EQ(r.status, "9");
    EXPECT_EQ(r.message, "Processed Successfully");
    EXPECT_EQ(r.date, "2026/12/14");
    EXPECT_EQ(r.time, "09:05:03");
    EXPECT_EQ(r.user, "BRSERVER");
    EXPECT_EQ(r.mac, "TESTPC");
  }
  // Rows from another branch or company are left waiting, and the finished row 4 gets no process
  // date.
  EXPECT_EQ(row(2).status, "0");
  EXPECT_EQ(row(3).status, "0");
  EXPECT_EQ(row(4).date, "");

  const std::vector<std::string> expectedLog = {
      "Reading SvrTrig on [STORESRV] QVNSTORE...",
      "Records Found to Process : 2",
      "Processing : 1/2 - [POSCSH]",
      "[POSCSH] - Processed Successfully",
      "Processing : 2/2 - [POSCSR]",
      "[POSCSR] - Processed Successfully",
      "2 Records Processed...",
  };
  EXPECT_EQ(ui_->logTexts(), expectedLog);
  // The pass reads at most 200 rows without locks, oldest RecID first.
  EXPECT_EQ(gData->vQryTrig.sqlLines(),
            (std::vector<std::string>{"SELECT TOP(200) * FROM SvrTrig WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = '001'", " AND Status = '0'", " ORDER BY RecID "}));
}

TEST_F(UploadDriverTest, NoWaitingRows) {
  addTrigger("POSCSH", "01", "001", "2");
  sbr_ReadSvrTrig();
  EXPECT_TRUE(ui_->logged("NO BRANCH TRIGGERS TO PROCESS"));
  EXPECT_EQ(row(1).status, "2");
}

// A blank TxTp fails with status 1. An unmatched code, a route without an entry, or a module that
// returns true without setting a status all end at 5 "NOT Handled". A module that returns false
// ends at 2 with its own message, which may be empty.
TEST_F(UploadDriverTest, OutcomeOfEachKindOfRow) {
  struct Case {
    const char* txtp;
    const char* status;
    const char* message;
  };
  const Case cases[] = {
      {"   ", "1", "ERROR - TxTp is Blank"},
      {"XXXXXX", "5", "Transaction Type NOT Handled by the Server"},
      {"okmod", "5", "Transaction Type NOT Handled by the Server"},  // codes are case-sensitive
      {"OKMOD ", "5", "Transaction Type NOT Handled by the Server"},  // the whole code
      {"OKMOD", "9", "Processed Successfully"},
      {"FAILMSG", "2", "[1] it broke"},
      {"FAILNOMSG", "2", ""},
      {"NOSTATUS", "5", "Transaction Type NOT Handled by the Server"},
      {"NOENTRY", "5", "Transaction Type NOT Handled by the Server"},
  };
  // RecIDs follow the order of cases, which the id++ loop below relies on.
  for (const auto& c : cases) addTrigger(c.txtp);
  setUploadModuleRoutes({{.code = "OKMOD", .entry = module("9", true, "left behind")},
                         {.code = "FAILMSG", .entry = module("", false, "[1] it broke")},
                         {.code = "FAILNOMSG", .entry = module("", false)},
                         {.code = "NOSTATUS", .entry = module("", true)},
                         {.code = "NOENTRY"}});
  sbr_ReadSvrTrig();
  int id = 1;
  for (const auto& c : cases) {
    const Row r = row(id++);
    EXPECT_EQ(r.status, c.status) << c.txtp;
    EXPECT_EQ(r.message, c.message) << c.txtp;
  }
  EXPECT_TRUE(ui_->logged("[FAILMSG] - [1] it broke"));
}

TEST_F(UploadDriverTest, LongMessageIsCutToItsFirst1024Characters) {
  // Two-byte characters: 1024 characters are 2048 bytes, none of them split.
  std::string message;
  // 1500 two-byte characters are 3000 bytes; keeping 1024 characters keeps 2048 bytes, so the cut
  // counts characters, not bytes.
  for (int i = 0; i < 1500; ++i) message += "\xC3\xA9";
  addTrigger("LONG");
  setUploadModuleRoutes({{.code = "LONG", .entry = module("", false, message)}});
  sbr_ReadSvrTrig();
  EXPECT_EQ(row(1).message, message.substr(0, 2048));
}

// Of 201 waiting rows, the first pass works RecIDs 1 to 200 and logs 200; row 201 waits for the
// next pass.
TEST_F(UploadDriverTest, AtMost200RowsPerPass) {
  std::string batch;
  for (int i = 0; i < 201; ++i)
    batch += "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp]) VALUES ('0','01','001','OKMOD') ;\n";
  test::execSql(store(), batch);
  setUploadModuleRoutes({{.code = "OKMOD", .entry = module("9", true)}});
  sbr_ReadSvrTrig();
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_EQ(row(200).status, "9");
  EXPECT_EQ(row(201).status, "0");
  EXPECT_TRUE(ui_->logged("200 Records Processed..."));
  sbr_ReadSvrTrig();
  EXPECT_EQ(row(201).status, "9");
}

// The throw at row 2 stops the pass after row 1. Rows 2 and 3 stay waiting, the exception text is
// logged after a carriage return, and no final count is logged.
TEST_F(UploadDriverTest, AnEscapingExceptionEndsThePassAndLeavesTheRestWaiting) {
  addTrigger("OKMOD");
  addTrigger("THROW");
  addTrigger("OKMOD");
  setUploadModuleRoutes({{.code = "OKMOD", .entry = module("9", true)},
                         {.code = "THROW", .entry = [] () -> bool { throw std::runtime_error("no such column"); }}});
  sbr_ReadSvrTrig();
  EXPECT_EQ(row(1).status, "9");
  EXPECT_EQ(row(2).status, "0");
  EXPECT_EQ(row(3).status, "0");
  EXPECT_TRUE(ui_->logged("SQL Error reading Branch SVRTRIG\rno such column"));
  EXPECT_FALSE(ui_->logged("3 Records Processed..."));
}

// The thrower is first, so passes 1 and 2 end at it and leave both rows waiting. Pass 3 fails it
// with status 2 but still ends there, and only pass 4 reaches row 2. A non-std exception such as
// 42 is reported as "Unknown error".
TEST_F(UploadDriverTest, ARowThatAlwaysThrowsFailsOnItsThirdPassAndStopsBlockingTheQueue) {
  addTrigger("THROW");
  addTrigger("OKMOD");
  setUploadModuleRoutes({{.code = "OKMOD", .entry = module("9", true)},
                         {.code = "THROW", .entry = []() -> bool { throw 42; }}});
  const std::vector<std::string> expected[] = {{"0", "0"}, {"0", "0"}, {"2", "0"}, {"2", "9"}};
  for (const auto& statuses : expected) {
    sbr_ReadSvrTrig();
    EXPECT_EQ((std::vector<std::string>{row(1).status, row(2).status}), statuses);
  }
  EXPECT_EQ(row(1).message, "ERROR - Unknown error");
  EXPECT_EQ(row(1).user, "BRSERVER");
  EXPECT_TRUE(ui_->logged("SQL Error reading Branch SVRTRIG\rUnknown error"));
}

TEST_F(UploadDriverTest, TheEscapeCountIsKeptPerRowAndStartsAfreshAfterAReset) {
  addTrigger("THROW");
  setUploadModuleRoutes({{.code = "THROW", .entry = []() -> bool { throw std::runtime_error("x"); }}});
  sbr_ReadSvrTrig();
  sbr_ReadSvrTrig();
  // A restart forgets the two escapes.
  uploadEscapedErrors.clear();
  // After the clear, two more escapes leave the row waiting; the third fails it with "ERROR - "
  // plus the exception text.
  sbr_ReadSvrTrig();
  sbr_ReadSvrTrig();
  EXPECT_EQ(row(1).status, "0");
  sbr_ReadSvrTrig();
  EXPECT_EQ(row(1).status, "2");
  EXPECT_EQ(row(1).message, "ERROR - x");
}

// The batch from sg_AddSQL is sent to head office by rem_ExecSQL. Only 'WRITE' arrives there, so
// LEAVE's unsent statement was dropped before the next row; a blank status also means nothing is
// written back.
TEST_F(UploadDriverTest, EachRowStartsWithAnEmptyBatch) {
  addTrigger("LEAVE");
  addTrigger("WRITE");
  setUploadModuleRoutes(
      {{.code = "LEAVE",
        .entry = [] {
          // A module that builds part of its batch, then gives up without a status.
          sg_AddSQL("INSERT INTO HQSvrTrig ([TxTp]) VALUES ('LEFTOVER')");
          BranchTrigger.Status = "";
          return true;
        }},
       {.code = "WRITE", .entry = [] {
          sg_AddSQL("INSERT INTO HQSvrTrig ([TxTp]) VALUES ('WRITE')");
          if (!gData->rem_ExecSQL(1)) return false;
          BranchTrigger.Status = "9";
          return true;
        }}});
  sbr_ReadSvrTrig();
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT group_concat(TxTp) FROM HQSvrTrig"), "WRITE");
  EXPECT_EQ(row(1).status, "0");  // no status: nothing written back
  EXPECT_EQ(row(2).status, "9");
}

// The module runs, but the UPDATE fails on the missing column. The row stays waiting, one message
// reaches the UI, the failed statement is written to SQL/SQLError-Quorvan.TXT under gExePath, and
// the row still counts as processed.
TEST_F(UploadDriverTest, FailedWriteBackLeavesTheRowWaiting) {
  // A queue table without ProcessMacID: the row is read and worked, its outcome
  // cannot be written.
  test::execSql(store(),
                "DROP TABLE SvrTrig ; CREATE TABLE SvrTrig ([RecID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                "[Status] TEXT, [CO] TEXT, [Branch] TEXT, [TxTp] TEXT, [StockCode] TEXT, [LinkCode] TEXT, "
                "[Description1] TEXT, [PriceCode] TEXT, [Account] TEXT, [SubAccount] TEXT, [DocNo] TEXT, "
                "[Text1] TEXT, [Text2] TEXT, [Text3] TEXT, [ReturnMsg] TEXT, [ProcessDate] TEXT, "
                "[ProcessTime] TEXT, [ProcessUser] TEXT) ;");
  addTrigger("OKMOD");
  setUploadModuleRoutes({{.code = "OKMOD", .entry = module("9", true)}});
  sbr_ReadSvrTrig();
  EXPECT_EQ(seen.size(), 1u);
  EXPECT_EQ(test::selectValue(store(), "SELECT Status FROM SvrTrig"), "0");
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-Quorvan.TXT"),
            "UPDATE SvrTrig SET  Status = '9', ReturnMsg = 'Processed Successfully', "
            "ProcessDate = '2026/12/14', ProcessTime = '09:05:03', ProcessUser = 'BRSERVER', "
            "ProcessMacID = 'TESTPC' WHERE RECID = '1' ;");
  EXPECT_TRUE(ui_->logged("1 Records Processed..."));
}

TEST_F(UploadDriverTest, CmnmacRowIsForwardedToTheHeadOfficeQueue) {
  test::execSql(store(),
                "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[Description1],"
                "[PriceCode],[Account],[SubAccount],[DocNo],[Text1],[Text2],[Text3],[CreateUser],[ReturnMsg]) "
                "VALUES ('0','01','001','CMNMAC','S1','L1','Mac''s','P1','A1','SA1','N1','T1','T2','T3','TILL','x')");
  // No route is set; CMNMAC is handled by the driver itself.
  sbr_ReadSvrTrig();
  const Row r = row(1);
  EXPECT_EQ(r.status, "9");
  EXPECT_EQ(r.message, "Processed Successfully");
  const auto rs = test::selectRows(headOffice(), "SELECT * FROM HQSvrTrig");
  ASSERT_EQ(rs.rows.size(), 1u);
  std::string got;
  // Starts at 1 to skip the first column. The expected text shows the row's fields copied, with
  // Mac's quote kept intact. Create fields are set anew (CreateUser is SYSTEM, not TILL), and
  // Status is 0 with empty process fields.
  for (std::size_t i = 1; i < rs.columns.size(); ++i)
    got += rs.columns[i] + "=" + rs.rows[0][i].asString() + ";";
  EXPECT_EQ(got,
            "Status=0;CO=01;Branch=001;TxTp=CMNMAC;StockCode=S1;LinkCode=L1;Description1=Mac's;"
            "PriceCode=P1;Account=A1;SubAccount=SA1;DocNo=N1;Text1=T1;Text2=T2;Text3=T3;"
            "CreateDate=2026/12/14;CreateTime=09:05:03;CreateUser=SYSTEM;CreateMacID=TESTPC;"
            "ProcessDate=;ProcessTime=;ProcessUser=;ProcessMacID=;ReturnMSG=;");
}

// With HQSvrTrig dropped, the head-office write fails. The row gets status 2 and a message naming
// the table, a UI message is shown, and gErrorMessage stays empty.
TEST_F(UploadDriverTest, CmnmacFailures) {
  // The head-office batch fails: the reason becomes the row's message.
  addTrigger("CMNMAC");
  test::execSql(headOffice(), "DROP TABLE HQSvrTrig");
  sbr_ReadSvrTrig();
  Row r = row(1);
  EXPECT_EQ(r.status, "2");
  EXPECT_FALSE(r.message.empty());
  EXPECT_NE(r.message.find("HQSvrTrig"), std::string::npos) << r.message;
  EXPECT_EQ(gErrorMessage, "");
  ASSERT_FALSE(ui_->messages.empty());

  // A row that cannot be built sends nothing to head office.
  test::execSql(headOffice(), "CREATE TABLE HQSvrTrig ([RecID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                              "[Status] TEXT, [CO] TEXT, [Branch] TEXT, [TxTp] TEXT)");
  // Both the session company and the row's CO are blank, so building the HQSvrTrig row fails with
  // a coded message and nothing is inserted.
  gCO = "";
  addTrigger("CMNMAC", "", "001");
  sbr_ReadSvrTrig();
  r = row(2);
  EXPECT_EQ(r.status, "2");
  EXPECT_EQ(r.message, "[110003] Error Generating HQSvrTrig: 1 - Company Code is Blank");
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT COUNT(*) FROM HQSvrTrig"), "0");
}

}  // namespace
}  // namespace qvn
