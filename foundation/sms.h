#pragma once
// SMS by transaction type: the templates of a transaction type decide the text and
// the recipients (subscribed users, debtor contacts or a VIP member); each message
// goes to the gateway that system parameter SYS/238 selects.
#include <string>

namespace qvn {

// The process-wide input of the SMS routines. Callers call syssms_Clear, set the
// fields they have, then call syssms_Process_TxTp.
struct TSMSContext {
  std::string TxTp;     // key of the templates
  std::string TxTpKey;  // key of the transaction, written to the one-time-password row
  std::string Mode;     // "O": one-time-password mode
  std::string Account;  // debtor account, VIP card or cell number
  std::string AccName;
  std::string TranDate;
  std::string User;
  std::string DocNo;
  std::string RefNo;
  std::string Details;
  double Amount = 0;
  double Balance = 0;
  int OTP = 0;
  std::string Header;   // texts of the template being processed
  std::string Trailer;
  std::string Message;  // the text built from that template
  std::string LastError;
};
inline TSMSContext SMSContext;

void syssms_Clear();
bool syssms_Process_TxTp();
bool syssms_GetTxTp();
bool syssms_GetUsers(const std::string& MsgType);
bool syssms_Process_Contact_SMS();
bool syssms_Process_Contact_OTP();
bool syssms_Process_VIPMember_SMS();
bool syssms_Process_VIPMember_OTP();
std::string syssms_ReplaceTags(const std::string& Text);
bool syssms_Write_OTP(const std::string& CellNo);

// An amount as the placeholders show it: fixed point, two decimals, at most eight
// significant digits.
std::string smsAmountText(double Value);

// Puts the context back to its start values.
void resetSMS();

}  // namespace qvn
