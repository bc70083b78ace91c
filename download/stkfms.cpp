/*
 * Downloads every stock item of the trigger's company and branch into the store. The items are
 * read into remQuery1 and the store warehouses into vQuery12. Then, row by row, the single-item
 * statement builder adds each item's STKMaster upsert and one balance statement per warehouse to
 * the batch, which runs every 50 items and once more at the end. CloseModuleQueries closes both
 * queries however the run ends; a failure leaves its reason in ReturnMsg and returns false, while
 * success sets Status to "9".
 */
#include "download/stkfms.h"

#include <array>
#include <string>
#include <vector>

#include "core/sql_columns.h"
#include "download/stkms.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {
namespace {

// Written by this download only, after the single-item download's 152 columns.
constexpr std::array<SqlColumn, 6> kFullOnlyColumns{{
    {"Lastrecvsupp"}, {"AvgSalesQty", ColumnKind::Float}, {"ScalePrice"},
    {"Kitweighttol", ColumnKind::Float}, {"Glpostgroup"}, {"Onlinerange"}}};

// Items per store transaction: bounds one command text and shows progress.
constexpr int kItemsPerBatch = 50;

// Built once on first use: the 152 shared columns, then the six written only here, 158 in all.
const std::vector<SqlColumn>& fullStockMasterColumns() {
  static const std::vector<SqlColumn> columns = joinColumns(stockMasterColumns(), kFullOnlyColumns);
  return columns;
}

struct CloseModuleQueries {
  ~CloseModuleQueries() {
    gData->remQuery1.close();
    gData->vQuery12.close();
  }
};

void logProgress(int written, std::size_t total) {
  sys_LogMsg("Range Full Stock Master : Updating Data.." + std::to_string(written) + "/" +
                 std::to_string(total),
             0, 0);
}

}  // namespace

bool stkfms_Process() {
  sys_ClearAudit();
  AuditRecord.ModCode = "STK";
  AuditRecord.FormCode = "STKMST";
  AuditRecord.DTODate = sg_GetDate(0);
  AuditRecord.DTOTime = sg_GetTime();
  AuditRecord.DTOUser = gUserCode;
  AuditRecord.DTOMacID = gComputerName;
  sys_LogMsg("Range Full Stock Master : Reading Source Data..", 0, 0);

  // Declared before the reads so its destructor also runs when stkms_GetWarehouses rethrows a read
  // error.
  CloseModuleQueries closeQueries;
  if (!stkfms_GetSourceData()) return false;
  // Its result is not checked: with no warehouses each item is still written, only without balance
  // rows.
  stkfms_GetWarehouses();
  if (!stkfms_UpdateTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stkfms_GetSourceData() {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  db::Query& query = gData->remQuery1;
  prepareRead(query);
  query.addSql("SELECT * FROM STKMaster WITH (NOLOCK) " + std::string(" WHERE CO = ") +
               sqlQuote(trigger.CO) + " AND Branch = " + sqlQuote(trigger.Branch) +
               " ORDER BY StockType DESC");
  try {
    query.open();
  } catch (const std::exception& e) {
    sys_LogMsg("[stkfms_GetSourceData] - ERROR Reading STKMaster :" + std::string(CR) + e.what(), 0, 0);
    HeadOfficeTrigger.ReturnMsg = "ERROR Reading STKMaster : " + std::string(e.what());
    return false;
  }
  if (query.isEmpty()) {
    sys_LogMsg("Range Full Stock Master : No Source Data Found", 0, 0);
    HeadOfficeTrigger.ReturnMsg = "NO Source Data Found";
    return false;
  }
  sys_LogMsg("Range Full Stock Master : Reading Source Data..: " + std::to_string(query.recordCount()) +
                 " Records Read",
             0, 0);
  return true;
}

bool stkfms_GetWarehouses() { return stkms_GetWarehouses(); }

bool stkfms_UpdateTarget() {
  sg_ClearSQL();
  int inBatch = 0;
  int written = 0;
  sys_LogMsg("Range Full Stock Master : Updating Data..", 0, 0);
  db::Query& source = gData->remQuery1;
  db::Query& warehouses = gData->vQuery12;
  // Read once for the progress lines, which for 120 items show 50/120, 100/120 and then 120/120.
  const std::size_t total = source.recordCount();

  for (source.first(); !source.eof(); source.next()) {
    sg_AddSQL(stockMasterStatement(fullStockMasterColumns()), "");
    for (warehouses.first(); !warehouses.eof(); warehouses.next()) stkfms_AddBalance();
    // With 120 items the batch runs after items 50 and 100; the last 20 go through
    // stockMasterWriteBatch below.
    if (++inBatch == kItemsPerBatch) {
      if (!gData->qvn_ExecSQL(1)) {
        HeadOfficeTrigger.ReturnMsg = "SQL Error Writing Target Data : " + gErrorMessage;
        return false;
      }
      written += inBatch;
      inBatch = 0;
      logProgress(written, total);
    }
  }

  // One audit row covers the whole run, recorded between the periodic batches and the final one.
  AuditRecord.FieldName = "INSERT/UPDATE";
  AuditRecord.FieldDesc = "INSERT/UPDATE FULL STOCK MASTER";
  sys_WriteAudit();
  if (!stockMasterWriteBatch()) return false;
  written += inBatch;
  logProgress(written, total);
  sys_LogMsg("Range Full Stock Master : Updating Data..DONE", 0, 0);
  return true;
}

void stkfms_AddBalance() { stkms_AddBalance(); }

}  // namespace qvn
