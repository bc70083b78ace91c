#pragma once
// The suite's shared dialogs and the program version check.
#include <string>

namespace qvn {

void sg_ShowSystemError(const std::string& ErrorNo, const std::string& Message,
                        const std::string& PrgName, const std::string& Routine);
bool sg_GetErrorMessage(int ErrorNo);
// "System Prompt": True for Yes; No or closing the window give False.
bool sg_AskYesNo(const std::string& Title, const std::string& Message);
// "Security Access", moved Offset x 10 pixels to the right when Offset > 0.
void sg_ShowSecurityAccess(const std::string& ErrorNo, const std::string& PrgName,
                           const std::string& Routine, int Offset);
// The version mismatch dialog; True when the start may go on.
bool sg_ShowVersionMismatch();
// (screen - form) div 2, plus N x 10 when N > 0: where a dialog's top and left go.
int sg_CentreTop(int ScreenHeight, int FormHeight, int N);
int sg_CentreLeft(int ScreenWidth, int FormWidth, int N);
// The start-up's check of the program version against the suite's version table.
// False: the service must close. A read error is shown and raised again.
bool sg_CheckEXEVersion();

// The version mismatch dialog's logic ("QUORVAN : Program Version Mismatch"); the
// shell shows it through the UI port and reports which key closed it.
class TfrmCMN010 {
 public:
  std::string xEXEVersion;
  std::string xSystemVersion;
  std::string xReturn;  // "START" while open; "OK" lets the start go on

  void FormShow();
  // The close button (Enter, Esc): accepts the program when it is newer than the
  // suite's record, which it then updates.
  void btnCloseClick();
  // Ctrl+F12: ignores the mismatch; the run log records that it was used.
  void IgnoreMismatch();

  void AcceptNewVersion();
  bool UpdateVersionRecord(const std::string& PgmName, const std::string& Version);

  const std::string& exeName() const { return sEXEName; }

 private:
  std::string sEXEName;
};

// Versions are compared part by part as numbers (3.10.5 is newer than 3.09.12).
// A blank or unreadable system version counts as 0.0.0; an unreadable program
// version is never newer.
bool programVersionIsNewer(const std::string& ProgramVersion, const std::string& SystemVersion);
// True when both versions are readable and equal as numbers (3.10.5 and 3.10.05).
bool versionsAreEqual(const std::string& A, const std::string& B);

}  // namespace qvn
