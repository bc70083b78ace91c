#pragma once
// A small blocking HTTP(S) client. HTTPS always verifies the server's certificate
// chain and host name (TLS 1.2 or newer); there is no switch to turn that off.
// Redirects are not followed, so credentials never travel to a second address.
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qvn::net {

// Process-wide defaults of every request; tests shorten the time-outs and trust a
// certificate authority of their own.
struct HttpDefaults {
  long connectTimeoutMs = 10000;
  long totalTimeoutMs = 30000;
  std::string caFile;  // PEM bundle; empty: the system's trusted authorities
};
inline HttpDefaults httpDefaults;
void resetHttpDefaults();

struct BasicAuth {
  std::string user;
  std::string password;
};

struct HttpRequest {
  std::string method = "GET";  // "GET" or "POST"
  std::string url;             // "http://..." or "https://..."
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  std::optional<BasicAuth> basicAuth;  // sent with the first request
  std::string userAgent;
  // Unset, 0 or less: httpDefaults (and when that is 0 or less too, 10 s and 30 s), so
  // no request waits without a limit.
  std::optional<long> connectTimeoutMs;
  std::optional<long> totalTimeoutMs;
  std::optional<std::string> caFile;
};

// Every answer the server gave, error statuses included.
struct HttpResponse {
  int status = 0;
  std::string statusText;  // the reason phrase of the status line; may be empty
  std::string body;
};

// The request got no answer: connection refused, name not found, TLS failure,
// time-out. The text names neither the URL's query nor any credential.
class HttpError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Sends the request and waits for the whole answer. Throws HttpError.
HttpResponse perform(const HttpRequest& request);

// A value for a URL query: every byte except A-Z a-z 0-9 - _ . ~ as %XX.
std::string percentEncode(std::string_view value);

// True when the URL's host is 127.0.0.1 (any 127.x.y.z), ::1 or localhost.
bool isLoopbackUrl(std::string_view url);

}  // namespace qvn::net
