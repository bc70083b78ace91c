/*
 * Drives the branch server's window. A start timer runs the one-time start-up: machine config, the
 * common database, the version check, the service row, the instance lock and the log-in. After
 * Start, the main timer runs one cycle per interval, which reconnects the store and head-office
 * databases and runs the head-office and store trigger drivers. busy_ marks a running handler.
 * runBusy clears the per-tick flags afterwards and then either carries out a close requested
 * meanwhile or re-syncs the main timer. Closes are queued by requestClose, keeping the greatest
 * kind asked for, until no handler runs. The view's main timer is only armed or stopped through
 * syncMainTimer.
 */
#include "core/main000.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "core/cycle_control.h"
#include "core/download_driver.h"
#include "core/trigger_dispatch.h"
#include "core/upload_driver.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/login.h"
#include "foundation/machine_config.h"
#include "foundation/machine_info.h"
#include "foundation/parameters.h"
#include "foundation/periods.h"
#include "foundation/run_log.h"
#include "foundation/service_password.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"
#include "platform/os/program.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

// Start-up runs 2000 ms after FormCreate arms the start timer.
constexpr int kStartTimerMs = 2000;
// A StartTime or EndTime of "00:00:00" leaves that side of the run window open.
constexpr const char* kNoBound = "00:00:00";

void errorBox(const std::string& text) {
  ui::port().showMessage({"", text, ui::MessageIcon::Error, ui::MessageButtons::Ok});
}

void log(const std::string& text) { sys_LogMsg(text, 0, 0); }

}  // namespace

TfrmMAIN000::TfrmMAIN000(MainView& view) : view_(view) {}

// ---- creation and start-up ----

void TfrmMAIN000::FormCreate(const std::vector<std::string>& arguments) {
  sCO.clear();
  sBranch.clear();
  sParamSvrName.clear();
  setMainTimer(false);
  setStartTimer(false);

  // Start is offered once the start-up has logged in; until then (and for good when
  // the start-up is halted) there is nothing it could run.
  view_.setButtonVisible(MainButton::Start, true);
  view_.setButtonEnabled(MainButton::Start, false);
  view_.setButtonVisible(MainButton::Stop, false);
  view_.setButtonVisible(MainButton::Close, true);

  // Arguments are positional: company, branch, then server name. Any beyond three are ignored, and
  // a blank one leaves its value empty for the defaults in runStartUp.
  std::string* const targets[] = {&sCO, &sBranch, &sParamSvrName};
  for (std::size_t i = 0; i < arguments.size() && i < 3; ++i)
    if (!isBlankText(arguments[i])) *targets[i] = arguments[i];

  setStartTimer(true);
}

void TfrmMAIN000::StartTimerTimer() {
  if (busy_ || closed_) return;
  // The destructor runs on every way out of this handler, a thrown start-up included, so the view
  // hears of any start-up that did not finish.
  struct HaltReported {
    TfrmMAIN000& form;
    ~HaltReported() {
      if (!form.startUpDone_) form.view_.startUpHalted();
    }
  } report{*this};
  runBusy([this] { runStartUp(); });
}

void TfrmMAIN000::runStartUp() {
  // The start timer fires once; every return path below leaves it off.
  setStartTimer(false);

  // The suite's dates are "yyyy/mm/dd" and its times "HH:mm:ss" everywhere: the
  // foundation's date and time routines always write them so.
  gSuite = "QUORVAN";
  sSvrName = "BRSERVER";
  gUserCode = "SYSTEM";
  gModCode = "SYS";
  if (!isBlankText(sParamSvrName)) sSvrName = sParamSvrName;

  sg_Initialise();
  sfqvn_CreateWorkGrids();
  gModAccessNo = 2;

  if (!sg_ReadMachineConfig()) {
    sg_ShowSystemError("500001",
                       std::string("The Machine Configuration File is MISSING") + CR +
                           "The Branch Server cannot start without it.",
                       "MAIN000", "FormShow");
    sg_SetCursor("RESET");
    // runStartUp runs inside runBusy, so busy_ is true and this only records the close. runBusy
    // carries it out after the handler returns.
    requestClose(PendingClose::Window);
    return;
  }

  if (!cData->ConnectDB_Common()) {
    sg_SetCursor("RESET");
    requestClose(PendingClose::Window);
    return;
  }
  log("Connected to Common DB");

  gProgramTitle = slc_GetEXETitle(gExeName);
  view_.setApplicationTitle(gProgramTitle);
  gExeVersion = smc_GetProgramVersion();

  if (!sg_CheckEXEVersion()) {
    sg_SetCursor("RESET");
    requestClose(PendingClose::Window);
    return;
  }

  if (!GetServiceSettings()) {
    requestClose(PendingClose::Window);
    return;
  }
  log("Connected to Local Database : " + sQVNDBase);

  // Only empty codes take the service row's defaults. Codes given as arguments already filtered
  // the service row.
  if (isBlankText(sCO)) sCO = sQVNDefCO;
  if (isBlankText(sBranch)) sBranch = sQVNDefBranch;

  // The lock is taken only now because its name uses sCO, sBranch and sSvrName, which are final
  // only after the defaults above.
  if (!takeInstanceLock()) {
    requestClose(PendingClose::Window);
    return;
  }

  // Without its password setting the service cannot log in; the box says which
  // setting is missing, never a password.
  const ServicePasswordSetting password = readServicePassword();
  if (!password.found) gErrorMessage = password.problem;
  if (!password.found || !sli_LogIn(gUserCode, password.password, sQVNDBRecID, sCO, sBranch)) {
    errorBox(std::string("Log-in FAILED") + CR + gErrorMessage);
    requestClose(PendingClose::Window);
    return;
  }
  log("Log-User : SYSTEM");
  log("Press Start to Begin Server");

  view_.setLabel(MainLabel::Branch, trimmedText(gBranchName));
  view_.setLabel(MainLabel::BranchCode, "Branch Code: " + gBranch);
  view_.setStatusPanel(1, "Run Interval: " + std::to_string(sInterval) + " Secs");
  view_.setStatusPanel(2, "Version: " + gExeVersion);
  view_.setButtonEnabled(MainButton::Start, true);

  // Both databases are closed once start-up is done; each cycle connects again.
  gData->CloseDB_QVN();
  cData->CloseDB_Common();
  startUpDone_ = true;

  // Auto-start runs Start inside this handler, while busy_ is still set, so syncMainTimer arms the
  // timer only when runBusy finishes.
  if (sQVNAutoStart == "Y") btnStartClick();
}

std::string TfrmMAIN000::instanceLockFile() const {
  // The databases compare codes without regard to case or trailing blanks.
  const auto key = [](const std::string& value) { return os::fileNamePart(upperText(trimmedText(value))); };
  return gExePath + "qvnBRServer_" + key(sCO) + "_" + key(sBranch) + "_" + key(sSvrName) + ".lock";
}

bool TfrmMAIN000::takeInstanceLock() {
  const std::string file = instanceLockFile();
  // The lock is kept in a member, so it is held for as long as the form exists.
  instanceLock_ = os::InstanceLock::tryAcquire(file);
  if (instanceLock_) return true;
  errorBox("Branch Server [" + sSvrName + "] for Company " + sCO + ", Branch " + sBranch +
           " is already running on this machine (or its lock file cannot be opened: " + file + ")");
  return false;
}

// ---- buttons and menu ----

void TfrmMAIN000::btnStartClick() {
  if (closed_) return;
  log("Starting Server....");
  view_.setButtonVisible(MainButton::Start, false);
  view_.setButtonVisible(MainButton::Stop, true);
  view_.setButtonVisible(MainButton::Close, false);
  // A Start inside a tick cancels a Stop pressed earlier in the same tick.
  stopPressedInTick_ = false;
  // Turning the timer off before on makes syncMainTimer restart it with the new interval. Without
  // that, an already armed timer would keep its old one.
  setMainTimer(false);
  // The timer counts milliseconds in an int: a longer interval waits as long as it can.
  mainTimerIntervalMs_ =
      static_cast<int>(std::min<std::int64_t>(std::int64_t{sInterval} * 1000, INT_MAX));
  setMainTimer(true);
}

void TfrmMAIN000::btnStopClick() {
  log("Stopping Server....");
  // During a tick this keeps runCycle from re-arming the timer at its end.
  if (tickRunning_) stopPressedInTick_ = true;
  setMainTimer(false);
  // Lets events already queued run now, before the buttons change.
  ui::port().processEvents();
  view_.setButtonVisible(MainButton::Start, true);
  view_.setButtonVisible(MainButton::Close, true);
  view_.setButtonVisible(MainButton::Stop, false);
  log("Server Stopped");
}

void TfrmMAIN000::btnCloseClick() { requestClose(PendingClose::Button); }

void TfrmMAIN000::ShowServerProcessing1Click() { view_.showWindow(); }

void TfrmMAIN000::HideProcessingWindow1Click() { view_.hideWindow(); }

void TfrmMAIN000::StopCloseServer1Click() {
  // The user is asked first; a No changes nothing.
  if (!sg_AskYesNo("Branch Server", "Stop & Close Server?")) return;
  btnStopClick();
  requestClose(PendingClose::Window);
}

bool TfrmMAIN000::FormCloseQuery() {
  // While a handler runs, closing is refused and a window close is queued for when it ends.
  if (!busy_) return true;
  requestClose(PendingClose::Window);
  return false;
}

void TfrmMAIN000::FormClose() {
  // From here on every timer handler and requestClose return at once.
  closed_ = true;
  setMainTimer(false);
  setStartTimer(false);
  if (gData) gData->CloseDB_QVN();
  if (cData) cData->CloseDB_Common();
}

// ---- closing ----

void TfrmMAIN000::requestClose(PendingClose kind) {
  if (closed_) return;
  // Of several requests made during one handler, the greatest kind is kept.
  if (kind > pendingClose_) pendingClose_ = kind;
  if (busy_) {
    // A handler is running: it ends first; the drivers leave the rest of their queue.
    if (tickRunning_) gCycleCloseRequested = true;
    return;
  }
  const PendingClose pending = pendingClose_;
  // Cleared before the close, so a close that throws is not tried again at the end of the next
  // handler.
  pendingClose_ = PendingClose::None;
  carryOutClose(pending);
}

void TfrmMAIN000::carryOutClose(PendingClose kind) {
  if (kind == PendingClose::Button) {
    // busy_ is set while the start time is cleared, so a timer or close query arriving meanwhile
    // sees a running handler. If that update throws, busy_ drops and the exception goes on to the
    // caller without closing the window.
    busy_ = true;
    try {
      // Empty date and time clear the service row's start and last-run stamps.
      UpdateServerStartTime("", "");
    } catch (...) {
      busy_ = false;
      throw;
    }
    busy_ = false;
  }
  view_.closeWindow();
}

void TfrmMAIN000::runBusy(const std::function<void()>& body) {
  busy_ = true;
  std::exception_ptr failure;
  try {
    body();
  } catch (...) {
    failure = std::current_exception();
  }
  // These flags are reset even when the body threw, so one failed tick leaves none of its state
  // for the next.
  busy_ = false;
  tickRunning_ = false;
  stopPressedInTick_ = false;
  gCycleCloseRequested = false;

  // A close queued during the body is carried out before any failure is rethrown. If both throw,
  // the body's failure is the one reported.
  if (pendingClose_ != PendingClose::None && !closed_) {
    const PendingClose pending = pendingClose_;
    pendingClose_ = PendingClose::None;
    try {
      carryOutClose(pending);
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  } else {
    // Re-arms the timer only if runCycle set mainTimerEnabled_ again.
    syncMainTimer();
  }
  if (failure) std::rethrow_exception(failure);
}

// ---- timers ----

void TfrmMAIN000::setStartTimer(bool enabled) {
  if (enabled)
    view_.startTimer(MainTimerId::Start, kStartTimerMs);
  else
    view_.stopTimer(MainTimerId::Start);
}

void TfrmMAIN000::setMainTimer(bool enabled) {
  mainTimerEnabled_ = enabled;
  syncMainTimer();
}

// The view's timer runs only while the service wants ticks, outside every handler
// (a tick never starts inside another), and never with an interval of 0 or less,
// which would fire without pause instead of never.
void TfrmMAIN000::syncMainTimer() {
  // Example: with Start pressed and an interval of 30000 ms, the timer is off while a handler runs
  // and armed again once busy_ drops.
  const bool armed = mainTimerEnabled_ && mainTimerIntervalMs_ > 0 && !busy_ && !closed_;
  // When the state is unchanged it returns, so a running timer is not restarted.
  if (armed == mainTimerArmed_) return;
  if (armed) {
    view_.startTimer(MainTimerId::Main, mainTimerIntervalMs_);
  } else {
    view_.stopTimer(MainTimerId::Main);
  }
  mainTimerArmed_ = armed;
}

// ---- the cycle ----

void TfrmMAIN000::MainTimerTimer() {
  if (busy_ || closed_) return;
  runBusy([this] {
    // Set inside the body so that Stop or a close during the cycle know a tick is running.
    tickRunning_ = true;
    runCycle();
  });
}

void TfrmMAIN000::runCycle() {
  // The service stops wanting ticks here; the end of the cycle wants them again unless Stop or a
  // close came meanwhile.
  setMainTimer(false);
  // Clicks already queued run now. Since busy_ is set, Stop and close only leave flags for this
  // cycle.
  ui::port().processEvents();

  const std::string now = sg_GetTime();
  // Times are fixed-width "HH:mm:ss", so text order is clock order. Example: StartTime "06:00:00"
  // and EndTime "22:00:00" pause the cycle at "05:59:59" and at "22:00:01".
  if ((sQVNStartTime != kNoBound && now < sQVNStartTime) ||
      (sQVNEndTime != kNoBound && now > sQVNEndTime)) {
    log("Server Paused until : " + sQVNStartTime);
  } else {
    // A database that is away raises from its connect (or from the first read that
    // reconnects it): logged, and the tick ends as after a connect that returned False,
    // so the next tick tries again without anyone at the machine.
    const auto untilFailure = [](const std::function<void()>& body) {
      try {
        body();
      } catch (...) {
        log(exceptionText(std::current_exception()));
      }
    };
    untilFailure([&] {
      // Each cycle stamps both start and last run with the current date and time before
      // connecting.
      if (!UpdateServerStartTime(sg_GetDate(0), sg_GetTime())) {
        errorBox("Error Updating Server Start Time");
        return;
      }
      log("Re-Connecting to Store Database");
      if (!gData->ConnectDB_QVN(sQVNDBConnector, sQVNHost, sQVNDBase, sQVNUser, sQVNPswd, "N")) {
        log(gErrorMessage);
        return;
      }
      log("Re-Connecting to Store Database. Connected.");
      log(" ");
      log("Connecting to Head Office DB:.....");
      log(" Host : " + sHQHost);
      log(" Database : " + sHQDBase);
      log(" ");
      if (!gData->ConnectDB_Remote(sHQDBConnector, sHQHost, sHQDBase, sHQUser, sHQPswd, "N")) {
        log(gErrorMessage);
        return;
      }
      // The drivers use these names only in their log lines.
      sbr_StoreHost = sQVNHost;
      sbr_StoreDBase = sQVNDBase;
      shq_HQHost = sHQHost;
      shq_HQDBase = sHQDBase;
      log("CONNECTED TO : " + sHQDBase);
      log(" ");

      // The accounting period for today is set before either driver runs.
      gCurrentAP = sld_GetPeriod(sg_GetDate(0));
      gAPFromDate = gWorkStr[1];
      gAPToDate = gWorkStr[2];

      // A close asked for meanwhile skips the drivers that have not begun.
      if (!gCycleCloseRequested) shq_ReadSvrTrig();
      // The store driver runs after the head-office driver in the same cycle.
      if (!gCycleCloseRequested) sbr_ReadSvrTrig();

      if (!UpdateLastRunDate(sg_GetDate(0), sg_GetTime()))
        errorBox("Error Updating Last Run Date");
    });
    // Both connections are closed after every cycle, whether it succeeded, stopped early or threw.
    gData->CloseDB_QVN();
    gData->CloseDB_Remote();
  }

  // Re-arm unless Stop (or a close) came while this tick ran.
  if (!stopPressedInTick_ && pendingClose_ == PendingClose::None) mainTimerEnabled_ = true;
  ui::port().processEvents();
}

// ---- the service row ----

bool TfrmMAIN000::GetServiceSettings() {
  // Reset first, so a failed read leaves both record IDs at 0.
  sQVNDBRecID = 0;
  sQVNHqDBRecID = 0;

  db::Query& services = cData->vcQuery1;
  prepareRead(services);
  services.addSql("SELECT * FROM vcServices WITH (NOLOCK) ");
  services.addSql(" WHERE [Suite] = " + sqlQuote(gSuite));
  services.addSql(" AND [SvrName] = " + sqlQuote(sSvrName));
  // Company and branch narrow the search only when they were given.
  if (!isBlankText(sCO)) services.addSql(" AND [DefCO] = " + sqlQuote(sCO));
  if (!isBlankText(sBranch)) services.addSql(" AND [DefBranch] = " + sqlQuote(sBranch));
  try {
    services.open();
    if (services.eof()) {
      services.close();
      errorBox("[GetServiceSettings] Branch Server Settings NOT FOUND : [" + sSvrName + "]" + CR +
               "Company: " + sCO + CR + "Branch: " + sBranch);
      return false;
    }
    const auto text = [&](const char* column) { return services.fieldByName(column).asString(); };
    sSvrRECID = static_cast<int>(services.fieldByName("RecID").asInteger());
    sQVNDefCO = text("DefCO");
    sQVNDefBranch = text("DefBranch");
    sQVNDBConnector = text("LocDBConnector");
    sQVNHost = text("LocDBHost");
    sQVNDBase = text("LocDBDBase");
    sQVNUser = text("LocDBUser");
    sQVNPswd = text("LocDBPswd");
    sHQDBConnector = text("RemDBConnector");
    sHQHost = text("RemDBHost");
    sHQDBase = text("RemDBDBase");
    sHQUser = text("RemDBUser");
    sHQPswd = text("RemDBPswd");
    sQVNStartTime = text("StartTime");
    sQVNEndTime = text("EndTime");
    sQVNAutoStart = text("AutoStart");
    // Clamped to int before the cast, so an out-of-range value becomes INT_MIN or INT_MAX.
    sInterval = static_cast<int>(
        std::clamp<std::int64_t>(services.fieldByName("RunInterval0").asInteger(), INT_MIN, INT_MAX));
    sSvrStartDate = text("SvrStartDate");
    sSvrStartTime = text("SvrStartTime");
    sSvrStartMacID = text("SvrStartMacID");
    sSvrLastRunDate = text("SvrLastRunDate");
    sSvrLastRunTime = text("SvrLastRunTime");
  } catch (const std::exception& e) {
    errorBox(std::string("SQL Error on Table: vsServices :-") + CR + e.what());
    services.close();
    return false;
  }
  services.close();

  // A blank MAC address lets the service start on any machine.
  if (!isBlankText(sSvrStartMacID) && sSvrStartMacID != gMACAddress) {
    sg_ShowSystemError("999999",
                       std::string("CANNOT START SERVER") + CR +
                           "Server is Limited to run on MAC.Address: " + sSvrStartMacID + CR +
                           "This Machines MAC Address is : " + gMACAddress,
                       "MAIN000", "GetServiceSettings");
    return false;
  }

  db::Query& settings = cData->vcQuery2;
  prepareRead(settings);
  settings.addSql("SELECT [RecID], [DefCO], [DefBranch] ");
  settings.addSql(" FROM vcSettings WITH (NOLOCK) ");
  // The local settings row is found by the store database name.
  settings.addSql(" WHERE [DBDBase] = " + sqlQuote(sQVNDBase));
  try {
    settings.open();
    if (settings.eof()) {
      settings.close();
      errorBox("[MAIN000-GetServiceSettings] HQ Remote Settings NOT FOUND Common vcSettngs");
      return false;
    }
    sQVNDBRecID = static_cast<int>(settings.fieldByName("RecID").asInteger());
    const std::string defCO = settings.fieldByName("DefCO").asString();
    // A non-blank DefCO replaces both defaults from the service row; DefBranch is taken as it is,
    // even when blank.
    if (!isBlankText(defCO)) {
      sQVNDefCO = defCO;
      sQVNDefBranch = settings.fieldByName("DefBranch").asString();
    }
  } catch (const std::exception& e) {
    settings.close();
    errorBox(std::string("[GetServiceSettings] SQL Error on Table: vcSettings :-") + CR + e.what());
    return false;
  }
  settings.close();
  return true;
}

bool TfrmMAIN000::UpdateServerStartTime(const std::string& Date, const std::string& Time) {
  sg_AddSQL("UPDATE vcServices SET " + std::string("[SvrStartDate] = ") + sqlQuote(Date) + "," +
                "[SvrStartTime] = " + sqlQuote(Time) + "," + "[SvrLastRunDate] = " + sqlQuote(Date) +
                "," + "[SvrLastRunTime] = " + sqlQuote(Time) + " WHERE RecID = " +
                sqlQuote(sSvrRECID),
            "NEW");
  // True only if the common database ran the batch; the cycle treats false as a failed start.
  return cData->cmn_ExecSQL();
}

bool TfrmMAIN000::UpdateLastRunDate(const std::string& Date, const std::string& Time) {
  sg_AddSQL("UPDATE vcServices SET " + std::string("[SvrLastRunDate] = ") + sqlQuote(Date) + "," +
                "[SvrLastRunTime] = " + sqlQuote(Time) + " WHERE RecID = " + sqlQuote(sSvrRECID),
            "NEW");
  // Runs at the end of a cycle that reached both databases, after both drivers.
  return cData->cmn_ExecSQL();
}

// ---- top level ----

void runEventHandler(const std::function<void()>& handler) {
  std::string text;
  try {
    handler();
    return;
  } catch (const std::exception& e) {
    text = e.what();
  } catch (...) {
    text = "Unknown error";
  }
  // Every failure is logged and shown and then ends here; nothing is rethrown to the event loop.
  sys_LogMsg(text, 0, 0);
  ui::port().showMessage({"", text, ui::MessageIcon::Error, ui::MessageButtons::Ok, true});
}

// Puts the process-wide values back to their start values, as resetDownloadDriver does.
void resetServiceWindow() {
  frmMAIN000 = nullptr;
  gCycleCloseRequested = false;
}

}  // namespace qvn
