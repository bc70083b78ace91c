// The shared dialogs and the program version check against the suite's version table.
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;
using test::selectRows;
using test::selectValue;

// Takes the base fixture unchanged. These tests use its common() database and its recording ui_.
class CommonDialogsTest : public test::ServiceTest {};

TEST_F(CommonDialogsTest, ErrorNumberWithAmpersandTakesTheSuitesTextWhenItHasARow) {
  execSql(common(),
          "INSERT INTO vcErrorMessages ( [Suite], [ErrorNo], [Message], [Comment] ) VALUES "
          "( 'QUORVAN', '123', 'Suite text', 'Try again' ) ;");
  // An error number that starts with & is looked up in vcErrorMessages by its digits. &123 has a
  // row, so the dialog shows the stored message and comment, each after a leading CR, with
  // comments on. &124 has no row, so the given text is kept, comments stay off and the dialog uses
  // height 320.
  sg_ShowSystemError("&123", "Given text", "PRG", "Routine");
  sg_ShowSystemError("&124", "Given text", "PRG", "Routine");

  ASSERT_EQ(ui_->systemErrors.size(), 2u);
  const auto& found = ui_->systemErrors[0];
  EXPECT_EQ(found.xErrorNo, "&123");
  EXPECT_EQ(found.xMessage, std::string(CR) + "Suite text");
  EXPECT_EQ(found.xComment, std::string(CR) + "Try again");
  EXPECT_TRUE(found.showComments);

  const auto& missing = ui_->systemErrors[1];
  EXPECT_EQ(missing.xErrorNo, "&124");
  EXPECT_EQ(missing.xMessage, std::string(CR) + "Given text");
  EXPECT_FALSE(missing.showComments);
  EXPECT_EQ(missing.height, 320);
  // After a miss, the lookup leaves gErrorMessage and gErrorComment blank, so nothing from the
  // earlier hit carries over.
  EXPECT_EQ(gErrorMessage, "");
  EXPECT_EQ(gErrorComment, "");
}

TEST_F(CommonDialogsTest, ErrorNumberLookupReportsWhetherTheRowExists) {
  execSql(common(),
          "INSERT INTO vcErrorMessages ( [Suite], [ErrorNo], [Message], [Comment] ) VALUES "
          "( 'QUORVAN', '500001', 'No configuration', 'Run setup' ) ;");
  gErrorMessage = "old";
  gErrorComment = "old";
  // A miss returns false and clears both globals even though they held text. A hit fills them
  // without the CR prefix that the dialog adds.
  EXPECT_FALSE(sg_GetErrorMessage(500002));
  EXPECT_EQ(gErrorMessage, "");
  EXPECT_EQ(gErrorComment, "");
  EXPECT_TRUE(sg_GetErrorMessage(500001));
  EXPECT_EQ(gErrorMessage, "No configuration");
  EXPECT_EQ(gErrorComment, "Run setup");
}

TEST_F(CommonDialogsTest, PendingLogLineIsShownByTheNextErrorDialogOnly) {
  gPendingLogMsg = "Module [SYS] Access No. [5]";
  // The first dialog shown takes gPendingLogMsg and clears it, so the second dialog gets an empty
  // log line.
  sg_ShowSystemError("100414", "first", "CMN900", "btnProceed");
  sg_ShowSystemError("999999", "second", "X", "Y");
  ASSERT_EQ(ui_->systemErrors.size(), 2u);
  EXPECT_EQ(ui_->systemErrors[0].xLogMsg, "Module [SYS] Access No. [5]");
  EXPECT_EQ(ui_->systemErrors[1].xLogMsg, "");
  EXPECT_EQ(gPendingLogMsg, "");
}

TEST_F(CommonDialogsTest, AskYesNoShowsTheMessageOnANewLineAndReturnsTheAnswer) {
  // The fake uses each queued answer once. When the queue is empty it acts as a closed window, and
  // sg_AskYesNo returns false.
  ui_->yesNoAnswers = {true};
  const int pumps = ui_->eventPumps;
  EXPECT_TRUE(sg_AskYesNo("Title", "Start now?"));
  EXPECT_FALSE(sg_AskYesNo("Title", "Again?"));  // no answer queued: the window was closed
  ASSERT_EQ(ui_->yesNo.size(), 2u);
  EXPECT_EQ(ui_->yesNo[0].xTitle, "Title");
  EXPECT_EQ(ui_->yesNo[0].xMessage, std::string(CR) + "Start now?");
  // Each question pumps pending events at least once.
  EXPECT_GE(ui_->eventPumps, pumps + 2);
}

TEST_F(CommonDialogsTest, SecurityNoticeCarriesItsFieldsAndOffset) {
  // The last argument is passed through unchanged as the notice's offset.
  sg_ShowSecurityAccess("SYS [2]", "SysFuncQuorvan", "sfqvn_CheckUserAccess", 3);
  ASSERT_EQ(ui_->securityAccess.size(), 1u);
  EXPECT_EQ(ui_->securityAccess[0].xErrorNo, "SYS [2]");
  EXPECT_EQ(ui_->securityAccess[0].xPrgName, "SysFuncQuorvan");
  EXPECT_EQ(ui_->securityAccess[0].xRoutine, "sfqvn_CheckUserAccess");
  EXPECT_EQ(ui_->securityAccess[0].offset, 3);
}

TEST(CentreTest, CentresAndMovesByTenPixelsPerStep) {
  struct Case {
    int screen, form, n, expected;
  } cases[] = {
      {1080, 400, 0, 340}, {1080, 400, 2, 360}, {1080, 400, -3, 340}, {1081, 400, 0, 340}, {300, 400, 0, -50},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sg_CentreTop(c.screen, c.form, c.n), c.expected) << c.screen << " " << c.form << " " << c.n;
    EXPECT_EQ(sg_CentreLeft(c.screen, c.form, c.n), c.expected) << c.screen << " " << c.form << " " << c.n;
  }
}

TEST(VersionCompareTest, ComparesPartByPartAsNumbers) {
  struct Case {
    const char* program;
    const char* system;
    bool newer;
  } cases[] = {
      {"3.10.05", "3.09.12", true},
      {"3.09.12", "3.10.05", false},  // deleting the dots would call this newer
      {"3.10.05", "3.9.5", true},
      {"3.10.05", "3.10.05", false},
      {"3.10.05", "3.10.5", false},
      {"4.0.0", "3.99.99", true},
      {"3.10.5.1", "3.10.5", true},
      {"3.10.05", "", true},      // blank system version counts as 0.0.0
      {"3.10.05", "abc", true},   // so does an unreadable one
      {"3.10.05", "3..5", true},
      {"", "1.0.0", false},       // an unreadable program version is never newer
      {"3.1O.05", "0.0.0", false},
      {"3.100000000000000000000.1", "3.99999999999999999999.1", true},
  };
  // Dotted parts are compared from the left as whole numbers: 3.10.05 beats 3.09.12, 4.0.0 beats
  // 3.99.99, and leading zeros do not count, so 3.10.05 equals 3.10.5. An extra part makes the
  // longer version newer. A blank, unreadable or empty-part system version counts as zero, and an
  // unreadable program version is never newer. Parts too long for a machine integer still compare
  // by value.
  for (const auto& c : cases)
    EXPECT_EQ(programVersionIsNewer(c.program, c.system), c.newer) << c.program << " vs " << c.system;
}

class VersionCheckTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The executable's name without its extension is the PgmName the check looks up, here
    // qvnBRServer. The blank title lets the row's description fill it.
    gExeName = "qvnBRServer.exe";
    gProgramTitle = "";
  }
  void systemRow(const std::string& version) {
    // Seeds the suite's record with an old update stamp and machine name, so a test can tell
    // whether the check rewrote the record.
    execSql(common(),
            "INSERT INTO vcVersions ( [Suite], [PgmName], [Description], [Version], [LastUpd], "
            "[LastPCName] ) VALUES ( 'QUORVAN', 'qvnBRServer', 'Branch Server', " +
                sqlQuote(version) + ", '2026/01/01', 'OLDPC' ) ;");
  }
  std::string row() {
    const auto rows = selectRows(common(),
                                 "SELECT [Version], [LastUpd], [LastPCName] FROM vcVersions "
                                 "WHERE [PgmName] = 'qvnBRServer'");
    // Returns Version, LastUpd and LastPCName joined by spaces, or the row count when there is not
    // exactly one row.
    if (rows.rows.size() != 1) return "rows: " + std::to_string(rows.rows.size());
    const auto& r = rows.rows.front();
    return r[0].asString() + " " + r[1].asString() + " " + r[2].asString();
  }
};

TEST_F(VersionCheckTest, FirstStartInsertsTheProgramsRow) {
  gProgramTitle = "QUORVAN : Branch Server";
  // With no row, the check inserts one carrying the title, the executable's version, today's date
  // and this machine's name. It leaves gSystemVersion blank and shows no dialog.
  EXPECT_TRUE(sg_CheckEXEVersion());
  const auto rows = selectRows(common(), "SELECT [Suite], [PgmName], [Description], [Version], "
                                         "[LastUpd], [LastPCName] FROM vcVersions");
  ASSERT_EQ(rows.rows.size(), 1u);
  const auto& r = rows.rows.front();
  EXPECT_EQ(r[0].asString(), "QUORVAN");
  EXPECT_EQ(r[1].asString(), "qvnBRServer");
  EXPECT_EQ(r[2].asString(), "QUORVAN : Branch Server");
  EXPECT_EQ(r[3].asString(), "3.07.05");
  EXPECT_EQ(r[4].asString(), "2026/12/14");
  EXPECT_EQ(r[5].asString(), "TESTPC");
  EXPECT_EQ(gSystemVersion, "");
  EXPECT_TRUE(ui_->versionMismatches.empty());
}

TEST_F(VersionCheckTest, AFailedFirstInsertStillLetsTheStartGoOn) {
  // Another program's row and one row per suite: the insert is refused.
  execSql(common(), "CREATE UNIQUE INDEX OneRowPerSuite ON vcVersions ( [Suite] ) ;");
  execSql(common(), "INSERT INTO vcVersions ( [Suite], [PgmName], [Version] ) VALUES ( 'QUORVAN', 'other', '1.0.0' ) ;");
  gProgramTitle = "Branch 'Server'";
  EXPECT_TRUE(sg_CheckEXEVersion());
  // The refused insert is written to CMNSQLError.TXT with apostrophes doubled, and the check still
  // returns true without a dialog.
  EXPECT_EQ(os::readFile(gExePath + "CMNSQLError.TXT"),
            "INSERT INTO vcVersions ( [Suite], [PgmName], [Description], [Version], [LastUpd], [LastPCName]    ) "
            "VALUES ( 'QUORVAN','qvnBRServer','Branch ''Server''','3.07.05','2026/12/14','TESTPC') ;");
  EXPECT_TRUE(ui_->versionMismatches.empty());
}

TEST_F(VersionCheckTest, MatchingVersionsNeedNoDialog) {
  for (const char* system : {"3.07.05", "3.7.5"}) {
    SCOPED_TRACE(system);
    execSql(common(), "DELETE FROM vcVersions ;");
    systemRow(system);
    gExeVersion = "3.07.05";
    // Versions that are equal part by part match without a dialog, and gSystemVersion takes the
    // stored text as written.
    EXPECT_TRUE(sg_CheckEXEVersion());
    EXPECT_EQ(gSystemVersion, system);
  }
  // Versions that differ only in the case of a letter match too.
  execSql(common(), "DELETE FROM vcVersions ;");
  systemRow("3.07.05b");
  gExeVersion = "3.07.05B";
  EXPECT_TRUE(sg_CheckEXEVersion());
  EXPECT_TRUE(ui_->versionMismatches.empty());
  EXPECT_EQ(gProgramTitle, "Branch Server");  // a blank title takes the row's description
}

TEST_F(VersionCheckTest, ANewerProgramUpdatesTheSuitesRecordWhenTheOperatorCloses) {
  systemRow("3.09.12");
  gExeVersion = "3.10.05";
  gProgramTitle = "Own title";
  // Closing the dialog for a newer program lets the start go on. The record is rewritten with the
  // program's version, today's date and this machine's name, and a title already set is kept.
  EXPECT_TRUE(sg_CheckEXEVersion());
  ASSERT_EQ(ui_->versionMismatches.size(), 1u);
  EXPECT_EQ(ui_->versionMismatches[0].exeName, "qvnBRServer.exe");
  EXPECT_EQ(ui_->versionMismatches[0].xEXEVersion, "3.10.05");
  EXPECT_EQ(ui_->versionMismatches[0].xSystemVersion, "3.09.12");
  EXPECT_EQ(row(), "3.10.05 2026/12/14 TESTPC");
  EXPECT_EQ(gProgramTitle, "Own title");
}

TEST_F(VersionCheckTest, AnOlderProgramEndsTheStartAndLeavesTheRecord) {
  systemRow("3.10.05");
  gExeVersion = "3.09.12";
  // An older program makes the check return false, and the record stays as seeded.
  EXPECT_FALSE(sg_CheckEXEVersion());
  EXPECT_EQ(ui_->versionMismatches.size(), 1u);
  EXPECT_EQ(row(), "3.10.05 2026/01/01 OLDPC");
}

TEST_F(VersionCheckTest, CtrlF12IgnoresTheMismatchAndTheRunLogSaysSo) {
  systemRow("3.10.05");
  gExeVersion = "3.09.12";
  ui_->versionMismatchAnswers = {ui::VersionMismatchAnswer::IgnoreMismatch};
  // The IgnoreMismatch answer lets an older program start anyway. It leaves the record untouched
  // and writes a run-log line naming both versions.
  EXPECT_TRUE(sg_CheckEXEVersion());
  EXPECT_EQ(row(), "3.10.05 2026/01/01 OLDPC");
  EXPECT_TRUE(ui_->logged(
      "Program Version Mismatch ignored with Ctrl+F12 : Program Version 3.09.12 - System Version 3.10.05"));
}

TEST_F(VersionCheckTest, AnUnreadableProgramVersionNeverUpdatesTheRecord) {
  systemRow("");
  gExeVersion = "unknown";
  // The blank system version counts as zero, but an unreadable program version is never newer. So
  // the check fails and nothing is written.
  EXPECT_FALSE(sg_CheckEXEVersion());
  EXPECT_EQ(row(), " 2026/01/01 OLDPC");
}

TEST_F(VersionCheckTest, ReadErrorIsShownAndRaised) {
  execSql(common(), "DROP TABLE vcVersions ;");
  // With the table gone, the read error goes to a system-error dialog naming the table, program
  // and routine, and then the exception propagates.
  EXPECT_THROW(sg_CheckEXEVersion(), std::exception);
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "900004");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(std::string(CR) + "SQL Error on Table: vcVersions :-" + CR, 0), 0u);
  EXPECT_EQ(ui_->systemErrors[0].xPrgName, "SysFuncGlobal");
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "sg_CheckEXEVersion");
}

TEST_F(VersionCheckTest, MismatchDialogUpdatesWithTheExactStatement) {
  TfrmCMN010 form;
  form.xEXEVersion = "3.10.05";
  form.xSystemVersion = "3.09.12";
  // FormShow sets xReturn to START, and exeName() is gExeName without its extension.
  form.FormShow();
  EXPECT_EQ(form.xReturn, "START");
  EXPECT_EQ(form.exeName(), "qvnBRServer");
  // No row to update: the statement still runs and succeeds.
  gComputerName = "PC'1";
  // Leaves a stray statement in gSQLMemo1 that the update must not run along with its own.
  sg_AddSQL("x", "");
  ASSERT_TRUE(form.UpdateVersionRecord("qvnBRServer", "3.10.05"));
  // The batch went to the common database as one statement that replaced what was there.
  execSql(common(), "DROP TABLE vcVersions ;");
  EXPECT_FALSE(form.UpdateVersionRecord("qvnBRServer", "3.10.05"));
  // The computer name's apostrophe is doubled, and the WHERE clause keys on suite and program
  // name.
  EXPECT_EQ(os::readFile(gExePath + "CMNSQLError.TXT"),
            "UPDATE vcVersions SET [Version] = '3.10.05',[LastPCName] = 'PC''1',[Lastupd] = '2026/12/14' "
            "WHERE [Suite] = 'QUORVAN' AND [PgmName] = 'qvnBRServer' ;");
}

}  // namespace
}  // namespace qvn

namespace qvn {
namespace {

TEST_F(VersionCheckTest, ADialogClosedByItsFrameEndsTheServiceEvenForANewerProgram) {
  systemRow("3.09.12");
  gExeVersion = "3.10.05";
  ui_->versionMismatchAnswers.push_back(ui::VersionMismatchAnswer::ClosedByFrame);
  // ClosedByFrame ends the start even though the program is newer, and the record keeps its seeded
  // values.
  EXPECT_FALSE(sg_CheckEXEVersion());
  EXPECT_EQ(ui_->versionMismatches.size(), 1u);
  EXPECT_EQ(row(), "3.09.12 2026/01/01 OLDPC");
}

}  // namespace
}  // namespace qvn
