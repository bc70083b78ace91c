/*
 * Tests how syssms_Process_TxTp turns the message templates in SysTxanSMS into texts and sends
 * them to a recorded fake HTTP gateway. It finds the templates for the transaction type set in
 * SMSContext, chooses recipients by message type (subscribed users, debtor contacts, VIP members
 * or one-time-password recipients), fills tags through syssms_ReplaceTags, and sends one request
 * per recipient. In one-time-password mode, and for VIP members, each message is also written as a
 * row of SysTxanOTP. The gateway settings are SYS parameters added to gParameters. Tests must call
 * startContext, which runs syssms_Clear, before they set any context fields.
 */
#include "foundation/sms.h"

#include <gtest/gtest.h>

#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/sys_comms.h"
#include "platform/net/http_client.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

// Appends a parameter row, so a later row with the same code and number stays in the list
// alongside the earlier one.
void setParam(const std::string& code, int number, const std::string& value) {
  gParameters.push_back(TParameter{code, number, "", value});
}

class SmsTest : public ServiceTest {
 protected:
  // Parameters 104 to 106 give the gateway address prefix, user and password; gSHDEB names the
  // branch whose debtor contacts get customer messages.
  void SetUp() override {
    ServiceTest::SetUp();
    gSHDEB = "001";
    // The default reply carries status "1", which counts as sent, so any test that wants a refusal
    // has to replace the handler.
    gateway_ = std::make_unique<FakeGateway>([](const RecordedRequest&) {
      return GatewayReply{200, R"({"status":"1","message":"OK","details":""})"};
    });
    setParam("SYS", 104, gateway_->baseUrl() + "send?");
    setParam("SYS", 105, "gwuser");
    setParam("SYS", 106, "gwpass");
  }
  void TearDown() override {
    gateway_.reset();
    ServiceTest::TearDown();
  }

  void addTemplate(const std::string& txTp, const std::string& msgType, const std::string& header,
                   const std::string& trailer, const std::string& branch = "001") {
    execSql(store(), "INSERT INTO SysTxanSMS ([CO],[Branch],[TxTp],[MsgType],[TxtHeader],[TxtTrailer]) VALUES ('01'," +
                         sqlQuote(branch) + "," + sqlQuote(txTp) + "," + sqlQuote(msgType) + "," + sqlQuote(header) +
                         "," + sqlQuote(trailer) + ")");
  }
  void addSubscriber(const std::string& userCode, const std::string& cellNo, const std::string& txTp,
                     const std::string& msgType) {
    execSql(store(), "INSERT INTO SysUser ([UserCode],[CellNo]) VALUES (" + sqlQuote(userCode) + "," +
                         sqlQuote(cellNo) + ")");
    execSql(store(), "INSERT INTO SysUserSMS ([CO],[Branch],[TxTp],[MsgType],[UserCode]) VALUES ('01','001'," +
                         sqlQuote(txTp) + "," + sqlQuote(msgType) + "," + sqlQuote(userCode) + ")");
  }
  void addContact(const std::string& branch, const std::string& account, const std::string& cellPhone,
                  const std::string& smsTxans, const std::string& smsOTP, int prtySeq) {
    execSql(store(),
            "INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[CellPhone],[SMSTxans],[SMSOTP],[PrtySeq]) "
            "VALUES ('01'," +
                sqlQuote(branch) + "," + sqlQuote(account) + ",'N'," + sqlQuote(cellPhone) + "," + sqlQuote(smsTxans) +
                "," + sqlQuote(smsOTP) + "," + sqlQuote(prtySeq) + ")");
  }
  void addVipMember(const std::string& card, const std::string& cellNo) {
    execSql(store(), "INSERT INTO POSVIPMembers ([VIPCardNo],[Name],[CellNo]) VALUES (" + sqlQuote(card) +
                         ",'Vee'," + sqlQuote(cellNo) + ")");
  }
  void startContext(const std::string& txTp, const std::string& account, const std::string& accName) {
    syssms_Clear();
    SMSContext.TxTp = txTp;
    SMSContext.Account = account;
    SMSContext.AccName = accName;
  }
  // Reads the "to" query value of each recorded request, in the order the requests were sent.
  std::vector<std::string> sentTo() const {
    std::vector<std::string> numbers;
    for (const auto& r : gateway_->requests()) numbers.push_back(r.query.at("to"));
    return numbers;
  }
  std::vector<std::string> sentTexts() const {
    std::vector<std::string> texts;
    for (const auto& r : gateway_->requests()) texts.push_back(r.query.at("text"));
    return texts;
  }

  std::unique_ptr<FakeGateway> gateway_;
};

// The cases show two decimals after rounding to eight significant digits: 1234567.891 becomes
// 1234567.9 and then "1234567.90". When the rounded value needs more than eight integer digits,
// exponent form is used: 99999999.5 rounds up to 1.0E+8 and is written "1E+8". A negative value
// that rounds to zero loses its sign.
TEST(SmsAmountTextTest, FixedPointWithTwoDecimalsAndEightSignificantDigits) {
  const std::pair<double, const char*> cases[] = {
      {0, "0.00"},           {12.5, "12.50"},           {-3, "-3.00"},          {-0.001, "0.00"},
      {0.125, "0.13"}, {2.675, "2.67"}, {-2.5, "-2.50"}, {0.005, "0.01"}, {99999999.5, "1E+8"},     {123456.789, "123456.79"}, {1234567.891, "1234567.90"}, {99999999.4, "99999999.00"},
      {123456789, "1.2345679E+8"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(smsAmountText(value), text) << value;
}

TEST_F(SmsTest, ReplaceTagsInsertsEachValueBetweenBlanksOnce) {
  syssms_Clear();
  auto& c = SMSContext;
  c.Account = "E001";
  c.AccName = "Ann";
  c.Amount = 1234.5;
  c.Balance = -3;
  c.TranDate = "1990/12/14";
  c.RefNo = "  R1 ";
  c.DocNo = " D9";
  c.Details = " d ";
  c.OTP = 4321;
  EXPECT_EQ(c.User, "SYSTEM");

  // Each tag is replaced by its trimmed value with one blank on each side. Tags are matched with
  // case, so unknown tags stay as they are, and "&" becomes "n". Every capital H in these cases,
  // in the template or in a value, comes out as lower case.
  const std::pair<const char*, const char*> cases[] = {
      {"Happy birthday @AccName#", "happy birthday  Ann "},
      {"Fish & Chips", "Fish n Chips"},
      {"@Amount#|@Balance#|@OTP#", " 1234.50 | -3.00 | 4321 "},
      {"@RefNo#@DocNo#@Details#", " R1  D9  d "},
      {"@CurrDate#,@CurrDateTime#", " 2026/12/14 , 2026/12/14 09:05:03 "},
      {"@TranDate#@Account#@User#", " 1990/12/14  E001  SYSTEM "},
      {"@Name# and @accname#", "@Name# and @accname#"},
      {"@AccName#@AccName#", " Ann  Ann "},
      {"HAPPY", "hAPPY"},
      {"", ""},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(syssms_ReplaceTags(text), expected) << text;

  // A value that holds tags is inserted once and not scanned again, yet its "&" and capital H are
  // still changed.
  c.AccName = "@AccName# & @Account# Hi";
  EXPECT_EQ(syssms_ReplaceTags("To @AccName#"), "To  @AccName# n @Account# hi ");
}

// Only the branch "001" templates of type U are used here; the blank template, the unknown type X
// and the other branch's template send nothing.
TEST_F(SmsTest, UsersGetOneMessagePerTemplateBuiltFromHeaderAndTrailer) {
  addTemplate("POSEMP", "U", "Happy birthday @AccName#", "");
  addTemplate("POSEMP", "U", "Best wishes", "from @User#");
  addTemplate("POSEMP", "U", "  ", " ");          // blank header and trailer: nothing
  addTemplate("POSEMP", "X", "Unknown type", "");  // another type sends nothing
  addTemplate("POSEMP", "U", "Other branch", "", "002");
  addSubscriber("ANN", "0821111111", "POSEMP", "U");
  // Subscribers with a blank cell, another transaction type or message type O get nothing in
  // normal mode.
  addSubscriber("BOB", "   ", "POSEMP", "U");
  addSubscriber("CID", "0833333333", "OTHER", "U");
  addSubscriber("DEE", "0844444444", "POSEMP", "O");
  startContext("POSEMP", "E001", "Ann");

  EXPECT_TRUE(syssms_Process_TxTp());

  EXPECT_EQ(sentTo(), (std::vector<std::string>{"0821111111", "0821111111"}));
  // With an empty trailer the header's trailing blank stays; otherwise header and trailer are
  // joined by one blank.
  EXPECT_EQ(sentTexts(), (std::vector<std::string>{"happy birthday  Ann ", "Best wishes from  SYSTEM"}));
  EXPECT_EQ(selectValue(store(), "SELECT COUNT(*) FROM SysTxanOTP"), "0");
}

// A customer message goes to contacts of the gSHDEB branch and the context's account whose
// SMSTxans is "Y" and whose cell phone is not blank, in ascending PrtySeq order.
TEST_F(SmsTest, CustomerMessagesGoToTheDebtorContactsOfTheSharedDebtorBranch) {
  gSHDEB = "HQ";
  addTemplate("POSEMP", "C", "Hello @AccName#", "");
  addContact("HQ", "E001", "0822222222", "Y", "N", 2);
  addContact("HQ", "E001", "0821111111", "Y", "N", 1);
  addContact("HQ", "E001", " ", "Y", "N", 3);
  addContact("HQ", "E001", "0823333333", "N", "Y", 4);
  addContact("001", "E001", "0824444444", "Y", "Y", 5);
  addContact("HQ", "E002", "0825555555", "Y", "Y", 6);
  startContext("POSEMP", "E001", "Ann");

  EXPECT_TRUE(syssms_Process_TxTp());
  EXPECT_EQ(sentTo(), (std::vector<std::string>{"0821111111", "0822222222"}));
}

// For this type, the context account is looked up as a VIP card number or as a cell number, and
// only the member's own number is used, never the debtor contact of the same account. An unknown
// member sends nothing, yet the call still returns true.
TEST_F(SmsTest, VipTransactionTypesSendToOneVipMemberOnly) {
  addTemplate("VIPBDY", "C", "Hi @AccName#", "");
  addContact("001", "V100", "0829999999", "Y", "Y", 1);
  addVipMember("V100", "0827777777");
  addVipMember("V200", "0828888888");

  startContext("VIPBDY", "V100", "Vee");  // by card number
  EXPECT_TRUE(syssms_Process_TxTp());
  startContext("VIPBDY", "0828888888", "Vee");  // by cell number
  EXPECT_TRUE(syssms_Process_TxTp());
  startContext("VIPBDY", "V999", "Nobody");
  EXPECT_TRUE(syssms_Process_TxTp());

  EXPECT_EQ(sentTo(), (std::vector<std::string>{"0827777777", "0828888888"}));
  // The member's message is recorded as a one-time-password row in either mode.
  EXPECT_EQ(selectValue(store(), "SELECT COUNT(*) FROM SysTxanOTP"), "2");
}

// In mode "O", templates of type N go to the account's contacts that have SMSOTP "Y", type O
// templates go to subscribers of type O, and type U templates are skipped.
TEST_F(SmsTest, OneTimePasswordModeRecordsEachPasswordSent) {
  addTemplate("POSOTP", "N", "Your code is @OTP#", "");
  addTemplate("POSOTP", "O", "Code @OTP# for @Account#", "");
  addTemplate("POSOTP", "U", "Not in this mode", "");
  addContact("001", "D100", "0821111111", "N", "Y", 1);
  addContact("001", "D100", "", "N", "Y", 2);
  addSubscriber("SUP", "0823333333", "POSOTP", "O");
  startContext("POSOTP", "D100", "Dan");
  SMSContext.Mode = "O";
  SMSContext.OTP = 987654;
  SMSContext.TxTpKey = "INV123";

  EXPECT_TRUE(syssms_Process_TxTp());

  EXPECT_EQ(sentTo(), (std::vector<std::string>{"0821111111", "0823333333"}));
  // The blank cell phone is recorded, refused by the gateway and logged.
  EXPECT_TRUE(ui_->logged("SMS [POSOTP] NOT Sent : CANNOT SEND SMS Invalid Cellphone Number Format"));
  const auto rows = selectRows(store(),
                               "SELECT [CO],[Branch],[TxTp],[TxTpKey],[Status],[OTP],[CellNo],[ReqDate],[ReqTime],"
                               "[ReqUser],[ReqMacID],[UpdDate],[UpdTime],[DocNo],[SMSMessage] FROM SysTxanOTP "
                               "ORDER BY [RecID]");
  // There are three rows: the first contact, the blank-number contact, and the type O subscriber,
  // whose text uses the second template.
  ASSERT_EQ(rows.rows.size(), 3u);
  std::vector<std::string> first;
  for (const auto& v : rows.rows[0]) first.push_back(v.asString());
  EXPECT_EQ(first, (std::vector<std::string>{"01", "001", "POSOTP", "INV123", "0", "987654", "0821111111",
                                              "2026/12/14", "09:05:03", "SYSTEM", "TESTPC", "", "", "",
                                              "Your code is  987654 "}));
  EXPECT_EQ(rows.rows[1][6].asString(), "");
  EXPECT_EQ(rows.rows[2][14].asString(), "Code  987654  for  D100 ");
}

// The result tells whether a usable template was found, not whether anything was sent: no
// template, or only a type O template in normal mode, gives false, while a type U template without
// subscribers gives true.
TEST_F(SmsTest, NothingToProcess) {
  startContext("  ", "E001", "Ann");
  EXPECT_FALSE(syssms_Process_TxTp());
  EXPECT_EQ(SMSContext.LastError, "No Transaction Type");

  startContext("POSEMP", "E001", "Ann");
  EXPECT_FALSE(syssms_Process_TxTp());  // no template
  EXPECT_EQ(SMSContext.LastError, "");

  addTemplate("POSEMP", "O", "A one-time password template", "");
  EXPECT_FALSE(syssms_Process_TxTp());  // not in normal mode

  addTemplate("POSEMP", "U", "Hello", "");
  EXPECT_TRUE(syssms_Process_TxTp());  // no subscriber: sends nothing
  EXPECT_TRUE(gateway_->requests().empty());
}

// Parameter 238 chooses the gateway, and only the exact value "C" selects the REST one; each REST
// send makes two requests, an authentication and then the message.
TEST_F(SmsTest, OnlyCapitalCSelectsTheRestGateway) {
  TestCertificateAuthority ca(folder(), "SMS Root");
  net::httpDefaults.caFile = ca.caFile();
  FakeGateway rest(ca.issueLocalServerCertificate("rest"), [](const RecordedRequest& r) {
    return r.path == "/Authentication" ? GatewayReply{200, R"({"token":"T"})"} : GatewayReply{202, "{}"};
  });
  setParam("SYS", 239, rest.baseUrl());
  setParam("SYS", 240, "u");
  setParam("SYS", 241, "p");
  addTemplate("POSEMP", "U", "Hello", "");
  addSubscriber("ANN", "0821111111", "POSEMP", "U");

  setParam("SYS", 238, "c");
  startContext("POSEMP", "E001", "Ann");
  EXPECT_TRUE(syssms_Process_TxTp());
  EXPECT_EQ(gateway_->requests().size(), 1u);
  EXPECT_TRUE(rest.requests().empty());

  // The last parameter added is 238, so changing back() switches the gateway for the second call.
  gParameters.back().ParamValue = "C";
  EXPECT_TRUE(syssms_Process_TxTp());
  EXPECT_EQ(gateway_->requests().size(), 1u);
  ASSERT_EQ(rest.requests().size(), 2u);
  EXPECT_EQ(rest.requests()[1].path, "/v3/bulkmessages");
}

// A refusal is logged with the line breaks of the gateway error shown as blanks, and the loop goes
// on to the next subscriber.
TEST_F(SmsTest, ARefusedMessageIsLoggedAndTheNextRecipientStillGetsTheirs) {
  gateway_->setHandler([](const RecordedRequest& r) {
    if (r.query.at("to") == "0821111111")
      return GatewayReply{200, R"({"status":"0","message":"Blocked","details":"list"})"};
    return GatewayReply{200, R"({"status":"1"})"};
  });
  addTemplate("POSEMP", "U", "Hello", "");
  addSubscriber("ANN", "0821111111", "POSEMP", "U");
  addSubscriber("BOB", "0822222222", "POSEMP", "U");
  startContext("POSEMP", "E001", "Ann");

  EXPECT_TRUE(syssms_Process_TxTp());

  EXPECT_EQ(sentTo(), (std::vector<std::string>{"0821111111", "0822222222"}));
  EXPECT_TRUE(ui_->logged("SMS [POSEMP] NOT Sent : SMS Not Sent  Response Status = 0 Message = Blocked Detail = list"));
}

// A failed table read shows one system error that names the failing routine, and the routine
// returns false before any message is sent.
TEST_F(SmsTest, AFailedReadShowsTheErrorAndEndsTheRoutine) {
  addTemplate("POSEMP", "U", "Hello", "");
  addTemplate("POSEMP", "C", "Hello", "");
  execSql(store(), "DROP TABLE SysUserSMS");
  startContext("POSEMP", "E001", "Ann");

  EXPECT_FALSE(syssms_Process_TxTp());
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "999999");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind("\rSQL Error on Table: SysUserSMS :-\r", 0), 0u);
  EXPECT_EQ(ui_->systemErrors[0].xPrgName, kQueryUnitName);
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "syssms_GetUsers");

  // With the template table gone, the first read fails instead, so the second error names
  // syssms_GetTxTp.
  execSql(store(), "DROP TABLE SysTxanSMS");
  EXPECT_FALSE(syssms_Process_TxTp());
  ASSERT_EQ(ui_->systemErrors.size(), 2u);
  EXPECT_EQ(ui_->systemErrors[1].xRoutine, "syssms_GetTxTp");
  EXPECT_TRUE(gateway_->requests().empty());
}

}  // namespace
}  // namespace qvn::test
