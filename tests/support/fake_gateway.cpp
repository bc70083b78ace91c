/*
 * Builds a throwaway EC certificate authority whose certificate and key live in PEM files, and
 * issues server certificates signed by it, reading the authority back from those files on every
 * issue. FakeGateway runs an httplib server, plain or TLS, on a loopback port in a background
 * thread. Every GET and POST goes to Impl::serve, which records the request under a mutex and
 * answers with whatever the current handler returns. The destructor raises the stop flag and wakes
 * delayed replies before it stops the server and joins its thread, so a pending delay is cut short
 * instead of holding up teardown. Two free helpers give a loopback port with no listener and a
 * Basic authorization header.
 */
#include "tests/support/fake_gateway.h"

#include <httplib.h>
#include <openssl/bn.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace qvn::test {

namespace {

// These deleters let unique_ptr release keys and certificates with the OpenSSL free functions, so
// an exception thrown halfway through building a certificate leaks nothing.
struct KeyDeleter {
  void operator()(EVP_PKEY* key) const { EVP_PKEY_free(key); }
};
struct CertDeleter {
  void operator()(X509* cert) const { X509_free(cert); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, KeyDeleter>;
using CertPtr = std::unique_ptr<X509, CertDeleter>;

// Every certificate failure becomes a runtime_error prefixed with "test certificate: ", which
// fails the test that asked for it.
void fail(const std::string& what) { throw std::runtime_error("test certificate: " + what); }

KeyPtr makeKey() {
  // EVP_EC_gen returns null on failure, and that null is turned into an exception here.
  KeyPtr key(EVP_EC_gen("P-256"));
  if (!key) fail("key generation");
  return key;
}

// The context supplies the subject and issuer that "hash" and "keyid:always" need. X509_add_ext
// stores its own copy, so the built extension is freed afterwards.
void addExtension(X509* cert, X509V3_CTX& ctx, int nid, const std::string& value) {
  X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
  if (!ext) fail("extension " + value);
  X509_add_ext(cert, ext, -1);
  X509_EXTENSION_free(ext);
}

// A certificate for the key, signed by the issuer (itself when none).
CertPtr makeCertificate(EVP_PKEY* key, const std::string& commonName, X509* issuer, EVP_PKEY* issuerKey,
                        bool authority, const std::string& subjectAltNames) {
  CertPtr cert(X509_new());
  X509* x = cert.get();
  // The value is zero-based, so 2 means an X.509 v3 certificate, which is the version that can
  // carry extensions.
  X509_set_version(x, 2);
  unsigned char serial[16];
  RAND_bytes(serial, sizeof serial);
  // Clearing the top bit keeps the random 128-bit serial positive when it is read as an ASN.1
  // INTEGER.
  serial[0] &= 0x7F;
  BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
  BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(x));
  BN_free(bn);
  // The certificate is valid from one hour before now until two days after, so small clock
  // differences don't make it not-yet-valid.
  X509_gmtime_adj(X509_getm_notBefore(x), -3600);
  X509_gmtime_adj(X509_getm_notAfter(x), 2 * 86400);
  X509_set_pubkey(x, key);
  X509_NAME* name = X509_get_subject_name(x);
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                             -1, -1, 0);
  // With no issuer the certificate is self-signed, so its issuer name is its own subject name.
  X509_set_issuer_name(x, issuer ? X509_get_subject_name(issuer) : name);

  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  // When there is no issuer the certificate is its own issuer, so for a leaf, keyid:always reads
  // the authority's subject key identifier.
  X509V3_set_ctx(&ctx, issuer ? issuer : x, x, nullptr, nullptr, 0);
  // An authority may only sign certificates and CRLs. A leaf gets digitalSignature and
  // keyEncipherment, serverAuth and its subject alternative names.
  addExtension(x, ctx, NID_basic_constraints, authority ? "critical,CA:TRUE" : "critical,CA:FALSE");
  addExtension(x, ctx, NID_key_usage,
               authority ? "critical,keyCertSign,cRLSign" : "critical,digitalSignature,keyEncipherment");
  addExtension(x, ctx, NID_subject_key_identifier, "hash");
  if (!authority) {
    addExtension(x, ctx, NID_authority_key_identifier, "keyid:always");
    addExtension(x, ctx, NID_ext_key_usage, "serverAuth");
    // An empty name list adds no subjectAltName extension at all.
    if (!subjectAltNames.empty()) addExtension(x, ctx, NID_subject_alt_name, subjectAltNames);
  }
  // The certificate is signed with SHA-256 using the issuer's key, or with its own key when it is
  // self-signed.
  if (X509_sign(x, issuerKey ? issuerKey : key, EVP_sha256()) == 0) fail("signing");
  return cert;
}

// The file is closed before the writer's 0/1 result is checked, so the handle is released even
// when the write fails and this throws.
void writePem(const std::string& path, const std::function<int(FILE*)>& write) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (!file) fail("cannot write " + path);
  const int ok = write(file);
  std::fclose(file);
  if (!ok) fail("cannot write " + path);
}

KeyPtr readKey(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) fail("cannot read " + path);
  // Passing no password callback works because keys are written here without a cipher.
  KeyPtr key(PEM_read_PrivateKey(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  if (!key) fail("cannot read " + path);
  return key;
}

CertPtr readCert(const std::string& path) {
  FILE* file = std::fopen(path.c_str(), "r");
  if (!file) fail("cannot read " + path);
  CertPtr cert(PEM_read_X509(file, nullptr, nullptr, nullptr));
  std::fclose(file);
  if (!cert) fail("cannot read " + path);
  return cert;
}

}  // namespace

// Every non-alphanumeric character of the name becomes '_' in the file stem; for example "Test CA"
// gives "Test_CA-ca.pem". The common name keeps the name unchanged.
TestCertificateAuthority::TestCertificateAuthority(std::string folder, std::string name)
    : folder_(std::move(folder)) {
  std::string stem = name;
  std::replace_if(stem.begin(), stem.end(), [](unsigned char c) { return !std::isalnum(c); }, '_');
  caFile_ = folder_ + "/" + stem + "-ca.pem";
  caKeyFile_ = folder_ + "/" + stem + "-ca-key.pem";
  const KeyPtr key = makeKey();
  const CertPtr cert = makeCertificate(key.get(), name, nullptr, nullptr, true, "");
  writePem(caFile_, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
  writePem(caKeyFile_, [&](FILE* f) {
    return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
}

ServerCertificate TestCertificateAuthority::issueServerCertificate(const std::string& stem,
                                                                   const std::vector<std::string>& dnsNames,
                                                                   const std::vector<std::string>& ipAddresses) const {
  std::string altNames;
  for (const auto& dns : dnsNames) altNames += (altNames.empty() ? "DNS:" : ",DNS:") + dns;
  for (const auto& ip : ipAddresses) altNames += (altNames.empty() ? "IP:" : ",IP:") + ip;
  // The authority object holds only file paths, so the key and certificate are reloaded on each
  // call, which keeps this method const.
  const KeyPtr caKey = readKey(caKeyFile_);
  const CertPtr caCert = readCert(caFile_);
  const KeyPtr key = makeKey();
  const std::string commonName = dnsNames.empty() ? (ipAddresses.empty() ? stem : ipAddresses.front()) : dnsNames.front();
  const CertPtr cert = makeCertificate(key.get(), commonName, caCert.get(), caKey.get(), false, altNames);
  ServerCertificate result{folder_ + "/" + stem + "-cert.pem", folder_ + "/" + stem + "-key.pem"};
  writePem(result.certFile, [&](FILE* f) { return PEM_write_X509(f, cert.get()); });
  writePem(result.keyFile, [&](FILE* f) {
    return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  });
  return result;
}

// State shared by the test thread and the server thread. The mutex guards handler, requests and
// stopped, and the stopping condition wakes replies that are waiting out a delay.
struct FakeGateway::Impl {
  std::unique_ptr<httplib::Server> server;
  bool secure = false;
  int port = 0;
  std::thread thread;
  // Set by the server thread when listen_after_bind returns, so start() can tell a loop that
  // already ended from one that has not begun yet.
  std::atomic<bool> loopEnded{false};
  mutable std::mutex mutex;
  std::condition_variable stopping;
  bool stopped = false;
  Handler handler;
  std::vector<RecordedRequest> requests;

  // Header names are lower-cased. Because the fields are std::map and emplace never overwrites,
  // only the first value of a repeated header or query name is kept.
  void serve(const httplib::Request& req, httplib::Response& res) {
    RecordedRequest recorded;
    recorded.method = req.method;
    recorded.path = req.path;
    recorded.target = req.target;
    for (const auto& [name, value] : req.params) recorded.query.emplace(name, value);
    for (const auto& [name, value] : req.headers) {
      std::string lower = name;
      for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      recorded.headers.emplace(lower, value);
    }
    recorded.body = req.body;
    // The handler is copied under the lock and called outside it. This lets the handler call
    // requests() or setHandler without deadlocking, and a setHandler call made mid-request affects
    // only later requests.
    Handler current;
    {
      std::lock_guard lock(mutex);
      requests.push_back(recorded);
      current = handler;
    }
    // With no handler the reply is the GatewayReply default: status 200, an empty body,
    // application/json.
    const GatewayReply reply = current ? current(recorded) : GatewayReply{};
    if (reply.delayMs > 0) {
      std::unique_lock lock(mutex);
      // The predicate ends the wait as soon as the destructor sets stopped. The mutex is released
      // while waiting, so other requests can still be recorded.
      stopping.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [this] { return stopped; });
    }
    res.status = reply.status;
    res.set_content(reply.body, reply.contentType.c_str());
  }

  // Every path is routed for GET and POST, and the OS picks a free port on 127.0.0.1.
  void start() {
    if (!server->is_valid()) throw std::runtime_error("fake gateway: server could not be set up");
    const auto route = [this](const httplib::Request& req, httplib::Response& res) { serve(req, res); };
    server->set_tcp_nodelay(true);
    server->Get(".*", route);
    server->Post(".*", route);
    port = server->bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("fake gateway: no port");
    thread = std::thread([this] {
      server->listen_after_bind();
      loopEnded = true;
    });
    // A stop before the server loop runs would be lost and the join would wait for
    // ever: the gateway is ready only once the loop runs.
    while (!server->is_running() && !loopEnded) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // The loop ended without ever running, so the thread has already finished. It is joined before
    // throwing so the std::thread isn't destroyed while still joinable.
    if (!server->is_running()) {
      thread.join();
      throw std::runtime_error("fake gateway: the server loop ended at once");
    }
  }
};

// The handler is stored before start(), so even the first request finds it.
FakeGateway::FakeGateway(Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->server = std::make_unique<httplib::Server>();
  impl_->start();
}

FakeGateway::FakeGateway(const ServerCertificate& certificate, Handler handler) : impl_(std::make_unique<Impl>()) {
  impl_->handler = std::move(handler);
  impl_->secure = true;
  // SSLServer loads the certificate and key from their files. A pair it can't load leaves the
  // server invalid, and start() throws.
  impl_->server = std::make_unique<httplib::SSLServer>(certificate.certFile.c_str(), certificate.keyFile.c_str());
  impl_->start();
}

// Order matters here: stopped is set and waiters are woken before server->stop, so delayed replies
// return at once and the server thread can finish before the join.
FakeGateway::~FakeGateway() {
  {
    std::lock_guard lock(impl_->mutex);
    impl_->stopped = true;
  }
  impl_->stopping.notify_all();
  impl_->server->stop();
  if (impl_->thread.joinable()) impl_->thread.join();
}

int FakeGateway::port() const { return impl_->port; }

std::string FakeGateway::baseUrl() const {
  return std::string(impl_->secure ? "https" : "http") + "://127.0.0.1:" + std::to_string(impl_->port) + "/";
}

// A copy is returned under the lock, so the test can read it while the server thread keeps
// appending.
std::vector<RecordedRequest> FakeGateway::requests() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->requests;
}

void FakeGateway::setHandler(Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->handler = std::move(handler);
}

// Binding to port 0 makes the kernel pick a free loopback port, which getsockname reads back. The
// socket is closed without ever listening, so a connection to that port is refused.
int unusedLocalPort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  if (fd < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  socklen_t length = sizeof address;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ::close(fd);
    throw std::runtime_error("bind");
  }
  ::close(fd);  // bound but never listening: nothing answers on it now
  return ntohs(address.sin_port);
}

std::string basicAuthorization(const std::string& user, const std::string& password) {
  const std::string plain = user + ":" + password;
  // Base64 needs 4 * ceil(n/3) characters, and EVP_EncodeBlock also writes a terminating NUL. For
  // "user:pw" (7 bytes) that is 4*3 + 1 = 13 bytes, and the resize then trims to the returned 12.
  std::string encoded(4 * ((plain.size() + 2) / 3) + 1, '\0');
  const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()),
                                     reinterpret_cast<const unsigned char*>(plain.data()),
                                     static_cast<int>(plain.size()));
  encoded.resize(static_cast<std::size_t>(length));
  return "Basic " + encoded;
}

}  // namespace qvn::test
