// The data modules: batches, the execute routines' differences, error files,
// connect failures and the SQL text conventions.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "foundation/data_modules.h"
#include "foundation/machine_config.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectValue;

class DataModulesTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The same TestRows table is created in the store, head-office and common databases, so each
    // execute routine has a target. Name uses the QVNTEXT collation.
    const char* table = "CREATE TABLE TestRows ( [RecID] INTEGER PRIMARY KEY AUTOINCREMENT, "
                        "[Name] TEXT COLLATE QVNTEXT DEFAULT '', [Qty] REAL DEFAULT 0 ) ;";
    execSql(store(), table);
    execSql(headOffice(), table);
    execSql(common(), table);
  }
  std::string count(db::Connection& c) { return selectValue(c, "SELECT COUNT(*) FROM TestRows"); }
  std::string errorFile(const std::string& relative) {
    // Paths are relative to gExePath, where the execute routines write failed batches.
    return os::readFile(gExePath + relative);
  }
  std::string sqlPath(const std::string& name) {
    // Store and head-office error files sit in an SQL subfolder, joined with the platform's
    // separator.
    return std::string("SQL") + os::kPathSeparator + name;
  }
};

TEST_F(DataModulesTest, AddSqlAppendsOrStartsANewBatch) {
  // An empty or omitted second argument appends to gSQLMemo1, and a non-empty one such as "new"
  // starts the batch over. Each statement gets a " ;" terminator, and statements are joined by
  // newlines.
  sg_AddSQL("A", "");
  sg_AddSQL("B");
  EXPECT_EQ(gSQLMemo1.text(), "A ;\nB ;");
  sg_AddSQL("C", "new");
  EXPECT_EQ(gSQLMemo1.text(), "C ;");
  sg_ClearSQL();
  EXPECT_TRUE(gSQLMemo1.empty());
}

TEST_F(DataModulesTest, EmptyBatchesSucceedWithoutARoundTrip) {
  gErrorMessage = "old";
  gData->RemoteDB.disconnect();
  // An empty batch returns true from every routine without reconnecting the disconnected
  // head-office database and without a dialog.
  EXPECT_TRUE(gData->qvn_ExecSQL(1));
  EXPECT_TRUE(gData->rem_ExecSQL(2));
  EXPECT_TRUE(cData->cmn_ExecSQL());
  EXPECT_FALSE(gData->RemoteDB.connected());
  EXPECT_EQ(gErrorMessage, "");  // the store routine clears it at entry
  EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(DataModulesTest, ABatchRunsAsOneTransactionAndIsEmptiedAfterwards) {
  sg_AddSQL("INSERT INTO TestRows ( [Name], [Qty] ) VALUES ( " + sqlQuote("O'Brien") + "," +
            sqlQuote(12.50) + ")", "NEW");
  sg_AddSQL("INSERT INTO TestRows ( [Name] ) VALUES ( 'two\r\nlines; -- ELSE :x' )");
  // Both statements commit together and the batch is cleared. The doubled apostrophe, the
  // point-form number and a literal holding CR LF, a semicolon, a comment marker and a colon all
  // store unchanged, so nothing inside string literals is split or parsed.
  EXPECT_TRUE(gData->qvn_ExecSQL(1));
  EXPECT_TRUE(gSQLMemo1.empty());
  EXPECT_EQ(count(store()), "2");
  EXPECT_EQ(selectValue(store(), "SELECT [Name] FROM TestRows WHERE [RecID] = '1'"), "O'Brien");
  EXPECT_EQ(selectValue(store(), "SELECT [Qty] FROM TestRows WHERE [RecID] = '1'"), "12.5");
  EXPECT_EQ(selectValue(store(), "SELECT [Name] FROM TestRows WHERE [RecID] = '2'"),
            "two\r\nlines; -- ELSE :x");
}

TEST_F(DataModulesTest, AFailingHeadOfficeBatchRollsBackSavesTheBatchAndTellsTheOperator) {
  sg_AddSQL("INSERT INTO TestRows ( [Name] ) VALUES ( 'kept out' )", "NEW");
  sg_AddSQL("INSERT INTO NoSuchTable ( [Name] ) VALUES ( 'x' )");
  const std::string batch = gSQLMemo1.text();

  // The second statement fails, so the first insert is rolled back. The batch is then saved to the
  // head-office error file and cleared, and one SQL Error dialog shows gErrorMessage naming the
  // missing table.
  EXPECT_FALSE(gData->rem_ExecSQL(1));
  EXPECT_EQ(count(headOffice()), "0");
  EXPECT_TRUE(gSQLMemo1.empty());
  EXPECT_EQ(errorFile(sqlPath("SQLError-RemoteDB.TXT")), batch);
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text, std::string("SQL Error\r") + gErrorMessage);
  EXPECT_NE(gErrorMessage.find("NoSuchTable"), std::string::npos);

  struct stat st{};
  ASSERT_EQ(::stat((gExePath + sqlPath("SQLError-RemoteDB.TXT")).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600);  // only the owner may read a failed batch
}

TEST_F(DataModulesTest, ExecuteRoutinesDifferInErrorMessageDialogAndFile) {
  struct Case {
    const char* name;
    std::function<bool()> run;
    db::Connection* connection;
    std::string file;
    bool setsMessage, dialog;
  };
  // The store routine sets gErrorMessage, shows a dialog and writes under SQL. The common routine
  // leaves gErrorMessage as it was, shows nothing and writes CMNSQLError.TXT beside the
  // executable. Both roll back the first insert.
  const Case cases[] = {
      {"store", [] { return gData->qvn_ExecSQL(1); }, &store(), sqlPath("SQLError-Quorvan.TXT"), true, true},
      {"common", [] { return cData->cmn_ExecSQL(); }, &common(), "CMNSQLError.TXT", false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ui_->messages.clear();
    gErrorMessage = "before";
    sg_AddSQL("INSERT INTO TestRows ( [Name] ) VALUES ( 'a' )", "NEW");
    sg_AddSQL("UPDATE Missing SET [X] = '1'");
    EXPECT_FALSE(c.run());
    EXPECT_EQ(count(*c.connection), "0");
    EXPECT_NE(errorFile(c.file).find("UPDATE Missing"), std::string::npos);
    EXPECT_EQ(gErrorMessage == "before", !c.setsMessage);
    EXPECT_EQ(ui_->messages.size(), c.dialog ? 1u : 0u);
  }
}

TEST_F(DataModulesTest, WithoutATransactionEarlierStatementsStay) {
  sg_AddSQL("INSERT INTO TestRows ( [Name] ) VALUES ( 'a' )", "NEW");
  sg_AddSQL("UPDATE Missing SET [X] = '1'");
  // The no-transaction variant returns false at the failing statement but keeps the insert that
  // ran before it.
  EXPECT_FALSE(gData->qvn_ExecSQL_NoTrans(1));
  EXPECT_EQ(count(store()), "1");
}

TEST_F(DataModulesTest, TillBatchNeedsAConnectionAndKeepsTheBatchWithoutOne) {
  sg_AddSQL("INSERT INTO TestRows ( [Name] ) VALUES ( 'a' )", "NEW");
  // Without a TILL connection, til_ExecSQL fails with a fixed message and leaves the batch in
  // place.
  EXPECT_FALSE(tData->til_ExecSQL(1));
  EXPECT_EQ(gErrorMessage, "DataUTIL.til_ExecSQL - Not connected to the TILL database.");
  EXPECT_EQ(gSQLMemo1.count(), 1u);

  MachineConfig.Local.Host = dbHost();
  MachineConfig.Local.DBName = kStoreDB;
  bool signalled = false;
  // OnConnectionResult is called with true once the connection succeeds.
  tData->OnConnectionResult = [&](bool ok) { signalled = ok; };
  EXPECT_TRUE(tData->ConnectDB_TIL());
  EXPECT_TRUE(signalled);
  sg_AddSQL("UPDATE Missing SET [X] = '1'", "NEW");
  // Once connected, a failing statement gives a message prefixed with the query unit's name. The
  // batch is logged to SQLError-TILL.log under gSQLDir, and no dialog is shown.
  EXPECT_FALSE(tData->til_ExecSQL(1));
  EXPECT_EQ(gErrorMessage.rfind(std::string(kQueryUnitName) +
                                    ".til_ExecSQL - Error Executing SQL Command. Reason: ", 0),
            0u);
  EXPECT_NE(os::readFile(gSQLDir + "SQLError-TILL.log").find("UPDATE Missing"), std::string::npos);
  EXPECT_TRUE(ui_->messages.empty());
}

TEST_F(DataModulesTest, ConnectFailuresRaiseTheUnitQualifiedTextWithoutThePassword) {
  MachineConfig.Common = {"", dbHost(), "sa", "Pa55word", "NOCMN", "N"};
  MachineConfig.Local = {"", dbHost(), "sa", "Pa55word", "NOTILL", "N"};
  struct Case {
    std::function<void()> connect;
    std::string prefix;
  };
  const Case cases[] = {
      {[] { cData->ConnectDB_Common(); },
       "DataUCMN.CommonConnect - Failed to connect to database [NOCMN]. Reason: "},
      {[this] { gData->ConnectDB_QVN("SQLOLEDB.1", dbHost(), "NOSTORE", "sa", "Pa55word", "N"); },
       "DataUQVN.QuorvanConnect - Failed to connect to database [NOSTORE]. Reason: "},
      {[this] { gData->ConnectDB_Remote("", dbHost(), "NOHO", "sa", "Pa55word", "N"); },
       "DataUQVN.QuorvanConnect - Failed to connect to database [NOHO]. Reason: "},
      {[] { tData->ConnectDB_TIL(); },
       "DataUTIL.ConnectDB_TIL - Failed to connect to database [NOTILL].\r: "},
      {[this] { cfgData->ConnectDB_CON("", dbHost(), "NOCON", "sa", "Pa55word", ""); },
       "DataUCFG.QuorvanConnect - Failed to connect to database [NOCON]. Reason: "},
      {[this] { mData->ConnectDB_MST("", dbHost(), "NOMST", "sa", "Pa55word", ""); },
       "DataUMST.QuorvanConnect - Failed to connect to database [NOMST]. Reason: "},
  };
  // Each connect throws EDatabaseError. Its text starts with the unit, the routine and the
  // database name, goes on with a reason, and never includes the password. The TILL text joins its
  // reason after a CR instead of "Reason".
  for (const auto& c : cases) {
    try {
      c.connect();
      ADD_FAILURE() << "connected: " << c.prefix;
    } catch (const EDatabaseError& e) {
      const std::string text = e.what();
      EXPECT_EQ(text.rfind(c.prefix, 0), 0u) << text;
      EXPECT_GT(text.size(), c.prefix.size());
      EXPECT_EQ(text.find("Pa55word"), std::string::npos);
    }
  }
}

TEST_F(DataModulesTest, SpidIsANumberPerConnectionAndAFailureIsReportedThenRaised) {
  // The server process id comes back as a string of digits only.
  const std::string spid = gData->QVN_GetSPID();
  ASSERT_FALSE(spid.empty());
  EXPECT_EQ(spid.find_first_not_of("0123456789"), std::string::npos);

  // With the store connection pointed at a missing database and closed, QVN_GetSPID shows a system
  // error for the SPID query and then throws.
  gData->Quorvan.setParams({dbHost(), "GONE", "", "", 15});
  gData->Quorvan.disconnect();
  EXPECT_ANY_THROW(gData->QVN_GetSPID());
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "999999");
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "QVN_GetSPID");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind("\rSQL Error on Table: SPID :-\r", 0), 0u);
}

TEST_F(DataModulesTest, QuotingDoublesApostrophesAndNumbersUseThePoint) {
  // sqlQuote wraps a value in apostrophes and doubles any inside. It prints 12.50 as 12.5 and an
  // empty string as ''.
  EXPECT_EQ(sqlQuote("O'Brien"), "'O''Brien'");
  EXPECT_EQ(sqlQuote(12.50), "'12.5'");
  EXPECT_EQ(sqlQuote(17), "'17'");
  EXPECT_EQ(sqlQuote(""), "''");
}

TEST_F(DataModulesTest, CloseQueriesLeavesThemInactive) {
  gData->vQuery1.addSql("SELECT * FROM TestRows");
  gData->vQuery1.open();
  gData->remQuery1.addSql("SELECT * FROM TestRows");
  gData->remQuery1.open();
  // Each close routine closes only its own connection's query: vQuery1 closes with the store, and
  // remQuery1 only with the head office.
  gData->Close_Query_QVN();
  EXPECT_FALSE(gData->vQuery1.active());
  EXPECT_TRUE(gData->remQuery1.active());
  gData->Close_Query_Remote();
  EXPECT_FALSE(gData->remQuery1.active());
}

}  // namespace
}  // namespace qvn
