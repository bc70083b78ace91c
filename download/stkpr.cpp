#include "download/stkpr.h"

#include <array>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// Property rows carry no DTO columns.
constexpr std::array<SqlColumn, 4> kPropertyColumns{
    {{"CO"}, {"PropNo", ColumnKind::Integer}, {"PropCode"}, {"PropDescription"}}};

RowReplacement properties() {
  ReplacedTable table =
      keyedRows(gData->remQuery1, "STKProperty", {{"CO", HeadOfficeTrigger.CO}}, kPropertyColumns);
  table.texts = {.notFoundMessage = "[" + HeadOfficeTrigger.TxTp + "] - Source Data not Found",
                 .readErrorLog = "SQL ERROR - Reading STKProperty : ",
                 .readErrorMessage = std::string("SQL Error Reading : STKProperty") + CR};
  // A failed batch is reported: "SQL Error Writing STKProperty : " + the reason.
  return {.tables = {table}};
}

}  // namespace

QVN_REPLACING_MODULE(stkpr, properties)

}  // namespace qvn
