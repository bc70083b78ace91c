/*
 * Implements the shared upload steps on session-wide state: the current BranchTrigger, the data
 * module and SQL batch no. 1.
 */
#include "upload/upload_steps.h"

#include "core/hq_svr_trig.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {

void openKeyedRead(db::Query& query, std::string_view selectLine, const KeyValues& keys,
                   std::string_view lastLine) {
  prepareRead(query);
  query.addSql(std::string(selectLine));
  // One addSql per key line, so the conditions reach the query line by line after the select.
  for (std::string& line : keyLines(keys)) query.addSql(std::move(line));
  if (!lastLine.empty()) query.addSql(std::string(lastLine));
  query.open();
}

std::string sourceNotFound(std::string_view table, std::string_view branch, std::string_view key) {
  // Branch "B1", key "77" and a trigger of CO "01", TxTp "POSVCA" give "[999999] Source
  // POSVOUCHERS NOT FOUND : [01/B1] [POSVCA] [77]".
  const TTriggerRecord& t = BranchTrigger;
  return "[999999] Source " + std::string(table) + " NOT FOUND : [" + t.CO + "/" + std::string(branch) + "] [" +
         t.TxTp + "] [" + std::string(key) + "]";
}

bool addUploadHQSvrTrig(std::string_view failurePrefix) {
  THQSvrTrig trig(gData->Quorvan);
  trig.Prepare();
  copyTriggerToHQSvrTrig(BranchTrigger, trig);
  const std::string result = trig.GenerateSQL();
  // GenerateSQL returns "0" on success; any other result is the failure text, put after the
  // prefix.
  if (result != "0") {
    BranchTrigger.ReturnMsg = std::string(failurePrefix) + result;
    return false;
  }
  // Only a built row reaches the batch.
  sg_AddSQL(trig.ReturnSQL());
  return true;
}

bool writeHeadOffice(std::string_view what) {
  if (gData->rem_ExecSQL(1)) return true;
  BranchTrigger.ReturnMsg = "SQL Error Writing " + std::string(what) + " : " + gErrorMessage;
  return false;
}

ModuleCallScope::~ModuleCallScope() {
  // Runs on any exit, exception included; queries close before the batch is emptied.
  for (db::Query* query : queries_) query->close();
  sg_ClearSQL();
}

}  // namespace qvn
