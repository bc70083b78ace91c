/*
 * Tests the routine that texts a birthday greeting to each employee born on today's month and day
 * and records each greeting as a row in EMPTxans. SetUp starts a fake gateway, points the sender
 * at that gateway's send URL through a SYS parameter, and seeds a greeting template for
 * transaction type POSEMP plus one subscribed user. Each test adds employees, calls
 * sli_Process_Birthday_SMSs, and checks the captured request texts against the rows written. A
 * test can swap the gateway handler to change the reply.
 */
#include <gtest/gtest.h>

#include "foundation/data_modules.h"
#include "foundation/login.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/clock.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

class BirthdayTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // The default handler replies 200 with status "1". The refused-greeting test swaps in status
    // "0", which the sender logs as not sent.
    gateway_ = std::make_unique<FakeGateway>([](const RecordedRequest&) {
      return GatewayReply{200, R"({"status":"1"})"};
    });
    // Appended to the global gParameters, so the sender builds each request from the fake
    // gateway's base URL followed by send?.
    gParameters.push_back(TParameter{"SYS", 104, "", gateway_->baseUrl() + "send?"});
    // The template header holds the @AccName# placeholder that is filled with the employee's name.
    // The SysUserSMS row links user MGR to the same company, branch, type and message kind.
    execSql(store(),
            "INSERT INTO SysTxanSMS ([CO],[Branch],[TxTp],[MsgType],[TxtHeader],[TxtTrailer]) "
            "VALUES ('01','001','POSEMP','U','Happy birthday @AccName#','');"
            "INSERT INTO SysUser ([UserCode],[CellNo]) VALUES ('MGR','0820000000');"
            "INSERT INTO SysUserSMS ([CO],[Branch],[TxTp],[MsgType],[UserCode]) "
            "VALUES ('01','001','POSEMP','U','MGR');");
  }
  void TearDown() override {
    // The gateway is dropped first, so no fake server outlives the base environment that is torn
    // down next.
    gateway_.reset();
    ServiceTest::TearDown();
  }

  void addEmployee(const std::string& emplNo, const std::string& name, const std::string& birthDate,
                   const std::string& branch = "001") {
    // Every employee is in company 01, with ID number ID-<emplNo> and cell phone 083-<emplNo>. For
    // example, E1 gets ID-E1 and 083-E1, which the first test expects back as Reference and
    // Details.
    execSql(store(), "INSERT INTO EMPMaster ([CO],[Branch],[EmplNo],[EmplName],[BirthDate],[IDNo],[Telephone],"
                     "[CellPhone]) VALUES ('01'," +
                         sqlQuote(branch) + "," + sqlQuote(emplNo) + "," + sqlQuote(name) + "," +
                         sqlQuote(birthDate) + ",'ID-" + emplNo + "','021','083-" + emplNo + "')");
  }
  std::vector<std::string> greeted() const {
    std::vector<std::string> texts;
    // Gathers the text query value of each request in send order. at() throws if a request has no
    // text.
    for (const auto& r : gateway_->requests()) texts.push_back(r.query.at("text"));
    return texts;
  }
  std::string rowCount() { return selectValue(store(), "SELECT COUNT(*) FROM EMPTxans"); }

  std::unique_ptr<FakeGateway> gateway_;
};

// Only E1 and E2 have today's month and day in year/month/day form in branch 001. E3 is a leap
// day, E4 uses another date layout, E5 is in branch 002 and E6 is a day later, so none of those
// four is greeted.
TEST_F(BirthdayTest, GreetsTodaysBirthdaysOnceAndRecordsEachGreeting) {
  addEmployee("E2", "Zoe", "1985/12/14");
  addEmployee("E1", "Ann", "1990/12/14");
  addEmployee("E3", "Leap", "1992/02/29");
  addEmployee("E4", "Other Form", "14/12/1990");
  addEmployee("E5", "Elsewhere", "1990/12/14", "002");
  addEmployee("E6", "Tomorrow", "1990/12/15");

  EXPECT_TRUE(sli_Process_Birthday_SMSs());

  // Ann comes before Zoe although Zoe was added first, which matches ordering by employee number,
  // E1 before E2.
  EXPECT_EQ(greeted(), (std::vector<std::string>{"happy birthday  Ann ", "happy birthday  Zoe "}));
  const auto rows = selectRows(store(),
                               "SELECT [CO],[Branch],[EmplNo],[TranDate],[TxTp],[Details],[Reference],[DrCr],"
                               "[Amount] FROM EMPTxans ORDER BY [RecID]");
  ASSERT_EQ(rows.rows.size(), 2u);
  std::vector<std::string> first;
  for (const auto& v : rows.rows[0]) first.push_back(v.asString());
  // The row takes the current year with the birthday's month and day as TranDate, the cell phone
  // as Details, the ID number as Reference, an empty DrCr and an amount of 0.
  EXPECT_EQ(first, (std::vector<std::string>{"01", "001", "E1", "2026/12/14", "POSEMP", "083-E1", "ID-E1", "",
                                              "0"}));
  EXPECT_EQ(rows.rows[1][2].asString(), "E2");

  // A second log-in the same day sends nothing more.
  EXPECT_TRUE(sli_Process_Birthday_SMSs());
  // The repeated call still returns true but adds no request and no row.
  EXPECT_EQ(gateway_->requests().size(), 2u);
  EXPECT_EQ(rowCount(), "2");
}

TEST_F(BirthdayTest, ALeapDayBirthdayIsGreetedOnlyOnALeapDay) {
  addEmployee("E3", "Leap", "1992/02/29");
  // False here means nobody was greeted. Once the clock is fixed on a leap-year 29 February, the
  // same employee is greeted and the row carries that day.
  EXPECT_FALSE(sli_Process_Birthday_SMSs());  // nobody today
  os::setFixedNow({2028, 2, 29, 8, 0, 0, 0});
  EXPECT_TRUE(sli_Process_Birthday_SMSs());
  EXPECT_EQ(greeted(), (std::vector<std::string>{"happy birthday  Leap "}));
  EXPECT_EQ(selectValue(store(), "SELECT [TranDate] FROM EMPTxans"), "2028/02/29");
}

TEST_F(BirthdayTest, AGreetingIsRecordedEvenWhenTheGatewayRefusedIt) {
  gateway_->setHandler([](const RecordedRequest&) { return GatewayReply{200, R"({"status":"0"})"}; });
  addEmployee("E1", "Ann", "1990/12/14");
  // The row is written whatever the gateway replies. The refusal shows only as a log line that
  // carries the reply's status.
  EXPECT_TRUE(sli_Process_Birthday_SMSs());
  EXPECT_EQ(rowCount(), "1");
  EXPECT_TRUE(ui_->logged("SMS [POSEMP] NOT Sent : SMS Not Sent  Response Status = 0 Message =  Detail = "));
}

TEST_F(BirthdayTest, WithoutATemplateNothingIsSentOrRecorded) {
  execSql(store(), "DELETE FROM SysTxanSMS");
  addEmployee("E1", "Ann", "1990/12/14");
  // With no template row nothing is sent or recorded, yet the call still reports true.
  EXPECT_TRUE(sli_Process_Birthday_SMSs());
  EXPECT_TRUE(gateway_->requests().empty());
  EXPECT_EQ(rowCount(), "0");
}

TEST_F(BirthdayTest, AFailedInsertStopsTheGreetings) {
  addEmployee("E1", "Ann", "1990/12/14");
  addEmployee("E2", "Zoe", "1985/12/14");
  // One greeting row per company is all the table takes now, and another kind already holds it.
  execSql(store(),
          "INSERT INTO EMPTxans ([CO],[Branch],[EmplNo],[TranDate],[TxTp]) VALUES ('01','001','X9','2026/12/14','LEAVE');"
          "CREATE UNIQUE INDEX one_row_per_company ON EMPTxans ([CO]);");
  EXPECT_FALSE(sli_Process_Birthday_SMSs());
  // Ann's text goes out before her row's insert fails. The routine then returns false without
  // reaching Zoe, so the table keeps only the pre-existing row.
  EXPECT_EQ(greeted(), (std::vector<std::string>{"happy birthday  Ann "}));
  ASSERT_EQ(ui_->messages.size(), 1u);  // the execute routine's "SQL Error" box
  // rfind at position 0 checks that the dialog text starts with the SQL Error prefix.
  EXPECT_EQ(ui_->messages[0].text.rfind("SQL Error\r", 0), 0u);
  EXPECT_EQ(rowCount(), "1");
}

}  // namespace
}  // namespace qvn::test
