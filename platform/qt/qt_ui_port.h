#pragma once
// The user-interface port for Qt: the run log goes to the service window's memo (and
// to standard output, so that a service manager keeps it), events run through Qt's
// event loop, and every dialog is a modal widget whose nested loop lets timers and
// clicks through, as the service expects.
#include <QPointer>
#include <QString>
#include <functional>
#include <string>

#include "platform/ui/ui_port.h"

class QWidget;

namespace qvn::qt {

class QtUiPort : public ui::UiPort {
 public:
  QtUiPort();
  ~QtUiPort() override;  // puts the previous port back

  // Where run-log lines go besides standard output; none until the window exists.
  void setLogSink(std::function<void(const QString&)> sink) { logSink_ = std::move(sink); }
  // Parent of the dialogs while it is visible.
  void setMainWindow(QWidget* window) { mainWindow_ = window; }
  // Caption of message boxes that bring none of their own.
  void setApplicationTitle(const QString& title) { applicationTitle_ = title; }
  const QString& applicationTitle() const { return applicationTitle_; }
  void setEchoToStdout(bool echo) { echo_ = echo; }
  // Every dialog's text also goes here (the run log) before the dialog shows.
  void setDialogTextLog(std::function<void(const std::string&)> log) { dialogTextLog_ = std::move(log); }
  // Nobody can answer (no display): every dialog is answered at once with its
  // default button, after its text is logged.
  void setAnswerAtOnce(bool atOnce) { answerAtOnce_ = atOnce; }

  void appendLog(const std::string& line) override;
  void processEvents() override;
  void setCursor(ui::Cursor cursor) override;
  ui::DialogResult showMessage(const ui::MessageBox& box) override;
  ui::SystemErrorAnswer showSystemError(const ui::SystemErrorDialog& dialog) override;
  bool askYesNo(const ui::YesNoDialog& dialog) override;
  void showSecurityAccess(const ui::SecurityAccessDialog& dialog) override;
  ui::VersionMismatchAnswer showVersionMismatch(const ui::VersionMismatchDialog& dialog) override;
  void runDialog(ui::InteractiveDialog& dialog) override;

 private:
  QWidget* dialogParent() const;
  void logDialogText(const std::string& text) const;

  std::function<void(const std::string&)> dialogTextLog_;
  bool answerAtOnce_ = false;
  ui::NullUi defaults_;

  ui::UiPort* previous_;
  std::function<void(const QString&)> logSink_;
  QPointer<QWidget> mainWindow_;
  QString applicationTitle_;
  bool echo_ = true;
};

}  // namespace qvn::qt
