#include "download/sys_lists.h"

#include <array>
#include <string>
#include <string_view>

#include "download/queries_closed.h"
#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr std::array<SqlColumn, 6> kRepColumns{
    {{"CO"}, {"Branch"}, {"RepCode"}, {"RepName"}, {"SaprepCode", ColumnKind::Integer}, {"Earncomm"}}};
constexpr std::array<SqlColumn, 5> kAssemblerColumns{
    {{"CO"}, {"Branch"}, {"AssmCode"}, {"AssmName"}, {"CrdAccount"}}};
constexpr std::array<SqlColumn, 6> kMessageColumns{
    {{"CO"}, {"Branch"}, {"ModCode"}, {"MsgCode"}, {"MsgName"}, {"Msgtext"}}};

// What differs between the three kinds.
struct SysList {
  std::string_view select;         // head-office read, then " WHERE CO = "
  std::string_view readError;      // logged with the trigger's StockCode
  std::string_view deleteFrom;     // then " WHERE CO = "
  bool byModule;                   // also " AND ModCode = " the trigger's StockCode
  std::string_view insertTable;
  std::string_view columnList;     // as written between the brackets
  SqlColumns columns;
  bool branchFromTrigger;          // [Branch] is the trigger's, not the head-office row's
  std::string_view notFound;       // after "[" + TxTp + "] - "
  std::string_view deleteFailed;   // after "[" + TxTp + "] - ", then StockCode
  std::string_view insertFailed;   // then the company
};

constexpr SysList kSalesreps{
    "SELECT * FROM SysSalesreps WITH (NOLOCK)", "SQL ERROR - Reading SysSalesreps : ",
    "DELETE FROM SysSalesreps ", false, "SYSSALESREPS",
    "[CO], [Branch], [RepCode], [RepName], [SaprepCode], [Earncomm]   ", kRepColumns, false,
    "Source Salesrep Data not Found", "Error Deleting Old Salesrep Data : ",
    "SQL Error Adding Target Salesreps for Company: "};

constexpr SysList kAssemblers{
    "SELECT * FROM SysAssemblers WITH (NOLOCK)", "SQL ERROR - Reading SysAssemblers : ",
    "DELETE FROM SysAssemblers ", false, "SysAssemblers",
    "[CO], [Branch], [AssmCode], [AssmName], [CrdAccount]   ", kAssemblerColumns, false,
    "Source Assemblers Data not Found", "Error Deleting Old Assemblers Data : ",
    "SQL Error Adding Target Assemblers for Company: "};

constexpr SysList kMessages{
    "SELECT * FROM SysMessage WITH (NOLOCK)", "SQL ERROR - Reading SYSMessage : ",
    "DELETE FROM SYSMessage", true, "SYSMESSAGE",
    "[CO], [Branch], [ModCode], [MsgCode], [MsgName], [Msgtext]   ", kMessageColumns, true,
    "Source Messages Data not Found", "Error Deleting Old Messages Data : ",
    "SQL Error Adding Target SYSMESSAGE for Company: "};

// " WHERE CO = 'co'", then " AND ModCode = 'module'" for the messages.
std::string listCondition(const SysList& list) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  std::string condition = " WHERE CO = " + sqlQuote(t.CO);
  if (list.byModule) condition += " AND ModCode = " + sqlQuote(t.StockCode);
  return condition;
}

bool syslist_GetSourceData(const SysList& list) {
  db::Query& query = gData->remQuery1;
  const bool opened = openSourceRows(query, {std::string(list.select) + listCondition(list)},
                                     [&](const std::string&) {
                                       sys_LogMsg(std::string(list.readError) + HeadOfficeTrigger.StockCode);
                                     });
  return opened && !query.isEmpty();
}

bool syslist_DeleteTarget(const SysList& list) {
  return sg_AddSQL(std::string(list.deleteFrom) + listCondition(list));
}

bool syslist_AddTarget(const SysList& list) {
  const std::string& branch = HeadOfficeTrigger.Branch;
  addRowInserts(list.insertTable, list.columnList, list.columns, gData->remQuery1,
                [&](const SqlColumn& column, const db::Query& row) {
                  if (list.branchFromTrigger && column.name == "Branch") return branch;
                  return columnText(row, column);
                });
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = std::string(list.insertFailed) + HeadOfficeTrigger.CO;
  return false;
}

bool syslist_Process(const SysList& list) {
  QueriesClosedOnExit closeQueries{&gData->vQuery1, &gData->remQuery1};
  const TTriggerRecord& t = HeadOfficeTrigger;
  const std::string head = "[" + t.TxTp + "] - ";
  if (!syslist_GetSourceData(list)) {
    HeadOfficeTrigger.ReturnMsg = head + std::string(list.notFound);
    sys_LogMsg(HeadOfficeTrigger.ReturnMsg);
    return false;
  }
  // The delete waits in the batch and commits with the inserts.
  sg_ClearSQL();
  if (!syslist_DeleteTarget(list)) {
    HeadOfficeTrigger.ReturnMsg = head + std::string(list.deleteFailed) + t.StockCode;
    sys_LogMsg(HeadOfficeTrigger.ReturnMsg);
    return false;
  }
  if (!syslist_AddTarget(list)) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

}  // namespace

bool sysrep_Process() { return syslist_Process(kSalesreps); }
bool sysasm_Process() { return syslist_Process(kAssemblers); }
bool sysmsg_Process() { return syslist_Process(kMessages); }

}  // namespace qvn
