// Dates, times, timestamps and numbers as the suite writes them.
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/text_date.h"
#include "platform/db/sql_error.h"
#include "platform/db/value.h"
#include "platform/os/clock.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

class ClockTest : public ::testing::Test {
 protected:
  // Puts back the system clock, so a fixed time set by one test does not reach the next.
  void TearDown() override { os::useSystemClock(); }
};

// The timestamp is four digits of year, two each for month, day, hour, minute and second, and
// three for milliseconds, so 60 ms is written "060".
TEST_F(ClockTest, TimeAndTimestampArePadded) {
  os::setFixedNow({2026, 1, 5, 7, 5, 9, 60});
  EXPECT_EQ(sg_GetTime(), "07:05:09");
  EXPECT_EQ(sg_TimeStamp(), "20260105070509060");
  test::fixClock();  // 2026/12/14 09:05:03.007
  EXPECT_EQ(sg_TimeStamp(), "20261214090503007");
  os::setFixedNow({2026, 12, 31, 23, 59, 59, 999});
  EXPECT_EQ(sg_GetTime(), "23:59:59");
  EXPECT_EQ(sg_TimeStamp(), "20261231235959999");
}

TEST(TextDateTest, DateTextConversions) {
  EXPECT_EQ(sg_DateToYMD("2026/12/14"), "20261214");
  EXPECT_EQ(sg_YMDToDate("20261214"), "2026/12/14");
  // A leap day survives the round trip, since both conversions only remove or insert the slashes.
  EXPECT_EQ(sg_YMDToDate(sg_DateToYMD("2024/02/29")), "2024/02/29");
}

TEST(TextDateTest, TextBeforeSpace) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Only a blank ends the text; a leading blank gives "", and a tab is kept as part of the word.
  const Case cases[] = {{"2026/12/14 09:05:03", "2026/12/14"},
                        {"2026/12/14", "2026/12/14"},
                        {" leading", ""},
                        {"tab\tinside more", "tab\tinside"},
                        {"", ""}};
  for (const auto& c : cases) EXPECT_EQ(sg_TextBeforeSpace(c.text), c.expected) << c.text;
}

TEST(TextDateTest, PadLeft) {
  struct Case {
    const char* text;
    char ch;
    int width;
    const char* expected;
  };
  // Width counts characters, not bytes: the two-byte character still gets one pad. Text longer
  // than the width is never cut, and a zero or negative width leaves it as it is.
  const Case cases[] = {{"7", '0', 2, "07"},       {"123", '0', 2, "123"}, {"12", '0', 2, "12"},
                        {"", '0', 3, "000"},       {"ab", ' ', 5, "   ab"}, {"7", '0', 0, "7"},
                        {"7", '0', -1, "7"},       {"\xC3\xA9", '*', 2, "*\xC3\xA9"}};
  for (const auto& c : cases)
    EXPECT_EQ(sg_PadLeft(c.text, c.ch, c.width), c.expected) << c.text << " " << c.width;
}

TEST(TextDateTest, StrToFloatDef) {
  struct Case {
    const char* text;
    double expected;
  };
  // Text holding anything but digits, '-' and '.' gives 0 without an attempt to convert, so
  // blanks, commas, exponents and '+' all give 0.
  const Case cases[] = {{"12", 12},     {" 12", 0},     {"12 ", 0},   {"-3.5", -3.5},
                        {"1,000", 0},   {"", 0},        {"   ", 0},   {"1e5", 0},
                        {"+5", 0},      {"0.125", 0.125}, {".5", 0.5}, {"abc", 0}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(sg_StrToFloatDef(c.text), c.expected) << c.text;
  // The character test passes, the conversion does not.
  for (const char* text : {"1-2", "1.2.3", "-", ".", "--1"})
    EXPECT_THROW(sg_StrToFloatDef(text), db::ConversionError) << text;
}

TEST(TextDateTest, RoundToTiesToEven) {
  struct Case {
    double value;
    int digits;
    double expected;
  };
  // Ties at the rounding point go to the even digit: 2.5 gives 2 and 3.5 gives 4, and 0.125, which
  // is exact in binary, gives 0.12 while 0.375 gives 0.38. The sign of digits is ignored, so -2
  // and 2 both keep two decimals.
  const Case cases[] = {{2.5, 0, 2},          {3.5, 0, 4},         {-2.5, 0, -2},
                        {-3.5, 0, -4},        {0.125, 2, 0.12},    {0.375, 2, 0.38},
                        {1234.5678, 2, 1234.57}, {1234.5678, -2, 1234.57}, {2.4, 0, 2},
                        {2.6, 0, 3},          {15.0, 0, 15},       {-0.126, 2, -0.13}};
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(sg_RoundTo(c.value, c.digits), c.expected) << c.value << " " << c.digits;
  EXPECT_EQ(sg_RoundTo(1.005, -2), sg_RoundTo(1.005, 2));
  EXPECT_NO_THROW(sg_RoundTo(1.5, 20));
  EXPECT_NO_THROW(sg_RoundTo(1.5, -20));
  // Digit counts are allowed only up to 20 in either direction; 21, and the smallest int, whose
  // sign can't be flipped, raise out_of_range.
  EXPECT_THROW(sg_RoundTo(1.5, 21), std::out_of_range);
  EXPECT_THROW(sg_RoundTo(1.5, -21), std::out_of_range);
  EXPECT_THROW(sg_RoundTo(1.5, std::numeric_limits<int>::min()), std::out_of_range);
}

TEST(TextDateTest, TimeToSeconds) {
  struct Case {
    const char* time;
    int seconds;
  };
  // Hours times 3600 plus minutes times 60 plus seconds: 07:05:09 is 25200 + 300 + 9 = 25509.
  // Hours above 23 are allowed, and empty or blank text gives 0.
  const Case cases[] = {{"07:05:09", 25509}, {"7:05:09", 25509}, {"23:59:59", 86399},
                        {"0:00:00", 0},      {"", 0},            {"   ", 0},
                        {"100:00:01", 360001}};
  // 596524 hours is 2147486400 seconds, more than the int maximum of 2147483647, so it must fail
  // as a conversion; 596523 hours would still fit.
  for (const auto& c : cases) EXPECT_EQ(sg_TimeToSeconds(c.time), c.seconds) << c.time;
  // Parts too large for the result fail as a conversion, never as an overflow.
  for (const char* time : {"07:0x:09", "ab:05:09", "07:05:x9", "0705", "7:05:09 PM",
                           "9000000000000000000:00:00", "-9000000000000000000:00:00",
                           "596524:00:00"})
    EXPECT_THROW(sg_TimeToSeconds(time), db::ConversionError) << time;
}

// Panel index 1 marks panel 1 as owner-drawn with the kind and the text, and each accepted call
// repaints once.
TEST(TextDateTest, StatusPanelKeepsKindAndText) {
  StatusBarState bar;
  sg_ShowStatusMsg("Error", "Supervisor 1 Code entered is Invalid", bar, 1);
  EXPECT_TRUE(bar.panels[1].ownerDrawn);
  EXPECT_EQ(bar.panels[1].kind, "Error");
  EXPECT_EQ(bar.panels[1].text, "Supervisor 1 Code entered is Invalid");
  EXPECT_EQ(bar.repaints, 1);
  sg_ResetStatusPanel(bar, 1);
  EXPECT_FALSE(bar.panels[1].ownerDrawn);

  StatusBarState withButton;
  withButton.firstPanelIsButton = true;
  // When the first panel is a button, the index is moved up by one, so index 1 reaches panel 2.
  sg_ShowStatusMsg("Warn", "x", withButton, 1);
  EXPECT_TRUE(withButton.panels[2].ownerDrawn);
  EXPECT_FALSE(withButton.panels[1].ownerDrawn);

  // Index 5 is moved up to 6, past the six panels, and -1 comes before the first panel; neither
  // call changes a panel or repaints.
  sg_ShowStatusMsg("Info", "beyond the six panels", withButton, 5);  // ignored
  sg_ShowStatusMsg("Info", "before the first", bar, -1);             // ignored
  EXPECT_EQ(withButton.repaints, 1);
}

// The server date comes from the common database's current_timestamp, which the
// embedded engine takes from the test clock.
class ServerDateTest : public test::ServiceTest {};

// sg_GetDate adds a signed number of days to the server date, crossing month, year and leap-day
// boundaries.
TEST_F(ServerDateTest, DateArithmeticAcrossMonthsAndLeapYears) {
  struct Case {
    os::LocalDateTime today;
    int days;
    const char* expected;
  };
  const Case cases[] = {
      {{2026, 4, 30, 9, 0, 0, 0}, 1, "2026/05/01"},   {{2026, 12, 31, 9, 0, 0, 0}, 1, "2027/01/01"},
      {{2024, 3, 1, 9, 0, 0, 0}, -1, "2024/02/29"},   {{2023, 3, 1, 9, 0, 0, 0}, -1, "2023/02/28"},
      {{2024, 2, 28, 9, 0, 0, 0}, 1, "2024/02/29"},   {{2026, 12, 14, 9, 5, 3, 7}, 0, "2026/12/14"},
      {{2026, 12, 14, 9, 5, 3, 7}, -365, "2025/12/14"}, {{2026, 1, 5, 23, 59, 59, 0}, 30, "2026/02/04"},
  };
  for (const auto& c : cases) {
    os::setFixedNow(c.today);
    EXPECT_EQ(sg_GetDate(c.days), c.expected) << c.expected;
  }
}

TEST_F(ServerDateTest, ServerDateAndTheTextsBuiltOnIt) {
  EXPECT_EQ(sg_GetServerDate(), "2026/12/14");
  // An empty date is filled with the server date before the slashes are removed.
  EXPECT_EQ(sg_DateToYMD(""), "20261214");
  gUserCode = "SYSTEM";
  // Date, time and user code are joined with " - ".
  EXPECT_EQ(sg_GetDateTimeUser(), "2026/12/14 - 09:05:03 - SYSTEM");
}

// A backend that answers every read from a script, for the server's failures.
class ScriptedBackend : public db::Backend {
 public:
  explicit ScriptedBackend(std::function<db::ResultSet()> answer) : answer_(std::move(answer)) {}
  void open(const db::ConnectParams&) override { open_ = true; }
  void close() noexcept override { open_ = false; }
  bool isOpen() const override { return open_; }
  void begin() override {}
  void commit() override {}
  void rollback() override {}
  void executeBatch(const std::string&, const db::Params&) override {}
  db::ResultSet query(const std::string&, const db::Params&) override { return answer_(); }

 private:
  std::function<db::ResultSet()> answer_;
  bool open_ = false;
};

class ServerFailureTest : public test::ServiceTest {
 protected:
  // The factory is replaced before the disconnect, so the reconnect on the next read builds a
  // scripted backend.
  void answerWith(std::function<db::ResultSet()> answer) {
    db::overrideBackendFactory([answer](const std::string&) {
      return std::make_unique<ScriptedBackend>(answer);
    });
    common().disconnect();  // the next read connects again, through the script
  }
};

// A reply with no row gives the text "Not Found" and no error dialog; sg_GetDate then fails to
// read that text as a date.
TEST_F(ServerFailureTest, NoRowIsNotFoundAndNotADate) {
  answerWith([] { return db::ResultSet{{"SDate"}, {}}; });
  EXPECT_EQ(sg_GetServerDate(), "Not Found");
  EXPECT_THROW(sg_GetDate(0), db::ConversionError);
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// A server date in ISO form with a time is cut to the date and written with slashes, and day
// arithmetic still works on it.
TEST_F(ServerFailureTest, IsoDateFromAServerIsReadInTheProcessFormat) {
  answerWith([] { return db::ResultSet{{"SDate"}, {{db::Value("2024-02-28 23:59:59.997")}}}; });
  EXPECT_EQ(sg_GetServerDate(), "2024/02/28");
  EXPECT_EQ(sg_GetDate(1), "2024/02/29");
}

// A failed read shows the system error dialog with number 999999 and the driver's message, then
// throws the same error type again to the caller.
TEST_F(ServerFailureTest, ReadErrorShowsTheSystemErrorAndRaisesAgain) {
  answerWith([]() -> db::ResultSet { throw db::SqlError("Login timeout expired", true); });
  EXPECT_THROW(sg_GetServerDate(), db::SqlError);
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  const auto& dialog = ui_->systemErrors[0];
  EXPECT_EQ(dialog.xErrorNo, "999999");
  EXPECT_NE(dialog.xMessage.find("SQL Error on Table: XXXXX :-\rLogin timeout expired"),
            std::string::npos);
  EXPECT_EQ(dialog.xPrgName, kQueryUnitName);
  EXPECT_EQ(dialog.xRoutine, "");
}

}  // namespace
}  // namespace qvn
