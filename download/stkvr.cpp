#include "download/stkvr.h"

#include <array>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr std::array<SqlColumn, 7> kVariantColumns{{{"CO"}, {"VariantCode"}, {"Description"},
                                                    {"DTODate"}, {"DTOTime"}, {"DTOUser"},
                                                    {"DTOMacID"}}};

RowReplacement variants() {
  ReplacedTable table =
      keyedRows(gData->remQuery1, "STKVariant", {{"CO", HeadOfficeTrigger.CO}}, kVariantColumns);
  table.select = "SELECT * FROM StkVariant WITH (NOLOCK) ";
  table.remove = "DELETE FROM StkVariant";
  const std::string readError = std::string("SQL Error Reading STKVariant") + CR;
  table.texts = {.notFoundLog = "[" + HeadOfficeTrigger.TxTp + "] - Source Data not Found : STKVariant",
                 .notFoundMessage = "No Source Data found for STKVariant",
                 .readErrorLog = readError,
                 .readErrorMessage = readError};
  return {.tables = {table}, .writeFailedMessage = "Error Adding New Source Data for : STKVariant "};
}

}  // namespace

bool stkvr_Process() {
  return replaceProcess(variants(), {stkvr_GetSourceData, stkvr_DeleteTarget, stkvr_AddTarget});
}

bool stkvr_GetSourceData() { return readReplacedSources(variants()); }

// Opens the batch that the inserts complete: the list is replaced in one transaction.
bool stkvr_DeleteTarget() { return addReplacedDeletes(variants()); }

bool stkvr_AddTarget() { return writeReplacedRows(variants()); }

}  // namespace qvn
