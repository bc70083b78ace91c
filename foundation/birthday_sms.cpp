// The day's birthday greetings, sent at the end of every log-in. The EMPTxans rows are
// the memory of what was sent: an employee with a "POSEMP" row of today is skipped.
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/login.h"
#include "foundation/session.h"
#include "foundation/sms.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {

namespace {

constexpr const char* kTxTp = "POSEMP";

// The left join counts, per employee of the current company and branch, the EMPTxans rows of type
// POSEMP dated today; SMSSent 0 means no greeting yet. Employees match when their BirthDate equals
// today's date in the five characters from position 6. Every value is quoted through sqlQuote.
std::string birthdaySelect(const std::string& today) {
  return std::string("SELECT T0.[EmplNo], T0.[EmplName], T0.[BirthDate], T0.[IDNo], T0.[Telephone], T0.[CellPhone], ") +
         " COUNT(T1.EmplNo) AS [SMSSent]" + " FROM EMPMaster T0 WITH (NOLOCK)" + " LEFT OUTER JOIN EMPTxans T1" +
         " ON T1.[CO] = T0.[CO]" + " AND T1.[Branch] = T0.[Branch]" + " AND T1.[EmplNo] = T0.[EmplNo]" +
         " AND T1.[TranDate] = " + sqlQuote(today) + " AND T1.[TxTp] = " + sqlQuote(kTxTp) +
         " WHERE T0.[CO] = " + sqlQuote(gCO) + " AND T0.[Branch] = " + sqlQuote(gBranch) +
         " AND SUBSTRING(T0.[BirthDate], 6, 5) = SUBSTRING(" + sqlQuote(today) + ", 6, 5)" +
         " GROUP BY T0.[EmplNo], T0.[EmplName], T0.[BirthDate], T0.[IDNo], T0.[Telephone], T0.[CellPhone]" +
         " ORDER BY [EmplName]";
}

}  // namespace

// False when no employee matches or an insert fails; a read error is shown and raised again.
bool sli_Process_Birthday_SMSs() {
  const std::string today = sg_GetDate(0);
  db::Query q(gData->Quorvan, "qryBirthdays");
  setReadOptions(q);
  q.addSql(birthdaySelect(today));
  try {
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: [EMPMaster] :-") + CR + e.what(), kQueryUnitName,
                       "sli_Process_Birthday_SMSs");
    throw;
  }
  if (q.isEmpty()) return false;

  for (q.first(); !q.eof(); q.next()) {
    if (q.fieldByName("SMSSent").asInteger() > 0) continue;
    const std::string emplNo = q.fieldByName("EmplNo").asString();
    syssms_Clear();
    SMSContext.TxTp = kTxTp;
    SMSContext.Account = emplNo;
    SMSContext.AccName = q.fieldByName("EmplName").asString();
    SMSContext.TranDate = q.fieldByName("BirthDate").asString();
    // Not processed (no template, a failed read): no row, so the next log-in tries again.
    if (!syssms_Process_TxTp()) continue;

    // Field order matches the column list below: Details takes the cell phone, Reference the ID
    // number, DrCr is empty and Amount is zero.
    const std::string values[] = {gCO,  gBranch, emplNo, sg_GetDate(0), kTxTp, q.fieldByName("CellPhone").asString(),
                                  q.fieldByName("IDNo").asString(), "", "0"};
    std::string sql = std::string("INSERT INTO EMPTxans ( ") +
                      "[CO], [Branch], [EmplNo], [TranDate], [TxTp], [Details], [Reference], [DrCr], [Amount]" +
                      " ) VALUES ( ";
    const std::size_t count = std::size(values);
    // Quotes each value and closes the list after the last one instead of adding a comma.
    for (std::size_t i = 0; i < count; ++i) sql += sqlQuote(values[i]) + (i + 1 < count ? "," : ")");
    // Each employee's row is its own batch in memo 1, run at once. A failed insert stops the loop,
    // so employees later in name order wait for the next log-in.
    sg_AddSQL(sql, "NEW");
    if (!gData->qvn_ExecSQL(1)) return false;
  }
  return true;
}

}  // namespace qvn
