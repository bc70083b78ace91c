#pragma once
// Client of the MyMobileAPI REST SMS service: log-in for an API key, key check,
// balance, and sending one message or a list of messages, as HTTPS requests with JSON
// bodies. Keeps the last response and error for its caller and can log every step
// into a text list the caller attaches.
#include <string>
#include <vector>

#include "foundation/text_lines.h"
#include "platform/net/http_client.h"

namespace qvn {

class TMyMobileMessage {
 public:
  TMyMobileMessage(std::string ATo, std::string ABody, std::string AMessageId)
      : zTo(std::move(ATo)), zBody(std::move(ABody)), zMessageId(std::move(AMessageId)) {}
  std::string zTo;
  std::string zBody;
  std::string zMessageId;
};

enum class TLogMessageType { lmtInformation, lmtWarning, lmtError };
enum class TLogDirection { ldNone, ldIn, ldOut };

class TSysMyMobileAPI {
 public:
  static constexpr const char* kDefaultBaseURL = "https://rest.mymobileapi.com/";
  static constexpr const char* kUserAgent = "TSysMyMobileAPI/1.0";

  TSysMyMobileAPI();
  TSysMyMobileAPI(const TSysMyMobileAPI&) = delete;
  TSysMyMobileAPI& operator=(const TSysMyMobileAPI&) = delete;

  // Properties.
  const std::string& BaseURL() const { return zBaseURL; }
  void SetBaseURL(const std::string& Value);  // adds a trailing "/" when missing
  int ReponseTimeOut() const { return zReponseTimeOut; }
  void SetReponseTimeOut(int Value) { zReponseTimeOut = Value; }
  const std::string& Username() const { return zUsername; }
  void SetUsername(const std::string& Value) { zUsername = Value; }
  const std::string& Password() const { return zPassword; }
  void SetPassword(const std::string& Value) { zPassword = Value; }
  TextLines* LogMessages() const { return zLogMessages; }
  void SetLogMessages(TextLines* Value) { zLogMessages = Value; }  // not owned
  std::vector<TMyMobileMessage>& BulkMessages() { return zBulkMessages; }
  bool IsAuthenticated() const { return zIsAuthenticated; }
  const std::string& APIKey() const { return zAPIKey; }
  const std::string& LastResponse() const { return zLastResponse; }
  // Free of the password and the API key: a server may echo them.
  std::string LastErrorMessage() const { return MaskKey(zLastErrorMessage); }
  double LastBalance() const { return zLastBalance; }
  bool LastAuthCheck() const { return zLastAuthCheck; }

  bool Authenticate();
  bool CheckAPIKeyValid();
  bool GetBalance();
  bool SendSingleMessage(const std::string& xTo, const std::string& xBody,
                         const std::string& xMessageId);
  bool SendBulkMessages();
  void WriteLog(const std::string& xMessage, TLogMessageType LogMessageType,
                TLogDirection LogDirection);

  // The request bodies, exactly as sent.
  static std::string LoginBody(const std::string& Username, const std::string& Password);
  static std::string MessagesBody(const std::vector<TMyMobileMessage>& Messages);

 private:
  void ConfigureRequest(bool Login);
  bool DoRequest(const std::string& Method, const std::string& Path, const std::string* Body);
  bool Send(const std::string& Method, const std::string& Url, const std::string* Body,
            net::HttpResponse& Response, const char* Caller);
  static bool IsSecureURL(const std::string& URL);
  // Hides the password and the API key in a text that leaves the client (log lines,
  // the last error).
  std::string MaskKey(std::string Text) const;

  net::HttpRequest zHTTPClient;  // the request being configured (method, headers, credentials)
  bool zSSLHandler = false;      // TLS attached to the request
  std::string zBaseURL = kDefaultBaseURL;
  int zReponseTimeOut = 30000;
  std::string zUsername;
  std::string zPassword;
  TextLines* zLogMessages = nullptr;
  std::string zLastResponse;
  std::string zLastErrorMessage;
  std::string zAPIKey;
  bool zIsAuthenticated = false;
  std::vector<TMyMobileMessage> zBulkMessages;
  double zLastBalance = 0;
  bool zLastAuthCheck = false;
};

}  // namespace qvn
