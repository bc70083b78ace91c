// The run log line format and the audit row.
#include <gtest/gtest.h>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "platform/os/clock.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

// Adds nothing to ServiceTest's setup.
class RunLogTest : public test::ServiceTest {};

// Kinds 0 to 2 and directions 0 to 2 give the prefixes in the expected lines. Kind and direction 3
// drop the prefix and leave only the stamp, which is month/day-hour:minute:second in brackets,
// followed by two spaces.
TEST_F(RunLogTest, LineHasKindDirectionAndStamp) {
  os::setFixedNow({2026, 12, 14, 21, 50, 29, 0});
  struct Case {
    unsigned char kind, direction;
    const char* line;
  };
  const Case cases[] = {
      {0, 0, "  [12/14-21:50:29]  Connected to Common DB"},
      {1, 1, "? <- [12/14-21:50:29]  Connected to Common DB"},
      {2, 2, "! -> [12/14-21:50:29]  Connected to Common DB"},
      {3, 3, "[12/14-21:50:29]  Connected to Common DB"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(sys_FormatLogLine("Connected to Common DB", c.kind, c.direction), c.line);
}

// The window gets the message as one entry with its line break intact. gLogMemo splits it into
// lines and stamps only the first, and each log call pumps UI events.
TEST_F(RunLogTest, LogGoesToTheWindowAndTheHiddenCopyAndLetsEventsRun) {
  os::setFixedNow({2026, 1, 5, 7, 5, 9, 0});
  const int pumps = ui_->eventPumps;
  sys_LogMsg("first line\r\nsecond line", 0, 0);
  ASSERT_EQ(ui_->log.size(), 1u);
  EXPECT_EQ(ui_->log[0], "  [01/05-07:05:09]  first line\r\nsecond line");
  ASSERT_EQ(gLogMemo.count(), 2u);
  EXPECT_EQ(gLogMemo[0], "  [01/05-07:05:09]  first line");
  EXPECT_EQ(gLogMemo[1], "second line");  // only the first line carries the stamp
  EXPECT_GT(ui_->eventPumps, pumps);
}

// gLogMemo keeps at most kLogMemoMaxLines lines and drops the oldest. After five lines beyond the
// limit, the last entry is still the newest line written.
TEST_F(RunLogTest, HiddenCopyKeepsTheNewestLines) {
  for (std::size_t i = 0; i < kLogMemoMaxLines + 5; ++i) sys_LogMsg("line " + std::to_string(i));
  EXPECT_EQ(gLogMemo.count(), kLogMemoMaxLines);
  EXPECT_NE(gLogMemo[gLogMemo.count() - 1].find("line " + std::to_string(kLogMemoMaxLines + 4)),
            std::string::npos);
}

// sys_ClearAudit blanks the text fields and zeroes the values, which removes the stale
// description. The row then takes CO and Branch from HeadOfficeTrigger.
TEST_F(RunLogTest, AuditRowOfAClearedRecordTakesCompanyAndBranchFromTheTrigger) {
  HeadOfficeTrigger.CO = "01";
  HeadOfficeTrigger.Branch = "002";
  AuditRecord.Description1 = "stale";
  sys_ClearAudit();
  EXPECT_EQ(sys_AuditSQL(),
            "INSERT INTO SysAudit ( [CO], [Branch], [ModCode], [FormCode], [Account], [StockCode], "
            "[LinkCode], [Description1], [FieldName], [FieldDesc], [OldText], [NewText], "
            "[OldValue], [NewValue], [DTODate], [DTOTime], [DTOUser], [DTOMacID] ) VALUES ( "
            "'01','002','','','','','','','','','','','0','0','','','','')");
}

// sys_WriteAudit appends its insert to batch gSQLMemo1, after the DELETE that started the batch
// with NEW, and ends it with " ;". Running batch 1 writes one row: the apostrophe survives
// quoting, 12.50 is stored as 12.5, and one third keeps 15 significant digits.
TEST_F(RunLogTest, AuditRowIsAppendedToTheBatchAndWrittenWithIt) {
  HeadOfficeTrigger.CO = "01";
  HeadOfficeTrigger.Branch = "001";
  sys_ClearAudit();
  AuditRecord.ModCode = "STK";
  AuditRecord.FormCode = "STKMST";
  AuditRecord.Description1 = "Kid's shoe";
  AuditRecord.OldValue = 12.50;
  AuditRecord.NewValue = 1.0 / 3;
  sg_AddSQL("DELETE FROM SysAudit", "NEW");
  sys_WriteAudit();
  EXPECT_EQ(gSQLMemo1.count(), 2u);
  EXPECT_EQ(gSQLMemo1[1].substr(gSQLMemo1[1].size() - 2), " ;");
  ASSERT_TRUE(gData->qvn_ExecSQL(1));
  const auto rows = test::selectRows(store(), "SELECT [Description1], [OldValue], [NewValue], [FormCode] FROM SysAudit");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.rows[0][0].asString(), "Kid's shoe");
  EXPECT_EQ(rows.rows[0][1].asString(), "12.5");
  EXPECT_EQ(rows.rows[0][2].asString(), "0.333333333333333");
  EXPECT_EQ(rows.rows[0][3].asString(), "STKMST");
}

}  // namespace
}  // namespace qvn
