/*
 * Turns the server's clock and the local clock into the suite's date and time texts, and converts
 * between those texts and numbers. sg_GetServerDate reads the date half of the database's current
 * timestamp, and sg_GetDate parses it with parseDate and shifts it by a day count. The other date
 * helpers slice the fixed "yyyy/mm/dd" layout by position through copyText and lastChars. The
 * status panel routines only change the state they are given in place and bump its repaint counter
 * on each change.
 */
#include "foundation/text_date.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"
#include "platform/db/value.h"
#include "platform/os/clock.h"

namespace qvn {
namespace {

// Substring by 1-based position, forgiving at both ends like the suite's copy routine.
std::string copyText(const std::string& s, long index, long count) {
  // A start before the text moves to its first character, and a start past the end or a count of
  // zero or less gives an empty text; substr cuts a count that runs past the end short, so
  // copyText("yyyy/mm/dd", 6, 2) gives "mm".
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<long>(s.size())) return {};
  return s.substr(static_cast<std::size_t>(index - 1), static_cast<std::size_t>(count));
}

std::string lastChars(const std::string& s, std::size_t count) {
  return s.size() <= count ? s : s.substr(s.size() - count);
}

// Blanks and control characters, as the suite's trim drops them.
bool allDigits(const std::string& s) {
  // True only for a non-empty text of the ASCII digits 0 to 9; signs, blanks and any other
  // character make it false.
  if (s.empty()) return false;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A date text in the process's short date format (year, month, day joined by "/").
os::LocalDateTime parseDate(const std::string& text) {
  const std::string t = trimmedText(text);
  const std::size_t a = t.find('/');
  const std::size_t b = a == std::string::npos ? std::string::npos : t.find('/', a + 1);
  if (a != std::string::npos && b != std::string::npos) {
    // Anything after a third slash lands in d and fails allDigits, and the length limits keep
    // std::stoi well inside int.
    const std::string y = t.substr(0, a), m = t.substr(a + 1, b - a - 1), d = t.substr(b + 1);
    if (allDigits(y) && allDigits(m) && allDigits(d) && y.size() <= 4 && m.size() <= 2 &&
        d.size() <= 2) {
      os::LocalDateTime at;
      at.year = std::stoi(y);
      at.month = std::stoi(m);
      at.day = std::stoi(d);
      if (os::isValidDate(at.year, at.month, at.day)) return at;
    }
  }
  // Any layout other than digits/digits/digits, or a day the calendar lacks, ends here with the
  // untrimmed text in the message.
  throw db::ConversionError("'" + text + "' is not a valid date");
}

}  // namespace

std::string sg_GetServerDate() {
  db::Query query(cData->QuorvanCommon);
  setReadOptions(query);
  query.addSql("SELECT current_timestamp as SDate");
  try {
    query.open();
  } catch (const std::exception& e) {
    // A failed query is shown to the user and then rethrown, so callers still receive the
    // exception.
    sg_ShowSystemError("999999", std::string("SQL Error on Table: XXXXX :-") + CR + e.what(),
                       kQueryUnitName, "");
    throw;
  }
  // An empty result gives "Not Found", which parseDate in sg_GetDate then rejects with a
  // ConversionError.
  if (query.eof()) return "Not Found";
  std::string stamp = query.fieldByName("SDate").asString();
  // Keeps the text before the first blank, the date half of the timestamp; with no blank, find
  // gives npos and the whole text stays.
  std::string date = stamp.substr(0, stamp.find(' '));
  // A server that writes its datetime in ISO form ("2026-12-14") is read in the
  // process's date format, as the field's text conversion does.
  if (date.size() == 10 && date[4] == '-' && date[7] == '-') {
    date[4] = '/';
    date[7] = '/';
  }
  return date;
}

std::string sg_GetDate(int Days) {
  const os::LocalDateTime day = os::addDays(parseDate(sg_GetServerDate()), Days);
  char buf[32];
  // Month and day are padded to two digits, while the year is written without padding.
  std::snprintf(buf, sizeof buf, "%d/%02d/%02d", day.year, day.month, day.day);
  return buf;
}

std::string sg_GetTime() {
  const os::LocalDateTime t = os::now();
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", t.hour, t.minute, t.second);
  return buf;
}

std::string sg_DateToYMD(const std::string& Date) {
  // An empty Date stands for today by the server's clock.
  const std::string date = Date.empty() ? sg_GetDate(0) : Date;
  // Slicing by position expects "yyyy/mm/dd": characters 1 to 4, 6 to 7 and the last two give
  // "yyyymmdd".
  return copyText(date, 1, 4) + copyText(date, 6, 2) + lastChars(date, 2);
}

std::string sg_YMDToDate(const std::string& Date) {
  // The reverse slicing: "yyyymmdd" becomes "yyyy/mm/dd".
  return copyText(Date, 1, 4) + "/" + copyText(Date, 5, 2) + "/" + lastChars(Date, 2);
}

std::string sg_GetDateTimeUser() { return sg_GetDate(0) + " - " + sg_GetTime() + " - " + gUserCode; }

int sg_TimeToSeconds(const std::string& Time) {
  if (trimmedText(Time).empty()) return 0;
  // Hours are the text before the first colon, minutes the two characters right after it, and
  // seconds the last two characters: "01:02:03" gives 1, 2 and 3, so 3600 + 120 + 3 = 3723.
  const std::size_t colon = Time.find(':');
  const std::string hours = colon == std::string::npos ? std::string() : Time.substr(0, colon);
  const std::string minutes =
      colon == std::string::npos ? std::string() : copyText(Time, static_cast<long>(colon) + 2, 2);
  const std::string seconds = lastChars(Time, 2);
  const std::int64_t h = db::parseInteger(hours);
  const std::int64_t m = db::parseInteger(minutes);
  const std::int64_t s = db::parseInteger(seconds);
  // Each part is bounded before it is multiplied, so no product can overflow.
  constexpr std::int64_t kMax = std::numeric_limits<int>::max();
  constexpr std::int64_t kMin = std::numeric_limits<int>::min();
  // A part must lie within int's range divided by its factor; for hours that bound is 596523,
  // since 2147483647 / 3600 = 596523.
  const auto fits = [&](std::int64_t part, std::int64_t factor) {
    return part <= kMax / factor && part >= kMin / factor;
  };
  if (!fits(h, 3600) || !fits(m, 60) || !fits(s, 1))
    throw db::ConversionError("'" + Time + "' is not a valid time");
  const std::int64_t total = h * 3600 + m * 60 + s;
  // The three bounded parts can still add up beyond int, so the sum is checked again.
  if (total > kMax || total < kMin) throw db::ConversionError("'" + Time + "' is not a valid time");
  return static_cast<int>(total);
}

std::string sg_TimeStamp() {
  const os::LocalDateTime t = os::now();
  char buf[40];
  // One field of four digits, five of two and one of three make 4 + 10 + 3 = 17 characters for a
  // four-digit year, well inside the 40-byte buffer.
  std::snprintf(buf, sizeof buf, "%4d%2.2d%2.2d%2.2d%2.2d%2.2d%3.3d", t.year, t.month, t.day,
                t.hour, t.minute, t.second, t.millisecond);
  return buf;
}

std::string sg_TextBeforeSpace(const std::string& Text) {
  // With no blank, find gives npos and the whole text is trimmed; a leading blank gives an empty
  // result.
  return trimmedText(Text.substr(0, Text.find(' ')));
}

std::string sg_PadLeft(const std::string& Text, char Ch, int Width) {
  // Width counts characters, not bytes of their UTF-8 form.
  long length = 0;
  for (char c : Text) {
    // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so "é" (two
    // bytes) counts as one and sg_PadLeft("é", '0', 3) gives "00é".
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++length;
  }
  // A text already at least Width characters long, or a Width of zero or less, comes back
  // unchanged; nothing is cut.
  if (length >= Width) return Text;
  return std::string(static_cast<std::size_t>(Width - length), Ch) + Text;
}

double sg_StrToFloatDef(const std::string& Text) {
  if (trimmedText(Text).empty()) return 0;
  // Any character other than a digit, '.' or '-' gives 0, blanks and exponent letters included, so
  // " 1.5" and "1e3" both give 0.
  for (char c : Text) {
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return 0;
  }
  return db::parseFloat(Text);
}

double sg_RoundTo(double Value, int Digits) {
  // Widened first: the magnitude of the smallest int does not fit in an int (or a
  // 32-bit long).
  const long long digits = std::llabs(static_cast<long long>(Digits));
  if (digits > 20) throw std::out_of_range("RoundTo: more than 20 decimals");
  // NaN and the infinities come back unchanged.
  if (!std::isfinite(Value)) return Value;
  const long double factor = std::pow(10.0L, static_cast<long double>(digits));
  const long double scaled = static_cast<long double>(Value) * factor;
  // Nearest whole number, ties to the even neighbour, whatever the FPU's rounding mode.
  long double whole = std::floor(scaled);
  const long double rest = scaled - whole;
  // With 0 decimals, 0.5 floors to 0 with rest 0.5 and 0 is even, so it stays 0; 1.5 floors to 1,
  // which is odd, so it becomes 2; 2.5 stays 2.
  if (rest > 0.5L || (rest == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  return static_cast<double>(whole / factor);
}

void sg_ShowStatusMsg(const std::string& Kind, const std::string& Text, StatusBarState& Bar,
                      int Index) {
  // When the first panel is a button, Index counts from the panel after it; an index that lands
  // outside the six panels is ignored.
  const int panel = Index + (Bar.firstPanelIsButton ? 1 : 0);
  if (panel < 0 || panel >= static_cast<int>(std::size(Bar.panels))) return;
  StatusPanelState& state = Bar.panels[panel];
  state.kind = Kind;
  state.text = Text;
  state.ownerDrawn = true;
  ++Bar.repaints;
}

void sg_ResetStatusPanel(StatusBarState& Bar, int Index) {
  if (Index < 0 || Index >= static_cast<int>(std::size(Bar.panels))) return;
  // Index is used as given, without the button shift, and only the owner-drawn flag is cleared, so
  // kind and text stay.
  Bar.panels[Index].ownerDrawn = false;
  ++Bar.repaints;
}

}  // namespace qvn
