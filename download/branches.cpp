#include "download/branches.h"

#include <array>
#include <string>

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

// The company's branches, in Branch order. A failed read counts as finding none.
RowReplacement branches() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  ReplacedTable table = keyedRows(gData->remQuery1, "SysBranch", {{"CO", t.CO}}, kBranchColumns);
  table.orderBy = " ORDER BY Branch ";
  table.remove = "DELETE FROM SYSBranch ";
  table.insertTable = "SYSBRANCH";
  const std::string notFound = "[" + t.TxTp + "] - Source Data not Found : Company - " + t.CO;
  table.texts = {.notFoundLog = notFound,
                 .notFoundMessage = notFound,
                 .readErrorLog = "[SysBranch-sysbr_GetSourceData] : ERROR - Reading SYSBRANCH " + t.CO + CR};
  return {.tables = {table}, .writeFailedMessage = "ERROR Writing New Branch Records"};
}

}  // namespace

// The old branches go only when the new ones are in: the service's own log-in reads
// its branch from this table.
QVN_REPLACING_MODULE(sysbr, branches)

}  // namespace qvn
