#pragma once
// A status bar of fixed-width panels. A panel shows its plain text, or, when the
// dialog's status state marks it owner-drawn, its kind's colours and icon with the
// kept text (the suite's "Msg", "Info", "Error", "Warn" and "Alert" messages).
#include <QString>
#include <QWidget>
#include <vector>

#include "foundation/text_date.h"

namespace qvn::qt {

class StatusPanels : public QWidget {
  Q_OBJECT
 public:
  // Widths in pixels; the last panel takes what is left.
  explicit StatusPanels(std::vector<int> widths, QWidget* parent = nullptr);

  int count() const { return static_cast<int>(panels_.size()); }
  void setText(int index, const QString& text);
  QString text(int index) const;
  // Panels that the state marks owner-drawn show its kind and text; the others go
  // back to their plain text.
  void setState(const StatusBarState& state);
  bool ownerDrawn(int index) const;
  QString kind(int index) const;

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  struct Panel {
    int width = 0;
    QString text;
    bool ownerDrawn = false;
    QString kind;
    QString drawnText;
  };
  std::vector<Panel> panels_;
};

}  // namespace qvn::qt
