/*
 * Builds the service's main window. It has a top row with the branch labels and the Start, Stop
 * and Close buttons, a read-only fixed-font log memo, a three-panel status bar and a pop-up menu.
 * Every button, menu action and timer forwards to a handler in MainWindowHandlers, set by
 * setHandlers, and the view methods map the logic's enum choices onto these widgets. Closing the
 * window, whether by the operator, closeWindow or a stop signal, asks closeQuery, then runs
 * formClose, stops both timers and ends the event loop.
 */
#include "platform/qt/main_window.h"

#include <QAction>
#include <algorithm>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "foundation/session.h"
#include "platform/qt/qt_text.h"

namespace qvn::qt {
namespace {

constexpr int kLogColumns = 96;
constexpr int kLogRows = 24;

}  // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent) {
  // Only this window's close ends the program: a dialog answered while the window is
  // hidden would otherwise count as the last window closing and end the service.
  QGuiApplication::setQuitOnLastWindowClosed(false);
  setObjectName(QStringLiteral("frmMAIN000"));
  setWindowTitle(QStringLiteral("Quorvan Branch Server"));

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 0);
  layout->setSpacing(6);

  // Top panel: the branch on the left, the buttons on the right.
  auto* top = new QHBoxLayout;
  auto* labels = new QVBoxLayout;
  labels->setSpacing(1);
  lblBranch_ = new QLabel(QStringLiteral("Branch:"), this);
  lblBranch_->setObjectName(QStringLiteral("lblBranch"));
  QFont bold = lblBranch_->font();
  bold.setBold(true);
  lblBranch_->setFont(bold);
  lblBranchCode_ = new QLabel(this);
  lblBranchCode_->setObjectName(QStringLiteral("lblBranchCode"));
  labels->addWidget(lblBranch_);
  labels->addWidget(lblBranchCode_);
  top->addLayout(labels, 1);

  btnStart_ = new QPushButton(QStringLiteral(" &Start Server"), this);
  btnStart_->setObjectName(QStringLiteral("btnStart"));
  btnStop_ = new QPushButton(QStringLiteral(" &Stop Server"), this);
  btnStop_->setObjectName(QStringLiteral("btnStop"));
  // Stop starts hidden until setButtonVisible shows it.
  btnStop_->hide();
  btnClose_ = new QPushButton(QStringLiteral("  &Close "), this);
  btnClose_->setObjectName(QStringLiteral("btnClose"));
  for (QPushButton* b : {btnStart_, btnStop_, btnClose_}) {
    b->setAutoDefault(false);
    b->setMinimumHeight(28);
    top->addWidget(b);
  }
  layout->addLayout(top);

  memNotes_ = new QPlainTextEdit(this);
  memNotes_->setObjectName(QStringLiteral("memNotes"));
  memNotes_->setReadOnly(true);
  memNotes_->setLineWrapMode(QPlainTextEdit::NoWrap);
  memNotes_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  memNotes_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Past kLogMemoMaxLines lines, the oldest are dropped from the top.
  memNotes_->setMaximumBlockCount(static_cast<int>(kLogMemoMaxLines));
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  fixed.setPointSize(8);
  memNotes_->setFont(fixed);
  // The custom policy makes a right-click open the window's pop-up instead of the memo's own menu.
  memNotes_->setContextMenuPolicy(Qt::CustomContextMenu);
  layout->addWidget(memNotes_, 1);

  statusBar_ = new StatusPanels({70, 150, 120}, this);
  statusBar_->setObjectName(QStringLiteral("StatusBar1"));
  statusBar_->setText(0, QStringLiteral("MAIN000"));
  // What the panels show until the start-up has read the service row.
  statusBar_->setText(1, QStringLiteral("Interval : 999 seconds"));
  statusBar_->setText(2, QStringLiteral("Version : 9.9.9.1"));
  layout->addWidget(statusBar_);

  mnuPopUp_ = new QMenu(this);
  mnuPopUp_->setObjectName(QStringLiteral("mnuPopUp"));
  QAction* show = mnuPopUp_->addAction(QStringLiteral("&Show Server Processing"));
  show->setObjectName(QStringLiteral("ShowServerProcessing1"));
  mnuPopUp_->addSeparator();
  QAction* hide = mnuPopUp_->addAction(QStringLiteral("&Hide Processing Window"));
  hide->setObjectName(QStringLiteral("HideProcessingWindow1"));
  mnuPopUp_->addSeparator();
  QAction* stopClose = mnuPopUp_->addAction(QStringLiteral("Stop && &Close Server"));
  stopClose->setObjectName(QStringLiteral("StopCloseServer1"));
  setContextMenuPolicy(Qt::CustomContextMenu);
  connect(this, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showPopUp(mapToGlobal(pos)); });
  // The memo reports positions in its viewport's coordinates, so they are mapped from there.
  connect(memNotes_, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& pos) { showPopUp(memNotes_->viewport()->mapToGlobal(pos)); });

  connect(btnStart_, &QPushButton::clicked, this, [this] { call(handlers_.startClick); });
  connect(btnStop_, &QPushButton::clicked, this, [this] { call(handlers_.stopClick); });
  connect(btnClose_, &QPushButton::clicked, this, [this] { call(handlers_.closeClick); });
  connect(show, &QAction::triggered, this, [this] { call(handlers_.showProcessing); });
  connect(hide, &QAction::triggered, this, [this] { call(handlers_.hideProcessing); });
  connect(stopClose, &QAction::triggered, this, [this] { call(handlers_.stopAndClose); });

  // The start timer fires once; the main timer repeats until stopped.
  startTimer_.setSingleShot(true);
  mainTimer_.setSingleShot(false);
  connect(&startTimer_, &QTimer::timeout, this, [this] { call(handlers_.startTimer); });
  connect(&mainTimer_, &QTimer::timeout, this, [this] { call(handlers_.mainTimer); });

  // At least the designed 350 x 347; wide enough that a log line of the usual length
  // shows whole without scrolling, and tall enough for a screenful of them.
  const QFontMetrics metrics(fixed);
  const int logWidth = metrics.horizontalAdvance(QString(kLogColumns, QLatin1Char('0')));
  // Example: if ninety-six zeros measure 700 pixels, the width is 740. The height is 24 line
  // spacings plus 110, and neither side goes below 350 by 347.
  resize(std::max(350, logWidth + 40), std::max(347, metrics.lineSpacing() * kLogRows + 110));
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centred on the primary screen's free area; with no screen the window keeps its default
    // position.
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void MainWindow::showPopUp(const QPoint& globalPos) { mnuPopUp_->popup(globalPos); }

void MainWindow::appendLogLine(const QString& line) {
  memNotes_->appendPlainText(line);
  // The newest line stays in view, at the left edge.
  memNotes_->moveCursor(QTextCursor::End);
  // Moving to StartOfLine after End scrolls back to column 0 when the new line is long.
  memNotes_->moveCursor(QTextCursor::StartOfLine);
  memNotes_->ensureCursorVisible();
}

QPushButton* MainWindow::button(MainButton which) const {
  switch (which) {
    case MainButton::Start: return btnStart_;
    case MainButton::Stop: return btnStop_;
    case MainButton::Close: return btnClose_;
  }
  // Reached only for a value outside the three enumerators.
  return nullptr;
}

QLabel* MainWindow::label(MainLabel which) const {
  // Any value other than Branch selects the code label.
  return which == MainLabel::Branch ? lblBranch_ : lblBranchCode_;
}

void MainWindow::setButtonVisible(MainButton which, bool visible) { button(which)->setVisible(visible); }

void MainWindow::setButtonEnabled(MainButton which, bool enabled) { button(which)->setEnabled(enabled); }

void MainWindow::setLabel(MainLabel which, const std::string& text) {
  label(which)->setText(toDisplay(text));
}

void MainWindow::setStatusPanel(int index, const std::string& text) {
  statusBar_->setText(index, toDisplay(text));
}

void MainWindow::setApplicationTitle(const std::string& title) {
  // Routed through the handler so the title reaches the UI port; before setHandlers nothing
  // happens.
  if (handlers_.applicationTitle) handlers_.applicationTitle(toDisplay(title));
}

void MainWindow::startTimer(MainTimerId which, int intervalMs) {
  // A zero interval would fire without pause: such a timer never fires here.
  if (intervalMs <= 0) return;
  QTimer& t = which == MainTimerId::Start ? startTimer_ : mainTimer_;
  // Starting a running QTimer restarts it, so the new interval counts from now.
  t.start(intervalMs);
}

void MainWindow::stopTimer(MainTimerId which) {
  (which == MainTimerId::Start ? startTimer_ : mainTimer_).stop();
}

void MainWindow::showWindow() {
  show();
  raise();
  activateWindow();
}

void MainWindow::hideWindow() { hide(); }

void MainWindow::closeWindow() { close(); }

void MainWindow::startUpHalted() {
  // Does nothing when a display is in use; the window stays open.
  if (!unattended_) return;
  haltedUnattended_ = true;
  // After the handler and its report have ended.
  QTimer::singleShot(0, this, [this] {
    if (isVisible()) close();
    // The loop returns 1, and haltedUnattended_ also makes runServiceApplication return 1.
    QCoreApplication::exit(1);
  });
}

void MainWindow::closeEvent(QCloseEvent* event) {
  // A refusal from closeQuery keeps the window open and skips formClose.
  if (handlers_.closeQuery && !handlers_.closeQuery()) {
    event->ignore();
    return;
  }
  call(handlers_.formClose);
  event->accept();
  // Both timers are stopped, so no tick reaches the handlers after formClose.
  startTimer_.stop();
  mainTimer_.stop();
  // Closing the main form ends the program, hidden or not.
  QCoreApplication::quit();
}

}  // namespace qvn::qt
