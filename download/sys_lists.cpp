#include "download/sys_lists.h"

#include <array>
#include <string>
#include <string_view>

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
  std::string_view select;         // head-office read; " WHERE CO = " follows
  std::string_view readError;      // logged with the trigger's StockCode and the reason
  std::string_view deleteFrom;     // " WHERE CO = " follows
  bool byModule;                   // rows of the module in the trigger's StockCode only
  std::string_view insertTable;
  std::string_view columnList;     // as written between the brackets
  SqlColumns columns;
  bool branchFromTrigger;          // [Branch] is the trigger's, not the head-office row's
  std::string_view notFound;       // after "[" + TxTp + "] - "
  std::string_view insertFailed;   // the company follows
};

constexpr SysList kSalesreps{
    "SELECT * FROM SysSalesreps WITH (NOLOCK)", "SQL ERROR - Reading SysSalesreps : ",
    "DELETE FROM SysSalesreps ", false, "SYSSALESREPS",
    "[CO], [Branch], [RepCode], [RepName], [SaprepCode], [Earncomm]   ", kRepColumns, false,
    "Source Salesrep Data not Found", "SQL Error Adding Target Salesreps for Company: "};

constexpr SysList kAssemblers{
    "SELECT * FROM SysAssemblers WITH (NOLOCK)", "SQL ERROR - Reading SysAssemblers : ",
    "DELETE FROM SysAssemblers ", false, "SysAssemblers",
    "[CO], [Branch], [AssmCode], [AssmName], [CrdAccount]   ", kAssemblerColumns, false,
    "Source Assemblers Data not Found", "SQL Error Adding Target Assemblers for Company: "};

constexpr SysList kMessages{
    "SELECT * FROM SysMessage WITH (NOLOCK)", "SQL ERROR - Reading SYSMessage : ",
    "DELETE FROM SYSMessage", true, "SYSMESSAGE",
    "[CO], [Branch], [ModCode], [MsgCode], [MsgName], [Msgtext]   ", kMessageColumns, true,
    "Source Messages Data not Found", "SQL Error Adding Target SYSMESSAGE for Company: "};

// The store's rows of the company (and module) and head office's that replace them. A
// failed read counts as finding none.
RowReplacement listRows(const SysList& list) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  KeyValues keys = {{"CO", t.CO}};
  if (list.byModule) keys.push_back({"ModCode", t.StockCode});
  ReplacedTable table;
  table.source = &gData->remQuery1;
  table.select = list.select;
  table.keys = keys;
  table.remove = list.deleteFrom;
  table.deleteKeys = keys;
  table.insertTable = list.insertTable;
  table.columnList = list.columnList;
  table.columns = list.columns;
  if (list.branchFromTrigger) table.fixedValues = {{"Branch", t.Branch}};
  const std::string notFound = "[" + t.TxTp + "] - " + std::string(list.notFound);
  table.texts = {.notFoundLog = notFound,
                 .notFoundMessage = notFound,
                 .readErrorLog = std::string(list.readError) + t.StockCode + CR};
  return {.tables = {table}, .writeFailedMessage = std::string(list.insertFailed) + t.CO};
}

RowReplacement salesreps() { return listRows(kSalesreps); }
RowReplacement assemblers() { return listRows(kAssemblers); }
RowReplacement messages() { return listRows(kMessages); }

}  // namespace

// Each kind's entry and steps run the one shape over its line of the table above.
QVN_REPLACING_MODULE(sysrep, salesreps)
QVN_REPLACING_MODULE(sysasm, assemblers)
QVN_REPLACING_MODULE(sysmsg, messages)

}  // namespace qvn
