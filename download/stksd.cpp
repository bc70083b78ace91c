/*
 * Copies one sub-department of the company from head office into the store. subDepartment()
 * describes the row, keyed by company, department code (the trigger's StockCode) and
 * sub-department code (the trigger's LinkCode), and QVN_REPLACING_MODULE binds the stksd steps to
 * that description.
 */
#include "download/stksd.h"

#include <array>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr std::array<SqlColumn, 8> kSubDeptColumns{{{"CO"}, {"DeptCode"}, {"Subdept"}, {"Description"},
                                                    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

RowReplacement subDepartment() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const KeyValues key = {{"CO", t.CO}, {"DeptCode", t.StockCode}, {"SubDept", t.LinkCode}};
  const std::string notFound = "[" + t.TxTp + "] - Sub-Dept Source Data not Found";
  ReplacedTable table = keyedRows(gData->remQuery1, "STKSubDept", key, kSubDeptColumns);
  // The delete statement, insert table and name set here replace what keyedRows built.
  table.remove = "DELETE FROM sTKSubDept ";
  table.insertTable = "STKSUBDEPT";
  // The log line carries no codes; the row's message appends them. For example, department D1 and
  // sub-department S2 end it with "[D1] S2".
  table.texts = {.notFoundLog = notFound,
                 .notFoundMessage = notFound + " [" + t.StockCode + "] " + t.LinkCode,
                 .readErrorLog = "[" + t.TxTp + "] SQL Error Reading stksdept : " + CR};
  table.name = "STKSubDept";
  return {.tables = {table}};
}

}  // namespace

SqlColumns subDeptColumns() { return kSubDeptColumns; }

QVN_REPLACING_MODULE(stksd, subDepartment)

}  // namespace qvn
