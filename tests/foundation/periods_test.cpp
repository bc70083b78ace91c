// Accounting periods of the store database and the program title of the suite's menu.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/periods.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;

// Lookups must filter by gCO. The first checks resolve to company 01's periods, and the date test
// switches gCO to 02 to reach period 50.
class PeriodsTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Company 01: periods 9, 10, 11 and 13 (12 is missing); company 02 overlaps them.
    period("01", 9, "2026/09/01", "2026/09/30", "Y", "N");
    period("01", 10, "2026/10/01", "2026/10/31", "Y", "Y");
    period("01", 11, "2026/11/01", "2026/12/14", "N", "Y");
    period("01", 13, "2027/01/01", "2027/01/31", "Y", "Y");
    period("02", 50, "2026/01/01", "2027/12/31", "Y", "Y");
  }
  // The active and open flags are stored as Y or N text, in that order.
  void period(const std::string& co, int ap, const std::string& from, const std::string& to,
              const std::string& active, const std::string& open) {
    execSql(store(), "INSERT INTO SysAP ( [CO], [AP], [FromDate], [ToDate], [APActive], [APOpen] ) VALUES ( " +
                         sqlQuote(co) + "," + sqlQuote(ap) + "," + sqlQuote(from) + "," + sqlQuote(to) + "," +
                         sqlQuote(active) + "," + sqlQuote(open) + ") ;");
  }
};

// Both bounds count as inside: the first and last days of period 11 both give 11. The day after
// gives 0, even though company 02's period covers it. Each call clears the work variables first. A
// hit fills gWorkStr 1 to 4 with the from date, to date, active flag and open flag.
TEST_F(PeriodsTest, GetPeriodFindsThePeriodHoldingTheDateWithBothBoundsInclusive) {
  struct Case {
    const char* date;
    int ap;
  } cases[] = {{"2026/11/01", 11}, {"2026/12/14", 11}, {"2026/10/31", 10}, {"2026/12/15", 0}, {"2025/12/31", 0}};
  for (const auto& c : cases) {
    gWorkInt[5] = 7;
    EXPECT_EQ(sld_GetPeriod(c.date), c.ap) << c.date;
    EXPECT_EQ(gWorkInt[5], 0) << "work variables are cleared first";
  }
  EXPECT_EQ(sld_GetPeriod("2026/12/14"), 11);
  EXPECT_EQ(gWorkStr[1], "2026/11/01");
  EXPECT_EQ(gWorkStr[2], "2026/12/14");
  EXPECT_EQ(gWorkStr[3], "N");
  EXPECT_EQ(gWorkStr[4], "Y");

  gCO = "02";
  EXPECT_EQ(sld_GetPeriod("2026/12/14"), 50);
}

// Steps back from the highest existing period not above ap. For 13 back 1, period 12 has no row,
// so the result is 11. For 12 back 0 the result is 11, for 12 back 2 it is 9 (11, 10, 9), and 12
// back 3 runs past period 9 to give 0. For 8, no period exists at or below it.
TEST_F(PeriodsTest, GetPrevAPStepsBackInDescendingOrder) {
  struct Case {
    int ap, back, expected;
  } cases[] = {{13, 0, 13}, {13, 1, 11}, {12, 0, 11}, {12, 2, 9}, {12, 3, 0}, {8, 0, 0}};
  for (const auto& c : cases) EXPECT_EQ(sld_GetPrevAP(c.ap, c.back), c.expected) << c.ap << "," << c.back;

  // Unlike sld_GetPeriod, it writes only gWorkInt[1] and gWorkStr 1 to 3, where gWorkStr[3] is the
  // range in the form "from - to". Nothing is written when no period is found.
  gWorkInt[2] = 5;
  EXPECT_EQ(sld_GetPrevAP(13, 1), 11);
  EXPECT_EQ(gWorkInt[1], 11);
  EXPECT_EQ(gWorkInt[2], 5) << "work variables are not cleared";
  EXPECT_EQ(gWorkStr[1], "2026/11/01");
  EXPECT_EQ(gWorkStr[2], "2026/12/14");
  EXPECT_EQ(gWorkStr[3], "2026/11/01 - 2026/12/14");

  gWorkInt[1] = 99;
  EXPECT_EQ(sld_GetPrevAP(10, 5), 0);
  EXPECT_EQ(gWorkInt[1], 99) << "nothing found, nothing written";
}

// Both routines throw std::runtime_error carrying the bracketed routine name, the table, a newline
// and then the database's text. Nothing reaches the UI's system errors.
TEST_F(PeriodsTest, ReadErrorsRaiseTheLoadersText) {
  execSql(store(), "DROP TABLE SysAP ;");
  const auto textOf = [](auto&& call) {
    try {
      call();
    } catch (const std::runtime_error& e) {
      return std::string(e.what());
    }
    return std::string("no exception");
  };
  const std::string period = textOf([] { sld_GetPeriod("2026/12/14"); });
  EXPECT_EQ(period.rfind("[SysLoadData.sld_GetPeriod] SQL Error reading object \"SysAP\".\n", 0), 0u) << period;
  EXPECT_GT(period.size(), std::string("[SysLoadData.sld_GetPeriod] SQL Error reading object \"SysAP\".\n").size());
  const std::string previous = textOf([] { sld_GetPrevAP(12, 1); });
  EXPECT_EQ(previous.rfind("[SysLoadData.sld_GetPrevAP] SQL Error reading object \"SysAP\".\n", 0), 0u) << previous;
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// The program name is the file name up to its first dot, so a name with two dots still finds the
// row. A name with no dot yields no program name and an empty title, and it does not match the row
// whose PgmName is empty.
TEST_F(PeriodsTest, ProgramTitleComesFromTheMenuRowOfTheProgramName) {
  execSql(common(),
          "INSERT INTO vcMainMenu ( [PgmName], [DisplayName] ) VALUES ( 'qvnBRServer', 'QUORVAN : Branch Server' ) ;"
          "\nINSERT INTO vcMainMenu ( [PgmName], [DisplayName] ) VALUES ( '', 'Nameless' ) ;");
  EXPECT_EQ(slc_GetEXETitle("qvnBRServer.exe"), "QUORVAN : Branch Server");
  EXPECT_EQ(slc_GetEXETitle("qvnBRServer.old.exe"), "QUORVAN : Branch Server");
  EXPECT_EQ(slc_GetEXETitle("qvnOther.exe"), "");
  EXPECT_EQ(slc_GetEXETitle("qvnBRServer"), "");  // no extension: no program name
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// A read error is shown to the UI as SLC-004 with the routine name, and the title comes back
// empty.
TEST_F(PeriodsTest, ProgramTitleReadErrorIsShownAndGivesAnEmptyTitle) {
  execSql(common(), "DROP TABLE vcMainMenu ;");
  EXPECT_EQ(slc_GetEXETitle("qvnBRServer.exe"), "");
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "SLC-004");
  EXPECT_EQ(ui_->systemErrors[0].xMessage, std::string(CR) + "SQL Error on : vcMainMenu");
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "slc_GetEXETitle");
}

}  // namespace
}  // namespace qvn
