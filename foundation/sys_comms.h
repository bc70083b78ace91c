#pragma once
// The SMS gateways: one text message to one cell number, through the plain HTTP
// gateway or the REST gateway. The caller fills the inputs before each send.
#include <string>

namespace qvn {

// Gateway inputs of the unit. LastError holds the reason of the last failed send; it
// never holds a gateway address, user name or password.
struct TSMSGatewayInputs {
  std::string CellNo;
  std::string Message;
  std::string Sender;
  std::string LastError;
};
inline TSMSGatewayInputs SMSGateway;

void sysc_ClearSMS();
bool sysc_ValidCellNo(const std::string& CellNo);
bool sysc_SendSMS_HTTP();
bool sysc_SendSMS_REST();
// The value of the first member Name of a JSON object text; "" when there is none.
std::string sysc_GetJSONValue(const std::string& JSON, const std::string& Name);

// Puts the gateway inputs back to their start values.
void resetSysComms();

}  // namespace qvn
