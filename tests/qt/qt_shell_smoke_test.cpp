/*
 * Smoke tests for the Qt shell run under one shared QApplication. Each test builds the main
 * window, the UI port or a dialog form and gives it stub handlers or logic objects. It then drives
 * clicks, timers and nested event loops and checks captions, status panels and which handlers ran.
 * The fixture's SetUp creates the application before any widget in a test body exists. Tests that
 * need a running loop schedule their work and an exit with QTimer::singleShot before calling exec,
 * so every loop ends with a status the test can check.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QGroupBox>
#include <QPushButton>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "core/main_view.h"
#include "foundation/supervisor_override.h"
#include "platform/qt/dialogs.h"
#include "platform/qt/main_window.h"
#include "platform/qt/qt_ui_port.h"

namespace qvn::qt {
namespace {

// Returns the process's single QApplication, built on the first call. The platform variable is set
// to offscreen only when the environment leaves it unset, so the tests need no display; it has to
// be set before the static application is constructed.
QApplication& application() {
  if (!std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // argc and argv are static because QApplication holds on to them for its whole life; argv is one
  // program name followed by a null entry.
  static int argc = 1;
  static char name[] = "qvn_qt_tests";
  static char* argv[] = {name, nullptr};
  static QApplication app(argc, argv);
  return app;
}

class QtShellTest : public ::testing::Test {
 protected:
  // Widgets need an existing QApplication, so this runs before every test body.
  void SetUp() override { application(); }
};

TEST_F(QtShellTest, ServiceWindowHasItsPartsAndForwardsToItsHandlers) {
  MainWindow window;
  QtUiPort port;
  port.setEchoToStdout(false);
  // Port log lines go to the window's memo, which the carriage-return check below reads.
  port.setLogSink([&](const QString& line) { window.appendLogLine(line); });
  int starts = 0;
  bool allowClose = false;
  int formCloses = 0;
  // The handlers capture locals by reference, so changing allowClose later changes what closeQuery
  // answers.
  MainWindowHandlers handlers;
  handlers.startClick = [&] { ++starts; };
  handlers.closeQuery = [&] { return allowClose; };
  handlers.formClose = [&] { ++formCloses; };
  window.setHandlers(handlers);
  window.show();

  EXPECT_EQ(window.windowTitle(), "Quorvan Branch Server");
  EXPECT_GE(window.width(), 350);
  EXPECT_GE(window.height(), 347);
  EXPECT_EQ(window.button(MainButton::Start)->text(), " &Start Server");
  EXPECT_EQ(window.button(MainButton::Stop)->text(), " &Stop Server");
  EXPECT_EQ(window.button(MainButton::Close)->text(), "  &Close ");
  EXPECT_FALSE(window.button(MainButton::Stop)->isVisible());
  EXPECT_EQ(window.statusBar()->text(0), "MAIN000");
  EXPECT_EQ(window.statusBar()->text(1), "Interval : 999 seconds");
  EXPECT_EQ(window.statusBar()->text(2), "Version : 9.9.9.1");
  EXPECT_EQ(window.label(MainLabel::Branch)->text(), "Branch:");
  // Separators are collected as "-", so one list compares both the order of the entries and where
  // the separators fall.
  QStringList items;
  for (QAction* a : window.popUpMenu()->actions())
    items << (a->isSeparator() ? QStringLiteral("-") : a->text());
  EXPECT_EQ(items, (QStringList{"&Show Server Processing", "-", "&Hide Processing Window", "-",
                                "Stop && &Close Server"}));

  window.setLabel(MainLabel::BranchCode, "Branch Code: 001");
  window.setStatusPanel(1, "Run Interval: 30 Secs");
  EXPECT_EQ(window.label(MainLabel::BranchCode)->text(), "Branch Code: 001");
  EXPECT_EQ(window.statusBar()->text(1), "Run Interval: 30 Secs");

  // The suite's carriage returns become line breaks in the memo.
  port.appendLog(" [12/14-09:05:03]  first\rsecond");
  EXPECT_EQ(window.memo()->toPlainText(), " [12/14-09:05:03]  first\nsecond");

  // The click reaches startClick through the handlers set above.
  window.button(MainButton::Start)->click();
  EXPECT_EQ(starts, 1);

  // A zero interval never fires, instead of firing without pause.
  window.startTimer(MainTimerId::Main, 0);
  EXPECT_FALSE(window.timer(MainTimerId::Main).isActive());
  window.startTimer(MainTimerId::Main, 30000);
  EXPECT_TRUE(window.timer(MainTimerId::Main).isActive());
  window.stopTimer(MainTimerId::Main);
  EXPECT_FALSE(window.timer(MainTimerId::Main).isActive());

  // While the logic refuses, the window stays; once allowed, FormClose runs.
  window.closeWindow();
  EXPECT_TRUE(window.isVisible());
  EXPECT_EQ(formCloses, 0);
  allowClose = true;
  window.closeWindow();
  EXPECT_FALSE(window.isVisible());
  EXPECT_EQ(formCloses, 1);
}

// With the window hidden the service goes on: answering a dialog must not end the
// program as the last window closing would; closing the hidden window still does.
TEST_F(QtShellTest, AHiddenWindowKeepsTheProgramRunningThroughDialogs) {
  MainWindow window;
  QtUiPort port;
  port.setEchoToStdout(false);
  // The port is given the window before the window is hidden.
  port.setMainWindow(&window);
  int formCloses = 0;
  MainWindowHandlers handlers;
  handlers.closeQuery = [] { return true; };
  handlers.formClose = [&] { ++formCloses; };
  window.setHandlers(handlers);
  window.show();
  window.hideWindow();

  // The outer single-shot runs once exec has started. The 50 ms timer is armed before showMessage,
  // because the dialog has to be accepted while that call is still open. The 300 ms exit with 7
  // then shows the main loop outlived the dialog; a quit on the last window closing would have
  // returned 0.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(50, [] {
      if (auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget())) box->accept();
    });
    port.showMessage({"", "SQL Error", ui::MessageIcon::Error, ui::MessageButtons::Ok});
    QTimer::singleShot(300, [] { QCoreApplication::exit(7); });
  });
  EXPECT_EQ(QApplication::exec(), 7);
  EXPECT_EQ(formCloses, 0);

  // Closing the hidden window, with closeQuery allowing it, ends the loop with 0 before the 3000
  // ms fallback could exit with 9.
  QTimer::singleShot(0, [&] { window.closeWindow(); });
  QTimer::singleShot(3000, [] { QCoreApplication::exit(9); });
  EXPECT_EQ(QApplication::exec(), 0);
  EXPECT_EQ(formCloses, 1);
}

TEST_F(QtShellTest, DialogsCarryTheirCaptionsFieldsAndStatusPanels) {
  ui::SystemErrorDialog error;
  error.xErrorNo = "999999";
  // The leading carriage return is dropped and the inner one becomes a newline: "\rSQL
  // Error\rreason" shows as "SQL Error\nreason".
  error.xMessage = "\rSQL Error\rreason";
  error.xPrgName = "MAIN000";
  error.xRoutine = "GetServiceSettings";
  error.xVersion = "3.07.05";
  error.showComments = false;
  error.height = 320;
  SystemErrorForm errorForm(error);
  EXPECT_EQ(errorForm.windowTitle(), "System Error");
  EXPECT_EQ(errorForm.findChild<QPlainTextEdit*>("edMessage")->toPlainText(), "SQL Error\nreason");
  EXPECT_EQ(errorForm.findChild<QLabel*>("lblErrorNo")->text(), "999999");
  EXPECT_EQ(errorForm.height(), 320);
  // Panel 1 carries the version behind a "Version : " prefix, and panel 2 carries the caption.
  auto* errorStatus = errorForm.findChild<StatusPanels*>("StatusBar1");
  EXPECT_EQ(errorStatus->text(1), "Version : 3.07.05");
  EXPECT_EQ(errorStatus->text(2), "System Error");

  PromptForm prompt({"Branch Server", "\rStop & Close Server?"});
  EXPECT_EQ(prompt.windowTitle(), "System Prompt");
  EXPECT_EQ(prompt.findChild<QPushButton*>("btnYes")->text(), " Yes");

  SecurityAccessForm access({"SYS [2]", "SysFuncQuorvan", "sfqvn_CheckUserAccess", 2});
  EXPECT_EQ(access.windowTitle(), "Security Access");
  EXPECT_EQ(access.findChild<QLabel*>("lblRoutine")->text(), "sfqvn_CheckUserAccess");

  VersionMismatchForm mismatch({"qvnBRServer.exe", "3.07.05", "3.08.00"});
  EXPECT_EQ(mismatch.windowTitle(), "QUORVAN : Program Version Mismatch");
  EXPECT_EQ(mismatch.findChild<QLabel*>("lblSystemVersion")->text(), "3.08.00");
  auto* status = mismatch.findChild<StatusPanels*>("StatusBar1");
  // Panel 1 is owner-drawn with kind "Error", and its text keeps the trailing space.
  EXPECT_TRUE(status->ownerDrawn(1));
  EXPECT_EQ(status->kind(1), "Error");
  EXPECT_EQ(status->text(1), "Program Version Mismatch ");
  // Until a button or key answers, the dialog counts as closed by its frame.
  EXPECT_EQ(mismatch.answer(), ui::VersionMismatchAnswer::ClosedByFrame);
}

// A dialog with logic of its own: one code edit and a button that refuses a blank code.
class CodeDialog : public ui::InteractiveDialog {
 public:
  // Last text the form passed in for the one edit.
  std::string code;
  // Set only by a Proceed click while code is non-empty; the form reads it through closeRequested.
  bool closing = false;
  std::string status;
  std::string caption() const override { return "Code Required"; }
  std::vector<ui::DialogEdit> edits() const override { return {{"edCode", "First", "Code", true}}; }
  std::vector<ui::DialogButton> buttons() const override { return {{"acProceed", "   &Proceed"}}; }
  // The index is ignored because there is only one edit.
  void setEditText(int, const std::string& text) override { code = text; }
  void pressEnter(int) override {}
  // An empty code only sets the error status, and the dialog stays open. Any other code marks it
  // for closing.
  void clickButton(int) override {
    if (code.empty())
      status = "The Code entered is INVALID";
    else
      closing = true;
  }
  int focus() const override { return 0; }
  // The kind is "Error" only while there is a status text, which the owner-drawn check at 197
  // depends on.
  std::string statusKind() const override { return status.empty() ? "" : "Error"; }
  std::string statusText() const override { return status; }
  bool closeRequested() const override { return closing; }
};

TEST_F(QtShellTest, InteractiveDialogHandsActionsToItsLogic) {
  CodeDialog logic;
  // The form builds its title, edits and buttons from the logic object, and the test expects the
  // one edit to echo as a password.
  InteractiveForm form(logic);
  EXPECT_EQ(form.windowTitle(), "Code Required");
  EXPECT_EQ(form.edit(0)->echoMode(), QLineEdit::Password);
  form.button(0)->click();
  EXPECT_TRUE(form.statusBar()->ownerDrawn(0));
  EXPECT_EQ(form.statusBar()->text(0), "The Code entered is INVALID");
  // setText reaches setEditText, so logic.code is "S1" before the second click, and that click
  // closes the form as Accepted.
  form.edit(0)->setText("S1");
  form.button(0)->click();
  EXPECT_EQ(logic.code, "S1");
  EXPECT_EQ(form.result(), QDialog::Accepted);
}

// The supervisor over-rides as the operator sees them: captions exactly as the suite
// writes them, the double one's edits under their two headings.
TEST_F(QtShellTest, SupervisorOverRideDialogsShowTheirOwnCaptions) {
  // Collects button captions by index until button(i) returns null.
  const auto captions = [](const InteractiveForm& form) {
    QStringList texts;
    for (int i = 0; form.button(i); ++i) texts << form.button(i)->text();
    return texts;
  };

  TfrmCMN900 single;
  InteractiveForm singleForm(single);
  EXPECT_EQ(singleForm.windowTitle(), "Supervisor Over-Ride Code Required");
  EXPECT_EQ(captions(singleForm), (QStringList{"   &Cancel", "   &Proceed"}));
  EXPECT_EQ(singleForm.edit(0)->objectName(), "edSuperCode");
  EXPECT_EQ(singleForm.edit(1)->echoMode(), QLineEdit::Password);
  QStringList singleLabels;
  for (const QLabel* l : singleForm.findChildren<QLabel*>()) singleLabels << l->text();
  EXPECT_TRUE(singleLabels.contains("Supervisor Code"));
  EXPECT_TRUE(singleLabels.contains("Password"));

  TfrmCMN901 twice;
  InteractiveForm doubleForm(twice);
  EXPECT_EQ(doubleForm.windowTitle(), "Double Supervisor Over-Ride Required");
  // These captions differ in spacing and have no accelerators, unlike the single form's.
  EXPECT_EQ(captions(doubleForm), (QStringList{"Cancel", " Proceed"}));
  QStringList headings;
  // Group box titles come in child order, first heading before second.
  for (const QGroupBox* box : doubleForm.findChildren<QGroupBox*>()) headings << box->title();
  EXPECT_EQ(headings, (QStringList{"First Supervisor", "Second Supervisor"}));
  EXPECT_EQ(doubleForm.edit(2)->objectName(), "edSuper2");
  EXPECT_EQ(doubleForm.edit(3)->echoMode(), QLineEdit::Password);
}

}  // namespace
}  // namespace qvn::qt

namespace qvn::qt {
namespace {

TEST_F(QtShellTest, UnattendedDialogsAreLoggedAndAnsweredAtOnceWithTheirDefault) {
  QtUiPort port;
  port.setEchoToStdout(false);
  std::vector<std::string> logged;
  port.setDialogTextLog([&](const std::string& text) { logged.push_back(text); });
  // Under answer-at-once each dialog returns its default without opening, and its text goes to the
  // dialog text log.
  port.setAnswerAtOnce(true);
  // No timer closes these: an open dialog would hold the test.
  EXPECT_EQ(port.showMessage({"", "Log-in FAILED\rPassword INVALID", ui::MessageIcon::Error,
                              ui::MessageButtons::Ok}),
            ui::DialogResult::Ok);
  // The yes/no question's default answer is no.
  EXPECT_FALSE(port.askYesNo({"Branch Server", "Stop & Close Server?"}));
  // The system error defaults to Close and is logged as "[number] message (program.routine)".
  EXPECT_EQ(port.showSystemError({"500001", "The Machine Configuration File is MISSING", "", "MAIN000", "FormShow"}),
            ui::SystemErrorAnswer::Close);
  // A text its caller has logged already is not logged twice.
  port.showMessage({"", "reported", ui::MessageIcon::Error, ui::MessageButtons::Ok, true});
  // The message keeps its carriage return unchanged, while the question joins caption and text
  // with ": ".
  EXPECT_EQ(logged, (std::vector<std::string>{
                        "Log-in FAILED\rPassword INVALID", "Branch Server: Stop & Close Server?",
                        "[500001] The Machine Configuration File is MISSING (MAIN000.FormShow)"}));
}

TEST_F(QtShellTest, AHaltedStartUpEndsAnUnattendedProgramWithStatusOne) {
  // Both modes run through the same steps so their outcomes can be compared.
  for (const bool unattended : {true, false}) {
    SCOPED_TRACE(unattended);
    MainWindow window;
    window.setUnattended(unattended);
    window.show();
    // When unattended, this hides the window and ends the loop with 1. When attended, the window
    // stays visible and only the 500 ms timer ends the loop, with 7.
    window.startUpHalted();
    // The loop ends by itself only when unattended; otherwise a timer ends the test.
    QTimer::singleShot(500, [] { QCoreApplication::exit(7); });
    const int status = QCoreApplication::exec();
    EXPECT_EQ(window.haltedUnattended(), unattended);
    EXPECT_EQ(window.isVisible(), !unattended);
    EXPECT_EQ(status, unattended ? 1 : 7);
  }
}

}  // namespace
}  // namespace qvn::qt

namespace qvn::qt {
namespace {

TEST_F(QtShellTest, TheVersionDialogClosedByItsFrameSaysSo) {
  // Program name followed by two version strings, here the program's and the system's.
  ui::VersionMismatchDialog fields{"qvnBRServer.exe", "3.10.05", "3.09.12"};
  VersionMismatchForm byFrame(fields);
  // The timer's context is the form, so the close fires inside exec's modal loop, the same way a
  // frame close would.
  QTimer::singleShot(0, &byFrame, [&] { byFrame.close(); });
  byFrame.exec();
  EXPECT_EQ(byFrame.answer(), ui::VersionMismatchAnswer::ClosedByFrame);

  VersionMismatchForm byButton(fields);
  // Clicking btnClose records Close instead of ClosedByFrame.
  QTimer::singleShot(0, &byButton, [&] { byButton.findChild<QPushButton*>("btnClose")->click(); });
  byButton.exec();
  EXPECT_EQ(byButton.answer(), ui::VersionMismatchAnswer::Close);
}

}  // namespace
}  // namespace qvn::qt
