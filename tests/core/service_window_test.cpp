/*
 * Drives TfrmMAIN000 through the fake view and checks its start-up, its buttons and its timed
 * cycle. Start-up is FormCreate and then the start timer's handler. That handler reads the command
 * line, the service and settings rows, the version and the log-in, and either waits for Start or
 * closes the window. Start arms the main timer at the run interval. Each tick stamps the service
 * row, connects the store and head office, and runs the download and upload drivers over their
 * SvrTrig queues. It then disconnects and re-arms. Buttons pressed during a tick act only when it
 * ends. Further tests cover the single-instance lock and, when the program is built, the program
 * run as a child process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "core/cycle_control.h"
#include "core/download_driver.h"
#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/service_password.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/clock.h"
#include "platform/os/machine.h"
#include "platform/os/program.h"
#include "tests/core/service_window_fixture.h"

namespace qvn {
namespace {

using test::execSql;
using test::ServiceWindowTest;

// ---- start-up ----

TEST_F(ServiceWindowTest, StartUpLogsInShowsTheBranchAndWaitsForStart) {
  // FormCreate only prepares the window. It arms the two-second start timer, keeps Start disabled
  // and hides Stop, and the real start-up happens when that timer fires.
  form->FormCreate({});
  EXPECT_TRUE(view.armed(MainTimerId::Start));
  EXPECT_EQ(view.timer(MainTimerId::Start).interval, 2000);
  EXPECT_FALSE(view.enabled[MainButton::Start]);
  EXPECT_FALSE(view.visible[MainButton::Stop]);

  runEventHandler([&] { form->StartTimerTimer(); });

  EXPECT_FALSE(view.armed(MainTimerId::Start));
  // The start-up's own lines, in order (the log-in adds lines of its own between them).
  const std::vector<std::string> expected{"Connected to Common DB",
                                          "Connected to Local Database : QVNSTORE",
                                          "Log-User : SYSTEM", "Press Start to Begin Server"};
  // The search starts from -1, so every line must be present and each must come after the line
  // before it, whatever the log-in writes in between.
  int previous = -1;
  for (const auto& line : expected) {
    const int at = logIndex(line);
    EXPECT_GT(at, previous) << line;
    previous = at;
  }
  EXPECT_EQ(ui_->logTexts().back(), "Press Start to Begin Server");
  // Nothing is logged between the log-in line and the prompt.
  EXPECT_EQ(logIndex("Press Start to Begin Server"), logIndex("Log-User : SYSTEM") + 1);
  // The label is the branch's ShortName with its padding trimmed.
  EXPECT_EQ(view.labels[MainLabel::Branch], "Main Street");
  EXPECT_EQ(view.labels[MainLabel::BranchCode], "Branch Code: 001");
  // The interval panel comes from the service row and the version panel from the vcVersions row.
  EXPECT_EQ(view.panels[1], "Run Interval: 30 Secs");
  EXPECT_EQ(view.panels[2], "Version: 3.07.05");
  EXPECT_EQ(view.applicationTitle, "QUORVAN : Branch Server");
  EXPECT_TRUE(view.enabled[MainButton::Start]);
  EXPECT_TRUE(view.visible[MainButton::Start]);
  EXPECT_TRUE(view.visible[MainButton::Close]);
  EXPECT_FALSE(view.visible[MainButton::Stop]);
  EXPECT_FALSE(view.armed(MainTimerId::Main));
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(ui_->messages.empty());
  EXPECT_TRUE(ui_->systemErrors.empty());

  // The log-in leaves these session values behind, with the company and branch taken from the
  // service row's defaults.
  EXPECT_EQ(gSuite, "QUORVAN");
  EXPECT_EQ(gUserCode, "SYSTEM");
  EXPECT_EQ(gModCode, "SYS");
  EXPECT_EQ(gModAccessNo, 2);
  EXPECT_EQ(gCO, "01");
  EXPECT_EQ(gBranch, "001");
  EXPECT_EQ(form->sSvrName, "BRSERVER");
  EXPECT_EQ(form->sQVNDBRecID, 1);
  // The start-up leaves nothing connected.
  EXPECT_FALSE(cData->QuorvanCommon.connected());
  EXPECT_FALSE(gData->Quorvan.connected());
}

TEST_F(ServiceWindowTest, CommandLineArgumentsCountOnlyWhenNotBlank) {
  struct Case {
    std::vector<std::string> args;
    std::string co, branch, svrName;
  };
  // Blank or all-space arguments leave their value unset. A non-blank one is taken exactly as
  // given, so " 01" keeps its space. A fourth argument is ignored.
  const Case cases[] = {
      {{}, "", "", ""},
      {{"  ", "", "   "}, "", "", ""},
      {{" 01", "001"}, " 01", "001", ""},  // kept untrimmed
      {{"01", "001", "BRSVR2", "ignored"}, "01", "001", "BRSVR2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.svrName + "/" + c.co);
    // Each case gets a fresh form on the shared view. The view is pointed at it so closes reach
    // it, and it is pointed back at the fixture's form after the loop.
    TfrmMAIN000 f(view);
    view.form = &f;
    f.FormCreate(c.args);
    EXPECT_EQ(f.sCO, c.co);
    EXPECT_EQ(f.sBranch, c.branch);
    EXPECT_EQ(f.sParamSvrName, c.svrName);
  }
  view.form = form.get();

  // A third argument names the service row to read.
  setServiceRow("[SvrName] = 'BRSVR2'");
  startUp({"", "", "BRSVR2"});
  EXPECT_EQ(form->sSvrName, "BRSVR2");
  EXPECT_TRUE(ui_->logged("Press Start to Begin Server"));
}

TEST_F(ServiceWindowTest, CompanyAndBranchComeFromTheServiceRowUnlessTheSettingsRowHasACompany) {
  // A second service row for the same name is added after the seeded one. Only the first, RecID 1,
  // should be read.
  execSql(common(),
          "INSERT INTO vcServices ([Suite],[SvrName],[DefCO],[DefBranch],[LocDBDBase]) VALUES "
          "('QUORVAN','BRSERVER','09','009','OTHER')");
  cData->CloseDB_Common();
  // Sets the name and suite that start-up would have set, then calls GetServiceSettings directly
  // so the row choice can be checked without a log-in.
  form->FormCreate({});
  form->sSvrName = "BRSERVER";
  gSuite = "QUORVAN";
  ASSERT_TRUE(form->GetServiceSettings());
  // Two rows for the service: the first one counts.
  EXPECT_EQ(form->sSvrRECID, 1);
  EXPECT_EQ(form->sQVNDefCO, "01");
  EXPECT_EQ(form->sQVNDBase, "QVNSTORE");
  EXPECT_EQ(form->sInterval, 30);
  EXPECT_EQ(form->sHQDBase, "QVNHO");

  // A settings row with a non-blank company replaces both the company and the branch, even when
  // its branch is blank.
  execSql(common(), "UPDATE vcSettings SET [DefCO] = '02', [DefBranch] = ''");
  ASSERT_TRUE(form->GetServiceSettings());
  EXPECT_EQ(form->sQVNDefCO, "02");
  EXPECT_EQ(form->sQVNDefBranch, "");

  // An all-space company counts as blank, so the service row's 01 and 001 are used again.
  execSql(common(), "UPDATE vcSettings SET [DefCO] = '  ', [DefBranch] = '777'");
  ASSERT_TRUE(form->GetServiceSettings());
  EXPECT_EQ(form->sQVNDefCO, "01");
  EXPECT_EQ(form->sQVNDefBranch, "001");
}

// Every failure of the start-up that closes the window: its message, then the close.
TEST_F(ServiceWindowTest, StartUpFailuresCloseTheWindowAfterTheirMessage) {
  enum class Shown { Message, SystemError, VersionMismatch };
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::vector<std::string> args;
    Shown shown;
    std::string errorNo, routine;
    std::string text;  // the box's text or the system error's message; "" not checked
  };
  // Each case breaks one step. A missing configuration gives system error 500001. The two
  // company-02 arguments find no service row. A lower-case machine pin fails because the
  // comparison is case-sensitive. An unknown local database finds no settings row. A newer version
  // row is refused, and a wrong password fails the log-in.
  const Case cases[] = {
      {"no machine configuration", [this] { setEnv("QVN_SYSTEM_ROOT", folder() + "/elsewhere"); },
       {}, Shown::SystemError, "500001", "FormShow", ""},
      {"no service row for the company", [] {}, {"02"}, Shown::Message, "", "",
       "[GetServiceSettings] Branch Server Settings NOT FOUND : [BRSERVER]\rCompany: 02\rBranch: "},
      {"service pinned to another machine (case counts)",
       [this] { setServiceRow("[SvrStartMacID] = '00-1a-2b-3c-4d-5e'"); }, {}, Shown::SystemError,
       "999999", "GetServiceSettings",
       "\rCANNOT START SERVER\rServer is Limited to run on MAC.Address: 00-1a-2b-3c-4d-5e\r"
       "This Machines MAC Address is : 00-1A-2B-3C-4D-5E"},
      {"no company settings row", [this] { setServiceRow("[LocDBDBase] = 'NOSUCHDB'"); }, {},
       Shown::Message, "", "", "[MAIN000-GetServiceSettings] HQ Remote Settings NOT FOUND Common vcSettngs"},
      {"version refused",
       [this] {
         execSql(common(), "UPDATE vcVersions SET [Version] = '3.08.00'");
         cData->CloseDB_Common();
       },
       {}, Shown::VersionMismatch, "", "", ""},
      {"log-in refused", [this] { setEnv(kServicePasswordVariable, std::string("wrong")); }, {},
       Shown::Message, "", "", "Log-in FAILED\rPassword INVALID"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh teardown and setup per case restores the environment and the seeded rows the
    // previous case changed.
    TearDown();
    SetUp();
    c.arrange();
    startUp(c.args);

    switch (c.shown) {
      case Shown::Message:
        ASSERT_FALSE(ui_->messages.empty());
        EXPECT_EQ(ui_->messages.back().text, c.text);
        break;
      case Shown::SystemError:
        ASSERT_EQ(ui_->systemErrors.size(), 1u);
        EXPECT_EQ(ui_->systemErrors[0].xErrorNo, c.errorNo);
        EXPECT_EQ(ui_->systemErrors[0].xPrgName, "MAIN000");
        EXPECT_EQ(ui_->systemErrors[0].xRoutine, c.routine);
        if (!c.text.empty()) {
          EXPECT_EQ(ui_->systemErrors[0].xMessage, c.text);
        }
        break;
      case Shown::VersionMismatch:
        EXPECT_EQ(ui_->versionMismatches.size(), 1u);
        break;
    }
    // Every one of these failures ends with the window closed once through the view's own close
    // path, Start never offered and the common database disconnected.
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(view.formCloses, 1);
    EXPECT_FALSE(view.enabled[MainButton::Start]);
    EXPECT_FALSE(ui_->logged("Press Start to Begin Server"));
    EXPECT_FALSE(cData->QuorvanCommon.connected());
  }
}

TEST_F(ServiceWindowTest, MachinePinMatchingThisMachineIsAccepted) {
  setServiceRow("[SvrStartMacID] = '00-1A-2B-3C-4D-5E'");
  startUp();
  EXPECT_TRUE(ui_->systemErrors.empty());
  EXPECT_TRUE(ui_->logged("Press Start to Begin Server"));
}

// Without the variable the log-in fails, and the message names the setting so an operator knows
// what to set.
TEST_F(ServiceWindowTest, MissingPasswordSettingFailsTheLogInAndSaysWhichSetting) {
  setEnv(kServicePasswordVariable, std::nullopt);
  startUp();
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text.rfind("Log-in FAILED\r", 0), 0u);
  EXPECT_NE(ui_->messages[0].text.find(kServicePasswordVariable), std::string::npos);
  EXPECT_TRUE(view.closed);
}

// The configuration points the common database at an SQLite folder that does not exist, so the
// first connect fails.
TEST_F(ServiceWindowTest, UnreachableCommonDatabaseHaltsTheStartUpWithTheWindowOpen) {
  // The configuration names a folder without the common database.
  setEnv("QVN_SYSTEM_ROOT", systemRoot);
  os::writePrivateFile(systemRoot + "/Program Files/Common Files/Microsoft Shared/MSHelp16/MSHelp16.cnf",
                       "[Common]\nHost=sqlite:" + folder() + "/missing\nDBName=QVNCMN\n");
  startUp();

  ASSERT_EQ(ui_->messages.size(), 1u);
  const std::string text = ui_->messages[0].text;
  EXPECT_NE(text.find("Failed to connect to database [QVNCMN]"), std::string::npos) << text;
  // This failure is not a close. The error leaves the start-up, is reported and logged last, and
  // the window stays open with Start disabled and no timer armed.
  EXPECT_EQ(ui_->logTexts().back(), text);  // the report is the last thing logged
  EXPECT_FALSE(view.closed);
  EXPECT_FALSE(view.enabled[MainButton::Start]);  // halted: Start is not offered
  EXPECT_FALSE(view.armed(MainTimerId::Main));
  // The handler flag is cleared even though the handler ended with an exception.
  EXPECT_FALSE(form->inHandler());
}

TEST_F(ServiceWindowTest, UnreadableVersionTableShowsItsErrorThenHaltsTheStartUp) {
  // Without vcVersions the version check fails after the common connect but before the local one.
  execSql(common(), "DROP TABLE vcVersions");
  cData->CloseDB_Common();
  startUp();

  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  // The version check reports its own system error first. Its exception then leaves the start-up
  // and is reported once more as a message.
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "900004");
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "sg_CheckEXEVersion");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind("\rSQL Error on Table: vcVersions :-\r", 0), 0u);
  // Then the error leaves the start-up: reported at the top, the window stays open.
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->logTexts().back(), ui_->messages[0].text);
  EXPECT_FALSE(ui_->logged("Connected to Local Database : QVNSTORE"));
  EXPECT_FALSE(view.closed);
  EXPECT_FALSE(view.enabled[MainButton::Start]);
  EXPECT_TRUE(view.visible[MainButton::Close]);

  // Close still closes it.
  form->btnCloseClick();
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.formCloses, 1);
}

TEST_F(ServiceWindowTest, AutoStartPressesStartOnlyForAnUpperCaseY) {
  // Only an upper-case Y counts. "y", "N" and a blank all leave the service waiting for Start.
  for (const std::string flag : {"Y", "y", "N", ""}) {
    SCOPED_TRACE("AutoStart '" + flag + "'");
    TearDown();
    SetUp();
    setServiceRow("[AutoStart] = '" + flag + "'");
    startUp();
    const bool started = flag == "Y";
    EXPECT_EQ(ui_->logged("Starting Server...."), started);
    EXPECT_EQ(view.armed(MainTimerId::Main), started);
    EXPECT_EQ(view.visible[MainButton::Stop], started);
    EXPECT_EQ(view.visible[MainButton::Start], !started);
    if (started) {
      EXPECT_EQ(view.timer(MainTimerId::Main).interval, 30000);
    }
    // Arming waits until the start-up handler has ended.
    EXPECT_EQ(view.timer(MainTimerId::Main).startsInsideHandler, 0);
  }
}

// ---- Start, Stop and the run interval ----

TEST_F(ServiceWindowTest, StartArmsTheIntervalAndStopDisarmsIt) {
  // Start arms the main timer at the interval in milliseconds, 30 s giving 30000. It hides Start
  // and Close and shows Stop. Stop does the reverse and logs two lines.
  startUp();
  form->btnStartClick();
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_EQ(view.timer(MainTimerId::Main).interval, 30000);
  EXPECT_FALSE(view.visible[MainButton::Start]);
  EXPECT_FALSE(view.visible[MainButton::Close]);
  EXPECT_TRUE(view.visible[MainButton::Stop]);

  form->btnStopClick();
  EXPECT_FALSE(view.armed(MainTimerId::Main));
  EXPECT_TRUE(view.visible[MainButton::Start]);
  EXPECT_TRUE(view.visible[MainButton::Close]);
  EXPECT_FALSE(view.visible[MainButton::Stop]);
  const auto texts = ui_->logTexts();
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"Starting Server....", "Stopping Server....", "Server Stopped"}));
}

TEST_F(ServiceWindowTest, IntervalZeroNeverArmsTheTimer) {
  // A zero or negative interval still counts as started and shows Stop, but the view's timer is
  // never started, so no tick ever fires.
  for (const int interval : {0, -5}) {
    SCOPED_TRACE(interval);
    TearDown();
    SetUp();
    setServiceRow("[RunInterval0] = " + std::to_string(interval));
    startUp();
    form->btnStartClick();
    EXPECT_TRUE(form->mainTimerEnabled());
    EXPECT_EQ(view.timer(MainTimerId::Main).starts, 0);
    EXPECT_TRUE(view.visible[MainButton::Stop]);
  }
}

// 3,000,000 s × 1000 is 3,000,000,000 ms, above INT_MAX (2,147,483,647), so the interval is
// clamped to INT_MAX instead of wrapping.
TEST_F(ServiceWindowTest, AnIntervalBeyondTheTimersReachWaitsAsLongAsItCan) {
  // 3,000,000 seconds is more milliseconds than the timer's int holds.
  setServiceRow("[RunInterval0] = 3000000");
  startUp();
  EXPECT_EQ(view.panels[1], "Run Interval: 3000000 Secs");
  form->btnStartClick();
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_EQ(view.timer(MainTimerId::Main).interval, INT_MAX);
}

// ---- the cycle ----

TEST_F(ServiceWindowTest, ATickStampsConnectsRunsBothDriversAndDisconnects) {
  // Neither ZZDWN nor ZZUPL has a module, so each driver marks its row 5.
  addHeadOfficeTrigger("ZZDWN");
  addStoreTrigger("ZZUPL");
  startUp();
  form->btnStartClick();
  os::setFixedNow({2026, 12, 14, 10, 15, 0, 0});
  std::vector<bool> armedDuringTick;
  // onEvents runs while the tick lets events through, so it records whether the timer was armed
  // part-way through.
  ui_->onEvents = [&] { armedDuringTick.push_back(view.armed(MainTimerId::Main)); };
  tick();
  ui_->onEvents = nullptr;

  EXPECT_TRUE(ui_->messages.empty());
  // The start stamp and the last-run stamp are both the fixed time, which is written at the start
  // of the tick and again at its end.
  EXPECT_EQ(stamps(), (std::vector<std::string>{"2026/12/14", "10:15:00", "2026/12/14", "10:15:00"}));
  // Both drivers worked their row: neither type is handled.
  EXPECT_EQ(headOfficeStatus(1), "5");
  EXPECT_EQ(storeStatus(1), "5");
  const int reconnect = logIndex("Re-Connecting to Store Database");
  ASSERT_GE(reconnect, 0);
  const auto texts = ui_->logTexts();
  // After the store reconnects, the head-office connect logs exactly these nine lines, including
  // the blank spacer lines.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + reconnect, texts.begin() + reconnect + 9),
            (std::vector<std::string>{"Re-Connecting to Store Database",
                                      "Re-Connecting to Store Database. Connected.", " ",
                                      "Connecting to Head Office DB:.....", " Host : " + dbHost(),
                                      " Database : QVNHO", " ", "CONNECTED TO : QVNHO", " "}));
  EXPECT_EQ(shq_HQDBase, "QVNHO");
  EXPECT_EQ(sbr_StoreDBase, "QVNSTORE");
  // The open period comes from the SysAP row whose range contains the tick's date, 2026/12/14,
  // which gives 202612 with its bounds.
  EXPECT_EQ(gCurrentAP, 202612);
  EXPECT_EQ(gAPFromDate, "2026/12/01");
  EXPECT_EQ(gAPToDate, "2026/12/31");
  EXPECT_FALSE(gData->Quorvan.connected());
  EXPECT_FALSE(gData->RemoteDB.connected());
  // Off for the whole tick, on again after it.
  for (bool armed : armedDuringTick) EXPECT_FALSE(armed);
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_EQ(view.timer(MainTimerId::Main).startsInsideHandler, 0);
}

TEST_F(ServiceWindowTest, RunWindowPausesTicksOutsideItAndDoesNothingElse) {
  struct Case {
    std::string start, end;
    os::LocalDateTime at;
    bool runs;
  };
  // An equal start and end of 00:00:00 runs at any hour. 08:00 to 17:00 includes both ends, so
  // 08:00:00 and 17:00:00 run while 07:59:59 and 17:00:01 pause. A start after the end pauses at
  // both 23:00 and 05:00. A blank end pauses too.
  const Case cases[] = {
      {"00:00:00", "00:00:00", {2026, 12, 14, 3, 0, 0, 0}, true},
      {"08:00:00", "17:00:00", {2026, 12, 14, 7, 59, 59, 0}, false},
      {"08:00:00", "17:00:00", {2026, 12, 14, 17, 0, 1, 0}, false},
      {"08:00:00", "17:00:00", {2026, 12, 14, 17, 0, 0, 0}, true},
      {"08:00:00", "17:00:00", {2026, 12, 14, 8, 0, 0, 0}, true},
      {"22:00:00", "06:00:00", {2026, 12, 14, 23, 0, 0, 0}, false},
      {"22:00:00", "06:00:00", {2026, 12, 14, 5, 0, 0, 0}, false},
      {"00:00:00", "", {2026, 12, 14, 9, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start + "-" + c.end + " at " + std::to_string(c.at.hour) + ":" +
                 std::to_string(c.at.minute) + ":" + std::to_string(c.at.second));
    TearDown();
    SetUp();
    setServiceRow("[StartTime] = '" + c.start + "', [EndTime] = '" + c.end + "'");
    startUp();
    form->btnStartClick();
    os::setFixedNow(c.at);
    tick();
    EXPECT_EQ(ui_->logged("Re-Connecting to Store Database"), c.runs);
    EXPECT_EQ(ui_->logged("Server Paused until : " + c.start), !c.runs);
    // A paused tick writes no stamps and only logs the time it waits for. The timer stays armed
    // for the next tick.
    EXPECT_EQ(stamps()[0].empty(), !c.runs);
    EXPECT_TRUE(view.armed(MainTimerId::Main));
  }
}

TEST_F(ServiceWindowTest, AHeadOfficeAwayForOneTickIsLoggedAndTheNextTickTriesAgain) {
  addHeadOfficeTrigger("TSTDL", "A");
  // The working host is saved before the service row points the head office at a missing SQLite
  // folder.
  const std::string hqHost = test::selectValue(common(), "SELECT RemDBHost FROM vcServices");
  setServiceRow("[RemDBHost] = 'sqlite:" + folder() + "/missing'");
  startUp();
  form->btnStartClick();
  tick();

  EXPECT_TRUE(ui_->messages.empty());  // nobody has to answer anything
  const auto texts = ui_->logTexts();
  ASSERT_FALSE(texts.empty());
  // A failed head-office connect is only logged, so no message waits for an answer. Both databases
  // end disconnected and the timer is re-armed.
  EXPECT_NE(texts.back().find("Failed to connect to database [QVNHO]"), std::string::npos) << texts.back();
  EXPECT_TRUE(view.armed(MainTimerId::Main));  // re-armed, not stuck
  EXPECT_FALSE(gData->Quorvan.connected());
  EXPECT_FALSE(gData->RemoteDB.connected());
  EXPECT_FALSE(form->inHandler());

  // Head office is back for the next tick.
  form->sHQHost = hqHost;
  tick();
  EXPECT_TRUE(ui_->logged("CONNECTED TO : QVNHO"));
  EXPECT_TRUE(ui_->logged("Head Office Trigger Records Found to Process : 1"));
  EXPECT_TRUE(view.armed(MainTimerId::Main));
}

TEST_F(ServiceWindowTest, AnUnreadablePeriodEndsTheTickWhichStaysArmed) {
  startUp();
  form->btnStartClick();
  // Dropping SysAP makes the period read fail after the store connects. The tick ends before
  // reading the head office, leaves the remote unconnected and stays armed.
  execSql(store(), "DROP TABLE SysAP");
  tick();
  EXPECT_TRUE(ui_->logTexts().back().find("SQL Error reading object \"SysAP\"") != std::string::npos);
  EXPECT_FALSE(ui_->logged("Reading SvrTrig on [" + form->sHQHost + "] QVNHO..."));
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_FALSE(gData->RemoteDB.connected());
}

TEST_F(ServiceWindowTest, AFailedStartStampIsReportedAndTheTickGoesOnToDisconnect) {
  startUp();
  form->btnStartClick();
  // The stamps cannot be written: the row's table is gone.
  execSql(common(), "DROP TABLE vcServices");
  cData->CloseDB_Common();
  tick();
  ASSERT_FALSE(ui_->messages.empty());
  EXPECT_EQ(ui_->messages.back().text, "Error Updating Server Start Time");
  EXPECT_FALSE(ui_->logged("Re-Connecting to Store Database"));
  EXPECT_FALSE(gData->Quorvan.connected());
  EXPECT_TRUE(view.armed(MainTimerId::Main));
}

// The stamp statements exactly as written, kept by the common database's error file
// when they fail; a failed last-run stamp is reported and the tick still disconnects.
TEST_F(ServiceWindowTest, FailedStampsKeepTheirStatementAndTheTickStillDisconnects) {
  addHeadOfficeTrigger("TSTDL", "A");
  startUp();
  form->btnStartClick();
  // The module takes the service row's table away while the tick runs.
  downloadDispatchTable = {{.match = TriggerMatch::Whole, .code = "TSTDL", .entry = [this] {
                              execSql(common(), "ALTER TABLE vcServices RENAME TO vcServicesGone");
                              HeadOfficeTrigger.Status = "9";
                              return true;
                            }}};
  os::setFixedNow({2026, 12, 14, 13, 45, 6, 0});
  tick();

  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text, "Error Updating Last Run Date");
  // The error file holds the failed statement exactly as sent, including the quoted RecID.
  EXPECT_EQ(os::readFile(gExePath + "CMNSQLError.TXT"),
            "UPDATE vcServices SET [SvrLastRunDate] = '2026/12/14',[SvrLastRunTime] = '13:45:06' "
            "WHERE RecID = '1' ;");
  EXPECT_FALSE(gData->Quorvan.connected());
  EXPECT_FALSE(gData->RemoteDB.connected());
  EXPECT_TRUE(view.armed(MainTimerId::Main));

  // The next tick cannot stamp its start either.
  ui_->messages.clear();
  tick();
  ASSERT_EQ(ui_->messages.size(), 1u);
  EXPECT_EQ(ui_->messages[0].text, "Error Updating Server Start Time");
  // The next tick's start stamp writes all four columns at once and fails the same way. The file
  // then holds only this newer statement.
  EXPECT_EQ(os::readFile(gExePath + "CMNSQLError.TXT"),
            "UPDATE vcServices SET [SvrStartDate] = '2026/12/14',[SvrStartTime] = '13:45:06',"
            "[SvrLastRunDate] = '2026/12/14',[SvrLastRunTime] = '13:45:06' WHERE RecID = '1' ;");
}

TEST_F(ServiceWindowTest, ATickNeverStartsInsideAnother) {
  startUp();
  form->btnStartClick();
  int nested = 0;
  ui_->onEvents = [&] {
    // Only the first event pass fires the timer again inside the tick. That nested tick must do
    // nothing, which leaves a single reconnect line.
    if (nested++ == 0) form->MainTimerTimer();  // the timer firing inside a tick
  };
  tick();
  ui_->onEvents = nullptr;
  const auto texts = ui_->logTexts();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Re-Connecting to Store Database"), 1);
}

// ---- buttons inside a tick ----

TEST_F(ServiceWindowTest, StopInsideATickLetsItFinishAndNoFurtherTickFollows) {
  addHeadOfficeTrigger("ZZDWN");
  startUp();
  form->btnStartClick();
  ui_->onEvents = [&] {
    // Stop is pressed once, after the head office has connected.
    if (ui_->logged("CONNECTED TO : QVNHO") && !ui_->logged("Stopping Server....")) form->btnStopClick();
  };
  tick();
  ui_->onEvents = nullptr;

  const int stopping = logIndex("Stopping Server....");
  const int stopped = logIndex("Server Stopped");
  ASSERT_GE(stopping, 0);
  EXPECT_GT(stopping, logIndex("CONNECTED TO : QVNHO"));
  // Stop logs its two lines at once, and the rest of the tick's lines follow them. The tick
  // finishes its row and its last-run stamp, but the timer is not re-armed.
  EXPECT_EQ(stopped, stopping + 1);
  EXPECT_LT(stopped, static_cast<int>(ui_->log.size()) - 1);  // the tick's own lines follow
  EXPECT_EQ(headOfficeStatus(1), "5");                        // the tick completed
  EXPECT_EQ(stamps()[2], "2026/12/14");
  EXPECT_FALSE(view.armed(MainTimerId::Main));
  EXPECT_FALSE(form->mainTimerEnabled());
  EXPECT_TRUE(view.visible[MainButton::Start]);
  EXPECT_FALSE(view.visible[MainButton::Stop]);
}

TEST_F(ServiceWindowTest, StopThenStartInsideATickArmsTheTimerOnlyAfterTheTick) {
  startUp();
  form->btnStartClick();
  bool pressed = false;
  ui_->onEvents = [&] {
    if (!pressed && ui_->logged("CONNECTED TO : QVNHO")) {
      pressed = true;
      form->btnStopClick();
      // Stop and Start both pressed inside the tick leave the service running, but the timer is
      // armed only after the tick, not inside the handler.
      form->btnStartClick();
    }
  };
  tick();
  ui_->onEvents = nullptr;
  ASSERT_TRUE(pressed);
  EXPECT_EQ(view.timer(MainTimerId::Main).startsInsideHandler, 0);
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_TRUE(view.visible[MainButton::Stop]);
}

// Sets up two TSTDL head-office rows and one store row. The replacement module records each row's
// StockCode and marks the row 9. While working the first row it calls `press` and records whether
// the window had closed and whether the head office was still connected.
class CloseInsideATick : public ServiceWindowTest {
 protected:
  // Two head-office rows and one store row; the first download row's module runs
  // `press` while it works its row.
  void arrange(std::function<void()> press) {
    worked.clear();
    addHeadOfficeTrigger("TSTDL", "A");
    addHeadOfficeTrigger("TSTDL", "B");
    addStoreTrigger("ZZUPL");
    startUp();
    form->btnStartClick();
    downloadDispatchTable = {{.match = TriggerMatch::Whole, .code = "TSTDL", .entry = [this, press] {
                                worked.push_back(HeadOfficeTrigger.StockCode);
                                if (worked.size() == 1) {
                                  press();
                                  closedWhileWorking = view.closed;
                                  connectedWhileWorking = gData->RemoteDB.connected();
                                }
                                HeadOfficeTrigger.Status = "9";
                                return true;
                              }}};
    os::setFixedNow({2026, 12, 14, 11, 0, 0, 0});
    tick();
  }
  std::vector<std::string> worked;
  // These start opposite to what the tests expect, so a module that never ran cannot pass.
  bool closedWhileWorking = true;
  bool connectedWhileWorking = false;
};

// Close waits for the row being worked: the window is still open and connected at that point. Then
// row B stays 0, the upload pass is skipped and the window closes once. The Close button also
// blanks the stamps and clears the cycle's close request.
TEST_F(CloseInsideATick, CloseButtonFinishesTheRowSkipsTheRestThenClosesAndBlanksTheStamps) {
  arrange([this] { form->btnCloseClick(); });

  EXPECT_FALSE(closedWhileWorking);
  EXPECT_TRUE(connectedWhileWorking);
  EXPECT_EQ(worked, (std::vector<std::string>{"A"}));
  EXPECT_EQ(headOfficeStatus(1), "9");
  EXPECT_EQ(headOfficeStatus(2), "0");  // left for the next start
  EXPECT_EQ(storeStatus(1), "0");       // the upload pass did not begin
  EXPECT_TRUE(view.closed);
  EXPECT_EQ(view.formCloses, 1);
  EXPECT_EQ(stamps(), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_FALSE(view.armed(MainTimerId::Main));
  EXPECT_FALSE(gCycleCloseRequested);
}

TEST_F(CloseInsideATick, ClosingTheWindowOrStopAndCloseKeepsTheStamps) {
  for (const bool popUp : {false, true}) {
    SCOPED_TRACE(popUp ? "Stop & Close" : "window closed");
    TearDown();
    SetUp();
    // The queued yes answers the Stop & Close question.
    if (popUp) ui_->yesNoAnswers.push_back(true);
    arrange([this, popUp] {
      if (popUp)
        form->StopCloseServer1Click();
      else
        view.closeWindow();
    });
    EXPECT_FALSE(closedWhileWorking);
    EXPECT_EQ(worked, (std::vector<std::string>{"A"}));
    EXPECT_TRUE(view.closed);
    EXPECT_EQ(view.formCloses, 1);
    // The tick ended as usual: its last-run stamp is there.
    EXPECT_EQ(stamps(), (std::vector<std::string>{"2026/12/14", "11:00:00", "2026/12/14", "11:00:00"}));
    EXPECT_EQ(ui_->logged("Server Stopped"), popUp);
    if (popUp) {
      ASSERT_EQ(ui_->yesNo.size(), 1u);
      EXPECT_EQ(ui_->yesNo[0].xTitle, "Branch Server");
    }
  }
}

// ---- closing outside a tick ----

TEST_F(ServiceWindowTest, StampsAfterCloseAreBlankAndAfterStopAndCloseKeepTheirValues) {
  // Outside a tick the two ways of closing differ. After Stop, the Close button blanks all four
  // stamps, while Stop & Close keeps them and logs the stop.
  for (const bool button : {true, false}) {
    SCOPED_TRACE(button ? "Close button" : "Stop & Close");
    TearDown();
    SetUp();
    startUp();
    form->btnStartClick();
    os::setFixedNow({2026, 12, 14, 12, 30, 0, 0});
    tick();
    ASSERT_EQ(stamps()[0], "2026/12/14");

    if (button) {
      form->btnStopClick();
      form->btnCloseClick();
      EXPECT_EQ(stamps(), (std::vector<std::string>{"", "", "", ""}));
    } else {
      ui_->yesNoAnswers.push_back(true);
      form->StopCloseServer1Click();
      EXPECT_EQ(stamps(), (std::vector<std::string>{"2026/12/14", "12:30:00", "2026/12/14", "12:30:00"}));
      EXPECT_TRUE(ui_->logged("Server Stopped"));
    }
    EXPECT_TRUE(view.closed);
    EXPECT_FALSE(cData->QuorvanCommon.connected());
    EXPECT_FALSE(view.armed(MainTimerId::Main));
  }
}

TEST_F(ServiceWindowTest, StopAndCloseAnsweredNoChangesNothing) {
  startUp();
  form->btnStartClick();
  // A no answer leaves the timer armed, the window open and nothing logged.
  ui_->yesNoAnswers.push_back(false);
  form->StopCloseServer1Click();
  ASSERT_EQ(ui_->yesNo.size(), 1u);
  EXPECT_EQ(ui_->yesNo[0].xMessage, "\rStop & Close Server?");
  EXPECT_FALSE(view.closed);
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  EXPECT_FALSE(ui_->logged("Stopping Server...."));
}

TEST_F(ServiceWindowTest, ShowAndHideLeaveTheServiceRunning) {
  startUp();
  form->btnStartClick();
  form->HideProcessingWindow1Click();
  EXPECT_FALSE(view.shown);
  EXPECT_TRUE(view.armed(MainTimerId::Main));
  form->ShowServerProcessing1Click();
  EXPECT_TRUE(view.shown);
}

}  // namespace
}  // namespace qvn

namespace qvn::test {
namespace {

// The second instance passes "01 " with a trailing space and the service name in lower case. Both
// match the first instance because the databases compare them that way, so the lock refuses it.
TEST_F(ServiceWindowTest, ASecondInstanceOfTheSameServiceRefusesToStart) {
  startUp();
  ASSERT_TRUE(ui_->logged("Press Start to Begin Server"));

  // The same company, branch and service name, spelt as the databases compare them.
  FakeMainView secondView;
  auto second = std::make_unique<TfrmMAIN000>(secondView);
  secondView.form = second.get();
  second->FormCreate({"01 ", "001", "brserver"});
  runEventHandler([&] { second->StartTimerTimer(); });
  ASSERT_FALSE(ui_->messages.empty());
  EXPECT_EQ(ui_->messages.back().text.rfind(
                "Branch Server [brserver] for Company 01 , Branch 001 is already running on this machine", 0),
            0u)
      << ui_->messages.back().text;
  EXPECT_TRUE(secondView.closed);
  EXPECT_FALSE(secondView.enabled[MainButton::Start]);

  // Once the first has gone, the service starts again.
  form.reset();
  second.reset();
  FakeMainView thirdView;
  auto third = std::make_unique<TfrmMAIN000>(thirdView);
  thirdView.form = third.get();
  const auto before = ui_->messages.size();
  third->FormCreate({});
  runEventHandler([&] { third->StartTimerTimer(); });
  EXPECT_EQ(ui_->messages.size(), before);
  EXPECT_TRUE(thirdView.enabled[MainButton::Start]);
}

// Characters that could leave the lock folder or merge two key values are percent-encoded with
// their hex codes, such as the dot, the slash and the underscore. A plain code like "01" is kept
// as it is.
TEST(InstanceLockTest, ValuesCannotLeaveTheFolderOrJoinAnotherKey) {
  EXPECT_EQ(os::fileNamePart("01"), "01");
  EXPECT_EQ(os::fileNamePart("../x_y"), "%2E%2E%2Fx%5Fy");
}

}  // namespace
}  // namespace qvn::test

#ifdef QVN_SERVER_EXE
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <optional>

#include "tests/support/silent_listener.h"

namespace qvn::test {
namespace {

// Runs the built program headless with a wrong password under a 60-second limit, with output and
// errors in one file. A log-in failure must end the program with status 1 rather than wait for an
// answer.
TEST_F(ServiceWindowTest, HeadlessProgramWhoseLogInFailsEndsWithStatusOneAndSaysWhy) {
  setEnv(kServicePasswordVariable, std::string("wrong"));
  setEnv("QT_QPA_PLATFORM", std::string("offscreen"));
  const std::string output = folder() + "/program.log";
  // The start-up runs two seconds after the window exists; a program left waiting
  // for an answer would be ended by the time limit instead.
  const std::string command = std::string("timeout 60 '") + QVN_SERVER_EXE + "' 01 001 >'" + output + "' 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string log = os::readFile(output);
  // The message's line breaks come out as newlines, and the wrong password itself never appears in
  // the output.
  EXPECT_NE(log.find("Log-in FAILED\nPassword INVALID"), std::string::npos) << log;
  EXPECT_EQ(log.find("wrong"), std::string::npos) << log;
}

// The program in a child process with its standard output in a file; killed and
// reaped when the test leaves before it ended.
class ChildProgram {
 public:
  // The child sends its standard output to the file and runs the program with no arguments. If
  // either step fails it leaves with _exit(127), so none of the test process's own exit handling
  // runs in the child.
  explicit ChildProgram(const std::string& output) {
    pid_ = ::fork();
    if (pid_ == 0) {
      if (std::freopen(output.c_str(), "w", stdout) == nullptr) ::_exit(127);
      ::execl(QVN_SERVER_EXE, QVN_SERVER_EXE, static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  // A program still running when the test leaves is killed and then reaped, so no child outlives
  // the test.
  ~ChildProgram() {
    if (pid_ > 0 && !ended_) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  ChildProgram(const ChildProgram&) = delete;
  ChildProgram& operator=(const ChildProgram&) = delete;

  bool started() const { return pid_ > 0; }
  void signal(int number) const { ::kill(pid_, number); }

  // The wait status once the program has ended; nothing while it still runs.
  std::optional<int> ended() {
    int status = 0;
    // The non-blocking wait reaps the child only once. Its status is kept because a reaped process
    // cannot be waited for again.
    if (!ended_ && ::waitpid(pid_, &status, WNOHANG) == pid_) {
      ended_ = true;
      status_ = status;
    }
    return ended_ ? std::optional<int>(status_) : std::nullopt;
  }

  // True while a signal sent to the program has not yet been taken by it (Linux shows
  // the process's pending signals in its status file).
  bool pending(int number) const {
    // ShdPnd is a hexadecimal mask in which signal n is bit n-1. For SIGTERM, 15, that is bit 14,
    // the value 0x4000.
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    std::string line;
    while (std::getline(status, line))
      if (line.rfind("ShdPnd:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (number - 1)) & 1U;
    return false;
  }

 private:
  pid_t pid_ = -1;
  bool ended_ = false;
  int status_ = 0;
};

TEST_F(ServiceWindowTest, ASecondStopSignalEndsTheProgramWhileADatabaseCallBlocks) {
  const std::string driver = freeTdsDriver();
  if (driver.empty()) GTEST_SKIP() << "FreeTDS not installed";
  // The listener accepts connections and never answers, so the program's common-database connect
  // blocks until its login time-out.
  SilentListener server;
  // The common database is a server that never answers: the start-up waits in its
  // connect for the whole login time-out.
  os::writePrivateFile(systemRoot + "/Program Files/Common Files/Microsoft Shared/MSHelp16/MSHelp16.cnf",
                       "[Common]\nHost=127.0.0.1," + std::to_string(server.port()) + "\nDBName=QVNCMN\n");
  setEnv("QVN_ODBC_DRIVER", driver);
  setEnv("QT_QPA_PLATFORM", std::string("offscreen"));
  const std::string output = folder() + "/program.log";
  ChildProgram program(output);
  ASSERT_TRUE(program.started());

  // The program's connection waiting at the server shows the start-up inside its connect.
  ASSERT_TRUE(waitUntil(std::chrono::seconds(120), [&] { return server.hasCaller() || program.ended(); }));
  // A caller at the listener shows the program is inside that connect, not ended early.
  ASSERT_TRUE(server.hasCaller()) << "the program ended before it connected:\n" << os::readFile(output);

  // Two signals that arrive together are taken as one: the second goes once the first
  // has been taken.
  program.signal(SIGTERM);
  // A standard signal sent while the same one is still pending is merged into it. The second
  // SIGTERM therefore waits until the first has been taken and has not ended the program.
  ASSERT_TRUE(waitUntil(std::chrono::seconds(60), [&] { return !program.pending(SIGTERM) || program.ended(); }));
  ASSERT_FALSE(program.ended()) << "the first signal ended the program:\n" << os::readFile(output);
  program.signal(SIGTERM);

  // Left alone, the connect would end after its login time-out and the program close
  // normally; the second signal ends it before that.
  ASSERT_TRUE(waitUntil(std::chrono::seconds(60), [&] { return program.ended().has_value(); }))
      << "still running after the second signal";
  const int status = *program.ended();
  // The program ends from the second SIGTERM itself, before its connect finishes, so the
  // common-database line is never written.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
  EXPECT_EQ(os::readFile(output).find("Connected to Common DB"), std::string::npos);
}

}  // namespace
}  // namespace qvn::test
#endif
