/*
 * Supplies local wall-clock time, either from the system clock or from one process-wide fixed
 * moment kept in fixedNow, and converts between civil dates and day counts from 1970-01-01.
 * setFixedNow makes now() return the stored moment, advanceFixedNow moves it and useSystemClock
 * drops it.
 */
#include "platform/os/clock.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace qvn::os {
namespace {

std::optional<LocalDateTime>& fixedNow() {
  static std::optional<LocalDateTime> value;
  return value;
}

LocalDateTime systemNow() {
  using namespace std::chrono;
  const auto tp = system_clock::now();
  // The sub-second part comes from the same time point as the seconds, so both describe one
  // instant.
  const auto ms = duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000;
  const std::time_t t = system_clock::to_time_t(tp);
  std::tm tm{};
#ifdef _WIN32
  localtime_s(&tm, &t);
#else
  // localtime_r fills a tm the caller owns instead of shared static storage.
  localtime_r(&t, &tm);
#endif
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<int>(ms)};
}

}  // namespace

LocalDateTime now() { return fixedNow() ? *fixedNow() : systemNow(); }

void setFixedNow(const LocalDateTime& at) { fixedNow() = at; }

void advanceFixedNow(std::int64_t milliseconds) {
  // Does nothing while the system clock is in use.
  if (!fixedNow()) return;
  LocalDateTime& t = *fixedNow();
  std::int64_t msOfDay =
      ((static_cast<std::int64_t>(t.hour) * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
  std::int64_t days = daysFromCivil(t.year, t.month, t.day);
  msOfDay += milliseconds;
  const std::int64_t dayMs = 86'400'000;
  // Floor division makes negative sums step back whole days. 00:00:00.000 minus 1 ms gives msOfDay
  // -1 and one day less, then 23:59:59.999 after the modulo below; 23:59:59.500 plus 1000 ms rolls
  // over to 00:00:00.500 of the next day.
  days += msOfDay >= 0 ? msOfDay / dayMs : -((-msOfDay + dayMs - 1) / dayMs);
  msOfDay = ((msOfDay % dayMs) + dayMs) % dayMs;
  civilFromDays(days, t.year, t.month, t.day);
  t.millisecond = static_cast<int>(msOfDay % 1000);
  t.second = static_cast<int>(msOfDay / 1000 % 60);
  t.minute = static_cast<int>(msOfDay / 60'000 % 60);
  t.hour = static_cast<int>(msOfDay / 3'600'000);
}

void useSystemClock() { fixedNow().reset(); }

bool clockIsFixed() { return fixedNow().has_value(); }

// Howard Hinnant's civil-day algorithms.
std::int64_t daysFromCivil(int year, int month, int day) {
  // Years are counted from March so that the leap day falls last; 1970-01-01 gives 0 and
  // 2000-03-01 gives 11017.
  const std::int64_t y = static_cast<std::int64_t>(year) - (month <= 2 ? 1 : 0);
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t mp = (month + 9) % 12;
  const std::int64_t doy = (153 * mp + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: 11017 gives 2000, 3, 1.
void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

bool isValidDate(int year, int month, int day) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // Gregorian rule: 2000 is a leap year and 1900 is not, so 1900-02-29 is rejected.
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

LocalDateTime addDays(const LocalDateTime& at, int days) {
  LocalDateTime r = at;
  // The time of day is kept and only the date moves.
  civilFromDays(daysFromCivil(at.year, at.month, at.day) + days, r.year, r.month, r.day);
  return r;
}

std::string formatTimestamp(const LocalDateTime& at) {
  // Milliseconds are left out of the text.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", at.year, at.month, at.day,
                at.hour, at.minute, at.second);
  return buf;
}

}  // namespace qvn::os
