/*
 * Helpers for the column tables: an ASCII case-blind comparison of column names, and today's local
 * date as text.
 */
#include "core/value_columns.h"

#include <cstdio>

#include "platform/os/clock.h"

namespace qvn {

bool sameColumnName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only ASCII capitals fold, so "RecID" equals "recid" while every other byte must match
    // exactly.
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
