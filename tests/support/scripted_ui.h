#pragma once
// A user interface driven by a script: every call is recorded, dialogs answer from
// queues (or with their default), and an action can run while a dialog is open, as
// a modal dialog lets events run.
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_port.h"

namespace qvn::test {

class ScriptedUi : public ui::UiPort {
 public:
  ScriptedUi();   // installs itself as the process's port
  ~ScriptedUi() override;  // puts the previous port back

  // What was shown.
  std::vector<std::string> log;  // lines appended to the log memo
  std::vector<ui::MessageBox> messages;
  std::vector<ui::SystemErrorDialog> systemErrors;
  std::vector<ui::YesNoDialog> yesNo;
  std::vector<ui::SecurityAccessDialog> securityAccess;
  std::vector<ui::VersionMismatchDialog> versionMismatches;
  std::vector<std::string> interactiveDialogs;  // captions, in the order run
  std::vector<ui::Cursor> cursors;
  int eventPumps = 0;

  // Answers, taken in order; an empty queue gives the default answer.
  std::deque<ui::DialogResult> messageAnswers;
  std::deque<ui::SystemErrorAnswer> systemErrorAnswers;
  std::deque<bool> yesNoAnswers;
  std::deque<ui::VersionMismatchAnswer> versionMismatchAnswers;
  // The operator's part in the next interactive dialog (type, press Enter, click),
  // taken in order; with an empty queue the operator closes the window at once.
  std::deque<std::function<void(ui::InteractiveDialog&)>> dialogOperators;

  // Runs once, inside the next dialog of any kind (before it answers).
  std::deque<std::function<void()>> actionsInDialog;
  // Runs on every processEvents call (set to nullptr to stop).
  std::function<void()> onEvents;

  void appendLog(const std::string& line) override;
  void processEvents() override;
  void setCursor(ui::Cursor cursor) override;
  ui::DialogResult showMessage(const ui::MessageBox& box) override;
  ui::SystemErrorAnswer showSystemError(const ui::SystemErrorDialog& dialog) override;
  bool askYesNo(const ui::YesNoDialog& dialog) override;
  void showSecurityAccess(const ui::SecurityAccessDialog& dialog) override;
  ui::VersionMismatchAnswer showVersionMismatch(const ui::VersionMismatchDialog& dialog) override;
  void runDialog(ui::InteractiveDialog& dialog) override;

  // The log lines with their "[mm/dd-hh:nn:ss]  " stamp cut off.
  std::vector<std::string> logTexts() const;
  bool logged(const std::string& text) const;

  // Operator actions on an interactive dialog by the edit's or button's name; an
  // unknown name fails the test.
  static void type(ui::InteractiveDialog& dialog, const std::string& edit, const std::string& text);
  static void enter(ui::InteractiveDialog& dialog, const std::string& edit);
  static void click(ui::InteractiveDialog& dialog, const std::string& button);
  // Name of the focused edit or button.
  static std::string focusName(const ui::InteractiveDialog& dialog);

 private:
  void runDialogAction();
  ui::UiPort* previous_;
};

}  // namespace qvn::test
