#pragma once
// The one source of local date and time. Tests fix it; the embedded engine's
// current_timestamp reads it too.
#include <cstdint>
#include <optional>
#include <string>

namespace qvn::os {

struct LocalDateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;

  bool operator==(const LocalDateTime&) const = default;
};

// Local date and time now (the fixed time when a test set one).
LocalDateTime now();

// Tests: fix the clock at a moment; it then stays there until advanced or reset.
void setFixedNow(const LocalDateTime& at);
void advanceFixedNow(std::int64_t milliseconds);
void useSystemClock();
bool clockIsFixed();

// Civil calendar helpers.
LocalDateTime addDays(const LocalDateTime& at, int days);
std::int64_t daysFromCivil(int year, int month, int day);
void civilFromDays(std::int64_t days, int& year, int& month, int& day);
bool isValidDate(int year, int month, int day);

// "yyyy/mm/dd hh:mm:ss", the form current_timestamp has on this system's servers.
std::string formatTimestamp(const LocalDateTime& at);

}  // namespace qvn::os
