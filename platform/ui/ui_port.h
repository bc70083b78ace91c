#pragma once
// What the foundation and the core ask of a user interface. The Qt shell implements
// it with widgets; tests implement it with a script. Every dialog is modal: while it
// is open the implementation lets pending events run, so handlers may run inside it.
#include <string>
#include <vector>

namespace qvn::ui {

enum class Cursor { Default, Busy, Hand, Sql };

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class DialogResult { Ok, Cancel, Yes, No, Closed };

struct MessageBox {
  std::string title;
  std::string text;
  MessageIcon icon = MessageIcon::None;
  MessageButtons buttons = MessageButtons::Ok;
  bool alreadyLogged = false;  // the caller wrote the text to the run log itself
};

// "System Error": error number, message, program, routine, suggestions, log line.
struct SystemErrorDialog {
  std::string xErrorNo;
  std::string xMessage;
  std::string xComment;
  std::string xPrgName;
  std::string xRoutine;
  std::string xLogMsg;
  std::string xVersion;
  bool showComments = true;
  int height = 0;  // 0: the dialog's own height
};
enum class SystemErrorAnswer { Close, TerminateApplication };

// "System Prompt".
struct YesNoDialog {
  std::string xTitle;
  std::string xMessage;
};

// "Security Access".
struct SecurityAccessDialog {
  std::string xErrorNo;
  std::string xPrgName;
  std::string xRoutine;
  int offset = 0;
};

// "QUORVAN : Program Version Mismatch".
struct VersionMismatchDialog {
  std::string exeName;
  std::string xEXEVersion;
  std::string xSystemVersion;
};
// Close: the close button, Enter or Esc. ClosedByFrame: any other close (title-bar
// button, Alt+F4), which ends the service whatever the versions say.
enum class VersionMismatchAnswer { Close, IgnoreMismatch /* Ctrl+F12 */, ClosedByFrame };

// A modal dialog whose logic lives outside the shell (the supervisor over-rides). The
// shell lays out its edits and buttons, hands every operator action to it, and after
// each action shows its focus and status message again, until closeRequested().
// Closing the window any other way just ends the dialog; no handler runs.
struct DialogEdit {
  std::string name;   // "edSuperCode"
  std::string group;  // heading of the box that holds it; "" for none
  std::string label;
  bool secret = false;  // a password: its text is never shown
};
struct DialogButton {
  std::string name;     // "acProceed"
  std::string caption;  // "&" marks the accelerator key
};

class InteractiveDialog {
 public:
  virtual ~InteractiveDialog() = default;

  virtual std::string caption() const = 0;
  virtual std::vector<DialogEdit> edits() const = 0;
  virtual std::vector<DialogButton> buttons() const = 0;

  // Operator actions: edits and buttons by their index in edits() and buttons().
  virtual void setEditText(int edit, const std::string& text) = 0;
  virtual void pressEnter(int edit) = 0;
  virtual void clickButton(int button) = 0;

  // What the shell shows after each action. focus() counts the edits first, then
  // the buttons.
  virtual int focus() const = 0;
  virtual std::string statusKind() const = 0;  // "Msg", "Info", "Error", "Warn", "Alert"; "" plain
  virtual std::string statusText() const = 0;
  virtual bool closeRequested() const = 0;
};

class UiPort {
 public:
  virtual ~UiPort() = default;

  // Run log: one line appended to the window's log memo.
  virtual void appendLog(const std::string& line) = 0;
  // Let pending window events run (repaint, clicks, timers).
  virtual void processEvents() = 0;
  virtual void setCursor(Cursor cursor) = 0;

  virtual DialogResult showMessage(const MessageBox& box) = 0;
  virtual SystemErrorAnswer showSystemError(const SystemErrorDialog& dialog) = 0;
  virtual bool askYesNo(const YesNoDialog& dialog) = 0;
  virtual void showSecurityAccess(const SecurityAccessDialog& dialog) = 0;
  virtual VersionMismatchAnswer showVersionMismatch(const VersionMismatchDialog& dialog) = 0;
  // Shows the dialog modally until it asks to close or the operator closes the window.
  virtual void runDialog(InteractiveDialog& dialog) = 0;
};

// A port that shows nothing and answers every dialog with its default button.
class NullUi : public UiPort {
 public:
  void appendLog(const std::string&) override {}
  void processEvents() override {}
  void setCursor(Cursor) override {}
  DialogResult showMessage(const MessageBox& box) override {
    return box.buttons == MessageButtons::YesNo ? DialogResult::No : DialogResult::Ok;
  }
  SystemErrorAnswer showSystemError(const SystemErrorDialog&) override {
    return SystemErrorAnswer::Close;
  }
  bool askYesNo(const YesNoDialog&) override { return false; }
  void showSecurityAccess(const SecurityAccessDialog&) override {}
  VersionMismatchAnswer showVersionMismatch(const VersionMismatchDialog&) override {
    return VersionMismatchAnswer::Close;
  }
  void runDialog(InteractiveDialog&) override {}  // as if closed at once
};

// The process's user interface; a NullUi until one is installed.
UiPort& port();
void setPort(UiPort* ui);  // nullptr puts the NullUi back

}  // namespace qvn::ui
