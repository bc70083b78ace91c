/*
 * A JSON-over-HTTP client for an SMS service. Authenticate posts the user name and password with
 * basic authentication to "Authentication" and keeps the returned token as the API key. Every
 * later call goes through DoRequest, which uses that key as the basic-auth user, so Authenticate
 * must succeed first; without it, ConfigureRequest throws and DoRequest returns false.
 * ConfigureRequest rebuilds the request on every call and refuses plain http except to the local
 * machine. Send turns exceptions into zLastErrorMessage, and every log line passes through MaskKey
 * so the key and the password do not appear in it.
 */
#include "foundation/sys_my_mobile_api.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdio>
#include <optional>
#include <stdexcept>

#include "foundation/run_log.h"
#include "platform/db/value.h"
#include "platform/ui/ui_port.h"

namespace qvn {

namespace {

using nlohmann::json;

// The same eight-character mask hides the password in the logged login payload, the key and
// password in log lines, and the token in the logged login reply.
constexpr const char* kPasswordMask = "********";

// One code point of a UTF-8 text; an invalid byte reads as U+FFFD and is skipped.
char32_t nextCodePoint(const std::string& text, std::size_t& pos) {
  // A lead byte of the wrong form, a sequence cut off by the end of the text, or a missing
  // continuation byte each advance by only one byte, so decoding resynchronises on the next byte.
  // Example: C3 A9 gives (0x03 << 6) | 0x29 = U+00E9.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char first = byte(pos);
  int length = 0;
  char32_t cp = 0;
  if (first < 0x80) {
    ++pos;
    return first;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2;
    cp = first & 0x1F;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3;
    cp = first & 0x0F;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4;
    cp = first & 0x07;
  } else {
    ++pos;
    return 0xFFFD;
  }
  if (pos + length > text.size()) {
    ++pos;
    return 0xFFFD;
  }
  for (int i = 1; i < length; ++i) {
    if ((byte(pos + i) & 0xC0) != 0x80) {
      ++pos;
      return 0xFFFD;
    }
    cp = (cp << 6) | (byte(pos + i) & 0x3F);
  }
  pos += length;
  return cp;
}

void appendEscape(std::string& out, unsigned unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04x", unit & 0xFFFFu);
  out += buffer;
}

// A JSON string: quote and backslash escaped, every character below 32 or above 127
// as a \u escape (UTF-16 units), so the body is plain ASCII.
std::string jsonString(const std::string& text) {
  std::string out = "\"";
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char32_t cp = nextCodePoint(text, pos);
    if (cp == '"') {
      out += "\\\"";
    } else if (cp == '\\') {
      out += "\\\\";
    } else if (cp < 32 || (cp > 127 && cp <= 0xFFFF)) {
      appendEscape(out, static_cast<unsigned>(cp));
    } else if (cp > 0xFFFF) {
      const char32_t v = cp - 0x10000;
      appendEscape(out, static_cast<unsigned>(0xD800 + (v >> 10)));
      appendEscape(out, static_cast<unsigned>(0xDC00 + (v & 0x3FF)));
    } else {
      out += static_cast<char>(cp);
    }
  }
  out += '"';
  return out;
}

// The answer as a JSON object, or nothing when it is not one.
std::optional<json> parseObject(const std::string& text) {
  // Parsing is done without exceptions, so an invalid reply and a valid non-object reply both give
  // nothing.
  json value = json::parse(text, nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

// A member's value as text; False with the default when the object or the member is
// missing or null, or the value is not a text.
bool GetJSONString(const json* Object, const std::string& Name, const std::string& Default,
                   std::string& Value) {
  // Value always gets the default first, so callers may read it whatever the return value is.
  Value = Default;
  if (!Object || !Object->is_object()) return false;
  const auto it = Object->find(Name);
  if (it == Object->end() || !it->is_string()) return false;
  Value = it->get<std::string>();
  return true;
}

bool GetJSONBool(const json* Object, const std::string& Name, bool Default, bool& Value) {
  Value = Default;
  if (!Object || !Object->is_object()) return false;
  const auto it = Object->find(Name);
  if (it == Object->end() || !it->is_boolean()) return false;
  Value = it->get<bool>();
  return true;
}

std::string httpErrorText(const net::HttpResponse& response, const std::string& body) {
  return "HTTP Error: " + std::to_string(response.status) + " - " + response.statusText +
         ". Server Response: " + body;
}

}  // namespace

TSysMyMobileAPI::TSysMyMobileAPI() = default;

void TSysMyMobileAPI::SetBaseURL(const std::string& Value) {
  zBaseURL = Value;
  // A trailing "/" is ensured, so paths such as "v3/balance" can be appended directly; an empty
  // base becomes "/".
  if (zBaseURL.empty() || zBaseURL.back() != '/') zBaseURL += '/';
}

bool TSysMyMobileAPI::IsSecureURL(const std::string& URL) {
  std::string start = URL.substr(0, 8);
  for (auto& c : start) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return start == "https://";
}

std::string TSysMyMobileAPI::MaskKey(std::string Text) const {
  // Each as written and as a JSON reply would echo it (escaped, without its quotes).
  std::vector<std::string> secrets;
  // For each non-empty secret, the escaped form is the jsonString result with its quotes removed;
  // example: a password a"b is also searched as a\"b.
  for (const std::string* secret : {&zAPIKey, &zPassword}) {
    if (secret->empty()) continue;
    secrets.push_back(*secret);
    const std::string quoted = jsonString(*secret);
    secrets.push_back(quoted.substr(1, quoted.size() - 2));
  }
  for (const std::string& secret : secrets) {
    // The search resumes past the eight-character mask, so a secret that is part of the mask
    // cannot cause an endless loop.
    for (auto pos = Text.find(secret); pos != std::string::npos;
         pos = Text.find(secret, pos + std::char_traits<char>::length(kPasswordMask)))
      Text.replace(pos, secret.size(), kPasswordMask);
  }
  return Text;
}

void TSysMyMobileAPI::WriteLog(const std::string& xMessage, TLogMessageType LogMessageType,
                               TLogDirection LogDirection) {
  const auto kind = static_cast<unsigned char>(LogMessageType);
  // The direction is passed on as 0 for none, 1 for in and 2 for out.
  const auto direction = LogDirection == TLogDirection::ldNone ? 0 : LogDirection == TLogDirection::ldIn ? 1 : 2;
  const std::string line = sys_FormatLogLine(MaskKey(xMessage), kind, static_cast<unsigned char>(direction));
  // Lines are only collected when a message list is attached; otherwise they are formatted and
  // dropped.
  if (zLogMessages) zLogMessages->add(line);
  ui::port().processEvents();
}

void TSysMyMobileAPI::ConfigureRequest(bool Login) {
  WriteLog("ConfigureRequest: Starting HTTP request configuration", TLogMessageType::lmtInformation,
           TLogDirection::ldNone);
  // The request is rebuilt from empty on every call, so no authentication, body or header from an
  // earlier request carries over.
  zHTTPClient = net::HttpRequest{};
  WriteLog("HTTPClient.Request cleared", TLogMessageType::lmtInformation, TLogDirection::ldNone);
  zSSLHandler = false;
  WriteLog("IOHandler set to nil", TLogMessageType::lmtInformation, TLogDirection::ldNone);

  if (IsSecureURL(zBaseURL)) {
    // Certificate chain and host name are always verified by the HTTP layer.
    zSSLHandler = true;
    WriteLog("ConfigureRequest: Setting up SSL", TLogMessageType::lmtInformation, TLogDirection::ldNone);
  } else {
    WriteLog("ConfigureRequest: Non-SSL connection", TLogMessageType::lmtInformation, TLogDirection::ldNone);
    // Every request carries a password or the API key: in the clear only to this machine.
    if (!net::isLoopbackUrl(zBaseURL)) {
      const std::string text =
          "Credentials are sent only over https:// (plain http:// only to 127.0.0.1, ::1 or localhost).";
      WriteLog("ConfigureRequest: " + text, TLogMessageType::lmtError, TLogDirection::ldNone);
      throw std::runtime_error(text);
    }
  }

  if (Login) {
    zHTTPClient.basicAuth = net::BasicAuth{zUsername, zPassword};
    WriteLog("ConfigureRequest: Auth mode: Basic Auth (Login Credentials)", TLogMessageType::lmtInformation,
             TLogDirection::ldNone);
  } else {
    // Calls other than login need a stored key; an earlier failed Authenticate leaves both the
    // flag and the key cleared.
    if (!zIsAuthenticated || zAPIKey.empty()) {
      zLastErrorMessage = "Not authenticated. Please call Authenticate first.";
      WriteLog(zLastErrorMessage, TLogMessageType::lmtError, TLogDirection::ldNone);
      throw std::runtime_error(zLastErrorMessage);
    }
    // The API key goes as the basic-auth user name with an empty password.
    zHTTPClient.basicAuth = net::BasicAuth{zAPIKey, ""};
    WriteLog("ConfigureRequest: Auth mode: Basic Auth (API Key)", TLogMessageType::lmtInformation,
             TLogDirection::ldNone);
  }

  zHTTPClient.userAgent = kUserAgent;
  zHTTPClient.headers = {{"Accept", "application/json"},
                         {"Content-Type", "application/json; charset=utf-8"},
                         {"Connection", "keep-alive"}};
  // The whole request, not only the connection, is bounded by this timeout in milliseconds.
  zHTTPClient.totalTimeoutMs = zReponseTimeOut;
}

std::string TSysMyMobileAPI::LoginBody(const std::string& Username, const std::string& Password) {
  return "{\"username\":" + jsonString(Username) + ",\"password\":" + jsonString(Password) + "}";
}

std::string TSysMyMobileAPI::MessagesBody(const std::vector<TMyMobileMessage>& Messages) {
  std::string body = "{\"messages\":[";
  for (std::size_t i = 0; i < Messages.size(); ++i) {
    const auto& m = Messages[i];
    if (i > 0) body += ',';
    body += "{\"destination\":" + jsonString(m.zTo) + ",\"content\":" + jsonString(m.zBody);
    // A message with an empty id carries no messageId member. Example: one message gives
    // {"messages":[{"destination":"…","content":"…"}]}.
    if (!m.zMessageId.empty()) body += ",\"messageId\":" + jsonString(m.zMessageId);
    body += '}';
  }
  return body + "]}";
}

// Sends the configured request; errors of the HTTP layer and others are turned into
// the last error text here.
bool TSysMyMobileAPI::Send(const std::string& Method, const std::string& Url, const std::string* Body,
                           net::HttpResponse& Response, const char* Caller) {
  try {
    // Only GET and POST are sent; any other method becomes a general-exception failure before the
    // network is touched.
    if (Method != "GET" && Method != "POST") throw std::runtime_error("Unsupported HTTP method: " + Method);
    zHTTPClient.method = Method;
    zHTTPClient.url = Url;
    zHTTPClient.body = Body ? *Body : std::string();
    // Any HTTP status returns true here; the callers judge the status themselves.
    Response = net::perform(zHTTPClient);
    return true;
  } catch (const net::HttpError& e) {
    zLastErrorMessage = std::string("Indy Exception: ") + e.what();
    WriteLog(std::string(Caller) + ": Indy library error - " + e.what(), TLogMessageType::lmtError,
             TLogDirection::ldNone);
  } catch (const std::exception& e) {
    zLastErrorMessage = std::string("Request failed. General Exception: ") + e.what();
    WriteLog(std::string(Caller) + ": General exception - " + e.what(), TLogMessageType::lmtError,
             TLogDirection::ldNone);
  }
  return false;
}

bool TSysMyMobileAPI::Authenticate() {
  // All earlier state is cleared first, so a failure anywhere below leaves the client
  // unauthenticated with no key.
  zIsAuthenticated = false;
  zAPIKey.clear();
  zLastResponse.clear();
  zLastErrorMessage.clear();

  WriteLog("Authenticate: Attempting to get API Key...", TLogMessageType::lmtInformation, TLogDirection::ldOut);
  try {
    ConfigureRequest(true);
  } catch (const std::exception& e) {
    zLastErrorMessage = std::string("Request failed. General Exception: ") + e.what();
    WriteLog(std::string("Authenticate: General exception - ") + e.what(), TLogMessageType::lmtError,
             TLogDirection::ldNone);
    return false;
  }
  const std::string body = LoginBody(zUsername, zPassword);
  // The logged payload is rebuilt with the mask in place of the password instead of logging the
  // real body.
  WriteLog("Payload: " + LoginBody(zUsername, kPasswordMask), TLogMessageType::lmtInformation,
           TLogDirection::ldOut);

  net::HttpResponse response;
  if (!Send("POST", zBaseURL + "Authentication", &body, response, "Authenticate")) return false;
  zLastResponse = response.body;

  // Only 200 counts for login, unlike the 200 or 202 accepted by DoRequest.
  if (response.status != 200) {
    zLastErrorMessage = httpErrorText(response, zLastResponse);
    WriteLog("Authenticate: Error - " + zLastErrorMessage, TLogMessageType::lmtError, TLogDirection::ldIn);
    return false;
  }

  const auto object = parseObject(zLastResponse);
  std::string token;
  const bool hasToken = object && GetJSONString(&*object, "token", "", token);
  std::string logged = zLastResponse;
  // The token is masked in the copy that is logged, because the key is not stored yet and so
  // MaskKey would not hide it.
  if (hasToken && !token.empty()) {
    const std::string mask = kPasswordMask;
    for (auto pos = logged.find(token); pos != std::string::npos; pos = logged.find(token, pos + mask.size()))
      logged.replace(pos, token.size(), mask);
  }
  WriteLog("Authenticate: Success (200)", TLogMessageType::lmtInformation, TLogDirection::ldIn);
  WriteLog("Response: " + logged, TLogMessageType::lmtInformation, TLogDirection::ldIn);

  // The reply is logged as a success before its content is checked; the failures below are
  // reported in this order: not JSON, no "token" text, empty token.
  if (!object) {
    zLastErrorMessage = "Failed to parse JSON response from server.";
  } else if (!hasToken) {
    zLastErrorMessage = "Failed to parse \"token\" from JSON response.";
  } else if (token.empty()) {
    zLastErrorMessage = "Authentication successful, but no API key was returned.";
  } else {
    zAPIKey = token;
    zIsAuthenticated = true;
    WriteLog("Authenticate: API Key stored successfully!", TLogMessageType::lmtInformation,
             TLogDirection::ldNone);
    return true;
  }
  WriteLog(zLastErrorMessage, TLogMessageType::lmtError, TLogDirection::ldIn);
  return false;
}

bool TSysMyMobileAPI::DoRequest(const std::string& Method, const std::string& Path, const std::string* Body) {
  zLastResponse.clear();
  zLastErrorMessage.clear();
  const std::string url = zBaseURL + Path;
  try {
    ConfigureRequest(false);
  } catch (const std::exception& e) {
    zLastErrorMessage = std::string("Failed during request setup: ") + e.what();
    WriteLog("DoRequest: Critical setup error - " + zLastErrorMessage, TLogMessageType::lmtError,
             TLogDirection::ldNone);
    return false;
  }
  WriteLog("DoRequest: " + Method + " to " + url, TLogMessageType::lmtInformation, TLogDirection::ldOut);
  if (Body && !Body->empty())
    WriteLog("Payload: " + *Body, TLogMessageType::lmtInformation, TLogDirection::ldOut);

  net::HttpResponse response;
  if (!Send(Method, url, Body, response, "DoRequest")) return false;
  zLastResponse = response.body;
  // Both 200 and 202 count as success; any other status fails, and the body is kept in
  // zLastResponse for the caller.
  if (response.status == 200 || response.status == 202) {
    WriteLog("DoRequest: Success response (" + std::to_string(response.status) + ")",
             TLogMessageType::lmtInformation, TLogDirection::ldIn);
    WriteLog("Response: " + MaskKey(zLastResponse), TLogMessageType::lmtInformation, TLogDirection::ldIn);
    return true;
  }
  zLastErrorMessage = httpErrorText(response, zLastResponse);
  WriteLog("DoRequest: Error in response - " + MaskKey(zLastErrorMessage), TLogMessageType::lmtError,
           TLogDirection::ldIn);
  return false;
}

bool TSysMyMobileAPI::CheckAPIKeyValid() {
  zLastAuthCheck = false;
  if (!DoRequest("GET", "Authentication", nullptr)) return false;
  const auto object = parseObject(zLastResponse);
  if (!object) {
    zLastErrorMessage = "Failed to parse JSON response for CheckAPIKeyValid.";
    WriteLog(zLastErrorMessage, TLogMessageType::lmtError, TLogDirection::ldIn);
    return zLastAuthCheck;
  }
  // A missing or non-boolean "authenticated" member leaves the check false.
  GetJSONBool(&*object, "authenticated", false, zLastAuthCheck);
  if (!zLastAuthCheck) zLastErrorMessage = "Authentication check returned false.";
  return zLastAuthCheck;
}

bool TSysMyMobileAPI::GetBalance() {
  zLastBalance = 0;
  if (!DoRequest("GET", "v3/balance", nullptr)) return false;
  const auto object = parseObject(zLastResponse);
  if (!object) {
    zLastErrorMessage = "Failed to parse JSON response for GetBalance.";
  } else {
    const auto it = object->find("balance");
    // A missing or null balance is an error, but a text that does not parse as a number still
    // returns true with a balance of 0.
    if (it != object->end() && !it->is_null()) {
      if (it->is_number()) {
        zLastBalance = it->get<double>();
      } else if (it->is_string()) {
        try {
          zLastBalance = db::parseFloat(it->get<std::string>());
        } catch (const db::ConversionError&) {
          // not a number: the balance stays 0
        }
      }
      return true;
    }
    zLastErrorMessage = "Balance field not found in response.";
  }
  WriteLog(zLastErrorMessage, TLogMessageType::lmtError, TLogDirection::ldIn);
  return false;
}

bool TSysMyMobileAPI::SendSingleMessage(const std::string& xTo, const std::string& xBody,
                                        const std::string& xMessageId) {
  // A single message goes to the same bulk endpoint as a list of one.
  const std::string body = MessagesBody({TMyMobileMessage(xTo, xBody, xMessageId)});
  return DoRequest("POST", "v3/bulkmessages", &body);
}

bool TSysMyMobileAPI::SendBulkMessages() {
  // An empty list is rejected before any request is made, so it needs no authentication.
  if (zBulkMessages.empty()) {
    zLastErrorMessage = "No messages in BulkMessages list to send.";
    WriteLog(zLastErrorMessage, TLogMessageType::lmtWarning, TLogDirection::ldNone);
    return false;
  }
  const std::string body = MessagesBody(zBulkMessages);
  return DoRequest("POST", "v3/bulkmessages", &body);
}

}  // namespace qvn
