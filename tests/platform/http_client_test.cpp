/*
 * Checks net::perform against a FakeGateway on the local machine: an HTTPS post signed by a test
 * authority, error statuses returned as answers, empty posts, and each way a request can fail to
 * get an answer. Each FakeGateway records the requests it received, so tests compare what the
 * client sent with what arrived. The fixture resets net::httpDefaults before and after every test,
 * because one test changes the shared caFile and time-out. The last two suites check percentEncode
 * and isLoopbackUrl against tables of inputs.
 */
#include "platform/net/http_client.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/fake_gateway.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

// dir_ is declared before ca_, so the folder exists when the authority writes its files into it.
class HttpClientTest : public ::testing::Test {
 protected:
  void SetUp() override { net::resetHttpDefaults(); }
  void TearDown() override { net::resetHttpDefaults(); }

  TempDir dir_;
  TestCertificateAuthority ca_{dir_.path(), "Test Root"};
};

// The password holds a colon, and header names are looked up in lower case. The target must keep
// its query string, and the request must carry no Expect header.
TEST_F(HttpClientTest, PostsOverHttpsWithHeadersBodyAndBasicAuth) {
  FakeGateway gateway(ca_.issueLocalServerCertificate("server"), [](const RecordedRequest&) {
    return GatewayReply{201, R"({"ok":true})"};
  });
  net::HttpRequest request;
  request.method = "POST";
  request.url = gateway.baseUrl() + "v3/items?x=1";
  request.headers = {{"Accept", "application/json"}};
  request.body = R"({"a":1})";
  request.basicAuth = net::BasicAuth{"user", "p:ss"};
  request.userAgent = "TestAgent/1";
  request.caFile = ca_.caFile();

  const net::HttpResponse response = net::perform(request);

  EXPECT_EQ(response.status, 201);
  EXPECT_EQ(response.statusText, "Created");
  EXPECT_EQ(response.body, R"({"ok":true})");
  const auto requests = gateway.requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].target, "/v3/items?x=1");
  EXPECT_EQ(requests[0].body, R"({"a":1})");
  EXPECT_EQ(requests[0].header("accept"), "application/json");
  EXPECT_EQ(requests[0].header("user-agent"), "TestAgent/1");
  EXPECT_EQ(requests[0].header("authorization"), basicAuthorization("user", "p:ss"));
  EXPECT_EQ(requests[0].header("expect"), "");
}

// No method is set, so the request goes out as GET. The 404 comes back as a response with its
// body, not as an HttpError.
TEST_F(HttpClientTest, AnErrorStatusIsAnAnswerWithItsBody) {
  FakeGateway gateway([](const RecordedRequest&) { return GatewayReply{404, "no such thing", "text/plain"}; });
  net::HttpRequest request;
  request.url = gateway.baseUrl() + "missing";
  const net::HttpResponse response = net::perform(request);
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.statusText, "Not Found");
  EXPECT_EQ(response.body, "no such thing");
  EXPECT_EQ(gateway.requests().at(0).method, "GET");
}

// An empty POST still sends a content-length of 0.
TEST_F(HttpClientTest, ThePostOfAnEmptyBodySendsNoBody) {
  FakeGateway gateway([](const RecordedRequest&) { return GatewayReply{200, "{}"}; });
  net::HttpRequest request;
  request.method = "POST";
  request.url = gateway.baseUrl() + "send?to=1";
  net::perform(request);
  EXPECT_EQ(gateway.requests().at(0).body, "");
  EXPECT_EQ(gateway.requests().at(0).header("content-length"), "0");
}

// Every failure to get an answer is an HttpError; certificate checks cannot be
// skipped, so a certificate that does not chain to a trusted authority, or names
// another host, fails.
TEST_F(HttpClientTest, RequestsWithoutAnAnswerFail) {
  // otherCa signs a certificate the client does not trust, since only ca_'s file is configured
  // below.
  TestCertificateAuthority otherCa(dir_.path(), "Other Root");
  FakeGateway untrusted(otherCa.issueLocalServerCertificate("untrusted"),
                        [](const RecordedRequest&) { return GatewayReply{}; });
  // This certificate names only gateway.example, so a connection to the loopback address fails the
  // host check, and the error names 127.0.0.1.
  FakeGateway wrongName(ca_.issueServerCertificate("wrongname", {"gateway.example"}, {}),
                        [](const RecordedRequest&) { return GatewayReply{}; });
  // The time-out cases require that stalled gives no answer within the 300 ms default.
  FakeGateway stalled([](const RecordedRequest&) { return GatewayReply{200, "{}", "application/json", 5000}; });

  struct Case {
    const char* name;
    std::string url;
    long totalTimeoutMs;
    const char* expected;  // part of the error text
  } cases[] = {
      {"untrusted certificate", untrusted.baseUrl(), 5000, "certificate"},
      {"certificate for another host", wrongName.baseUrl(), 5000, "127.0.0.1"},
      {"refused connection", "http://127.0.0.1:" + std::to_string(unusedLocalPort()) + "/", 5000, "onnect"},
      {"time-out", stalled.baseUrl(), 300, "timed out"},
      {"a time-out of 0 is the default, not for ever", stalled.baseUrl(), 0, "timed out"},
      {"a negative time-out is the default", stalled.baseUrl(), -1, "timed out"},
      {"not an http address", "ftp://127.0.0.1/file", 5000, "http://"},
      {"no scheme", "action=message_send&username=u&password=secret", 5000, "http://"},
  };
  // With ca_ trusted, each failure comes from its own cause. The 300 ms default is what 0 and -1
  // fall back to.
  net::httpDefaults.caFile = ca_.caFile();
  net::httpDefaults.totalTimeoutMs = 300;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    net::HttpRequest request;
    request.url = c.url;
    request.totalTimeoutMs = c.totalTimeoutMs;
    const auto start = std::chrono::steady_clock::now();
    try {
      net::perform(request);
      ADD_FAILURE() << "no error";
    } catch (const net::HttpError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      // The no-scheme case carries "secret" in its text, and no error message may repeat it.
      EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << e.what();
    }
    // The 3-second bound shows that 0 is not an endless wait and that no case waits out the
    // stalled reply.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  }
  // The certificate failures happen before any request reaches either gateway.
  EXPECT_TRUE(untrusted.requests().empty());
  EXPECT_TRUE(wrongName.requests().empty());
}

// Everything other than letters, digits and -_.~ becomes %XX with upper-case hex, one escape per
// byte, so a two-byte sequence gives two escapes. A blank becomes %20, not "+".
TEST(PercentEncodeTest, KeepsOnlyUnreservedCharacters) {
  const std::pair<std::string, std::string> cases[] = {
      {"AZaz09-_.~", "AZaz09-_.~"},
      {"happy birthday #1", "happy%20birthday%20%231"},
      {"a&b=c?d/e+f%", "a%26b%3Dc%3Fd%2Fe%2Bf%25"},
      {"\xC3\xA9", "%C3%A9"},
      {"", ""},
  };
  for (const auto& [value, encoded] : cases) EXPECT_EQ(net::percentEncode(value), encoded) << value;
}

TEST(LoopbackUrlTest, KnowsTheLoopbackAddresses) {
  const std::pair<const char*, bool> cases[] = {
      {"http://127.0.0.1:8080/", true},     {"http://127.1.2.3/x", true},
      {"http://localhost/", true},          {"http://LOCALHOST:99/", true},
      {"http://[::1]:8080/", true},         {"http://127.0.0.1.example.com/", false},
      {"http://10.0.0.1/", false},          {"http://example.com/", false},
      {"http://user@127.0.0.1/", true},     {"not a url", false},
  };
  for (const auto& [url, loopback] : cases) EXPECT_EQ(net::isLoopbackUrl(url), loopback) << url;
}

}  // namespace
}  // namespace qvn::test
