/*
 * Replaces the company's stock variant codes in the store by head office's. variants() describes
 * the one table keyed by company, and QVN_REPLACING_MODULE binds the stkvr steps to it.
 */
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
  // Both the select and the delete statement replace what keyedRows built for this table.
  table.select = "SELECT * FROM StkVariant WITH (NOLOCK) ";
  table.remove = "DELETE FROM StkVariant";
  const std::string readError = std::string("SQL Error Reading STKVariant") + CR;
  table.texts = {.notFoundLog = "[" + HeadOfficeTrigger.TxTp + "] - Source Data not Found : STKVariant",
                 .notFoundMessage = "No Source Data found for STKVariant",
                 .readErrorLog = readError,
                 .readErrorMessage = readError};
  // A failed write reports this one fixed message, since the whole company's variant list is
  // replaced at once.
  return {.tables = {table}, .writeFailedMessage = "Error Adding New Source Data for : STKVariant "};
}

}  // namespace

QVN_REPLACING_MODULE(stkvr, variants)

}  // namespace qvn
