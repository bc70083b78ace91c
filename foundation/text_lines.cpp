/*
 * Stores added texts in a deque, either whole or broken at line ends depending on the Breaks mode.
 * After each add it drops the oldest lines when a limit is set, and text() joins the lines back
 * with "\n".
 */
#include "foundation/text_lines.h"

namespace qvn {

void TextLines::add(const std::string& text) {
  if (breaks_ == Breaks::Keep) {
    lines_.push_back(text);
    trim();
    return;
  }
  std::size_t start = 0;
  for (;;) {
    // A bare "\r", a bare "\n" and the pair "\r\n" each end one line, so "a\r\nb\n" adds "a", "b"
    // and an empty last line, and an empty text adds one empty line.
    std::size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      lines_.push_back(text.substr(start));
      break;
    }
    lines_.push_back(text.substr(start, end - start));
    if (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
    start = end + 1;
  }
  trim();
}

std::string TextLines::text() const {
  std::string out;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (i) out += '\n';
    out += lines_[i];
  }
  return out;
}

void TextLines::trim() {
  // Trimming runs after every add, so the deque never holds more than maxLines_ lines between
  // calls.
  if (maxLines_ == 0) return;
  while (lines_.size() > maxLines_) lines_.pop_front();
}

}  // namespace qvn
