#include "download/branches.h"

#include <array>
#include <string>

#include "download/queries_closed.h"
#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// The 19 columns written; the store's other columns keep their defaults.
constexpr std::array<SqlColumn, 19> kBranchColumns{{
    {"CO"}, {"Branch"}, {"BRName"}, {"BRBusAddress1"}, {"BRBusAddress2"}, {"BRBusAddress3"},
    {"BRBusAddress4"}, {"BRPostAddress1"}, {"BRPostAddress2"}, {"BRPostAddress3"},
    {"BRPostAddress4"}, {"BRTel"}, {"BRFax"}, {"BREmail"}, {"TradingBranch"},
    {"BranchCategory"}, {"BranchType"}, {"Online"}, {"ShortName"}}};

}  // namespace

bool sysbr_Process() {
  QueriesClosedOnExit closeQueries{&gData->remQuery1};
  const TTriggerRecord& t = HeadOfficeTrigger;
  if (!sysbr_GetSourceData()) {
    HeadOfficeTrigger.ReturnMsg = "[" + t.TxTp + "] - Source Data not Found : Company - " + t.CO;
    sys_LogMsg(HeadOfficeTrigger.ReturnMsg);
    return false;
  }
  // The deletes wait in the batch and commit with the inserts.
  sg_ClearSQL();
  if (!sysbr_DeleteTarget()) {
    HeadOfficeTrigger.ReturnMsg = "ERROR Deleting Old Branches";
    return false;
  }
  if (!sysbr_AddTarget()) {
    HeadOfficeTrigger.ReturnMsg = "ERROR Writing New Branch Records";
    return false;
  }
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool sysbr_GetSourceData() {
  const std::string& co = HeadOfficeTrigger.CO;
  db::Query& query = gData->remQuery1;
  const bool opened = openSourceRows(
      query, {"SELECT * FROM SysBranch WITH (NOLOCK) ", " WHERE CO = " + sqlQuote(co), " ORDER BY Branch "},
      [&](const std::string& reason) {
        sys_LogMsg("[SysBranch-sysbr_GetSourceData] : ERROR - Reading SYSBRANCH " + co + CR + reason);
      });
  return opened && !query.isEmpty();
}

bool sysbr_DeleteTarget() {
  return sg_AddSQL("DELETE FROM SYSBranch " + std::string(" WHERE CO = ") + sqlQuote(HeadOfficeTrigger.CO));
}

bool sysbr_AddTarget() {
  addRowInserts("SYSBRANCH", sqlColumnList(kBranchColumns, ","), kBranchColumns, gData->remQuery1);
  return gData->qvn_ExecSQL(1);
}

}  // namespace qvn
