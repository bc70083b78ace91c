#pragma once
// Trimming and case as the suite's texts have them: trimming cuts every character up to
// and including the blank (control characters too) from both ends.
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

inline std::string upperText(std::string text) {
  for (auto& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return text;
}

}  // namespace qvn
