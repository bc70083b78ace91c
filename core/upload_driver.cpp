#include "core/upload_driver.h"

#include <exception>
#include <vector>

#include "core/cycle_control.h"
#include "core/hq_svr_trig.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {

TriggerRoute cmnmacUploadRoute() {
  return {.match = TriggerMatch::Whole, .code = "CMNMAC", .entry = sbr_CMNMAC_Process};
}

void setUploadModuleRoutes(const TriggerDispatchTable& routes) {
  uploadDispatchTable = {cmnmacUploadRoute()};
  uploadDispatchTable.insert(uploadDispatchTable.end(), routes.begin(), routes.end());
}

void resetUploadDriver() {
  sbr_StoreHost.clear();
  sbr_StoreDBase.clear();
  setUploadModuleRoutes({});
  uploadEscapedErrors.clear();
}

void sbr_ReadSvrTrig() {
  sys_LogMsg("Reading SvrTrig on [" + sbr_StoreHost + "] " + sbr_StoreDBase + "...", 0, 0);
  db::Query& q = gData->vQryTrig;
  prepareRead(q);
  q.addSql("SELECT TOP(200) * FROM SvrTrig WITH (NOLOCK) ");
  q.addSql(" WHERE CO = " + sqlQuote(gCO));
  q.addSql(" AND Branch = " + sqlQuote(gBranch));
  q.addSql(" AND Status = " + sqlQuote("0"));
  q.addSql(" ORDER BY RecID ");
  try {
    q.open();
    if (q.isEmpty()) {
      sys_LogMsg("NO BRANCH TRIGGERS TO PROCESS", 0, 0);
    } else {
      const std::string n = std::to_string(q.recordCount());
      sys_LogMsg("Records Found to Process : " + n, 0, 0);
      sbr_ProcessSvrTrig();
      sys_LogMsg(n + " Records Processed...", 0, 0);
    }
  } catch (...) {
    // The row being worked and those after it keep "0" for the next cycle, unless that
    // row has now failed this way too often.
    sys_LogMsg(std::string("SQL Error reading Branch SVRTRIG") + CR +
                   exceptionText(std::current_exception()),
               0, 0);
  }
  q.close();
}

void sbr_ProcessSvrTrig() {
  db::Query& q = gData->vQryTrig;
  // The rows are taken before any module runs, so nothing a module does to the
  // store's queries can change the pass.
  std::vector<TTriggerRecord> rows;
  for (q.first(); !q.eof(); q.next()) rows.push_back(readTriggerRow(q));

  const std::size_t n = rows.size();
  // A close asked for during the pass leaves the rows not yet begun for the next start.
  for (std::size_t i = 0; i < n && !gCycleCloseRequested; ++i) {
    BranchTrigger = rows[i];
    sys_LogMsg("Processing : " + std::to_string(i + 1) + "/" + std::to_string(n) + " - [" +
                   BranchTrigger.TxTp + "]",
               0, 0);
    BranchTrigger.Status = "5";
    BranchTrigger.ReturnMsg.clear();
    std::string message;
    // Nothing an earlier row left in the batch may run with this row's statements.
    sg_ClearSQL();

    if (isBlankText(BranchTrigger.TxTp)) {
      message = "ERROR - TxTp is Blank";
      BranchTrigger.Status = "1";
    } else {
      const std::int64_t recId = BranchTrigger.RecID;
      dispatchCountingEscapes(
          uploadEscapedErrors, BranchTrigger,
          [&] { message = dispatchTrigger(uploadDispatchTable, BranchTrigger).message; },
          [recId](const std::string& status, const std::string& failure) {
            sbr_UpdateSvrTrig(status, failure, recId);
          });
    }
    if (BranchTrigger.Status == "5")
      message = "Transaction Type NOT Handled by the Server";
    else if (BranchTrigger.Status == "9")
      message = "Processed Successfully";

    sys_LogMsg("[" + BranchTrigger.TxTp + "] - " + message, 0, 0);
    if (!BranchTrigger.Status.empty())
      sbr_UpdateSvrTrig(BranchTrigger.Status, message, BranchTrigger.RecID);
  }
}

bool sbr_UpdateSvrTrig(const std::string& Status, const std::string& Message, std::int64_t RecID) {
  const std::string sql = "UPDATE SvrTrig SET " + std::string(" Status = ") + sqlQuote(Status) +
                          "," + " ReturnMsg = " + sqlQuote(firstCharacters(Message, kReturnMsgChars)) +
                          "," + " ProcessDate = " + sqlQuote(sg_GetDate(0)) + "," +
                          " ProcessTime = " + sqlQuote(sg_GetTime()) + "," + " ProcessUser = " +
                          sqlQuote("BRSERVER") + "," + " ProcessMacID = " + sqlQuote(gComputerName) +
                          " WHERE RECID = " + sqlQuote(RecID);
  sg_AddSQL(sql, "NEW");
  return gData->qvn_ExecSQL(1);
}

bool sbr_CMNMAC_Process() {
  {
    THQSvrTrig trig(gData->Quorvan);
    trig.Prepare();
    copyTriggerToHQSvrTrig(BranchTrigger, trig);
    const std::string result = trig.GenerateSQL();
    if (result != "0") {
      // Nothing goes to head office when the row cannot be built.
      BranchTrigger.ReturnMsg = "[110003] Error Generating HQSvrTrig: " + result;
      return false;
    }
    sg_AddSQL(trig.ReturnSQL(), "NEW");
  }
  if (!runUploadBatch()) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool runUploadBatch() {
  if (gData->rem_ExecSQL(1)) return true;
  BranchTrigger.ReturnMsg = gErrorMessage;
  gErrorMessage.clear();
  return false;
}

}  // namespace qvn
