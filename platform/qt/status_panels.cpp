/*
 * Draws a row of status panels and keeps each panel's plain text apart from its owner-drawn state.
 * lookOf maps a kind string to a background colour, a text colour and a standard icon. setText
 * changes only the plain text. setState replaces the owner-drawn flag, kind and drawn text of up
 * to six panels. paintEvent lays the panels out from left to right, filling owner-drawn panels
 * with their kind's look and framing plain ones.
 */
#include "platform/qt/status_panels.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <algorithm>

#include "platform/qt/qt_text.h"

namespace qvn::qt {
namespace {

struct KindLook {
  QColor background;
  QColor text;
  QStyle::StandardPixmap icon;
};

// The comparisons are exact and case-sensitive, so "error", "" or any unknown kind gets the last
// look.
KindLook lookOf(const QString& kind) {
  if (kind == QLatin1String("Error")) return {QColor(0xC6, 0x28, 0x28), Qt::white, QStyle::SP_MessageBoxCritical};
  if (kind == QLatin1String("Warn")) return {QColor(0xFF, 0xE0, 0x82), Qt::black, QStyle::SP_MessageBoxWarning};
  if (kind == QLatin1String("Alert")) return {QColor(0xEF, 0x6C, 0x00), Qt::white, QStyle::SP_MessageBoxWarning};
  if (kind == QLatin1String("Info")) return {QColor(0xD6, 0xE8, 0xFA), QColor(0x0D, 0x3C, 0x6E), QStyle::SP_MessageBoxInformation};
  return {QColor(0xEE, 0xEE, 0xEE), Qt::black, QStyle::SP_MessageBoxInformation};  // "Msg"
}

}  // namespace

StatusPanels::StatusPanels(std::vector<int> widths, QWidget* parent) : QWidget(parent) {
  for (int w : widths) panels_.push_back(Panel{w, {}, false, {}, {}});
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void StatusPanels::setText(int index, const QString& text) {
  // An index outside the panels is ignored, both here and in the other accessors.
  if (index < 0 || index >= count()) return;
  panels_[index].text = text;
  update();
}

QString StatusPanels::text(int index) const {
  if (index < 0 || index >= count()) return {};
  // An owner-drawn panel reports its drawn text, while its plain text is kept and shows again once
  // a state clears the flag.
  return panels_[index].ownerDrawn ? panels_[index].drawnText : panels_[index].text;
}

void StatusPanels::setState(const StatusBarState& state) {
  // Only the first six panels take the state's values; any further panels keep their flags.
  for (int i = 0; i < count() && i < 6; ++i) {
    Panel& p = panels_[i];
    p.ownerDrawn = state.panels[i].ownerDrawn;
    p.kind = QString::fromStdString(state.panels[i].kind);
    p.drawnText = toDisplay(state.panels[i].text);
  }
  update();
}

bool StatusPanels::ownerDrawn(int index) const {
  return index >= 0 && index < count() && panels_[index].ownerDrawn;
}

QString StatusPanels::kind(int index) const {
  return index >= 0 && index < count() ? panels_[index].kind : QString();
}

QSize StatusPanels::sizeHint() const {
  int width = 0;
  for (const auto& p : panels_) width += p.width;
  // The preferred height is the font's line height plus 10 pixels.
  return {width, fontMetrics().height() + 10};
}

void StatusPanels::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QPalette pal = palette();
  painter.fillRect(rect(), pal.window());
  int x = 0;
  for (int i = 0; i < count(); ++i) {
    const Panel& p = panels_[i];
    // Only the last panel stretches. With widths {100, 200} in a 500-pixel widget, the second
    // panel is max(200, 500 - 100) = 400 wide.
    const int w = (i == count() - 1) ? std::max(p.width, width() - x) : p.width;
    const QRect box(x + 1, 1, w - 2, height() - 2);
    if (p.ownerDrawn) {
      const KindLook look = lookOf(p.kind);
      painter.fillRect(box, look.background);
      // Icon 6 and text 30 pixels from the panel's left edge.
      const QIcon icon = style()->standardIcon(look.icon);
      // The icon is at most 16 pixels square, and smaller when the panel is too short.
      const int side = std::min(16, box.height() - 2);
      painter.drawPixmap(x + 6, box.top() + (box.height() - side) / 2, icon.pixmap(side, side));
      QFont small = font();
      small.setPointSize(8);
      painter.setFont(small);
      painter.setPen(look.text);
      // For a panel at x = 0 that is 100 wide, the box's right edge is 98, so the text is 98 - 2 -
      // 30 + 1 = 67 pixels wide. max(0, ...) keeps very narrow panels from getting a negative
      // width.
      const QRect textBox(x + 30, box.top(), std::max(0, box.right() - 2 - (x + 30) + 1), box.height());
      painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(small).elidedText(p.drawnText, Qt::ElideRight, textBox.width()));
    } else {
      painter.setPen(pal.color(QPalette::Mid));
      // drawRect with a one-pixel pen covers one pixel past the rectangle, so shrinking it keeps
      // the frame inside the box.
      painter.drawRect(box.adjusted(0, 0, -1, -1));
      painter.setFont(font());
      painter.setPen(pal.color(QPalette::WindowText));
      const QRect textBox = box.adjusted(4, 0, -3, 0);
      painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                       fontMetrics().elidedText(p.text, Qt::ElideRight, textBox.width()));
    }
    // x moves on by the width actually used, so a stretched last panel ends at the widget's edge.
    x += w;
  }
}

}  // namespace qvn::qt
