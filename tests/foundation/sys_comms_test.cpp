/*
 * Tests the SMS gateway functions of sys_comms: the cell number check, a reader for top-level JSON
 * members, the plain HTTP gateway and the REST gateway. Each send reads its inputs from the shared
 * SMSGateway record, checks the cell number before it makes any request, and leaves a reason in
 * SMSGateway.LastError when it fails. The HTTP gateway sends one POST that carries every value in
 * the query string and reads the JSON status. The REST gateway first gets a token from
 * /Authentication and then posts the message with that token. No database is used: the fake
 * gateways serve over TLS signed by a test authority whose file the client trusts.
 */
#include "foundation/sys_comms.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "foundation/session.h"
#include "platform/net/http_client.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

void setParam(const std::string& code, int number, const std::string& value) {
  gParameters.push_back(TParameter{code, number, "", value});
}

// The gateways need no database: their settings are system parameters.
class GatewayTest : public ::testing::Test {
 protected:
  // The CA file is set in the shared HTTP defaults, so every request in these tests accepts
  // certificates from ca_ and refuses those from any other authority.
  void SetUp() override {
    resetProcessState();
    fixClock();
    ui_ = std::make_unique<ScriptedUi>();
    net::httpDefaults.caFile = ca_.caFile();
  }
  void TearDown() override {
    resetProcessState();
    ui_.reset();
  }

  void useHttpGateway(const FakeGateway& gateway) {
    setParam("SYS", 104, gateway.baseUrl() + "sms/send.php?");
    setParam("SYS", 105, "acme user");
    setParam("SYS", 106, "pa&ss#word");
  }
  void useRestGateway(const FakeGateway& gateway) {
    setParam("SYS", 239, gateway.baseUrl());
    setParam("SYS", 240, "rest-user");
    setParam("SYS", 241, "rest-secret");
  }
  // SMSGateway is cleared first, so Sender and LastError from an earlier send don't carry over.
  void fillInputs(const std::string& cellNo, const std::string& message) {
    sysc_ClearSMS();
    SMSGateway.CellNo = cellNo;
    SMSGateway.Message = message;
  }

  TempDir dir_;
  // Declared after dir_ because it is built from dir_.path(), and members are built in order of
  // declaration.
  TestCertificateAuthority ca_{dir_.path(), "Gateway Root"};
  std::unique_ptr<ScriptedUi> ui_;
};

// Ten digits in groups of three, three and four, with one '-', '.' or the given character allowed
// between groups and an optional opening parenthesis; blanks, a leading '+', doubled separators,
// wrong digit counts, letters and a trailing newline all fail.
TEST(ValidCellNoTest, AcceptsTenDigitsInThreeGroups) {
  const std::pair<const char*, bool> cases[] = {
      {"0821234567", true},
      {"082-123-4567", true},
      {"082.123.4567", true},
      {"(082)123-4567", true},
      {"(0821234567", true},
      {"082\xE2\x97\x8F" "123\xE2\x97\x8F" "4567", true},  // U+25CF between the groups
      {"082 123 4567", false},
      {"+27821234567", false},
      {"082-123--4567", false},
      {"082123456", false},
      {"08212345678", false},
      {"", false},
      {"0821234567\n", false},  // "$" matches only at the very end
      {"082\xE2\x80\xA2" "123" "4567", false},  // U+2022 is another character
      {"082a1234567", false},
  };
  for (const auto& [cellNo, valid] : cases) EXPECT_EQ(sysc_ValidCellNo(cellNo), valid) << cellNo;
}

TEST(GetJSONValueTest, ReadsTheFirstMemberOfAnObjectAsText) {
  const struct {
    const char* json;
    const char* name;
    const char* value;
  } cases[] = {
      {R"({"status":"1","message":"OK"})", "status", "1"},
      {R"({"status":1})", "status", "1"},
      {R"({"status":true})", "status", "True"},
      {R"({"status":false})", "status", "False"},
      {R"({"status":null})", "status", "null"},
      {R"({"status":1.5})", "status", "1.5"},
      {R"({"status":{"a":[1,2]}})", "status", R"({"a":[1,2]})"},
      {R"({"Status":"1"})", "status", ""},  // names compare with case
      {R"({"status":"first","status":"second"})", "status", "first"},
      {R"({"inner":{"status":"x"}})", "status", ""},
      {R"({"message":"caf\u00e9"})", "message", "caf\xC3\xA9"},
      {"{\"message\":\"caf\xC3\xA9\"}", "message", "caf?"},  // the text is read as ASCII
      {R"(["status","1"])", "status", ""},
      {"<html>Bad Gateway</html>", "status", ""},
      {"", "status", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(sysc_GetJSONValue(c.json, c.name), c.value) << c.json;
}

// The query holds action, username, password, to, text and from, each percent-encoded: a blank
// becomes %20, '&' becomes %26 and '#' becomes %23. The body stays empty.
TEST_F(GatewayTest, HttpGatewaySendsOnePostWithTheMessageInTheQuery) {
  FakeGateway gateway([](const RecordedRequest&) {
    return GatewayReply{200, R"({"status":"1","message":"Queued","details":"id 7"})"};
  });
  useHttpGateway(gateway);
  setParam("SYS", 99, "ACME Store");
  fillInputs("082-123-4567", "happy birthday  Ann #1 ");

  EXPECT_TRUE(sysc_SendSMS_HTTP());

  const auto requests = gateway.requests();
  ASSERT_EQ(requests.size(), 1u);
  const auto& r = requests[0];
  EXPECT_EQ(r.method, "POST");
  EXPECT_EQ(r.body, "");
  EXPECT_EQ(r.target,
            "/sms/send.php?action=message_send&username=acme%20user&password=pa%26ss%23word"
            "&to=082-123-4567&text=happy%20birthday%20%20Ann%20%231%20&from=ACME%20Store");
  EXPECT_EQ(r.query.at("text"), "happy birthday  Ann #1 ");
  EXPECT_EQ(r.query.at("password"), "pa&ss#word");
  // With no Sender given, the default sender from parameter 99 is used and written back into
  // SMSGateway.Sender.
  EXPECT_EQ(SMSGateway.Sender, "ACME Store");
  EXPECT_EQ(SMSGateway.LastError, "");
}

// Status as the JSON number 1 reads as "1" and counts as sent.
TEST_F(GatewayTest, HttpGatewayKeepsAGivenSenderAndSendsABlankOneEmpty) {
  FakeGateway gateway([](const RecordedRequest&) { return GatewayReply{200, R"({"status":1})"}; });
  useHttpGateway(gateway);
  fillInputs("0821234567", "hi");
  EXPECT_TRUE(sysc_SendSMS_HTTP());  // the JSON number 1 reads as "1"
  EXPECT_NE(gateway.requests().at(0).target.find("&from="), std::string::npos);
  // With no parameter 99 and no Sender, "from" is still sent, as the empty last field.
  EXPECT_EQ(gateway.requests().at(0).target.substr(gateway.requests().at(0).target.size() - 6), "&from=");

  setParam("SYS", 99, "Default Sender");
  fillInputs("0821234567", "hi");
  SMSGateway.Sender = "Own Sender";
  EXPECT_TRUE(sysc_SendSMS_HTTP());
  EXPECT_EQ(gateway.requests().at(1).query.at("from"), "Own Sender");
}

// Each case needs a reply, an address and a start and a part expected in LastError, and no error
// may hold the user name or password in plain or encoded form, even when the gateway echoes them;
// echoed values show as "***".
TEST_F(GatewayTest, HttpGatewayReportsEveryFailureWithoutItsCredentials) {
  FakeGateway gateway([](const RecordedRequest&) { return GatewayReply{}; });
  useHttpGateway(gateway);
  const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(unusedLocalPort()) + "/send?";
  TestCertificateAuthority otherCa(dir_.path(), "Other Root");
  FakeGateway untrusted(otherCa.issueLocalServerCertificate("untrusted"), [](const RecordedRequest&) {
    return GatewayReply{200, R"({"status":"1"})"};
  });
  const std::string CR = "\r";

  struct Case {
    const char* name;
    GatewayReply reply;
    std::string address;  // empty: the fake gateway
    std::string expectedStart;
    std::string expectedPart;
  } cases[] = {
      {"refused by the gateway", {200, R"({"status":"0","message":"Low credit","details":"balance 0"})"}, "",
       "SMS Not Sent" + CR + CR + "Response Status = 0" + CR + "Message = Low credit" + CR + "Detail = balance 0", ""},
      {"credentials echoed", {200, R"({"status":"0","message":"user acme user","details":"pa&ss#word"})"}, "",
       "SMS Not Sent" + CR + CR + "Response Status = 0" + CR + "Message = user ***" + CR + "Detail = ***", ""},
      {"status true is not sent", {200, R"({"status":true})"}, "",
       "SMS Not Sent" + CR + CR + "Response Status = True" + CR + "Message = " + CR + "Detail = ", ""},
      {"error page", {200, "<html>oops</html>", "text/html"}, "",
       "SMS Not Sent" + CR + CR + "Response Status = " + CR + "Message = " + CR + "Detail = ", ""},
      {"empty reply", {200, ""}, "",
       "SMS Not Sent" + CR + CR + "Response Status = " + CR + "Message = " + CR + "Detail = ", ""},
      {"server error", {500, R"({"status":"1"})"}, "", "Error Sending Text Message" + CR + "HTTP Error: 500", ""},
      {"refused connection", {}, refusedUrl, "Error Sending Text Message" + CR, "connect"},
      {"untrusted certificate", {}, untrusted.baseUrl() + "send?", "Error Sending Text Message" + CR, "certificate"},
      {"time-out", {200, R"({"status":"1"})", "application/json", 5000}, "", "Error Sending Text Message" + CR,
       "timed out"},
      {"no address", {}, "-", "Error Sending Text Message" + CR, "http://"},
  };
  // The short total time-out makes the delayed reply of 5000 in the time-out case fail quickly.
  net::httpDefaults.totalTimeoutMs = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gateway.setHandler([reply = c.reply](const RecordedRequest&) { return reply; });
    // The old parameter 104 is removed before the case's address is added, so only one gateway
    // address exists at a time; "-" stands for an empty address.
    gParameters.erase(std::remove_if(gParameters.begin(), gParameters.end(),
                                     [](const TParameter& p) { return p.ParamNo == 104; }),
                      gParameters.end());
    setParam("SYS", 104, c.address.empty() ? gateway.baseUrl() + "send?" : c.address == "-" ? "" : c.address);
    fillInputs("0821234567", "hi");
    EXPECT_FALSE(sysc_SendSMS_HTTP());
    const std::string& error = SMSGateway.LastError;
    EXPECT_EQ(error.substr(0, c.expectedStart.size()), c.expectedStart) << error;
    EXPECT_NE(error.find(c.expectedPart), std::string::npos) << error;
    for (const char* secret : {"pa&ss#word", "pa%26ss%23word", "acme%20user", "username="})
      EXPECT_EQ(error.find(secret), std::string::npos) << error;
  }
  // The untrusted server never sees a request, because the certificate check fails before anything
  // is sent.
  EXPECT_TRUE(untrusted.requests().empty());
}

// Both gateways refuse a number with blanks or a '+' before any request, with the same two-line
// message.
TEST_F(GatewayTest, BothGatewaysRefuseAnInvalidCellNumberWithoutARequest) {
  FakeGateway gateway([](const RecordedRequest&) { return GatewayReply{200, R"({"status":"1"})"}; });
  useHttpGateway(gateway);
  useRestGateway(gateway);
  fillInputs("+27 82 123 4567", "hi");
  EXPECT_FALSE(sysc_SendSMS_HTTP());
  EXPECT_EQ(SMSGateway.LastError, "CANNOT SEND SMS\rInvalid Cellphone Number Format");
  fillInputs("082 123 4567", "hi");
  EXPECT_FALSE(sysc_SendSMS_REST());
  EXPECT_EQ(SMSGateway.LastError, "CANNOT SEND SMS\rInvalid Cellphone Number Format");
  EXPECT_TRUE(gateway.requests().empty());
}

// The token from the authentication reply becomes the basic-auth user, with an empty password, for
// the message request; a 202 reply counts as sent.
TEST_F(GatewayTest, RestGatewayAuthenticatesThenSendsOneMessage) {
  FakeGateway gateway(ca_.issueLocalServerCertificate("rest"), [](const RecordedRequest& r) {
    if (r.path == "/Authentication") return GatewayReply{200, R"({"token":"KEY-123","schema":"x"})"};
    return GatewayReply{202, R"({"cost":1})"};
  });
  useRestGateway(gateway);
  setParam("SYS", 99, "ACME");
  fillInputs("0821234567", "happy birthday  \xC3\x89mile ");

  EXPECT_TRUE(sysc_SendSMS_REST());

  const auto requests = gateway.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].path, "/Authentication");
  EXPECT_EQ(requests[0].header("authorization"), basicAuthorization("rest-user", "rest-secret"));
  EXPECT_EQ(requests[0].body, R"({"username":"rest-user","password":"rest-secret"})");
  EXPECT_EQ(requests[1].method, "POST");
  EXPECT_EQ(requests[1].path, "/v3/bulkmessages");
  EXPECT_EQ(requests[1].header("authorization"), basicAuthorization("KEY-123", ""));
  EXPECT_EQ(requests[1].body,
            R"({"messages":[{"destination":"0821234567","content":"happy birthday  \u00c9mile ",)"
            R"("messageId":"single-id-20261214090503007"}]})");
  EXPECT_EQ(SMSGateway.LastError, "");
}

// Failures keep the step that failed: "Authentication Failed" or "SMS Not Sent", then CR LF, then
// the status with its reason phrase and the server's body.
TEST_F(GatewayTest, RestGatewayReportsTheClientsReason) {
  FakeGateway gateway(ca_.issueLocalServerCertificate("rest"), [](const RecordedRequest&) {
    return GatewayReply{401, R"({"errors":["bad credentials"]})"};
  });
  useRestGateway(gateway);
  fillInputs("0821234567", "hi");
  EXPECT_FALSE(sysc_SendSMS_REST());
  EXPECT_EQ(SMSGateway.LastError,
            "Authentication Failed:\r\nHTTP Error: 401 - Unauthorized. Server Response: "
            R"({"errors":["bad credentials"]})");

  gateway.setHandler([](const RecordedRequest& r) {
    if (r.path == "/Authentication") return GatewayReply{200, R"({"token":"KEY-123"})"};
    return GatewayReply{400, R"({"error":"destination"})", "application/json"};
  });
  fillInputs("0821234567", "hi");
  EXPECT_FALSE(sysc_SendSMS_REST());
  EXPECT_EQ(SMSGateway.LastError,
            "SMS Not Sent\r\nHTTP Error: 400 - Bad Request. Server Response: {\"error\":\"destination\"}");

  TestCertificateAuthority otherCa(dir_.path(), "Other Root");
  FakeGateway untrusted(otherCa.issueLocalServerCertificate("untrusted"), [](const RecordedRequest&) {
    return GatewayReply{200, R"({"token":"KEY"})"};
  });
  // Clearing gParameters leaves only the untrusted server's settings, so parameter lookups can't
  // find the earlier gateway.
  gParameters.clear();
  useRestGateway(untrusted);
  fillInputs("0821234567", "hi");
  EXPECT_FALSE(sysc_SendSMS_REST());
  EXPECT_EQ(SMSGateway.LastError.rfind("Authentication Failed:\r\nIndy Exception: SSL certificate problem", 0), 0u)
      << SMSGateway.LastError;
  EXPECT_TRUE(untrusted.requests().empty());
}

}  // namespace
}  // namespace qvn::test
