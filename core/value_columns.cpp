#include "core/value_columns.h"

#include <cstdio>

#include "platform/os/clock.h"

namespace qvn {

bool isBlank(std::string_view text) {
  for (char ch : text)
    if (static_cast<unsigned char>(ch) > ' ') return false;
  return true;
}

std::string firstChars(std::string_view text, std::size_t count) {
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 character starts at every byte that is not a continuation byte.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == count) return std::string(text.substr(0, i));
      ++chars;
    }
  }
  return std::string(text);
}

bool sameColumnName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string localDateText() {
  const auto now = os::now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d", now.year, now.month, now.day);
  return buf;
}

}  // namespace qvn
