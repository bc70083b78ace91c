#pragma once
// Trimming as the suite's texts are trimmed: every character up to and including the
// blank (control characters too) is cut from both ends.
#include <string>
#include <string_view>

namespace qvn {

inline std::string trimmedText(std::string_view text) {
  std::size_t first = 0;
  std::size_t last = text.size();
  while (first < last && static_cast<unsigned char>(text[first]) <= ' ') ++first;
  while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ') --last;
  return std::string(text.substr(first, last - first));
}

inline bool isBlankText(std::string_view text) { return trimmedText(text).empty(); }

}  // namespace qvn
