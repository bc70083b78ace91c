/*
 * Sends one text message from the shared SMSGateway inputs, after checking the cell number against
 * a PCRE2 pattern that is compiled once. The HTTP path builds a POST URL from system parameters
 * with every value percent-encoded, and counts the send as done only when the JSON reply's
 * "status" is "1". The REST path authenticates a new client on every send and posts a single
 * message. Either path leaves a failure reason in LastError, with the gateway user name and
 * password replaced by "***".
 */
#include "foundation/sys_comms.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <nlohmann/json.hpp>

#include <memory>
#include <set>

#include "foundation/parameters.h"
#include "foundation/sql_text.h"
#include "foundation/sys_my_mobile_api.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"
#include "platform/net/http_client.h"
#include "platform/ui/ui_port.h"

namespace qvn {

namespace {

using nlohmann::json;

const std::string kCR = "\r";
const std::string kLF = "\n";

// Ten digits as 3-3-4; "(" and ")" around the first group each optional; at most
// one "-", "." or U+25CF between groups. "$" matches only at the very end.
constexpr const char* kCellNoPattern =
    "^\\(?([0-9]{3})\\)?[-.\xE2\x97\x8F]?([0-9]{3})[-.\xE2\x97\x8F]?([0-9]{4})$";

// Deleters let unique_ptr free PCRE2 objects with the library's own free functions.
struct CodeDeleter {
  void operator()(pcre2_code* code) const { pcre2_code_free(code); }
};
struct MatchDataDeleter {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

const pcre2_code* cellNoPattern() {
  // The static is compiled on the first call and kept for the whole process; if compilation fails
  // it holds null, and every cell number is then rejected.
  static const std::unique_ptr<pcre2_code, CodeDeleter> code = [] {
    int error = 0;
    PCRE2_SIZE offset = 0;
    pcre2_code* compiled =
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kCellNoPattern), PCRE2_ZERO_TERMINATED,
                      PCRE2_UTF | PCRE2_DOLLAR_ENDONLY, &error, &offset, nullptr);
    return std::unique_ptr<pcre2_code, CodeDeleter>(compiled);
  }();
  return code.get();
}

void defaultSender() {
  // The sender is taken from parameter SYS 99 only when the caller left it blank and the parameter
  // itself is not blank.
  if (isBlankText(SMSGateway.Sender)) {
    const std::string sender = sfqvn_GetParam("SYS", 99);
    if (!isBlankText(sender)) SMSGateway.Sender = sender;
  }
}

const std::string& invalidCellNoText() {
  static const std::string text = "CANNOT SEND SMS" + kCR + "Invalid Cellphone Number Format";
  return text;
}

// The gateway's URL carries its user name and password: keep them out of any text.
std::string withoutSecrets(std::string text, const std::string& user, const std::string& password) {
  // Both the raw and the percent-encoded form of each secret are hidden, because the URL carries
  // the encoded form. Empty secrets are skipped, since find("") would match at every position. The
  // search resumes past the three-character mask, so the mask itself is never rescanned.
  for (const std::string& secret : {password, net::percentEncode(password), user, net::percentEncode(user)}) {
    if (secret.empty()) continue;
    for (auto pos = text.find(secret); pos != std::string::npos; pos = text.find(secret, pos + 3))
      text.replace(pos, secret.size(), "***");
  }
  return text;
}

// Every character outside ASCII becomes "?" (one per UTF-16 unit, as the reader sees it).
std::string toAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (const unsigned char c : text) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c >= 0xF0) out += "??";
    else if (c >= 0xC0) out += '?';
    // continuation bytes belong to the character already written
  }
  return out;
}

}  // namespace

// sysc_ClearSMS and resetSysComms do the same thing: all four inputs become empty strings.
void sysc_ClearSMS() { SMSGateway = TSMSGatewayInputs{}; }

void resetSysComms() { SMSGateway = TSMSGatewayInputs{}; }

bool sysc_ValidCellNo(const std::string& CellNo) {
  const pcre2_code* code = cellNoPattern();
  if (!code) return false;
  // The match data is sized from the pattern and freed when this function returns.
  std::unique_ptr<pcre2_match_data, MatchDataDeleter> match(pcre2_match_data_create_from_pattern(code, nullptr));
  if (!match) return false;
  const int rc = pcre2_match(code, reinterpret_cast<PCRE2_SPTR>(CellNo.data()), CellNo.size(), 0, 0,
                             match.get(), nullptr);
  // Because of "^" and "$", a positive result means the whole text matched; an empty text never
  // does.
  return rc > 0;
}

std::string sysc_GetJSONValue(const std::string& JSON, const std::string& Name) {
  // The first member of a name counts: later members of the same name are dropped.
  std::set<std::string> seen;
  // The callback runs for keys of the outer object at depth 1; insert returns false for a name
  // already seen, which makes the parser drop that member and its value. Example:
  // {"status":1,"status":0} keeps only status 1.
  const json::parser_callback_t firstMemberWins = [&seen](int depth, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::key && depth == 1) return seen.insert(parsed.get<std::string>()).second;
    return true;
  };
  // Parsing is done without exceptions, so invalid JSON comes back discarded and gives "", as does
  // a reply that is not an object.
  const json value = json::parse(toAscii(JSON), firstMemberWins, false);
  if (value.is_discarded() || !value.is_object()) return {};
  const auto it = value.find(Name);
  if (it == value.end()) return {};
  // Strings are returned without quotes and booleans as "True" or "False"; anything else is dumped
  // as JSON text, so the number 1 becomes "1", null becomes "null" and a nested object becomes its
  // JSON text.
  switch (it->type()) {
    case json::value_t::string:
      return it->get<std::string>();
    case json::value_t::boolean:
      return it->get<bool>() ? "True" : "False";
    default:
      return it->dump();
  }
}

bool sysc_SendSMS_HTTP() {
  auto& g = SMSGateway;
  // The number is checked before any parameter is read or request is made, so an invalid number
  // never reaches the gateway.
  if (!sysc_ValidCellNo(g.CellNo)) {
    g.LastError = invalidCellNoText();
    return false;
  }
  defaultSender();
  // The UI's pending events are processed here before the blocking request, and again after the
  // reply arrives.
  ui::port().processEvents();

  const std::string user = sfqvn_GetParam("SYS", 105);
  const std::string password = sfqvn_GetParam("SYS", 106);
  net::HttpRequest request;
  request.method = "POST";
  // Parameter SYS 104 is the start of the URL and must already end where the query text can
  // follow; the user name, password, number, text and sender are each percent-encoded.
  request.url = sfqvn_GetParam("SYS", 104) + "action=message_send&username=" + net::percentEncode(user) +
                "&password=" + net::percentEncode(password) + "&to=" + net::percentEncode(g.CellNo) +
                "&text=" + net::percentEncode(g.Message) + "&from=" + net::percentEncode(g.Sender);

  net::HttpResponse response;
  try {
    response = net::perform(request);
  } catch (const std::exception& e) {
    g.LastError = "Error Sending Text Message" + kCR + withoutSecrets(e.what(), user, password);
    return false;
  }
  // Any status outside 200 to 299 fails; the status text is scrubbed because a server may include
  // the URL in it.
  if (response.status < 200 || response.status > 299) {
    g.LastError = "Error Sending Text Message" + kCR + "HTTP Error: " + std::to_string(response.status) +
                  " - " + withoutSecrets(response.statusText, user, password);
    return false;
  }
  ui::port().processEvents();

  const std::string status = sysc_GetJSONValue(response.body, "status");
  const std::string message = sysc_GetJSONValue(response.body, "message");
  const std::string details = sysc_GetJSONValue(response.body, "details");
  // The status is compared as text, so a reply of "status":1 and one of "status":"1" both count as
  // sent.
  if (status != "1") {
    // A gateway may echo the request, credentials included.
    g.LastError = withoutSecrets("SMS Not Sent" + kCR + kCR + "Response Status = " + status + kCR +
                                     "Message = " + message + kCR + "Detail = " + details,
                                 user, password);
    return false;
  }
  return true;
}

bool sysc_SendSMS_REST() {
  auto& g = SMSGateway;
  if (!sysc_ValidCellNo(g.CellNo)) {
    g.LastError = invalidCellNoText();
    return false;
  }
  defaultSender();  // the REST request carries no sender
  // The message id is unique only as far as sg_TimeStamp differs between sends.
  const std::string messageId = "single-id-" + sg_TimeStamp();

  TSysMyMobileAPI client;
  client.SetBaseURL(sfqvn_GetParam("SYS", 239));
  client.SetUsername(sfqvn_GetParam("SYS", 240));
  client.SetPassword(sfqvn_GetParam("SYS", 241));
  // A new client logs in for every message, so the API key never outlives one send; its error text
  // is already masked by the client.
  if (!client.Authenticate()) {
    g.LastError = "Authentication Failed:" + kCR + kLF + client.LastErrorMessage();
    return false;
  }
  if (!client.SendSingleMessage(g.CellNo, g.Message, messageId)) {
    g.LastError = "SMS Not Sent" + kCR + kLF + client.LastErrorMessage();
    return false;
  }
  return true;
}

}  // namespace qvn
