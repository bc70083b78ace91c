/*
 * Exercises the TSysMyMobileAPI gateway client against a local FakeGateway: building request
 * bodies, authenticating, sending, checking the key, reading the balance, handling connection
 * failures and keeping credentials out of logs and errors. The fixture issues the gateway a
 * certificate from ca_, whose CA file becomes the HTTP default. It points the client at the
 * gateway with fixed credentials and a log sink. route answers a POST to /Authentication with
 * authReply and every other request with reply, so a test sets those two fields before the call it
 * checks. Most tests call authenticate() first, because sending and the queries need a stored key.
 * Expected log lines carry a constant stamp because SetUp fixes the clock.
 */
#include "foundation/sys_my_mobile_api.h"

#include <gtest/gtest.h>

#include "platform/net/http_client.h"
#include "tests/support/fake_gateway.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

class MyMobileAPITest : public ::testing::Test {
 protected:
  // Process state and the clock are reset before anything can log. Setting the CA file as the HTTP
  // default makes the client trust certificates that ca_ issues, including the gateway's. The
  // untrusted-server case depends on this, because only this authority is trusted.
  void SetUp() override {
    resetProcessState();
    fixClock();
    ui_ = std::make_unique<ScriptedUi>();
    net::httpDefaults.caFile = ca_.caFile();
    gateway_ = std::make_unique<FakeGateway>(ca_.issueLocalServerCertificate("rest"),
                                             [this](const RecordedRequest& r) { return route(r); });
    api_.SetBaseURL(gateway_->baseUrl());
    api_.SetUsername("user1");
    // The password holds a double quote, so the tests can see it JSON-escaped in the login body
    // and masked in the log.
    api_.SetPassword("s3cret\"pw");
    api_.SetLogMessages(&log_);
  }
  void TearDown() override {
    gateway_.reset();
    resetProcessState();
    ui_.reset();
  }

  // The key check is a GET on the same path, so it gets reply rather than authReply; only the
  // login POST sees authReply.
  GatewayReply route(const RecordedRequest& r) {
    if (r.path == "/Authentication" && r.method == "POST") return authReply;
    return reply;
  }
  // Resets authReply to a token reply before asserting success, so a test that changed authReply
  // earlier still ends up authenticated. An ASSERT inside a void helper returns only from the
  // helper, so the calling test keeps running after a failure here.
  void authenticate() {
    authReply = GatewayReply{200, R"({"token":"KEY-abc"})"};
    ASSERT_TRUE(api_.Authenticate()) << api_.LastErrorMessage();
  }
  // Matches whole lines exactly; tests that need to find partial text search logText() instead.
  bool logged(const std::string& line) const {
    for (const auto& l : log_.lines())
      if (l == line) return true;
    return false;
  }
  std::string logText() const { return log_.text(); }

  // Declared before ca_ so that it is constructed first, because ca_ is initialised from
  // dir_.path().
  TempDir dir_;
  TestCertificateAuthority ca_{dir_.path(), "REST Root"};
  std::unique_ptr<ScriptedUi> ui_;
  std::unique_ptr<FakeGateway> gateway_;
  // A successful login reply, so a plain Authenticate() call works unless a test replaces it.
  GatewayReply authReply{200, R"({"token":"KEY-abc"})"};
  GatewayReply reply{200, "{}"};
  TSysMyMobileAPI api_;
  // Receives the client's log lines through SetLogMessages; tests clear it so that only the lines
  // of a later call are inspected.
  TextLines log_;
};

// The last two calls show that SetBaseURL adds a trailing slash when it is missing and leaves one
// that is already there.
TEST(MyMobileAPIDefaultsTest, StartsUnauthenticatedWithAnHttpsBaseUrl) {
  TSysMyMobileAPI api;
  EXPECT_EQ(api.BaseURL().rfind("https://", 0), 0u);
  EXPECT_EQ(api.BaseURL().back(), '/');
  EXPECT_EQ(api.ReponseTimeOut(), 30000);
  EXPECT_FALSE(api.IsAuthenticated());
  EXPECT_EQ(api.APIKey(), "");
  EXPECT_EQ(api.LastBalance(), 0);
  EXPECT_FALSE(api.LastAuthCheck());
  EXPECT_EQ(api.LogMessages(), nullptr);
  api.SetBaseURL("https://sms.example/api/");
  EXPECT_EQ(api.BaseURL(), "https://sms.example/api/");
  api.SetBaseURL("https://sms.example/api");
  EXPECT_EQ(api.BaseURL(), "https://sms.example/api/");
}

TEST(MyMobileAPIBodyTest, WritesMembersInOrderAndEscapesEverythingOutsideAscii) {
  EXPECT_EQ(TSysMyMobileAPI::LoginBody("ann", "p\"w\\d"), R"({"username":"ann","password":"p\"w\\d"})");
  const std::vector<TMyMobileMessage> messages = {
      TMyMobileMessage("0821234567", "line1\nline2\t\xC3\xA9/\x7F", "id-1"),
      TMyMobileMessage("0831234567", "smile \xF0\x9F\x98\x80", ""),
  };
  // The expected text is split so that the raw 0x7F byte can sit in an ordinary literal between
  // two raw literals.
  EXPECT_EQ(TSysMyMobileAPI::MessagesBody(messages),
            R"({"messages":[{"destination":"0821234567","content":"line1\u000aline2\u0009\u00e9/)"
            "\x7F"
            R"(","messageId":"id-1"},{"destination":"0831234567","content":"smile \ud83d\ude00"}]})");
}

// Exactly one request is made. LastResponse keeps the raw body, while the logged payload and
// response show the password and the token as eight asterisks each. Neither secret appears
// anywhere in the log text.
TEST_F(MyMobileAPITest, AuthenticateStoresTheKeyAndLogsWithoutSecrets) {
  authReply = GatewayReply{200, R"({"token":"KEY-abc","expires":"soon"})"};

  EXPECT_TRUE(api_.Authenticate());

  EXPECT_TRUE(api_.IsAuthenticated());
  EXPECT_EQ(api_.APIKey(), "KEY-abc");
  EXPECT_EQ(api_.LastResponse(), R"({"token":"KEY-abc","expires":"soon"})");
  EXPECT_EQ(api_.LastErrorMessage(), "");
  const auto requests = gateway_->requests();
  ASSERT_EQ(requests.size(), 1u);
  // The login uses Basic authorization built from the user name and password. Later requests use
  // the key as the user name with an empty password instead (see the send test).
  EXPECT_EQ(requests[0].header("authorization"), basicAuthorization("user1", "s3cret\"pw"));
  EXPECT_EQ(requests[0].header("accept"), "application/json");
  EXPECT_EQ(requests[0].header("content-type"), "application/json; charset=utf-8");
  EXPECT_EQ(requests[0].header("user-agent"), TSysMyMobileAPI::kUserAgent);
  EXPECT_EQ(requests[0].body, R"({"username":"user1","password":"s3cret\"pw"})");

  EXPECT_TRUE(logged(" -> [12/14-09:05:03]  Authenticate: Attempting to get API Key..."));
  EXPECT_TRUE(logged("  [12/14-09:05:03]  ConfigureRequest: Setting up SSL"));
  EXPECT_TRUE(logged("  [12/14-09:05:03]  ConfigureRequest: Auth mode: Basic Auth (Login Credentials)"));
  EXPECT_TRUE(logged(R"( -> [12/14-09:05:03]  Payload: {"username":"user1","password":"********"})"));
  EXPECT_TRUE(logged(" <- [12/14-09:05:03]  Authenticate: Success (200)"));
  EXPECT_TRUE(logged(R"( <- [12/14-09:05:03]  Response: {"token":"********","expires":"soon"})"));
  EXPECT_TRUE(logged("  [12/14-09:05:03]  Authenticate: API Key stored successfully!"));
  EXPECT_EQ(logText().find("s3cret"), std::string::npos);
  EXPECT_EQ(logText().find("KEY-abc"), std::string::npos);
}

// 202 is refused here even though sending accepts it. A token of the wrong type or null gets the
// same message as a missing one, while an empty token gets its own. The third GatewayReply field
// sets a non-JSON content type for the unparsable case.
TEST_F(MyMobileAPITest, AuthenticateFailures) {
  const struct {
    GatewayReply reply;
    const char* error;
  } cases[] = {
      {{200, "not json", "text/plain"}, "Failed to parse JSON response from server."},
      {{200, R"({"key":"x"})"}, R"(Failed to parse "token" from JSON response.)"},
      {{200, R"({"token":42})"}, R"(Failed to parse "token" from JSON response.)"},
      {{200, R"({"token":null})"}, R"(Failed to parse "token" from JSON response.)"},
      {{200, R"({"token":""})"}, "Authentication successful, but no API key was returned."},
      {{401, R"({"error":"denied"})"}, R"(HTTP Error: 401 - Unauthorized. Server Response: {"error":"denied"})"},
      {{202, R"({"token":"K"})"}, R"(HTTP Error: 202 - Accepted. Server Response: {"token":"K"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    authReply = c.reply;
    // Cleared for each case, so the search for a '!' line with an incoming arrow sees only this
    // case's log.
    log_.clear();
    EXPECT_FALSE(api_.Authenticate());
    EXPECT_FALSE(api_.IsAuthenticated());
    EXPECT_EQ(api_.APIKey(), "");
    EXPECT_EQ(api_.LastErrorMessage(), c.error);
    EXPECT_EQ(api_.LastResponse(), c.reply.body);
    EXPECT_NE(logText().find("! <- [12/14-09:05:03]  "), std::string::npos) << logText();
  }
}

// Without a key, each call fails during request setup, before any connection is made, so the
// gateway records nothing. The setup error is logged twice: once on its own and once wrapped by
// DoRequest.
TEST_F(MyMobileAPITest, SendingBeforeAuthenticateSendsNothing) {
  EXPECT_FALSE(api_.SendSingleMessage("0821234567", "hi", "id"));
  EXPECT_EQ(api_.LastErrorMessage(),
            "Failed during request setup: Not authenticated. Please call Authenticate first.");
  EXPECT_TRUE(logged("!  [12/14-09:05:03]  Not authenticated. Please call Authenticate first."));
  EXPECT_TRUE(logged("!  [12/14-09:05:03]  DoRequest: Critical setup error - Failed during request setup: "
                     "Not authenticated. Please call Authenticate first."));
  EXPECT_FALSE(api_.CheckAPIKeyValid());
  EXPECT_FALSE(api_.GetBalance());
  EXPECT_TRUE(gateway_->requests().empty());
}

// Only 200 and 202 count as sent; 201 and 500 fail with an error that starts with the status.
// LastResponse holds the body even when the send is refused. The body has no messageId because an
// empty id is passed.
TEST_F(MyMobileAPITest, SendSingleMessageAcceptsOnly200And202) {
  authenticate();
  for (const auto& [status, sent] : {std::pair{200, true}, {202, true}, {201, false}, {500, false}}) {
    SCOPED_TRACE(status);
    reply = GatewayReply{status, R"({"eventId":1})"};
    EXPECT_EQ(api_.SendSingleMessage("0821234567", "hi", ""), sent);
    // Requests accumulate across the loop, after the login request, so back() is the send of this
    // iteration.
    const auto request = gateway_->requests().back();
    EXPECT_EQ(request.path, "/v3/bulkmessages");
    EXPECT_EQ(request.header("authorization"), basicAuthorization("KEY-abc", ""));
    EXPECT_EQ(request.body, R"({"messages":[{"destination":"0821234567","content":"hi"}]})");
    EXPECT_EQ(api_.LastResponse(), R"({"eventId":1})");
    if (!sent) {
      EXPECT_EQ(api_.LastErrorMessage().rfind("HTTP Error: " + std::to_string(status) + " - ", 0), 0u);
    }
  }
}

// An empty list fails without any request and logs a '?' warning line. Entries are added through
// the reference that BulkMessages() returns, in order. A successful send leaves both entries in
// the list.
TEST_F(MyMobileAPITest, SendBulkMessagesSendsTheListInOrderAndKeepsIt) {
  authenticate();
  EXPECT_FALSE(api_.SendBulkMessages());
  EXPECT_EQ(api_.LastErrorMessage(), "No messages in BulkMessages list to send.");
  EXPECT_TRUE(logged("?  [12/14-09:05:03]  No messages in BulkMessages list to send."));

  api_.BulkMessages().emplace_back("0821111111", "one", "a");
  api_.BulkMessages().emplace_back("0822222222", "two", "");
  reply = GatewayReply{202, "{}"};
  EXPECT_TRUE(api_.SendBulkMessages());
  EXPECT_EQ(gateway_->requests().back().body,
            R"({"messages":[{"destination":"0821111111","content":"one","messageId":"a"},)"
            R"({"destination":"0822222222","content":"two"}]})");
  EXPECT_EQ(api_.BulkMessages().size(), 2u);
}

// Only an authenticated member that is true makes the key valid; a missing member reads as false,
// and a top-level array is a parse error. LastAuthCheck follows the result of each call.
TEST_F(MyMobileAPITest, CheckAPIKeyValidReadsAuthenticated) {
  authenticate();
  const struct {
    const char* body;
    bool valid;
    const char* error;
  } cases[] = {
      {R"({"authenticated":true})", true, ""},
      {R"({"authenticated":false})", false, "Authentication check returned false."},
      {R"({"other":true})", false, "Authentication check returned false."},
      {"[true]", false, "Failed to parse JSON response for CheckAPIKeyValid."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    reply = GatewayReply{200, c.body};
    EXPECT_EQ(api_.CheckAPIKeyValid(), c.valid);
    EXPECT_EQ(api_.LastAuthCheck(), c.valid);
    EXPECT_EQ(api_.LastErrorMessage(), c.error);
    EXPECT_EQ(gateway_->requests().back().method, "GET");
    EXPECT_EQ(gateway_->requests().back().path, "/Authentication");
  }
}

// A number is taken as it is and numeric text is converted; for example, the text "12.50" gives
// 12.5. Non-numeric text or an object still succeeds, with a balance of 0. Only a missing balance
// member or an unparsable body fails.
TEST_F(MyMobileAPITest, GetBalanceReadsANumberOrANumberText) {
  authenticate();
  const struct {
    const char* body;
    bool result;
    double balance;
    const char* error;
  } cases[] = {
      {R"({"balance":42.75})", true, 42.75, ""},
      {R"({"balance":"12.50"})", true, 12.5, ""},
      {R"({"balance":"n/a"})", true, 0, ""},
      {R"({"balance":{"credits":5}})", true, 0, ""},
      {R"({"credits":5})", false, 0, "Balance field not found in response."},
      {"oops", false, 0, "Failed to parse JSON response for GetBalance."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    reply = GatewayReply{200, c.body};
    EXPECT_EQ(api_.GetBalance(), c.result);
    EXPECT_DOUBLE_EQ(api_.LastBalance(), c.balance);
    EXPECT_EQ(api_.LastErrorMessage(), c.error);
    EXPECT_EQ(gateway_->requests().back().path, "/v3/balance");
  }
}

// Masking covers any occurrence of the key in a logged response, not only the token member, while
// LastResponse stays raw.
TEST_F(MyMobileAPITest, TheKeyIsMaskedInLoggedResponses) {
  authenticate();
  log_.clear();
  reply = GatewayReply{200, R"({"echo":"KEY-abc"})"};
  api_.GetBalance();
  EXPECT_EQ(api_.LastResponse(), R"({"echo":"KEY-abc"})");
  EXPECT_TRUE(logged(R"( <- [12/14-09:05:03]  Response: {"echo":"********"})")) << logText();
  EXPECT_EQ(logText().find("KEY-abc"), std::string::npos);
}

TEST_F(MyMobileAPITest, FailuresOfTheConnectionAreLibraryErrors) {
  authenticate();
  // Time-out.
  api_.SetReponseTimeOut(300);
  // The fourth GatewayReply field is set to 5000 against a response timeout of 300, and the send
  // is expected to fail with a library timeout error.
  reply = GatewayReply{200, "{}", "application/json", 5000};
  EXPECT_FALSE(api_.SendSingleMessage("0821234567", "hi", "x"));
  EXPECT_EQ(api_.LastErrorMessage().rfind("Indy Exception: Operation timed out", 0), 0u) << api_.LastErrorMessage();
  EXPECT_NE(logText().find("!  [12/14-09:05:03]  DoRequest: Indy library error - Operation timed out"),
            std::string::npos);

  // Refused connection.
  api_.SetBaseURL("https://127.0.0.1:" + std::to_string(unusedLocalPort()));
  EXPECT_FALSE(api_.Authenticate());
  EXPECT_EQ(api_.LastErrorMessage().rfind("Indy Exception: Failed to connect", 0), 0u) << api_.LastErrorMessage();
  EXPECT_NE(logText().find("Authenticate: Indy library error - Failed to connect"), std::string::npos);

  // A server whose certificate no trusted authority signed.
  TestCertificateAuthority otherCa(dir_.path(), "Other Root");
  // otherCa's file is not the HTTP default, so the handshake fails and this server records no
  // request at all.
  FakeGateway untrusted(otherCa.issueLocalServerCertificate("untrusted"),
                        [](const RecordedRequest&) { return GatewayReply{200, R"({"token":"K"})"}; });
  api_.SetBaseURL(untrusted.baseUrl());
  EXPECT_FALSE(api_.Authenticate());
  EXPECT_EQ(api_.LastErrorMessage().rfind("Indy Exception: SSL certificate problem", 0), 0u)
      << api_.LastErrorMessage();
  EXPECT_TRUE(untrusted.requests().empty());
}

TEST_F(MyMobileAPITest, PlainHttpOnlyToThisMachine) {
  // A gateway built without a certificate serves plain http on this machine. The client allows
  // this and logs a non-SSL connection.
  FakeGateway plain([](const RecordedRequest&) { return GatewayReply{200, R"({"token":"KEY-plain"})"}; });
  api_.SetBaseURL(plain.baseUrl());
  EXPECT_TRUE(api_.Authenticate()) << api_.LastErrorMessage();
  EXPECT_TRUE(logged("  [12/14-09:05:03]  ConfigureRequest: Non-SSL connection"));

  // A plain http URL to another host is refused before any connection, as a general exception. The
  // local server therefore still counts only its one request.
  api_.SetBaseURL("http://sms.example.invalid/");
  EXPECT_FALSE(api_.Authenticate());
  EXPECT_EQ(api_.LastErrorMessage(),
            "Request failed. General Exception: Credentials are sent only over https:// (plain http:// only to "
            "127.0.0.1, ::1 or localhost).");
  EXPECT_EQ(plain.requests().size(), 1u);
}

}  // namespace
}  // namespace qvn::test

namespace qvn::test {
namespace {

TEST_F(MyMobileAPITest, AnEchoedCredentialNeverLeavesTheClient) {
  // Refused log-in whose reply repeats the password, raw and JSON-escaped.
  authReply = GatewayReply{401, R"({"error":"bad password s3cret\"pw","raw":"s3cret"pw"})"};
  EXPECT_FALSE(api_.Authenticate());
  EXPECT_EQ(api_.LastErrorMessage().find("s3cret"), std::string::npos) << api_.LastErrorMessage();
  // The error must still name the status while carrying no part of the password.
  EXPECT_NE(api_.LastErrorMessage().find("HTTP Error: 401"), std::string::npos);
  EXPECT_EQ(logText().find("s3cret"), std::string::npos) << logText();

  // A refused request whose reply repeats the key.
  authenticate();
  log_.clear();
  reply = GatewayReply{400, R"({"error":"key KEY-abc is not allowed"})"};
  EXPECT_FALSE(api_.SendSingleMessage("0821234567", "hi", "id"));
  EXPECT_EQ(api_.LastErrorMessage().find("KEY-abc"), std::string::npos) << api_.LastErrorMessage();
  EXPECT_EQ(logText().find("KEY-abc"), std::string::npos) << logText();
}

}  // namespace
}  // namespace qvn::test
