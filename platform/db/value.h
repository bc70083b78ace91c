#pragma once
// A value read from a database: NULL, integer, floating-point number or text.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

namespace qvn::db {

// A text that should be a number and is not.
class ConversionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The general decimal form: the shortest text with at most 15 significant digits,
// "." as separator, no trailing zeros or point; exponent form ("1E-6") only below
// 0.00001 or from 15 digits before the point on. 12.50 gives "12.5".
std::string formatGeneral(double value);

// A number written as text (blanks around it allowed, "." as separator). Throws
// ConversionError for anything else, as the suite's text-to-number conversion does.
double parseFloat(std::string_view text);
std::int64_t parseInteger(std::string_view text);

class Value {
 public:
  Value() = default;
  static Value null() { return Value(); }
  Value(std::int64_t v) : data_(v) {}
  Value(int v) : data_(static_cast<std::int64_t>(v)) {}
  Value(double v) : data_(v) {}
  Value(std::string v) : data_(std::move(v)) {}
  Value(const char* v) : data_(std::string(v)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(data_); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(data_); }
  bool isReal() const { return std::holds_alternative<double>(data_); }
  bool isText() const { return std::holds_alternative<std::string>(data_); }

  // NULL reads as "" and 0; numbers as text in the general decimal form.
  std::string asString() const;
  double asFloat() const;
  std::int64_t asInteger() const;

  bool operator==(const Value&) const = default;

 private:
  std::variant<std::monostate, std::int64_t, double, std::string> data_;
};

}  // namespace qvn::db
