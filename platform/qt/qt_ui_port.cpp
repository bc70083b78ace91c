/*
 * Makes itself the process's UI port on construction and puts the earlier port back on
 * destruction. Run-log lines go both to standard output and to the sink that the window sets. Each
 * dialog method first writes the dialog's text to the dialog-text log. With answer-at-once set, it
 * then returns the NullUi default. Otherwise it runs a modal form whose parent is the main window
 * while that window is visible.
 */
#include "platform/qt/qt_ui_port.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>

#include "platform/qt/dialogs.h"
#include "platform/qt/qt_text.h"

namespace qvn::qt {

// previous_ is whatever port() returned before, which is the shared NullUi when none was
// installed, so putting it back later has the same effect as installing none.
QtUiPort::QtUiPort() : previous_(&ui::port()) { ui::setPort(this); }

QtUiPort::~QtUiPort() {
  // The port is restored only while this one is still current, so a port installed after this one
  // is never replaced.
  if (&ui::port() == this) ui::setPort(previous_);
}

void QtUiPort::appendLog(const std::string& line) {
  // Every '\r' becomes '\n', including the one in "\r\n": "a\r\nb" prints as "a", an empty line,
  // then "b". The flush makes each line visible at once to whatever reads standard output.
  if (echo_) {
    std::string out = line;
    for (auto& c : out)
      if (c == '\r') c = '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  // The sink gets toDisplay's form, where "\r\n" collapses into one line break, unlike the
  // standard-output copy.
  if (logSink_) logSink_(toDisplay(line));
}

void QtUiPort::processEvents() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

void QtUiPort::setCursor(ui::Cursor cursor) {
  // restoreOverrideCursor pops one override at a time, so the loop clears the whole stack and the
  // application cursor shows again.
  if (cursor == ui::Cursor::Default) {
    while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
    return;
  }
  Qt::CursorShape shape = Qt::ArrowCursor;
  switch (cursor) {
    case ui::Cursor::Busy: shape = Qt::WaitCursor; break;
    case ui::Cursor::Hand: shape = Qt::PointingHandCursor; break;
    case ui::Cursor::Sql: shape = Qt::BusyCursor; break;
    case ui::Cursor::Default: break;
  }
  // An existing override is replaced rather than pushed on, so switching between Busy, Hand and
  // Sql never makes the stack deeper.
  if (QApplication::overrideCursor())
    QApplication::changeOverrideCursor(QCursor(shape));
  else
    QApplication::setOverrideCursor(QCursor(shape));
}

QWidget* QtUiPort::dialogParent() const {
  // The QPointer reads null once the window is deleted, so a deleted or hidden window gives the
  // dialog no parent.
  return mainWindow_ && mainWindow_->isVisible() ? mainWindow_.data() : nullptr;
}

void QtUiPort::logDialogText(const std::string& text) const {
  if (dialogTextLog_) dialogTextLog_(text);
}

ui::DialogResult QtUiPort::showMessage(const ui::MessageBox& box) {
  // A caller that has already logged the text sets alreadyLogged, so the text is not logged twice.
  if (!box.alreadyLogged) logDialogText(box.text);
  if (answerAtOnce_) return defaults_.showMessage(box);
  QMessageBox message(dialogParent());
  // A box with an empty title takes the caption set through setApplicationTitle.
  message.setWindowTitle(box.title.empty() ? applicationTitle_ : toDisplay(box.title));
  message.setText(toDisplay(box.text));
  switch (box.icon) {
    case ui::MessageIcon::Information: message.setIcon(QMessageBox::Information); break;
    case ui::MessageIcon::Warning: message.setIcon(QMessageBox::Warning); break;
    case ui::MessageIcon::Error: message.setIcon(QMessageBox::Critical); break;
    case ui::MessageIcon::Question: message.setIcon(QMessageBox::Question); break;
    case ui::MessageIcon::None: break;
  }
  switch (box.buttons) {
    case ui::MessageButtons::Ok:
      message.setStandardButtons(QMessageBox::Ok);
      break;
    case ui::MessageButtons::OkCancel:
      message.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
      break;
    case ui::MessageButtons::YesNo:
      message.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
      break;
  }
  const int answer = message.exec();
  switch (answer) {
    case QMessageBox::Ok: return ui::DialogResult::Ok;
    case QMessageBox::Cancel: return ui::DialogResult::Cancel;
    case QMessageBox::Yes: return ui::DialogResult::Yes;
    case QMessageBox::No: return ui::DialogResult::No;
    // Any exec result other than the four standard buttons, such as a close without a button, maps
    // to Closed.
    default: return ui::DialogResult::Closed;
  }
}

ui::SystemErrorAnswer QtUiPort::showSystemError(const ui::SystemErrorDialog& dialog) {
  // Error number "12", message "Bad", program "Sales" and routine "Post" log as "[12] Bad
  // (Sales.Post)".
  logDialogText("[" + dialog.xErrorNo + "] " + dialog.xMessage + " (" + dialog.xPrgName + "." +
                dialog.xRoutine + ")");
  if (answerAtOnce_) return defaults_.showSystemError(dialog);
  SystemErrorForm form(dialog, dialogParent());
  form.exec();
  // The second button ends the whole application: the event loops stop, and the
  // program ends once the running handler has returned.
  if (form.answer() == ui::SystemErrorAnswer::TerminateApplication) QCoreApplication::quit();
  return form.answer();
}

bool QtUiPort::askYesNo(const ui::YesNoDialog& dialog) {
  logDialogText(dialog.xTitle + ": " + dialog.xMessage);
  if (answerAtOnce_) return defaults_.askYesNo(dialog);
  PromptForm form(dialog, dialogParent());
  form.exec();
  return form.result();
}

void QtUiPort::showSecurityAccess(const ui::SecurityAccessDialog& dialog) {
  logDialogText("Security Access [" + dialog.xErrorNo + "] (" + dialog.xPrgName + "." + dialog.xRoutine + ")");
  // This dialog returns nothing, so answering at once means returning just after the text is
  // logged.
  if (answerAtOnce_) return;
  SecurityAccessForm form(dialog, dialogParent());
  form.place();
  form.exec();
}

ui::VersionMismatchAnswer QtUiPort::showVersionMismatch(const ui::VersionMismatchDialog& dialog) {
  logDialogText("Program Version Mismatch: " + dialog.exeName + " " + dialog.xEXEVersion + " / " +
                dialog.xSystemVersion);
  if (answerAtOnce_) return defaults_.showVersionMismatch(dialog);
  VersionMismatchForm form(dialog, dialogParent());
  form.exec();
  return form.answer();
}

void QtUiPort::runDialog(ui::InteractiveDialog& dialog) {
  // A dialog that already asks to close is neither logged nor shown.
  if (dialog.closeRequested()) return;
  logDialogText(dialog.caption());
  // Returning here acts like a window closed at once: no operator action reaches the dialog.
  if (answerAtOnce_) return;
  InteractiveForm form(dialog, dialogParent());
  form.exec();
}

}  // namespace qvn::qt
