/*
 * Describes the departments download as a row replacement of two tables, both read for the
 * trigger's company: STKDept through remQuery1 and STKSubDept through remQuery2. Each table also
 * carries the texts logged when its read finds nothing or fails.
 */
#include "download/stkdp.h"

#include <array>

#include "download/replace_rows.h"
#include "download/stksd.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr std::array<SqlColumn, 9> kDeptColumns{{{"CO"}, {"DeptCode"}, {"Description"},
                                                 {"Defgp", ColumnKind::Float}, {"Pricerounding"},
                                                 {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

// The company's departments, then its sub-departments (none is accepted).
RowReplacement departments() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const KeyValues company = {{"CO", t.CO}};
  const std::string notFound = "[" + t.TxTp + "] - Department Source Data not Found";
  // Every table gets the same CO key and the same not-found texts; only the read-error log names
  // its own table.
  auto table = [&](db::Query& source, const std::string& name, SqlColumns columns) {
    ReplacedTable out = keyedRows(source, name, company, columns);
    out.texts = {.notFoundLog = notFound,
                 .notFoundMessage = notFound,
                 .readErrorLog = "[" + t.TxTp + "] SQL Error Reading " + name + " : " + CR};
    return out;
  };
  RowReplacement replacement{.tables = {table(gData->remQuery1, "STKDept", kDeptColumns),
                                        table(gData->remQuery2, "STKSubDept", subDeptColumns())}};
  // Index 1 is STKSubDept, so a company without sub-departments still gets its departments.
  replacement.tables[1].emptyAccepted = true;
  return replacement;
}

}  // namespace

QVN_REPLACING_MODULE(stkdp, departments)

}  // namespace qvn
