/*
 * Copies a contract price from head office to the store: header STKCprHdr, lines STKCprDet and
 * debtors STKCprDeb. The trigger's TxTp chooses the work: a delete, a full add, a header refresh,
 * one line, or one debtor. Head office's rows are read into remQuery1 to remQuery4. Every store
 * change is built as one batch, started by sg_ClearSQL and run by qvn_ExecSQL(1), so a delete and
 * its re-insert commit or fail together. The contract key is the trigger's CO, Branch and DocNo;
 * lines add StockCode and LinkCode, and debtors add Account.
 */
#include "download/stkcp.h"

#include <array>
#include <string>
#include <vector>

#include "core/sql_columns.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

constexpr std::array<SqlColumn, 12> kHeaderColumns{{
    {"CO"}, {"Branch"}, {"Cprno"}, {"Description"}, {"FromDate"}, {"ToDate"}, {"CprType"},
    {"Scale"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

constexpr std::array<SqlColumn, 42> kLineColumns{{
    {"CO"}, {"Branch"}, {"Cprno"}, {"StockCode"}, {"LinkCode"}, {"Description1"},
    {"FromQty", F}, {"ToQty", F}, {"PrCode"}, {"Discountperc", F}, {"PriceExcl", F},
    {"PriceIncl", F}, {"MaxQty", F}, {"FreeStockCode"}, {"FreeLinkCode"},
    {"FreeDescription1"}, {"FreeQty", F}, {"Freeper", F}, {"LastCostExcl", F},
    {"AvgCostExcl", F}, {"BuyCostExcl", F}, {"RebAmnt", F}, {"SalesQty", F},
    {"SalesExcl", F}, {"Pageno", I}, {"Scalerange"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}, {"Minbuy", F}, {"Spotno"}, {"Units", I}, {"VATCode"}, {"LastCostIncl", F},
    {"AvgCostIncl", F}, {"BuyCostIncl", F}, {"SalesCostExcl", F}, {"SalesVAT", F},
    {"SalesIncl", F}, {"SalesProfit", F}, {"SalesRebate", F}}};

// The line replacement writes the first 34 columns, up to VATCode, every value as
// head office's text but Units.
constexpr std::size_t kReplacedLineColumns = 34;
// Counting from CO, the 34th column is VATCode, so the costs and sales totals after it are left
// out of a line refresh. Units keeps its integer kind; every other column, Pageno included, is
// read as text.
std::vector<SqlColumn> replacedLineColumns() {
  std::vector<SqlColumn> columns(kLineColumns.begin(), kLineColumns.begin() + kReplacedLineColumns);
  for (SqlColumn& column : columns)
    if (column.name != "Units") column.kind = ColumnKind::Text;
  return columns;
}

constexpr std::array<SqlColumn, 9> kDebtorColumns{{
    {"CO"}, {"Branch"}, {"Cprno"}, {"Account"}, {"Name"}, {"DTODate"}, {"DTOTime"},
    {"DTOUser"}, {"DTOMacID"}}};

// Head office's header, lines, debtors, and the one line or debtor of a part refresh.
db::Query& sourceHeader() { return gData->remQuery1; }
db::Query& sourceLines() { return gData->remQuery2; }
db::Query& sourceDebtors() { return gData->remQuery3; }
db::Query& sourceRow() { return gData->remQuery4; }

// Closes all four head-office queries when stkcp_Process returns, whichever path it took.
struct CloseModuleQueries {
  ~CloseModuleQueries() {
    for (db::Query* query : {&sourceHeader(), &sourceLines(), &sourceDebtors(), &sourceRow()})
      query->close();
  }
};

const std::string& contractNo() { return HeadOfficeTrigger.DocNo; }

// The contract's key with the contract column spelled as the statement spells it.
std::string contractKey(std::string_view co, std::string_view branch, std::string_view number) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  // Only the column spelling changes between callers; the values are always the trigger's CO,
  // Branch and DocNo.
  return keyCondition({{std::string(co), t.CO}, {std::string(branch), t.Branch}, {std::string(number), t.DocNo}});
}

// One text to the run log and the return message.
bool failWith(const std::string& message) {
  sys_LogMsg(message, 0, 0);
  HeadOfficeTrigger.ReturnMsg = message;
  return false;
}

// Runs batch no. 1 at the store; a failed batch leaves `failure` as the return message.
bool runStoreBatch(const std::string& failure) {
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = failure;
  return false;
}

// Appends without clearing, so callers start the batch themselves. The three deletes cover the
// contract's header, lines and debtors.
void appendContractDeletes() {
  const std::string key = contractKey("CO", "Branch", "CPRNo");
  sg_AddSQL("DELETE FROM STKCprHdr" + key, "");
  sg_AddSQL("DELETE FROM STKCprDet" + key, "");
  sg_AddSQL("DELETE FROM STKCprDeb" + key, "");
}

}  // namespace

bool stkcp_Process() {
  const std::string& txTp = HeadOfficeTrigger.TxTp;
  CloseModuleQueries closeQueries;
  // A delete needs no head-office rows, so it skips the reads.
  if (txTp == "STKXAD") {
    if (!stkcp_DeleteTarget()) return false;
    HeadOfficeTrigger.Status = "9";
    return true;
  }
  // Every other type, the debtor refreshes included, needs both header and lines at head office;
  // if either is missing the trigger fails.
  if (!stkcp_GetSourceHeader() || !stkcp_GetSourceDetails()) return false;
  if (txTp == "STKXAA" && !stkcp_AddTarget()) return false;
  if (txTp == "STKXAB" && !stkcp_UpdateHeader()) return false;
  // A type matching none of these reaches Status "9" after the reads without changing the store.
  if ((txTp == "STKXA1" || txTp == "STKXA2" || txTp == "STKXA3") && !stkcp_UpdateDetailLine())
    return false;
  if ((txTp == "STKXA4" || txTp == "STKXA5") && !stkcp_UpdateDebtor()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stkcp_GetSourceHeader() {
  std::string reason;
  switch (openRead(sourceHeader(),
                   "SELECT * FROM STKCprHdr WITH (NOLOCK) " + contractKey("CO", "Branch", "CprNo"),
                   reason)) {
    case ReadOutcome::Found:
      return true;
    // A missing header is reported with the contract number in both the log and ReturnMsg.
    case ReadOutcome::Missing:
      return failWith("[" + HeadOfficeTrigger.TxTp + "] - Source Contract Header NOT Found : " +
                      contractNo());
    case ReadOutcome::Failed:
      break;
  }
  return failWith(std::string("SQL Error Reading STKCprHdr") + CR + reason);
}

bool stkcp_GetSourceDetails() {
  std::string reason;
  switch (openRead(sourceLines(),
                   "SELECT * FROM STKCprDet WITH (NOLOCK) " + contractKey("CO", "Branch", "CprNo"),
                   reason)) {
    case ReadOutcome::Found:
      return true;
    case ReadOutcome::Missing: {
      const std::string prefix = "[" + HeadOfficeTrigger.TxTp + "] - Source Contract Detail Lines ";
      sys_LogMsg(prefix + " NOT Found : " + contractNo(), 0, 0);
      HeadOfficeTrigger.ReturnMsg = prefix + "NOT Found : " + contractNo();
      return false;
    }
    case ReadOutcome::Failed:
      break;
  }
  return failWith(std::string("SQL Error Reading STKCprDet") + CR + reason);
}

bool stkcp_DeleteTarget() {
  sg_ClearSQL();
  appendContractDeletes();
  return runStoreBatch("Error Deleting Source Contract Price : " + contractNo());
}

bool stkcp_AddTarget() {
  // The debtors are read before anything is built: a failed read leaves the store as it was.
  std::string reason;
  // Only Failed stops here; a contract with no debtors is added with none.
  if (openRead(sourceDebtors(),
               "SELECT * FROM STKCprDeb WITH (NOLOCK) " + contractKey("CO", "Branch", "CprNo"),
               reason) == ReadOutcome::Failed)
    return failWith(std::string("SQL Error Reading STKCprDeb") + CR + reason);
  // The store's earlier copy goes in the same transaction, so a failed add keeps it.
  sg_ClearSQL();
  appendContractDeletes();
  // The header, lines and debtors inserts follow the deletes in the same batch.
  stkcp_AddHeader();
  stkcp_AddDetails();
  stkcp_AddDebtors();
  return runStoreBatch("Error Adding Target Contract Data : " + contractNo());
}

void stkcp_AddHeader() {
  // Inserts a single header from the header query's current row.
  sg_AddSQL(sqlInsert("STKCPRHDR", sqlColumnList(kHeaderColumns, ","),
                      sqlValueList(kHeaderColumns, sourceHeader(), ",")),
            "");
}

void stkcp_AddDetails() { addRowInserts("STKCPRDET", kLineColumns, sourceLines(), ","); }

void stkcp_AddDebtors() { addRowInserts("STKCPRDEB", kDebtorColumns, sourceDebtors(), ","); }

// Only the listed columns are set, from the current header row; the contract's lines and debtors
// are untouched.
bool stkcp_UpdateHeader() {
  // Scale is not refreshed.
  static constexpr std::array<SqlColumn, 8> kRefreshed{{
      {"DESCRIPTION"}, {"FROMDATE"}, {"TODATE"}, {"CPRTYPE"}, {"DTODATE"}, {"DTOTIME"},
      {"DTOUSER"}, {"DTOMACID"}}};
  sg_ClearSQL();
  sg_AddSQL("UPDATE STKCPRHDR SET " + sqlUpdateList(kRefreshed, sourceHeader(), ",") +
                contractKey("CO", "BRANCH", "CPRNO"),
            "");
  return runStoreBatch("Error Updating Contract Header: " + contractNo());
}

bool stkcp_UpdateDetailLine() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  switch (stkcp_GetSourceDetailLine()) {
    case ReadOutcome::Found:
      break;
    // A line that head office no longer holds is logged here and in the read, and counts as done.
    // The trigger still ends with Status "9", and the store's line is kept.
    case ReadOutcome::Missing:
      sys_LogMsg("[" + t.TxTp + "] Source Item NOT Found : " + t.StockCode, 0, 0);
      return true;
    case ReadOutcome::Failed:
      // ReturnMsg was already set by stkcp_GetSourceDetailLine.
      return false;
  }
  // Built once, on first use, and reused on later calls.
  static const std::vector<SqlColumn> kReplaced = replacedLineColumns();
  sg_ClearSQL();
  // The delete and the insert go in one batch, so a failed insert keeps the store's line.
  stkcp_DeleteDetailLine();
  sg_AddSQL(sqlInsert("STKCPRDET", sqlPlainColumnList(kReplaced, ","),
                      sqlValueList(kReplaced, sourceRow(), ",")),
            "");
  if (gData->qvn_ExecSQL(1)) return true;
  // The message adds gErrorMessage to the contract number.
  HeadOfficeTrigger.ReturnMsg =
      "SQL Error Writing STKCprDet : " + contractNo() + " : " + gErrorMessage;
  return false;
}

ReadOutcome stkcp_GetSourceDetailLine() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  std::string reason;
  const ReadOutcome outcome = openRead(
      sourceRow(),
      "SELECT * FROM STKCPRDET WITH (NOLOCK) " +
          keyCondition({{"CO", t.CO}, {"BRANCH", t.Branch}, {"CPRNO", t.DocNo},
                        {"STOCKCODE", t.StockCode}, {"LINKCODE", t.LinkCode}}),
      reason);
  // Logged here for any caller; stkcp_UpdateDetailLine adds its own line naming the stock code.
  if (outcome == ReadOutcome::Missing)
    sys_LogMsg("[" + t.TxTp + "] No Source Detail lines found for contract " + contractNo(), 0, 0);
  if (outcome == ReadOutcome::Failed) {
    sys_LogMsg("[" + t.TxTp + "] SQL Error Reading STKCPRDET : " + reason + " - contract " +
                   contractNo(),
               0, 0);
    HeadOfficeTrigger.ReturnMsg = std::string("SQL Error Reading STKCprDet") + CR + reason;
  }
  return outcome;
}

void stkcp_DeleteDetailLine() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  sg_AddSQL("DELETE FROM STKCPRDET " +
                keyCondition({{"CO", t.CO}, {"BRANCH", t.Branch}, {"CPRNO", t.DocNo},
                              {"STOCKCODE", t.StockCode}, {"LINKCODE", t.LinkCode}}),
            "");
}

bool stkcp_UpdateDebtor() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  // The batch is cleared before the read, so a missing debtor leaves an empty batch and nothing
  // runs.
  sg_ClearSQL();
  const std::string key = keyCondition(
      {{"CO", t.CO}, {"BRANCH", t.Branch}, {"CPRNO", t.DocNo}, {"ACCOUNT", t.Account}});
  std::string reason;
  switch (openRead(sourceRow(), "SELECT * FROM STKCPRDEB WITH (NOLOCK) " + key, reason)) {
    case ReadOutcome::Found:
      break;
    case ReadOutcome::Missing:
      sys_LogMsg("[" + t.TxTp + "] No Source debtor found for contract " + contractNo(), 0, 0);
      // A missing debtor is logged and counts as done; the store's debtor row is kept.
      return true;
    case ReadOutcome::Failed:
      return failWith(std::string("SQL Error Reading STKCprDeb") + CR + reason);
  }
  // The delete and the re-insert of this one debtor run as one batch.
  sg_AddSQL("DELETE FROM STKCPRDEB " + key, "");
  sg_AddSQL(sqlInsert("STKCPRDEB", sqlPlainColumnList(kDebtorColumns, ","),
                      sqlValueList(kDebtorColumns, sourceRow(), ",")),
            "");
  return runStoreBatch("Error Updating Contract Debtor : " + contractNo());
}

}  // namespace qvn
