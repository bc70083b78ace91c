/*
 * Writes SQL text literals: sqlQuote wraps a value in single quotes and doubles every quote inside
 * it.
 */
#include "foundation/sql_text.h"

namespace qvn {

std::string sqlQuote(std::string_view value) {
  std::string out;
  // Two extra bytes for the surrounding quotes; each embedded quote adds one more and grows the
  // buffer as needed.
  out.reserve(value.size() + 2);
  out += '\'';
  for (char c : value) {
    out += c;
    // Each quote is followed by a second one, so O'Brien becomes 'O''Brien' and the literal cannot
    // end early.
    if (c == '\'') out += '\'';
  }
  out += '\'';
  return out;
}

}  // namespace qvn
