#pragma once
// The suite's shared dialogs as widgets: "System Error", "System Prompt", "Security
// Access" and the program version mismatch. Each is built from the plain struct of
// its fields and run modally by the Qt UI port; controls carry the suite's names.
#include <QDialog>

#include "platform/qt/status_panels.h"
#include "platform/ui/ui_port.h"

class QLineEdit;
class QPlainTextEdit;
class QLabel;
class QPushButton;

namespace qvn::qt {

class SystemErrorForm : public QDialog {
  Q_OBJECT
 public:
  explicit SystemErrorForm(const ui::SystemErrorDialog& fields, QWidget* parent = nullptr);
  ui::SystemErrorAnswer answer() const { return answer_; }

 private:
  ui::SystemErrorAnswer answer_ = ui::SystemErrorAnswer::Close;
};

class PromptForm : public QDialog {
  Q_OBJECT
 public:
  explicit PromptForm(const ui::YesNoDialog& fields, QWidget* parent = nullptr);
  bool result() const { return yes_; }

 private:
  bool yes_ = false;
};

class SecurityAccessForm : public QDialog {
  Q_OBJECT
 public:
  explicit SecurityAccessForm(const ui::SecurityAccessDialog& fields, QWidget* parent = nullptr);
  // Vertically centred on the screen; horizontally centred, Offset x 10 pixels to the
  // right when Offset > 0.
  void place();

 private:
  int offset_ = 0;
};

class VersionMismatchForm : public QDialog {
  Q_OBJECT
 public:
  explicit VersionMismatchForm(const ui::VersionMismatchDialog& fields, QWidget* parent = nullptr);
  ui::VersionMismatchAnswer answer() const { return answer_; }

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  ui::VersionMismatchAnswer answer_ = ui::VersionMismatchAnswer::ClosedByFrame;
};

// A dialog whose logic lives outside the shell (the supervisor over-rides): its edits,
// grouped under their headings, and its buttons are laid out from the dialog's own
// lists; every operator action goes to the dialog, after which the focus, the status
// message and a close request are taken from it again.
class InteractiveForm : public QDialog {
  Q_OBJECT
 public:
  explicit InteractiveForm(ui::InteractiveDialog& dialog, QWidget* parent = nullptr);

  QLineEdit* edit(int index) const;
  QPushButton* button(int index) const;
  StatusPanels* statusBar() const { return status_; }

 private:
  void refresh();
  void syncEdits();

  ui::InteractiveDialog& dialog_;
  std::vector<QLineEdit*> edits_;
  std::vector<QPushButton*> buttons_;
  StatusPanels* status_ = nullptr;
};

}  // namespace qvn::qt
