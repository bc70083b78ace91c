#pragma once
// The two supervisor over-ride dialogs. Their logic lives here and is driven by the
// operator's actions through ui::InteractiveDialog; the shell only shows them. A
// supervisor's row is read from the store database, as the log-in reads users.
#include <string>
#include <vector>

#include "foundation/text_date.h"
#include "platform/ui/ui_port.h"

namespace qvn {

// Program names the dialogs give the system error dialog.
inline constexpr const char* kSingleOverrideProgram = "CMN900";
inline constexpr const char* kDoubleOverrideProgram = "CMN901";

// Base of both dialogs: the status bar and the close request.
class TOverrideDialog : public ui::InteractiveDialog {
 public:
  // Panel of the status bar that carries the messages.
  static constexpr int kStatusPanel = 1;

  std::string xModCode;
  int xAccessNo = 0;
  std::string xReturn;  // "START" while open, then "OK", "CANCEL" or "ERROR"
  StatusBarState StatusBar;

  std::string statusKind() const override;
  std::string statusText() const override;
  bool closeRequested() const override { return closing_; }
  int focus() const override { return focus_; }

 protected:
  void showError(const std::string& text);
  void resetStatus();
  void close() { closing_ = true; }
  void setFocus(int control) { focus_ = control; }

 private:
  bool closing_ = false;
  int focus_ = 0;
};

// "Supervisor Over-Ride Code Required": one supervisor whose own value for the right
// is "Y" or "G" confirms it.
class TfrmCMN900 : public TOverrideDialog {
 public:
  enum Control { kSuperCode, kSuperPswd, kCancel, kProceed };

  // The edits as the operator typed them.
  std::string edSuperCode;
  std::string edSuperPswd;
  // The supervisor's row.
  std::string sUserCode;
  std::string sUserPswd;
  std::string sSupervisor;
  std::string sSuperGroupCode;

  void FormShow();
  void edSuperPswdEnter();  // Enter in the password edit
  void acCancelExecute();
  void acProceedExecute();

  std::string caption() const override { return "Supervisor Over-Ride Code Required"; }
  std::vector<ui::DialogEdit> edits() const override;
  std::vector<ui::DialogButton> buttons() const override;
  void setEditText(int edit, const std::string& text) override;
  void pressEnter(int edit) override;
  void clickButton(int button) override;

 private:
  // The supervisor's own value for the right; false when a read failed (reported).
  bool LoadSuperAccess(std::string& value);
};

// "Double Supervisor Over-Ride Required": two different supervisors whose own values
// for the right are "Y" or "V" confirm it.
class TfrmCMN901 : public TOverrideDialog {
 public:
  enum Control { kSuper1, kPswd1, kSuper2, kPswd2, kCancel, kProceed };

  std::string xAuthUser1;
  std::string xAuthUser2;
  std::string edSuper1;
  std::string edPswd1;
  std::string edSuper2;
  std::string edPswd2;
  std::string sSuperUser1, sSuperPswd1, sUserGroup1;
  std::string sSuperUser2, sSuperPswd2, sUserGroup2;

  void FormShow();
  void edSuperEnter(int n);  // Enter in the code edit of supervisor n (1 or 2)
  void edPswdEnter(int n);   // Enter in the password edit of supervisor n
  void acCancelExecute();
  void btnOKClick();         // Proceed

  std::string caption() const override { return "Double Supervisor Over-Ride Required"; }
  std::vector<ui::DialogEdit> edits() const override;
  std::vector<ui::DialogButton> buttons() const override;
  void setEditText(int edit, const std::string& text) override;
  void pressEnter(int edit) override;
  void clickButton(int button) override;

 private:
  bool VerifySupervisor(int n);
  // False when a read failed (reported); allowed says whether the right may be granted.
  bool Allowed_To_OverRide(int n, bool& allowed);
};

}  // namespace qvn
