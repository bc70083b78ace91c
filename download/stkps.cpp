#include "download/stkps.h"

#include <array>
#include <string>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// Every value copied as text, Units included.
constexpr std::array<SqlColumn, 8> kPackColumns{{{"CO"}, {"PackSize"}, {"Description"}, {"Units"},
                                                 {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

// RecID of the store's row, 0 when the store has none.
std::int64_t targetRecID = 0;

const std::string kReadError = std::string("SQL Error Reading : STKPack") + CR;

RowReplacement pack() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  ReplacedTable table =
      keyedRows(gData->remQuery1, "STKPack", {{"CO", t.CO}, {"PackSize", t.StockCode}}, kPackColumns);
  // The store's row is deleted by its RecID, when it has one.
  table.deleteKeys = {{"RecID", std::to_string(targetRecID)}};
  if (targetRecID == 0) table.remove.clear();
  table.columnList = sqlPlainColumnList(kPackColumns, ",");
  table.firstRowOnly = true;
  table.texts = {.notFoundMessage = "[" + t.TxTp + "] - Source Data not Found : " + t.StockCode,
                 .readErrorLog = "SQL ERROR - Reading STKPack : ",
                 .readErrorMessage = kReadError};
  return {.tables = {table}};
}

bool deleteOnly() { return HeadOfficeTrigger.TxTp == "STKPSD"; }

}  // namespace

bool stkps_Process() {
  targetRecID = 0;
  QueryCloser closeQueries({&gData->remQuery1, &gData->vQuery1});
  if (!stkps_GetSourceData() || !stkps_GetTargetRecID()) return false;
  stkps_DeleteTarget();
  // The delete and the insert run as one batch; a failure is reported, never "9".
  if (!(deleteOnly() ? runReplaceBatch(pack()) : stkps_AddTarget())) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stkps_GetSourceData() { return readReplacedSources(pack()); }

bool stkps_GetTargetRecID() {
  const RowReplacement replacement = pack();
  db::Query& target = gData->vQuery1;
  if (!readTargetRows(replacement.tables.front(), target,
                      {.readErrorLog = kReadError, .readErrorMessage = kReadError}))
    return false;
  if (!target.isEmpty()) targetRecID = target.fieldByName("RecID").asInteger();
  return true;
}

bool stkps_DeleteTarget() { return addReplacedDeletes(pack()); }

bool stkps_AddTarget() { return writeReplacedRows(pack()); }

}  // namespace qvn
