#pragma once
// Texts between the service (UTF-8, "\r" as the suite's line break) and Qt.
#include <QString>
#include <string>

namespace qvn::qt {

// A UTF-8 text as Qt shows it: each "\r\n" or lone "\r" becomes a line break.
inline QString toDisplay(const std::string& text) {
  QString s = QString::fromStdString(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  return s;
}

inline std::string toUtf8(const QString& text) { return text.toStdString(); }

}  // namespace qvn::qt
