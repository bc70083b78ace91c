#pragma once
// Fake HTTP and HTTPS gateways on 127.0.0.1 (ephemeral ports) that record every
// request and answer from a handler, and a certificate authority made at test time
// so that HTTPS runs with its certificate checks on.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvn::test {

struct ServerCertificate {
  std::string certFile;
  std::string keyFile;
};

// A certificate authority whose key and certificate live in PEM files of a folder.
class TestCertificateAuthority {
 public:
  TestCertificateAuthority(std::string folder, std::string name);
  // The authority's certificate, for the client's trusted list.
  const std::string& caFile() const { return caFile_; }
  // A server certificate for these DNS names and IP addresses, signed by the authority.
  ServerCertificate issueServerCertificate(const std::string& stem, const std::vector<std::string>& dnsNames,
                                           const std::vector<std::string>& ipAddresses) const;
  // For 127.0.0.1 and localhost.
  ServerCertificate issueLocalServerCertificate(const std::string& stem) const {
    return issueServerCertificate(stem, {"localhost"}, {"127.0.0.1"});
  }

 private:
  std::string folder_;
  std::string caFile_;
  std::string caKeyFile_;
};

struct RecordedRequest {
  std::string method;
  std::string path;    // decoded, without the query
  std::string target;  // as sent: path and raw query
  std::map<std::string, std::string> query;  // decoded query values
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
  std::string header(const std::string& lowerName) const {
    const auto it = headers.find(lowerName);
    return it == headers.end() ? std::string() : it->second;
  }
};

struct GatewayReply {
  int status = 200;
  std::string body;
  std::string contentType = "application/json";
  int delayMs = 0;  // answer only after this long (cut short when the gateway stops)
};

class FakeGateway {
 public:
  using Handler = std::function<GatewayReply(const RecordedRequest&)>;

  // Plain HTTP.
  explicit FakeGateway(Handler handler);
  // HTTPS with the given server certificate.
  FakeGateway(const ServerCertificate& certificate, Handler handler);
  ~FakeGateway();
  FakeGateway(const FakeGateway&) = delete;
  FakeGateway& operator=(const FakeGateway&) = delete;

  int port() const;
  // "http://127.0.0.1:<port>/" or "https://127.0.0.1:<port>/".
  std::string baseUrl() const;
  std::vector<RecordedRequest> requests() const;
  void setHandler(Handler handler);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A port on 127.0.0.1 on which nothing listens (a connection is refused).
int unusedLocalPort();

// "Basic " + base64 of user + ":" + password, as a client sends it.
std::string basicAuthorization(const std::string& user, const std::string& password);

}  // namespace qvn::test
