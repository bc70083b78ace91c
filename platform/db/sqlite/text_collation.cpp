#include "platform/db/sqlite/text_collation.h"

#include <cstdint>

namespace qvn::db::sqlite {
namespace {

std::string_view trimTrailingBlanks(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The next character of s from pos, folded to lower case; pos moves past it. A
// malformed byte becomes a value above every code point, so the order stays total.
std::uint32_t nextFolded(std::string_view s, std::size_t& pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  std::uint32_t cp = 0;
  std::size_t length = 0;
  if (b0 < 0x80) {
    cp = b0;
    length = 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    cp = b0 & 0x1F;
    length = 2;
  } else if ((b0 & 0xF0) == 0xE0) {
    cp = b0 & 0x0F;
    length = 3;
  } else if ((b0 & 0xF8) == 0xF0) {
    cp = b0 & 0x07;
    length = 4;
  }
  bool valid = length > 0 && pos + length <= s.size();
  for (std::size_t k = 1; valid && k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[pos + k]);
    if (!isContinuation(b)) valid = false;
    cp = (cp << 6) | (b & 0x3F);
  }
  if (!valid) {
    ++pos;
    return 0x200000u + b0;
  }
  pos += length;
  if (cp >= 'A' && cp <= 'Z') return cp + 32;
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;  // Latin-1 capitals
  return cp;
}

}  // namespace

int compareText(std::string_view a, std::string_view b) {
  a = trimTrailingBlanks(a);
  b = trimTrailingBlanks(b);
  // The shorter text counts as padded with blanks, as the servers compare.
  std::size_t i = 0;
  std::size_t j = 0;
  // Plain ASCII on both sides, the usual case, needs no decoding.
  while (i < a.size() && j < b.size()) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[j]);
    if ((x | y) >= 0x80) break;
    if (x >= 'A' && x <= 'Z') x += 32;
    if (y >= 'A' && y <= 'Z') y += 32;
    if (x != y) return x < y ? -1 : 1;
    ++i;
    ++j;
  }
  while (i < a.size() || j < b.size()) {
    const std::uint32_t x = i < a.size() ? nextFolded(a, i) : ' ';
    const std::uint32_t y = j < b.size() ? nextFolded(b, j) : ' ';
    if (x != y) return x < y ? -1 : 1;
  }
  return 0;
}

}  // namespace qvn::db::sqlite
