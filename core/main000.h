#pragma once
// The service window: its start-up sequence, its timed replication cycle, its buttons
// and pop-up menu, and the service row it reads and stamps. The window itself is a
// MainView; this class holds the handlers and the state.
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/main_view.h"
#include "platform/os/instance_lock.h"

namespace qvn {

class TfrmMAIN000 {
 public:
  explicit TfrmMAIN000(MainView& view);
  TfrmMAIN000(const TfrmMAIN000&) = delete;
  TfrmMAIN000& operator=(const TfrmMAIN000&) = delete;

  // Event handlers. `arguments` are the command-line arguments after the program name.
  void FormCreate(const std::vector<std::string>& arguments);
  void StartTimerTimer();
  void MainTimerTimer();
  void btnStartClick();
  void btnStopClick();
  void btnCloseClick();
  void ShowServerProcessing1Click();
  void HideProcessingWindow1Click();
  void StopCloseServer1Click();
  // The window asks before it closes: False while a handler runs, in which case the
  // close is carried out as soon as that handler has ended.
  bool FormCloseQuery();
  void FormClose();

  // The service row.
  bool GetServiceSettings();
  bool UpdateServerStartTime(const std::string& Date, const std::string& Time);
  bool UpdateLastRunDate(const std::string& Date, const std::string& Time);

  // What the service is doing, for the shell and the tests.
  bool inHandler() const { return busy_; }
  bool mainTimerEnabled() const { return mainTimerEnabled_; }
  int mainTimerInterval() const { return mainTimerIntervalMs_; }
  bool closePending() const { return pendingClose_ != PendingClose::None; }
  bool startUpDone() const { return startUpDone_; }

  // The lock file of this company, branch and service name (in the program folder).
  std::string instanceLockFile() const;

  // Fields filled by FormCreate, the service row and the start-up.
  std::string sCO;
  std::string sBranch;
  std::string sParamSvrName;
  std::string sSvrName;
  int sSvrRECID = 0;
  int sInterval = 0;
  int sQVNDBRecID = 0;
  int sQVNHqDBRecID = 0;
  std::string sQVNDefCO;
  std::string sQVNDefBranch;
  std::string sQVNStartTime;
  std::string sQVNEndTime;
  std::string sQVNAutoStart;
  std::string sQVNDBConnector, sQVNHost, sQVNDBase, sQVNUser, sQVNPswd;
  std::string sHQDBConnector, sHQHost, sHQDBase, sHQUser, sHQPswd;
  std::string sSvrStartDate, sSvrStartTime, sSvrStartMacID, sSvrLastRunDate, sSvrLastRunTime;

 private:
  enum class PendingClose { None, Window, Button };

  // Runs one handler body with the window marked busy; a close asked for meanwhile
  // is carried out once the body has ended, whether or not it threw.
  void runBusy(const std::function<void()>& body);
  void runStartUp();
  void runCycle();
  void requestClose(PendingClose kind);
  void carryOutClose(PendingClose kind);
  void setMainTimer(bool enabled);
  void syncMainTimer();
  void setStartTimer(bool enabled);

  // One service per company, branch and service name on a machine: two would send
  // the same documents twice. Held until the window logic goes, at process end.
  bool takeInstanceLock();
  std::unique_ptr<os::InstanceLock> instanceLock_;

  MainView& view_;
  bool busy_ = false;         // a start-up or tick handler is running
  bool startUpDone_ = false;  // the start-up reached Ready
  bool tickRunning_ = false;
  bool closed_ = false;       // FormClose has run: the window is gone
  bool stopPressedInTick_ = false;
  bool mainTimerEnabled_ = false;
  int mainTimerIntervalMs_ = 0;
  bool mainTimerArmed_ = false;
  PendingClose pendingClose_ = PendingClose::None;
};

// The application's last word on an exception that leaves an event handler: a modal
// box with its text, and the same text in the run log. Runs the handler and reports.
void runEventHandler(const std::function<void()>& handler);

// The window that the program entry created (the application's main form).
inline TfrmMAIN000* frmMAIN000 = nullptr;

// Puts this unit's process-wide values back to their start values (tests).
void resetServiceWindow();

}  // namespace qvn
