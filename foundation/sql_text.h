#pragma once
// How every statement writes values: quoted literals with quotes doubled, numbers
// quoted too, floating-point numbers in the general decimal form.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/value.h"

namespace qvn {

inline constexpr const char* CR = "\r";

// 'O''Brien'
std::string sqlQuote(std::string_view value);
// The general decimal form ("12.5"), "." as separator.
inline std::string floatToText(double value) { return db::formatGeneral(value); }
inline std::string sqlQuote(double value) { return sqlQuote(floatToText(value)); }
inline std::string sqlQuote(std::int64_t value) { return sqlQuote(std::to_string(value)); }
inline std::string sqlQuote(int value) { return sqlQuote(std::to_string(value)); }
inline std::string sqlQuote(const char* value) { return sqlQuote(std::string_view(value)); }
inline std::string sqlQuote(const std::string& value) { return sqlQuote(std::string_view(value)); }

}  // namespace qvn
