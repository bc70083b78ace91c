/*
 * Sends single blocking GET or POST requests through libcurl's easy interface and offers two URL
 * helpers. perform builds one easy handle per call and uses the process-wide httpDefaults wherever
 * the request leaves a field unset. It collects the body through appendBody and the reason phrase
 * through readHeader into the HttpResponse it returns. Every libcurl failure, including an option
 * libcurl refuses, becomes an HttpError. percentEncode and isLoopbackUrl work on strings alone and
 * share no state with perform.
 */
#include "platform/net/http_client.h"

#include <curl/curl.h>

#include <cctype>
#include <cstdlib>
#include <memory>

namespace qvn::net {

namespace {

// Runs curl_global_init once per process, on the first request, because a function-local static is
// initialised only once even with concurrent callers; the matching cleanup is registered to run at
// exit.
void ensureGlobalInit() {
  static const bool initialised = [] {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::atexit([] { curl_global_cleanup(); });
    return true;
  }();
  (void)initialised;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
struct SlistDeleter {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct UrlDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// Every chunk libcurl delivers is appended to the std::string given as WRITEDATA; returning the
// full byte count tells libcurl the chunk was taken, and any other count would abort the transfer.
std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* target) {
  static_cast<std::string*>(target)->append(data, size * count);
  return size * count;
}

// Keeps the reason phrase of the last status line (a 100 Continue comes first).
std::size_t readHeader(char* data, std::size_t size, std::size_t count, void* target) {
  const std::string_view line(data, size * count);
  // A status line clears the text first, so only the last one survives: "HTTP/1.1 404 Not Found"
  // yields "Not Found", while "HTTP/2 200" has no second space and leaves it empty.
  if (line.rfind("HTTP/", 0) == 0) {
    auto& statusText = *static_cast<std::string*>(target);
    statusText.clear();
    const auto codeStart = line.find(' ');
    if (codeStart != std::string_view::npos) {
      const auto textStart = line.find(' ', codeStart + 1);
      if (textStart != std::string_view::npos) {
        std::string_view text = line.substr(textStart + 1);
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
          text.remove_suffix(1);
        statusText.assign(text);
      }
    }
  }
  return size * count;
}

// The first positive one of: the request's own limit, the process default, the built-in one.
long limitMs(std::optional<long> requested, long processDefault, long builtIn) {
  // Example: requested 0, process default -1 and built-in 10000 give 10000; a requested 5000 wins
  // over both.
  if (requested && *requested > 0) return *requested;
  return processDefault > 0 ? processDefault : builtIn;
}

void check(CURLcode code, const char* what) {
  if (code != CURLE_OK) throw HttpError(std::string(what) + ": " + curl_easy_strerror(code));
}

}  // namespace

void resetHttpDefaults() { httpDefaults = HttpDefaults{}; }

HttpResponse perform(const HttpRequest& request) {
  ensureGlobalInit();
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) throw HttpError("The HTTP client could not be created");
  CURL* h = curl.get();

  std::string scheme = request.url.substr(0, 8);
  for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (scheme.rfind("http://", 0) != 0 && scheme.rfind("https://", 0) != 0)
    throw HttpError("The address does not begin with http:// or https://");

  HttpResponse response;
  // libcurl writes its detailed message here during the transfer, and the buffer lives until
  // perform returns.
  char errorBuffer[CURL_ERROR_SIZE] = {};
  check(curl_easy_setopt(h, CURLOPT_URL, request.url.c_str()), "Invalid address");
  check(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https"), "HTTP client setup");
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(h, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");

  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  check(curl_easy_setopt(h, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)),
        "TLS setup");
  // A caFile set on the request wins even when it is empty, and an empty path leaves libcurl's own
  // trust store in use.
  const std::string& caFile = request.caFile ? *request.caFile : httpDefaults.caFile;
  if (!caFile.empty()) check(curl_easy_setopt(h, CURLOPT_CAINFO, caFile.c_str()), "TLS setup");

  // To curl 0 means "wait for ever" and a negative value is refused (leaving no limit):
  // either would let a stalled server hold the service's one thread.
  const HttpDefaults builtIn;
  check(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS,
                         limitMs(request.connectTimeoutMs, httpDefaults.connectTimeoutMs, builtIn.connectTimeoutMs)),
        "HTTP client setup");
  check(curl_easy_setopt(h, CURLOPT_TIMEOUT_MS,
                         limitMs(request.totalTimeoutMs, httpDefaults.totalTimeoutMs, builtIn.totalTimeoutMs)),
        "HTTP client setup");

  if (request.basicAuth) {
    curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
    curl_easy_setopt(h, CURLOPT_USERNAME, request.basicAuth->user.c_str());
    curl_easy_setopt(h, CURLOPT_PASSWORD, request.basicAuth->password.c_str());
  }
  if (!request.userAgent.empty()) curl_easy_setopt(h, CURLOPT_USERAGENT, request.userAgent.c_str());

  std::unique_ptr<curl_slist, SlistDeleter> headers;
  // curl_slist_append returns the list head, which after the first call is the same pointer.
  // Releasing before reset keeps the unique_ptr from freeing the list it takes back, and on a null
  // return the old list stays owned and is freed during unwinding.
  auto addHeader = [&headers](const std::string& line) {
    curl_slist* list = curl_slist_append(headers.get(), line.c_str());
    if (!list) throw HttpError("The HTTP client ran out of memory");
    (void)headers.release();
    headers.reset(list);
  };
  for (const auto& [name, value] : request.headers) addHeader(name + ": " + value);
  addHeader("Expect:");  // no 100-continue round trip
  curl_easy_setopt(h, CURLOPT_HTTPHEADER, headers.get());

  if (request.method == "POST") {
    curl_easy_setopt(h, CURLOPT_POST, 1L);
    curl_easy_setopt(h, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl sends from this buffer without copying it, and request outlives curl_easy_perform;
    // the explicit size also sends a body with zero bytes inside in full.
    curl_easy_setopt(h, CURLOPT_POSTFIELDS, request.body.c_str());
  } else if (request.method == "GET") {
    curl_easy_setopt(h, CURLOPT_HTTPGET, 1L);
  } else {
    throw HttpError("Unsupported HTTP method: " + request.method);
  }

  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, appendBody);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &response.body);
  curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, readHeader);
  curl_easy_setopt(h, CURLOPT_HEADERDATA, &response.statusText);

  const CURLcode result = curl_easy_perform(h);
  // Only transport failures land here; an HTTP error status still counts as an answer and is
  // returned with its code.
  if (result != CURLE_OK) {
    std::string text = errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    throw HttpError(text);
  }
  long status = 0;
  curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
  response.status = static_cast<int>(status);
  return response;
}

std::string percentEncode(std::string_view value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(value.size() * 3);
  for (const unsigned char c : value) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High nibble first, then the low one: a space (0x20) becomes %20 and a slash becomes %2F.
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

bool isLoopbackUrl(std::string_view url) {
  std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
  if (!parsed) return false;
  const std::string text(url);
  if (curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0) != CURLUE_OK) return false;
  char* hostPart = nullptr;
  if (curl_url_get(parsed.get(), CURLUPART_HOST, &hostPart, 0) != CURLUE_OK || !hostPart) return false;
  std::string host(hostPart);
  curl_free(hostPart);
  for (auto& c : host) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // The URL parser gives an IPv6 host with its brackets, hence the bracketed form.
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8, written as four decimal parts.
  if (host.rfind("127.", 0) != 0) return false;
  int parts = 0;
  std::size_t pos = 0;
  while (pos <= host.size()) {
    const auto end = host.find('.', pos);
    const std::string part = host.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    if (part.empty() || part.size() > 3 ||
        part.find_first_not_of("0123456789") != std::string::npos || std::stoi(part) > 255)
      return false;
    ++parts;
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  return parts == 4;
}

}  // namespace qvn::net
