/*
 * Stands in for the program's UI port. The constructor installs it for the whole process, and the
 * destructor restores the previous port only if this one is still installed. Each dialog call
 * records what was shown, runs one queued in-dialog action, then pops a queued answer or falls
 * back to a default. An interactive dialog is handed to the next queued operator script, which
 * drives it by edit or button name through the static helpers.
 */
#include "tests/support/scripted_ui.h"

#include <algorithm>
#include <stdexcept>

namespace qvn::test {

// The current port is captured before setPort replaces it.
ScriptedUi::ScriptedUi() : previous_(&ui::port()) { ui::setPort(this); }

ScriptedUi::~ScriptedUi() {
  // If another port was installed after this one, it is left in place rather than overwritten.
  if (&ui::port() == this) ui::setPort(previous_);
}

void ScriptedUi::appendLog(const std::string& line) { log.push_back(line); }

void ScriptedUi::processEvents() {
  ++eventPumps;
  if (onEvents) {
    // A copy is called because the action may reassign onEvents, for example to nullptr, which
    // would destroy the function while it runs.
    auto action = onEvents;  // may reset itself
    action();
  }
}

void ScriptedUi::setCursor(ui::Cursor cursor) { cursors.push_back(cursor); }

void ScriptedUi::runDialogAction() {
  if (actionsInDialog.empty()) return;
  // The action is popped before it runs, so an action that opens another dialog or queues more
  // actions sees the queue already advanced.
  auto action = std::move(actionsInDialog.front());
  actionsInDialog.pop_front();
  action();
}

template <typename T>
static T takeOr(std::deque<T>& queue, T fallback) {
  if (queue.empty()) return fallback;
  T value = queue.front();
  queue.pop_front();
  return value;
}

ui::DialogResult ScriptedUi::showMessage(const ui::MessageBox& box) {
  messages.push_back(box);
  runDialogAction();
  // A Yes/No box defaults to No; any other box defaults to Ok.
  const auto fallback = box.buttons == ui::MessageButtons::YesNo ? ui::DialogResult::No
                                                                 : ui::DialogResult::Ok;
  return takeOr(messageAnswers, fallback);
}

ui::SystemErrorAnswer ScriptedUi::showSystemError(const ui::SystemErrorDialog& dialog) {
  systemErrors.push_back(dialog);
  runDialogAction();
  return takeOr(systemErrorAnswers, ui::SystemErrorAnswer::Close);
}

bool ScriptedUi::askYesNo(const ui::YesNoDialog& dialog) {
  yesNo.push_back(dialog);
  runDialogAction();
  return takeOr(yesNoAnswers, false);
}

void ScriptedUi::showSecurityAccess(const ui::SecurityAccessDialog& dialog) {
  securityAccess.push_back(dialog);
  runDialogAction();
}

ui::VersionMismatchAnswer ScriptedUi::showVersionMismatch(const ui::VersionMismatchDialog& dialog) {
  versionMismatches.push_back(dialog);
  runDialogAction();
  return takeOr(versionMismatchAnswers, ui::VersionMismatchAnswer::Close);
}

// The caption is recorded and the in-dialog action runs before the operator script. With no
// script, the dialog is returned to the caller untouched.
void ScriptedUi::runDialog(ui::InteractiveDialog& dialog) {
  interactiveDialogs.push_back(dialog.caption());
  runDialogAction();
  if (dialogOperators.empty()) return;
  auto script = std::move(dialogOperators.front());
  dialogOperators.pop_front();
  script(dialog);
}

namespace {

// The index is the edit's position in edits(). An unknown name throws invalid_argument naming the
// dialog's caption.
int editIndex(const ui::InteractiveDialog& dialog, const std::string& name) {
  const auto edits = dialog.edits();
  for (std::size_t i = 0; i < edits.size(); ++i)
    if (edits[i].name == name) return static_cast<int>(i);
  throw std::invalid_argument("no edit named " + name + " in " + dialog.caption());
}

int buttonIndex(const ui::InteractiveDialog& dialog, const std::string& name) {
  const auto buttons = dialog.buttons();
  for (std::size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i].name == name) return static_cast<int>(i);
  throw std::invalid_argument("no button named " + name + " in " + dialog.caption());
}

}  // namespace

void ScriptedUi::type(ui::InteractiveDialog& dialog, const std::string& edit, const std::string& text) {
  dialog.setEditText(editIndex(dialog, edit), text);
}

void ScriptedUi::enter(ui::InteractiveDialog& dialog, const std::string& edit) {
  dialog.pressEnter(editIndex(dialog, edit));
}

void ScriptedUi::click(ui::InteractiveDialog& dialog, const std::string& button) {
  dialog.clickButton(buttonIndex(dialog, button));
}

// Focus counts the edits first, then the buttons. For example, with 2 edits and 3 buttons, focus 3
// is buttons[1]. Any out-of-range focus gives "".
std::string ScriptedUi::focusName(const ui::InteractiveDialog& dialog) {
  const auto edits = dialog.edits();
  const auto buttons = dialog.buttons();
  const int focus = dialog.focus();
  if (focus >= 0 && focus < static_cast<int>(edits.size())) return edits[focus].name;
  const int button = focus - static_cast<int>(edits.size());
  if (button >= 0 && button < static_cast<int>(buttons.size())) return buttons[button].name;
  return {};
}

std::vector<std::string> ScriptedUi::logTexts() const {
  std::vector<std::string> texts;
  for (const auto& line : log) {
    // The text starts after the first "]" followed by two spaces. A line without that marker is
    // kept whole.
    const auto pos = line.find("]  ");
    texts.push_back(pos == std::string::npos ? line : line.substr(pos + 3));
  }
  return texts;
}

bool ScriptedUi::logged(const std::string& text) const {
  const auto texts = logTexts();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace qvn::test
