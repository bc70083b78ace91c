#pragma once
// QVNTEXT: how the suite's servers compare texts. Case does not count (ASCII and the
// Latin-1 letters) and the shorter text is padded with blanks, so 'abc' = 'ABC  '.
#include <string_view>

namespace qvn::db::sqlite {

inline constexpr const char* kTextCollation = "QVNTEXT";

// <0, 0 or >0. Any bytes are safe: a byte that is not valid UTF-8 compares as itself,
// after every character.
int compareText(std::string_view a, std::string_view b);

}  // namespace qvn::db::sqlite
