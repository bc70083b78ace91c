/*
 * Converts between stored values and text by fixed rules: reals are written with up to 15
 * significant digits, and text reads as a number only when all of it, outer blanks aside, is one.
 * The Value accessors dispatch on the held kind (null, integer, real, text). Null and blank text
 * read as zero; other text goes through parseFloat or parseInteger, which throw ConversionError.
 */
#include "platform/db/value.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace qvn::db {
namespace {

std::string_view trimBlanks(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Only a fraction is trimmed: "1.500" becomes "1.5" and "2.000" becomes "2", while "100" stays as
// it is.
void stripFractionZeros(std::string& digits) {
  if (digits.find('.') == std::string::npos) return;
  while (!digits.empty() && digits.back() == '0') digits.pop_back();
  if (!digits.empty() && digits.back() == '.') digits.pop_back();
}

}  // namespace

std::string formatGeneral(double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
  if (value == 0) return "0";
  // A whole number of up to 15 digits is written as it is (the common case: quantities,
  // counts, whole prices).
  if (std::fabs(value) < 1e15 && std::trunc(value) == value) return std::to_string(static_cast<std::int64_t>(value));
  // Round to 15 significant digits first; the exponent of the rounded value decides the form.
  char buf[64];
  const auto written = [&](std::to_chars_result r) { return std::string(buf, static_cast<std::size_t>(r.ptr - buf)); };
  // Precision 14 after the point gives 15 significant digits, and the exponent is read from the
  // rounded value: 1.5e-7 gives "1.50000000000000e-07", exponent -7, written "1.5E-7".
  std::string scientific = written(std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14));
  const std::size_t e = scientific.find('e');
  const int exponent = std::atoi(scientific.c_str() + e + 1);
  if (exponent < -5 || exponent >= 15) {
    scientific.resize(e);
    stripFractionZeros(scientific);
    return scientific + "E" + std::to_string(exponent);
  }
  // With 14 - exponent decimals, 15 significant digits remain: 123.456 has exponent 2, so 12
  // decimals give "123.456000000000", trimmed to "123.456".
  std::string text = written(std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 14 - exponent));
  stripFractionZeros(text);
  if (text == "-0") text = "0";
  return text;
}

double parseFloat(std::string_view text) {
  const std::string s(trimBlanks(text));
  if (s.empty()) throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
  // Only these characters pass, so "inf", "nan" or a hex form, which strtod would take, are
  // rejected before it runs.
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
  }
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(s.c_str(), &end);
  // Trailing text such as "1e" or "1..2", or a value out of range, fails.
  if (end != s.c_str() + s.size() || errno == ERANGE)
    throw ConversionError("'" + std::string(text) + "' is not a valid floating point value");
  return v;
}

std::int64_t parseInteger(std::string_view text) {
  const std::string s(trimBlanks(text));
  char* end = nullptr;
  errno = 0;
  const long long v = s.empty() ? 0 : std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || end != s.c_str() + s.size() || errno == ERANGE)
    throw ConversionError("'" + std::string(text) + "' is not a valid integer value");
  return v;
}

std::string Value::asString() const {
  if (isNull()) return {};
  if (isInteger()) return std::to_string(std::get<std::int64_t>(data_));
  if (isReal()) return formatGeneral(std::get<double>(data_));
  return std::get<std::string>(data_);
}

double Value::asFloat() const {
  if (isNull()) return 0;
  if (isInteger()) return static_cast<double>(std::get<std::int64_t>(data_));
  if (isReal()) return std::get<double>(data_);
  const auto& s = std::get<std::string>(data_);
  return trimBlanks(s).empty() ? 0 : parseFloat(s);
}

std::int64_t Value::asInteger() const {
  if (isNull()) return 0;
  if (isInteger()) return std::get<std::int64_t>(data_);
  // llround rounds halves away from zero: 2.5 gives 3 and -2.5 gives -3.
  if (isReal()) return static_cast<std::int64_t>(std::llround(std::get<double>(data_)));
  const auto& s = std::get<std::string>(data_);
  // Text is not rounded: "3.7" fails in parseInteger instead of giving 4.
  return trimBlanks(s).empty() ? 0 : parseInteger(s);
}

}  // namespace qvn::db
