#pragma once
// The service window: branch labels, Start/Stop/Close buttons, the run-log memo, the
// status bar, the pop-up menu and the two timers. It implements the view that the
// window's logic drives and hands every button, menu item, timer tick and close
// request to the handlers it is given.
#include <QTimer>
#include <QWidget>
#include <functional>

#include "core/main_view.h"
#include "platform/qt/status_panels.h"

class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QAction;

namespace qvn::qt {

struct MainWindowHandlers {
  std::function<void()> startTimer, mainTimer;
  std::function<void()> startClick, stopClick, closeClick;
  std::function<void()> showProcessing, hideProcessing, stopAndClose;
  std::function<bool()> closeQuery;  // may the window close now?
  std::function<void()> formClose;
  std::function<void(const QString&)> applicationTitle;
};

class MainWindow : public QWidget, public MainView {
  Q_OBJECT
 public:
  explicit MainWindow(QWidget* parent = nullptr);

  void setHandlers(MainWindowHandlers handlers) { handlers_ = std::move(handlers); }
  // Appends one run-log line to the memo.
  void appendLogLine(const QString& line);

  // MainView
  void setButtonVisible(MainButton button, bool visible) override;
  void setButtonEnabled(MainButton button, bool enabled) override;
  void setLabel(MainLabel label, const std::string& text) override;
  void setStatusPanel(int index, const std::string& text) override;
  void setApplicationTitle(const std::string& title) override;
  void startTimer(MainTimerId timer, int intervalMs) override;
  void stopTimer(MainTimerId timer) override;
  void showWindow() override;
  void hideWindow() override;
  void closeWindow() override;
  void startUpHalted() override;
  // Set when the program runs with nobody at it: a halted start-up then ends it.
  void setUnattended(bool unattended) { unattended_ = unattended; }
  bool haltedUnattended() const { return haltedUnattended_; }

  // Parts, for the shell's own checks.
  QPlainTextEdit* memo() const { return memNotes_; }
  StatusPanels* statusBar() const { return statusBar_; }
  QPushButton* button(MainButton which) const;
  QLabel* label(MainLabel which) const;
  QMenu* popUpMenu() const { return mnuPopUp_; }
  const QTimer& timer(MainTimerId which) const { return which == MainTimerId::Start ? startTimer_ : mainTimer_; }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void call(const std::function<void()>& handler) {
    if (handler) handler();
  }
  void showPopUp(const QPoint& globalPos);

  QLabel* lblBranch_;
  QLabel* lblBranchCode_;
  QPushButton* btnStart_;
  QPushButton* btnStop_;
  QPushButton* btnClose_;
  QPlainTextEdit* memNotes_;
  StatusPanels* statusBar_;
  QMenu* mnuPopUp_;
  QTimer startTimer_;
  QTimer mainTimer_;
  MainWindowHandlers handlers_;
  bool unattended_ = false;
  bool haltedUnattended_ = false;
};

}  // namespace qvn::qt
