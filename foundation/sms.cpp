/*
 * Sends text messages for a transaction type described in SMSContext. syssms_Process_TxTp opens
 * the templates of gCO and gBranch in one query and builds each template's message with
 * syssms_ReplaceTags. By the template's MsgType it then reads users, debtor contacts or VIP
 * members into a second query and sends each cell number through sendTo. In one-time-password mode
 * a SysTxanOTP row is written for a recipient before that recipient's message goes out.
 */
#include "foundation/sms.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <initializer_list>
#include <optional>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/parameters.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/sys_comms.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"

namespace qvn {

namespace {

// The templates stay open in one query while another reads each template's recipients.
db::Query& templateQuery() {
  // Function-local statics keep both queries alive between calls, so the loop in
  // syssms_Process_TxTp keeps stepping through templateQuery while each recipient reader
  // re-prepares recipientQuery.
  static db::Query query;
  return query;
}
db::Query& recipientQuery() {
  static db::Query query;
  return query;
}

void prepare(db::Query& query, const char* name) {
  query = db::Query(gData->Quorvan, name);
  setReadOptions(query);
}

void showReadError(const std::string& message, const std::exception& error, const std::string& routine) {
  sg_ShowSystemError("999999", message + CR + error.what(), kQueryUnitName, routine);
}

std::string oneLine(std::string text) {
  for (auto& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// One recipient: the gateway that SYS/238 names; a refusal is logged and the next
// recipient follows.
void sendTo(const std::string& CellNo) {
  sysc_ClearSMS();
  SMSGateway.CellNo = CellNo;
  SMSGateway.Message = SMSContext.Message;
  // Parameter 238 of SYS equal to "C" picks the REST sender; any other value, an undefined ""
  // included, picks HTTP.
  const bool sent = sfqvn_GetParam("SYS", 238) == "C" ? sysc_SendSMS_REST() : sysc_SendSMS_HTTP();
  // A failed send is only logged: the caller's loop goes on to the next recipient and still
  // reports success.
  if (!sent) sys_LogMsg("SMS [" + SMSContext.TxTp + "] NOT Sent : " + oneLine(SMSGateway.LastError));
}

bool oneTimePasswordMode() { return SMSContext.Mode == "O"; }

}  // namespace

std::string smsAmountText(double Value) {
  if (!std::isfinite(Value)) return Value != Value ? "NAN" : Value > 0 ? "INF" : "-INF";
  // The exact decimal digits of the value, rounded half away from zero at eight
  // significant digits or two decimals, whichever comes first.
  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.60f", std::fabs(Value));
  std::string text = buffer;
  const std::size_t point = text.find('.');
  std::string digits = text.substr(0, point) + text.substr(point + 1);
  int pointPos = static_cast<int>(point);
  const std::size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return "0.00";
  // The digits kept are eight from the first non-zero one, or up to the second decimal if that
  // comes sooner. For 1234.5678, min(0 + 8, 4 + 2) = 6 keeps "123456", and the next digit 7 rounds
  // it to "123457", giving 1234.57. For 0.000123, only "000" is kept and the next digit 0 does not
  // round, giving 0.00.
  const int keep = std::min(static_cast<int>(first) + 8, pointPos + 2);
  std::string kept = digits.substr(0, static_cast<std::size_t>(std::max(keep, 0)));
  if (keep >= 0 && static_cast<std::size_t>(keep) < digits.size() && digits[keep] >= '5') {
    int i = static_cast<int>(kept.size()) - 1;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i >= 0) {
      ++kept[i];
    } else {
      kept.insert(kept.begin(), '1');
      ++pointPos;
    }
  }
  // Zeros pad the digits when rounding stopped before the second decimal. For 123456789,
  // "12345678" is kept, rounded to "12345679" and padded to "12345679000", whose whole part has
  // nine digits.
  kept.resize(static_cast<std::size_t>(pointPos + 2), '0');
  std::string whole = kept.substr(0, static_cast<std::size_t>(pointPos));
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  const std::string decimals = kept.substr(static_cast<std::size_t>(pointPos), 2);
  // A negative value that rounds to nothing loses its sign, so -0.001 gives 0.00.
  const bool zero = whole.empty() && decimals == "00";
  const std::string sign = Value < 0 && !zero ? "-" : "";
  // Continuing 123456789: the mantissa is "12345679" and nine whole digits give exponent 8, so the
  // result is "1.2345679E+8".
  if (whole.size() > 8) {
    // More whole digits than the precision: scientific form, as the number format has it.
    std::string mantissa = whole.substr(0, 8);
    while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
    const std::string fraction = mantissa.substr(1);
    return sign + mantissa.substr(0, 1) + (fraction.empty() ? "" : "." + fraction) + "E+" +
           std::to_string(whole.size() - 1);
  }
  return sign + (whole.empty() ? "0" : whole) + "." + decimals;
}

void syssms_Clear() {
  // Unlike resetSMS, this fills the sending user from gUserCode and keeps the two queries.
  SMSContext = TSMSContext{};
  SMSContext.User = gUserCode;
}

void resetSMS() {
  SMSContext = TSMSContext{};
  templateQuery() = db::Query();
  recipientQuery() = db::Query();
}

std::string syssms_ReplaceTags(const std::string& Text) {
  const auto& c = SMSContext;
  // Each is filled on first use, so every date and date-time tag in one message shows a single
  // reading of the clock.
  std::optional<std::string> today;
  std::optional<std::string> now;
  const auto currDate = [&] {
    if (!today) today = sg_GetDate(0);
    return *today;
  };
  const auto currDateTime = [&] {
    if (!now) now = currDate() + " " + sg_GetTime();
    return *now;
  };
  // In the order they are matched; an inserted value is never searched again.
  const std::pair<const char*, std::function<std::string()>> tags[] = {
      {"@Account#", [&] { return c.Account; }},
      {"@AccName#", [&] { return c.AccName; }},
      {"@Amount#", [&] { return trimmedText(smsAmountText(c.Amount)); }},
      {"@TranDate#", [&] { return c.TranDate; }},
      {"@CurrDate#", currDate},
      {"@CurrDateTime#", currDateTime},
      {"@User#", [&] { return c.User; }},
      {"@RefNo#", [&] { return trimmedText(c.RefNo); }},
      {"@DocNo#", [&] { return trimmedText(c.DocNo); }},
      {"@Details#", [&] { return trimmedText(c.Details); }},
      {"@Balance#", [&] { return trimmedText(smsAmountText(c.Balance)); }},
      {"@OTP#", [&] { return std::to_string(c.OTP); }},
  };

  std::string result;
  std::size_t pos = 0;
  while (pos < Text.size()) {
    bool replaced = false;
    if (Text[pos] == '@') {
      // The closing # keeps @CurrDate# from matching the start of @CurrDateTime#, so list order
      // does not decide between them.
      for (const auto& [tag, value] : tags) {
        const std::string_view name(tag);
        if (Text.compare(pos, name.size(), name) == 0) {
          // Each value is padded with a space on both sides: "Dear @AccName#," with AccName Ann
          // becomes "Dear  Ann ,".
          result += " " + value() + " ";
          pos += name.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) result += Text[pos++];
  }
  for (auto& ch : result) {
    if (ch == '&') ch = 'n';
    else if (ch == 'H') ch = 'h';
  }
  return result;
}

bool syssms_GetTxTp() {
  auto& q = templateQuery();
  prepare(q, "qrySMSTemplates");
  q.addSql("SELECT * FROM SysTxanSMS WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [Branch] = " + sqlQuote(gBranch));
  q.addSql(" AND [TxTp] = " + sqlQuote(SMSContext.TxTp));
  // In one-time-password mode only types O and N are read; otherwise every type but O is read.
  if (oneTimePasswordMode())
    q.addSql(std::string(" AND [MsgType] IN (") + "'O'" + "," + "'N'" + ")");
  else
    q.addSql(std::string(" AND [MsgType] <> ") + "'O'");
  try {
    q.open();
  } catch (const std::exception& e) {
    showReadError("SQL Error on Table: SysTxanSMS :-", e, "syssms_GetTxTp");
    return false;
  }
  // True when at least one template row was found; the query stays open for syssms_Process_TxTp to
  // walk.
  return !q.isEmpty();
}

bool syssms_Process_TxTp() {
  SMSContext.LastError.clear();
  // Only this failure sets LastError. A read error is shown to the user, and finding no template
  // just returns false.
  if (isBlankText(SMSContext.TxTp)) {
    SMSContext.LastError = "No Transaction Type";
    return false;
  }
  if (!syssms_GetTxTp()) return false;

  auto& q = templateQuery();
  for (q.first(); !q.eof(); q.next()) {
    SMSContext.Header = q.fieldByName("TxtHeader").asString();
    SMSContext.Trailer = q.fieldByName("TxtTrailer").asString();
    // A blank trailer adds nothing, and a template whose header and trailer both come out blank is
    // skipped.
    const std::string trailer = isBlankText(SMSContext.Trailer) ? std::string() : trimmedText(syssms_ReplaceTags(SMSContext.Trailer));
    SMSContext.Message = trimmedText(syssms_ReplaceTags(SMSContext.Header)) + " " + trailer;
    if (isBlankText(SMSContext.Message)) continue;

    const std::string msgType = q.fieldByName("MsgType").asString();
    // A TxTp starting with VIP sends types C and N to POSVIPMembers; other transaction types go to
    // the debtor contacts.
    const bool vip = SMSContext.TxTp.substr(0, 3) == "VIP";
    bool ok = true;
    // Types other than O, U, C and N send nothing, and a reader that fails stops the remaining
    // templates.
    if (msgType == "O") ok = syssms_GetUsers("O");
    else if (msgType == "U") ok = syssms_GetUsers("U");
    else if (msgType == "C") ok = vip ? syssms_Process_VIPMember_SMS() : syssms_Process_Contact_SMS();
    else if (msgType == "N") ok = vip ? syssms_Process_VIPMember_OTP() : syssms_Process_Contact_OTP();
    if (!ok) return false;
  }
  return true;
}

bool syssms_GetUsers(const std::string& MsgType) {
  auto& q = recipientQuery();
  prepare(q, "qrySMSRecipients");
  q.addSql("SELECT T0.*, T1.[CellNo] ");
  q.addSql(" FROM SysUserSMS T0 WITH (NOLOCK) ");
  q.addSql(" INNER JOIN SysUser T1 WITH (NOLOCK) ");
  q.addSql(" ON T0.[UserCode] = T1.[UserCode] ");
  q.addSql(" WHERE T0.[CO] = " + sqlQuote(gCO));
  q.addSql(" AND T0.[Branch] = " + sqlQuote(gBranch));
  q.addSql(" AND T0.[TxTp] = " + sqlQuote(SMSContext.TxTp));
  q.addSql(" AND T0.[MsgType] = " + sqlQuote(MsgType));
  // Users without a cell number are left out here, and the blank test below also skips numbers
  // made only of spaces.
  q.addSql(" AND T1.[CellNo] <> " + sqlQuote(""));
  try {
    q.open();
  } catch (const std::exception& e) {
    showReadError("SQL Error on Table: SysUserSMS :-", e, "syssms_GetUsers");
    return false;
  }
  for (q.first(); !q.eof(); q.next()) {
    const std::string cellNo = q.fieldByName("CellNo").asString();
    if (isBlankText(cellNo)) continue;
    // In one-time-password mode, each user's SysTxanOTP row is written and executed before that
    // user's message goes out.
    if (oneTimePasswordMode()) syssms_Write_OTP(cellNo);
    sendTo(cellNo);
  }
  return true;
}

bool syssms_Process_Contact_SMS() {
  auto& q = recipientQuery();
  prepare(q, "qrySMSRecipients");
  q.addSql("SELECT Account, Title, Name, Surname, CellPhone, Status ");
  q.addSql(" FROM DEBContacts WITH (NOLOCK) ");
  q.addSql(" WHERE CO = " + sqlQuote(gCO));
  // Contacts are read from gSHDEB, the branch whose debtor rows this branch uses, rather than from
  // gBranch.
  q.addSql(" AND Branch = " + sqlQuote(gSHDEB));
  q.addSql(" AND Account = " + sqlQuote(SMSContext.Account));
  // Only contacts flagged for transaction messages are read, in PrtySeq order, and each non-blank
  // cell phone gets the message.
  q.addSql(std::string(" AND SMSTxans = ") + "'Y'");
  q.addSql(" ORDER BY PrtySeq ");
  try {
    q.open();
  } catch (const std::exception& e) {
    showReadError("SQL Error on Table: DEBContacts :-", e, "sysc_SendSMS_By_TxTp");
    return false;
  }
  for (q.first(); !q.eof(); q.next()) {
    const std::string cellPhone = q.fieldByName("CellPhone").asString();
    if (!isBlankText(cellPhone)) sendTo(cellPhone);
  }
  return true;
}

bool syssms_Process_Contact_OTP() {
  auto& q = recipientQuery();
  prepare(q, "qrySMSRecipients");
  q.addSql("SELECT [Account], [Title], [Name], [Surname], [CellPhone], [Status] ");
  q.addSql(" FROM DEBContacts WITH (NOLOCK) ");
  q.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  q.addSql(" AND [Branch] = " + sqlQuote(gSHDEB));
  q.addSql(" AND [Account] = " + sqlQuote(SMSContext.Account));
  q.addSql(std::string(" AND [SMSOTP] = ") + "'Y'");
  q.addSql(" ORDER BY [PrtySeq] ");
  try {
    q.open();
  } catch (const std::exception& e) {
    showReadError("SQL Error on Table: DEBContacts :-", e, "sysc_SendSMS_By_TxTp");
    return false;
  }
  for (q.first(); !q.eof(); q.next()) {
    const std::string cellPhone = q.fieldByName("CellPhone").asString();
    if (oneTimePasswordMode()) syssms_Write_OTP(cellPhone);
    sendTo(cellPhone);
  }
  return true;
}

namespace {

// A VIP member is found by card or cell number; the first row's cell number gets the
// one-time password row and the message. The two routines differ only in their
// statement's first lines.
bool processVIPMember(std::initializer_list<const char*> selectLines, const char* routine) {
  auto& q = recipientQuery();
  prepare(q, "qrySMSRecipients");
  for (const char* line : selectLines) q.addSql(line);
  // Account is matched against both the card number and the cell number.
  q.addSql(" WHERE [VIPCardNo] = " + sqlQuote(SMSContext.Account));
  q.addSql(" OR [CellNo] = " + sqlQuote(SMSContext.Account));
  try {
    q.open();
  } catch (const std::exception& e) {
    showReadError("SQL Error on Table: POSVIPMembers :-", e, routine);
    return false;
  }
  // Finding no member is not an error. With several matches, only the first row's cell number is
  // used.
  if (q.isEmpty()) return true;
  q.first();
  const std::string cellNo = q.fieldByName("CellNo").asString();
  syssms_Write_OTP(cellNo);
  sendTo(cellNo);
  return true;
}

}  // namespace

bool syssms_Process_VIPMember_SMS() {
  return processVIPMember({"SELECT [Name], [CellNo] ", " FROM POSVIPMembers WITH (NOLOCK) "},
                          "syssms_Process_VIPMember_SMS");
}

bool syssms_Process_VIPMember_OTP() {
  return processVIPMember({"SELECT [Name], [CellNo] FROM POSVIPMembers WITH (NOLOCK)"},
                          "syssms_Process_VIPMember_OTP");
}

bool syssms_Write_OTP(const std::string& CellNo) {
  const auto& c = SMSContext;
  // Values follow the column order of the statement: Status is "0", the OTP is its decimal text,
  // and UpdDate, UpdTime and DocNo are empty.
  const std::string values[] = {gCO,         gBranch,       c.TxTp,         c.TxTpKey,    "0",
                                std::to_string(c.OTP),      CellNo,         sg_GetDate(0), sg_GetTime(),
                                gUserCode,   gComputerName, "",             "",           "",
                                c.Message};
  std::string sql = std::string("INSERT INTO SysTxanOTP ( ") +
                    "[CO], [Branch], [TxTp], [TxTpKey], [Status], [OTP], [CellNo], [ReqDate], [ReqTime],  " +
                    "[ReqUser], [ReqMacID], [UpdDate], [UpdTime], [DocNo], [SMSMessage]   " + " ) VALUES ( ";
  const std::size_t count = std::size(values);
  for (std::size_t i = 0; i < count; ++i) sql += sqlQuote(values[i]) + (i + 1 < count ? "," : ")");
  sg_AddSQL(sql, "NEW");
  // The statement is run at once through qvn_ExecSQL, whose result is returned.
  return gData->qvn_ExecSQL(1);
}

}  // namespace qvn
