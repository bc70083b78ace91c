/*
 * Uploads the branch's stock balances to head office. Every STKBalance row of the company and
 * branch, or of one warehouse, is read into vQuery1. Each row becomes an update-or-insert
 * statement, and the statements are sent in runs of kBatchRows, each its own head-office
 * transaction. The warehouse filter comes from the trigger's StockCode and is held in
 * gWarehouseFilter for the read. ModuleQueriesClosed closes vQuery1 and vQuery2 however the upload
 * returns, and Status becomes "9" only when the read and every batch succeed.
 */
#include "upload/stock_balances.h"

#include <array>
#include <cstddef>
#include <exception>
#include <string>
#include <vector>

#include "core/sql_columns.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"

namespace qvn {
namespace {

constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The balance row as head office receives it, in statement order; the four stamps
// are this service's, every other value the store row's.
constexpr std::array<SqlColumn, 60> kBalanceColumns{{
    {"CO"}, {"Branch"}, {"StockCode"}, {"LinkCode"}, {"AP", I}, {"Wh"}, {"Onhand", F},
    {"SalesOrder", F}, {"PurOrder", F}, {"Laybye", F}, {"Dispatch", F}, {"Consignment", F},
    {"Unpacked", F}, {"Intransit", F}, {"Lastsupplier"}, {"LastQuantity", F}, {"LastCostExcl", F},
    {"Lastinvoiceno"}, {"LastGRVNo", I}, {"Binloc1"}, {"Binloc2"}, {"Binloc3"}, {"Binloc4"},
    {"Binloc5"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"Onhand01", F}, {"Onhand02", F}, {"Onhand03", F}, {"Onhand04", F}, {"Onhand05", F},
    {"Onhand06", F}, {"Onhand07", F}, {"Onhand08", F}, {"Onhand09", F}, {"Onhand10", F},
    {"Onhand11", F}, {"Onhand12", F}, {"Onhand13", F}, {"Onhand14", F}, {"Onhand15", F},
    {"Onhand16", F}, {"Onhand17", F}, {"Onhand18", F}, {"Onhand19", F}, {"Onhand20", F},
    {"Onhand21", F}, {"Onhand22", F}, {"Onhand23", F}, {"Onhand24", F}, {"Onhand25", F},
    {"Onhand26", F}, {"Onhand27", F}, {"Onhand28", F}, {"Onhand29", F}, {"Onhand30", F},
    {"Onhand31", F}, {"Damaged", F}}};

// An existing head-office row gets these quantities and the stamps; the rest stays.
constexpr std::array<SqlColumn, 4> kUpdatedQuantities{{{"Onhand", F}, {"Laybye", F}, {"Dispatch", F}, {"Intransit", F}}};

// Rows per head-office transaction.
constexpr std::size_t kBatchRows = 100;

// Prefix of the progress lines. It is logged bare once, then with each batch's running total.
constexpr const char* kWriting = "sbr_STKBAL_UploadBalances : Writing Target Records ";

// The unit's warehouse filter: a warehouse code or "*ALL*".
std::string gWarehouseFilter;

// The store queries are closed however the module ends.
struct ModuleQueriesClosed {
  ~ModuleQueriesClosed() {
    gData->vQuery1.close();
    gData->vQuery2.close();
  }
};

// The default member initialisers call sg_GetDate and sg_GetTime whenever a Stamps is made, so
// assigning Stamps{} takes fresh stamps.
struct Stamps {
  std::string date = sg_GetDate(0);
  std::string time = sg_GetTime();
};

// The key is CO and Branch from the trigger plus the row's StockCode and WH. An existing
// head-office row gets only the four quantities and the stamps, while a missing row is inserted
// with all 60 columns.
std::string balanceStatement(const db::Query& row, const Stamps& stamps) {
  const TTriggerRecord& t = BranchTrigger;
  const std::string condition = " WHERE CO = " + sqlQuote(t.CO) + " AND Branch = " + sqlQuote(t.Branch) +
                                " AND StockCode = " + sqlQuote(row.fieldByName("StockCode").asString()) +
                                " AND WH = " + sqlQuote(row.fieldByName("WH").asString());
  const std::string update = "UPDATE STKBalance SET " + sqlUpdateList(kUpdatedQuantities, row, ",") + "," +
                             "[DTODate] = " + sqlQuote(stamps.date) + "," + "[DTOTime] = " + sqlQuote(stamps.time) +
                             "," + "[DTOUser] = " + sqlQuote(gUserCode) + "," + "[DTOMacID] = " +
                             sqlQuote(gComputerName) + condition;
  std::vector<std::string> values;
  for (const SqlColumn& column : kBalanceColumns) {
    // The stamp columns take this service's date, time, user and machine in place of the store's.
    // Every other column is copied by its kind through columnText.
    if (column.name == "DTODate") values.push_back(stamps.date);
    else if (column.name == "DTOTime") values.push_back(stamps.time);
    else if (column.name == "DTOUser") values.push_back(gUserCode);
    else if (column.name == "DTOMacID") values.push_back(gComputerName);
    else values.push_back(columnText(row, column));
  }
  return sqlIfExists("SELECT RECID FROM STKBalance" + condition, update,
                     sqlInsert("STKBalance", sqlColumnList(kBalanceColumns, ","), sqlQuotedList(values, ",")));
}

// Runs the batch at head office in its own transaction; committed batches stay when a
// later one fails (a later "STKBAL" repeats the upload).
bool writeBatch(std::size_t rows, std::size_t& total) {
  // The total counts rows only after their batch has run, so the logged figure never includes a
  // failed batch.
  if (!gData->rem_ExecSQL(1)) return false;
  total += rows;
  sys_LogMsg(std::string(kWriting) + "- Records Written : " + std::to_string(total));
  return true;
}

}  // namespace

bool sbr_STKBAL_UploadBalances() {
  ModuleQueriesClosed closeQueries;
  // For this trigger, StockCode carries the warehouse filter rather than a stock code.
  gWarehouseFilter = BranchTrigger.StockCode;
  sys_LogMsg("sbr_STKBAL_UploadBalances : Reading Source Data");
  // The && skips the write when the read fails.
  const bool result = sbr_STKBAL_ReadSourceData() && sbr_STKBAL_UpdateTarget();
  if (result) BranchTrigger.Status = "9";
  return result;
}

bool sbr_STKBAL_ReadSourceData() {
  const TTriggerRecord& t = BranchTrigger;
  db::Query& q = gData->vQuery1;
  try {
    prepareRead(q);
    q.addSql("SELECT * FROM STKBalance WITH (NOLOCK) ");
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND Branch = " + sqlQuote(t.Branch));
    // The filter is compared after trimming. Any value other than "*ALL*" limits the read to that
    // warehouse.
    if (trimmedText(gWarehouseFilter) != "*ALL*") q.addSql(" AND WH = " + sqlQuote(gWarehouseFilter));
    q.open();
  } catch (const std::exception& e) {
    const std::string reason = std::string("SQL Error reading Branch STKBalance") + CR + e.what();
    sys_LogMsg(reason);
    BranchTrigger.ReturnMsg = reason;
    // The query is closed on the error path before returning false.
    q.close();
    return false;
  }
  // The logged count is the number of rows the write loop will queue.
  sys_LogMsg("sbr_STKBAL_UploadBalances : Reading Records : " + std::to_string(q.recordCount()));
  return true;
}

bool sbr_STKBAL_UpdateTarget() {
  sys_LogMsg(kWriting);
  sg_ClearSQL();
  db::Query& q = gData->vQuery1;
  std::size_t pending = 0;
  std::size_t total = 0;
  Stamps stamps;
  for (q.first(); !q.eof(); q.next()) {
    // The server date is asked once per batch, not once per row.
    if (pending == 0) stamps = Stamps{};
    sg_AddSQL(balanceStatement(q, stamps));
    // Example: with 250 rows, two batches of 100 run inside the loop and the last 50 run after it,
    // and the log shows 100, 200 and 250.
    if (++pending < kBatchRows) continue;
    if (!writeBatch(pending, total)) {
      BranchTrigger.ReturnMsg = "SQL Error Writing STKBalance : " + gErrorMessage;
      return false;
    }
    pending = 0;
  }
  // This remainder also runs when nothing is pending, as after an empty read or exactly 200 rows.
  if (writeBatch(pending, total)) return true;
  // Unlike the in-loop failure, this path keeps gErrorMessage without the "SQL Error Writing
  // STKBalance" prefix.
  BranchTrigger.ReturnMsg = gErrorMessage;
  return false;
}

}  // namespace qvn
