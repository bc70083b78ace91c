/*
 * Builds the suite's shared modal dialogs as Qt widgets from their plain field structs, with an
 * object name on every control. Small helpers make read-only memos, bold selectable value labels,
 * caption grids and buttons that never become the Enter target by focus. The fixed forms record
 * the operator's answer in a member that is read after the dialog ends. The interactive form
 * forwards every edit, Enter press and click to a ui::InteractiveDialog, then re-reads its close
 * request, status message and focus.
 */
#include "platform/qt/dialogs.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <initializer_list>
#include <map>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>

#include "foundation/common_dialogs.h"
#include "foundation/text_date.h"
#include "platform/qt/qt_text.h"

namespace qvn::qt {
namespace {

// No focus, so Tab and the initial focus skip the memo and land on the buttons.
QPlainTextEdit* readOnlyMemo(const QString& name, const QString& text, QWidget* parent) {
  auto* memo = new QPlainTextEdit(parent);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setPlainText(text);
  memo->setFocusPolicy(Qt::NoFocus);
  return memo;
}

// Bold, word-wrapped and selectable by mouse, so the operator can copy an error number or a name.
QLabel* valueLabel(const QString& name, const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setWordWrap(true);
  return label;
}

// Caption on the left, the named value label on the right, one row each.
struct CaptionRow {
  const char* caption;
  const char* name;
  // A reference, so the row must not outlive the string it names; this holds because captionGrid
  // consumes the rows within the same full expression.
  const std::string& value;
};

// Rows are laid out in list order. Captions align to the top so that a wrapped value grows
// downward beside them, and only the value column stretches.
QGridLayout* captionGrid(std::initializer_list<CaptionRow> rows, QWidget* parent) {
  auto* grid = new QGridLayout;
  int row = 0;
  for (const auto& r : rows) {
    grid->addWidget(new QLabel(QString::fromLatin1(r.caption), parent), row, 0, Qt::AlignTop);
    grid->addWidget(valueLabel(QString::fromLatin1(r.name), toDisplay(r.value), parent), row, 1);
    ++row;
  }
  grid->setColumnStretch(1, 1);
  return grid;
}

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
  auto* b = new QPushButton(caption, parent);
  b->setObjectName(name);
  // With autoDefault off, a focused button does not take Enter by focus alone; each form marks its
  // Enter button with setDefault.
  b->setAutoDefault(false);
  return b;
}

// (screen - form) div 2, plus N x 10 when N > 0.
QPoint centredOn(const QWidget& form, int offset) {
  // Falls back to the primary screen before the form has a screen of its own; with no screen at
  // all the origin is used.
  const QScreen* screen = form.screen() ? form.screen() : QGuiApplication::primaryScreen();
  if (!screen) return {0, 0};
  const QRect area = screen->availableGeometry();
  // Before the form is shown its frame may be smaller than its layout wants, so the larger of the
  // frame size and the size hint is centred.
  const QSize size = form.frameGeometry().size().expandedTo(form.sizeHint());
  // Only the horizontal position takes the offset; the vertical position is always computed with
  // zero.
  return {area.left() + sg_CentreLeft(area.width(), size.width(), offset),
          area.top() + sg_CentreTop(area.height(), size.height(), 0)};
}

}  // namespace

// ---- System Error ----

SystemErrorForm::SystemErrorForm(const ui::SystemErrorDialog& f, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCMN001"));
  setWindowTitle(QStringLiteral("System Error"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  // Leading and trailing whitespace are trimmed from the shown message.
  auto* message = readOnlyMemo(QStringLiteral("edMessage"), toDisplay(f.xMessage).trimmed(), this);
  layout->addWidget(message, 2);

  auto* grid = captionGrid({{"Error Number", "lblErrorNo", f.xErrorNo},
                            {"Program Name", "lblPrgName", f.xPrgName},
                            {"Routine", "lblRoutine", f.xRoutine},
                            {"Log Message", "lblLogMsg", f.xLogMsg}},
                           this);
  layout->addLayout(grid);

  auto* comments = new QGroupBox(QStringLiteral("Suggestions / Solutions"), this);
  comments->setObjectName(QStringLiteral("pnlComments"));
  auto* commentsLayout = new QVBoxLayout(comments);
  commentsLayout->addWidget(readOnlyMemo(QStringLiteral("memComment"), toDisplay(f.xComment).trimmed(), comments));
  layout->addWidget(comments, 2);
  // The suggestions box is always built and only hidden, so its object names exist in either case.
  comments->setVisible(f.showComments);

  auto* buttons = new QHBoxLayout;
  auto* terminate = makeButton(QStringLiteral("btnTerminate"), QStringLiteral("End Application"), this);
  auto* close = makeButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
  close->setDefault(true);
  buttons->addWidget(terminate);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);

  auto* status = new StatusPanels({70, 150, 150}, this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setText(0, QStringLiteral("CMN001"));
  status->setText(1, QStringLiteral("Version : ") + QString::fromStdString(f.xVersion));
  status->setText(2, QStringLiteral("System Error"));
  layout->addWidget(status);

  // Both buttons accept, and answer_ tells them apart. Escape or the frame's close leave answer_
  // at its initial Close.
  connect(close, &QPushButton::clicked, this, [this] {
    answer_ = ui::SystemErrorAnswer::Close;
    accept();
  });
  connect(terminate, &QPushButton::clicked, this, [this] {
    answer_ = ui::SystemErrorAnswer::TerminateApplication;
    accept();
  });

  // A positive height from the fields wins; otherwise the height is 460 with suggestions shown and
  // 320 without. The width is always 520.
  resize(520, f.height > 0 ? f.height : (f.showComments ? 460 : 320));
  close->setFocus();
}

// ---- System Prompt ----

PromptForm::PromptForm(const ui::YesNoDialog& f, QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmCMN004"));
  setWindowTitle(QStringLiteral("System Prompt"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* title = readOnlyMemo(QStringLiteral("memTitle"), toDisplay(f.xTitle).trimmed(), this);
  QFont bold = title->font();
  bold.setBold(true);
  bold.setPointSize(bold.pointSize() + 2);
  title->setFont(bold);
  // Fixed to two lines of the enlarged bold font, so a long title scrolls inside its memo instead
  // of pushing the message down.
  title->setFixedHeight(QFontMetrics(bold).height() * 2);
  layout->addWidget(title);
  layout->addWidget(readOnlyMemo(QStringLiteral("memMessage"), toDisplay(f.xMessage).trimmed(), this), 1);

  auto* buttons = new QHBoxLayout;
  auto* yes = makeButton(QStringLiteral("btnYes"), QStringLiteral(" Yes"), this);
  auto* no = makeButton(QStringLiteral("btnNo"), QStringLiteral(" No"), this);
  buttons->addStretch(1);
  buttons->addWidget(yes);
  buttons->addWidget(no);
  layout->addLayout(buttons);

  const auto answerYes = [this] {
    yes_ = true;
    accept();
  };
  // No rejects while Yes accepts. Closing the dialog any other way keeps yes_ false, which reads
  // as No.
  const auto answerNo = [this] {
    yes_ = false;
    reject();
  };
  connect(yes, &QPushButton::clicked, this, answerYes);
  connect(no, &QPushButton::clicked, this, answerNo);
  // Y and N answer without a click, through the same lambdas as the buttons.
  connect(new QShortcut(QKeySequence(Qt::Key_Y), this), &QShortcut::activated, this, answerYes);
  connect(new QShortcut(QKeySequence(Qt::Key_N), this), &QShortcut::activated, this, answerNo);

  resize(360, 200);
  // The initial focus is on No.
  no->setFocus();
}

// ---- Security Access ----

SecurityAccessForm::SecurityAccessForm(const ui::SecurityAccessDialog& f, QWidget* parent)
    : QDialog(parent), offset_(f.offset) {
  setObjectName(QStringLiteral("frmCMN008"));
  setWindowTitle(QStringLiteral("Security Access"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* grid = captionGrid({{"Error Number", "lblErrorNo", f.xErrorNo},
                            {"Program", "lblPrgName", f.xPrgName},
                            {"Routine", "lblRoutine", f.xRoutine}},
                           this);
  layout->addLayout(grid);
  auto* contact = new QLabel(QStringLiteral("Contact the System Administrator for Access Rights"), this);
  contact->setObjectName(QStringLiteral("lblContact"));
  contact->setWordWrap(true);
  layout->addWidget(contact);

  auto* buttons = new QHBoxLayout;
  auto* close = makeButton(QStringLiteral("btnClose"), QStringLiteral("Close"), this);
  close->setDefault(true);
  buttons->addStretch(1);
  buttons->addWidget(close);
  layout->addLayout(buttons);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);

  resize(400, 190);
  close->setFocus();
}

// Moves the form by the offset taken from the fields at construction, using centredOn's
// frame-or-hint size.
void SecurityAccessForm::place() { move(centredOn(*this, offset_)); }

// ---- Program Version Mismatch ----

VersionMismatchForm::VersionMismatchForm(const ui::VersionMismatchDialog& f, QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("frmCMN010"));
  setWindowTitle(QStringLiteral("QUORVAN : Program Version Mismatch"));
  setModal(true);

  auto* layout = new QVBoxLayout(this);
  auto* heading = new QLabel(QStringLiteral("Program Upgrade Required"), this);
  QFont big = heading->font();
  big.setBold(true);
  big.setPointSize(big.pointSize() + 4);
  heading->setFont(big);
  heading->setAlignment(Qt::AlignCenter);
  layout->addWidget(heading);
  for (const char* line : {"A New Version is Available", "The Application will TERMINATE"}) {
    auto* label = new QLabel(QString::fromLatin1(line), this);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
  }
  auto* upgrade = new QLabel(
      QStringLiteral("Run the QUORVAN Log-On program to upgrade this program to the system version."), this);
  upgrade->setWordWrap(true);
  upgrade->setAlignment(Qt::AlignCenter);
  layout->addWidget(upgrade);

  auto* grid = captionGrid({{"Program Name", "lblEXEName", f.exeName},
                            {"This Program Version", "lblEXEVersion", f.xEXEVersion},
                            {"System Version", "lblSystemVersion", f.xSystemVersion}},
                           this);
  layout->addSpacing(8);
  layout->addLayout(grid);

  auto* close = makeButton(QStringLiteral("btnClose"), QStringLiteral("Press [ENTER] to Close"), this);
  close->setDefault(true);
  layout->addWidget(close);
  connect(close, &QPushButton::clicked, this, [this] {
    answer_ = ui::VersionMismatchAnswer::Close;
    accept();
  });
  // Ctrl+F12 is the only way to get IgnoreMismatch. The button and Escape give Close, and a frame
  // close leaves ClosedByFrame.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_F12), this), &QShortcut::activated, this, [this] {
    answer_ = ui::VersionMismatchAnswer::IgnoreMismatch;
    accept();
  });

  StatusBarState state;
  // The two messages fill panels 0 and 1 of a state that setState then applies to the two-panel
  // bar.
  sg_ShowStatusMsg("Info", "CMN010", state, 0);
  sg_ShowStatusMsg("Error", "Program Version Mismatch ", state, 1);
  auto* status = new StatusPanels({90, 200}, this);
  status->setObjectName(QStringLiteral("StatusBar1"));
  status->setState(state);
  layout->addWidget(status);

  resize(420, 320);
  close->setFocus();
}

void VersionMismatchForm::keyPressEvent(QKeyEvent* event) {
  // Esc runs the close button, as Enter does.
  if (event->key() == Qt::Key_Escape) {
    answer_ = ui::VersionMismatchAnswer::Close;
    accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

// ---- Dialogs with logic of their own ----

InteractiveForm::InteractiveForm(ui::InteractiveDialog& dialog, QWidget* parent)
    : QDialog(parent), dialog_(dialog) {
  // The form holds a reference to the dialog, so the dialog must stay alive as long as the form
  // does.
  setWindowTitle(toDisplay(dialog.caption()));
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  // Edits in their order; each heading opens a box that holds its edits.
  std::map<std::string, QGridLayout*> groups;
  // Edits without a heading share one grid, placed where the first of them occurs.
  QGridLayout* loose = nullptr;
  const auto editList = dialog.edits();
  for (std::size_t i = 0; i < editList.size(); ++i) {
    const ui::DialogEdit& e = editList[i];
    // A reference to either loose or the map entry, so a grid created below is kept for later
    // edits of the same heading; std::map keeps such references valid as entries are added.
    // Example: headings A, none, A put both A edits in one box above the loose grid.
    QGridLayout*& grid = e.group.empty() ? loose : groups[e.group];
    if (!grid) {
      grid = new QGridLayout;
      if (e.group.empty()) {
        layout->addLayout(grid);
      } else {
        auto* box = new QGroupBox(toDisplay(e.group), this);
        box->setLayout(grid);
        layout->addWidget(box);
      }
    }
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QString::fromStdString(e.name));
    if (e.secret) edit->setEchoMode(QLineEdit::Password);
    // An empty grid has rowCount 0, so each edit takes the next free row of its own grid.
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(toDisplay(e.label), this), row, 0);
    grid->addWidget(edit, row, 1);
    const int index = static_cast<int>(i);
    // textEdited fires only for operator typing, so text set from code does not echo back into the
    // dialog.
    connect(edit, &QLineEdit::textEdited, this, [this, index](const QString& text) {
      dialog_.setEditText(index, toUtf8(text));
    });
    // Before the dialog handles Enter or a click, every edit's text is pushed again so it acts on
    // what is on screen; refresh then applies its reply.
    connect(edit, &QLineEdit::returnPressed, this, [this, index] {
      syncEdits();
      dialog_.pressEnter(index);
      refresh();
    });
    edits_.push_back(edit);
  }

  auto* row = new QHBoxLayout;
  row->addStretch(1);
  const auto buttonList = dialog.buttons();
  for (std::size_t i = 0; i < buttonList.size(); ++i) {
    auto* b = makeButton(QString::fromStdString(buttonList[i].name), toDisplay(buttonList[i].caption), this);
    const int index = static_cast<int>(i);
    // Buttons are indexed in the dialog's own order, matching button(index).
    connect(b, &QPushButton::clicked, this, [this, index] {
      syncEdits();
      dialog_.clickButton(index);
      refresh();
    });
    row->addWidget(b);
    buttons_.push_back(b);
  }
  layout->addLayout(row);

  status_ = new StatusPanels({0}, this);
  status_->setObjectName(QStringLiteral("StatusBar1"));
  layout->addWidget(status_);

  resize(380, sizeHint().height());
  // Applies the dialog's initial status and focus, or closes at once if it already asks to.
  refresh();
}

QLineEdit* InteractiveForm::edit(int index) const {
  // An index out of range gives nullptr instead of failing.
  return index >= 0 && index < static_cast<int>(edits_.size()) ? edits_[index] : nullptr;
}

QPushButton* InteractiveForm::button(int index) const {
  return index >= 0 && index < static_cast<int>(buttons_.size()) ? buttons_[index] : nullptr;
}

void InteractiveForm::syncEdits() {
  for (std::size_t i = 0; i < edits_.size(); ++i)
    dialog_.setEditText(static_cast<int>(i), toUtf8(edits_[i]->text()));
}

void InteractiveForm::refresh() {
  // A close request ends the form at once with accept, leaving the status and focus untouched.
  if (dialog_.closeRequested()) {
    accept();
    return;
  }
  StatusBarState state;
  const std::string kind = dialog_.statusKind();
  if (!kind.empty()) {
    // With a kind, sg_ShowStatusMsg formats the message into the state and the plain text is
    // cleared. Without one, the text is shown as it is and an empty state is applied.
    sg_ShowStatusMsg(kind, dialog_.statusText(), state, 0);
    status_->setText(0, {});
  } else {
    status_->setText(0, toDisplay(dialog_.statusText()));
  }
  status_->setState(state);

  const int focus = dialog_.focus();
  const int edits = static_cast<int>(edits_.size());
  // Focus indexes run over the edits first, then the buttons: with 3 edits, 4 selects button 1. An
  // index past both lists, or a negative one, finds nothing and leaves the focus where it is.
  QWidget* target = focus < edits ? static_cast<QWidget*>(edit(focus))
                                  : static_cast<QWidget*>(button(focus - edits));
  if (target) target->setFocus();
}

}  // namespace qvn::qt
