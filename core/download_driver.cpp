#include "core/download_driver.h"

#include <exception>

#include "core/cycle_control.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {
namespace {

// The write-back names the service this way in the head-office queue.
constexpr const char* kProcessUser = "Marlowpike";

}  // namespace

void shq_ReadSvrTrig() {
  sys_LogMsg("Reading SvrTrig on [" + shq_HQHost + "] " + shq_HQDBase + "...", 0, 0);
  db::Query& query = gData->remQryTrig;
  prepareRead(query);
  query.addSql("SELECT TOP(200) * FROM SvrTrig WITH (NOLOCK) ");
  query.addSql(" WHERE CO = " + sqlQuote(gCO));
  query.addSql(" AND Branch = " + sqlQuote(gBranch));
  query.addSql(" AND Status = " + sqlQuote("0"));
  query.addSql(" ORDER BY RecID ");
  try {
    query.open();
    if (query.isEmpty()) {
      sys_LogMsg("--> NO Head-Office Records to Process", 0, 0);
      return;
    }
    const std::string count = std::to_string(query.recordCount());
    sys_LogMsg("Head Office Trigger Records Found to Process : " + count, 0, 0);
    shq_ProcessSvrTrig();
    sys_LogMsg(count + "Head Office Trigger Records Processed...", 0, 0);
  } catch (...) {
    // Also what a module lets escape: the row being worked and the rest keep "0" and
    // come back next cycle, unless that row has now failed this way too often.
    sys_LogMsg("SQL Error reading SVRTRIG on [" + shq_HQHost + "] " + shq_HQDBase + CR +
                   exceptionText(std::current_exception()),
               0, 0);
  }
}

void shq_ProcessSvrTrig() {
  db::Query& query = gData->remQryTrig;
  TTriggerRecord& trigger = HeadOfficeTrigger;
  const std::size_t total = query.recordCount();
  query.first();
  // A close asked for during the pass leaves the rows not yet begun for the next start.
  for (std::size_t i = 1; i <= total && !query.eof() && !gCycleCloseRequested; ++i, query.next()) {
    trigger = readTriggerRow(query);
    sys_LogMsg("Processing HeadOffice Trigger : " + std::to_string(i) + "/" + std::to_string(total) +
                   " - [" + trigger.TxTp + "]",
               0, 0);
    trigger.Status = "5";
    trigger.ReturnMsg.clear();
    std::string message;
    std::string detail;
    // Nothing a module left behind may run in the next module's batch.
    sg_ClearSQL();

    if (isBlankText(trigger.TxTp)) {
      message = "ERROR - TxTp is Blank";
      trigger.Status = "1";
    } else {
      const std::int64_t recId = trigger.RecID;
      dispatchCountingEscapes(
          downloadEscapedErrors, trigger,
          [&] {
            DispatchResult result = dispatchTrigger(downloadDispatchTable, trigger);
            message = std::move(result.message);
            detail = std::move(result.detail);
          },
          [recId](const std::string& status, const std::string& failure) {
            shq_UpdateSvrTrig(status, failure, recId);
          });
    }

    if (trigger.Status == "5")
      message = "Transaction Type NOT Handled by the Server";
    else if (trigger.Status == "9")
      message = "Processed Successfully" + detail;

    sys_LogMsg("[" + trigger.TxTp + "] - " + message, 0, 0);
    if (!trigger.Status.empty()) shq_UpdateSvrTrig(trigger.Status, message, trigger.RecID);
  }
}

bool shq_UpdateSvrTrig(const std::string& Status, const std::string& Message, std::int64_t RecID) {
  const std::string statement =
      "UPDATE SVRTrig SET " + std::string(" Status = ") + sqlQuote(Status) + "," +
      " ReturnMsg = " + sqlQuote(firstCharacters(Message, kReturnMsgChars)) + "," +
      " ProcessDate = " + sqlQuote(sg_GetDate(0)) + "," +
      " ProcessTime = " + sqlQuote(sg_GetTime()) + "," +
      " ProcessUser = " + sqlQuote(kProcessUser) + "," +
      " ProcessMacID = " + sqlQuote(gComputerName) +
      " WHERE RecID = " + sqlQuote(RecID);
  db::Connection& remote = gData->RemoteDB;
  db::Query& update = gData->remUpdSQL;
  try {
    remote.begin();
    // One line: a message's own line breaks reach the column unchanged.
    update.clearSql();
    update.addSql(statement);
    update.execute();
    remote.commit();
    return true;
  } catch (...) {
    const std::string reason = exceptionText(std::current_exception());
    remote.rollback();
    saveErrorFile(sqlFolderFile("SQLError-RemoteDB.TXT"), statement);
    sys_LogMsg("SQL Error Writing to REMOTE SVRTRIG TABLE" + reason, 0, 0);
    return false;
  }
}

void resetDownloadDriver() {
  shq_HQHost.clear();
  shq_HQDBase.clear();
  downloadDispatchTable.clear();
  downloadEscapedErrors.clear();
}

}  // namespace qvn
