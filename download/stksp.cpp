/*
 * Replaces one selling-price row in the store with head office's and records the change in the
 * audit table. stksp_Process reads the source, taking the new exclusive price, then the store's
 * row, taking the old one. It fills the audit record and queues the delete. stksp_AddTarget then
 * queues the insert and the audit row and runs the batch. oldExcl and newExcl are file-wide state
 * that each run resets first.
 */
#include "download/stksp.h"

#include <array>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {
namespace {

constexpr ColumnKind F = ColumnKind::Float;

// The price row, in statement order.
constexpr std::array<SqlColumn, 26> kPriceColumns{{
    {"CO"}, {"Branch"}, {"StockCode"}, {"LinkCode"}, {"PriceCode"}, {"Description"},
    {"FromDate"}, {"ToDate"}, {"Excl", F}, {"Incl", F}, {"Mup", F}, {"Gp", F}, {"Discp", F},
    {"Discv", F}, {"Maxdiscp", F}, {"Maxdiscv", F}, {"Mingp", F}, {"Pricerule"}, {"Rounding"},
    {"Defaultmup", F}, {"Defaultgp", F}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"Version"}}};

// Exclusive price before and after the copy, for the audit row.
double oldExcl = 0;
double newExcl = 0;

// The not-found log names the stock code, link code and price code, for example "[A1/L1] - P1".
// The row's message stays fixed.
ReadTexts priceReadTexts() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  return {.notFoundLog = "[" + t.TxTp + "] - Source Data not Found : [" + t.StockCode + "/" +
                         t.LinkCode + "] - " + t.PriceCode,
          .notFoundMessage = "[SysSTKPrice - stksp_GetSourceData] : Source Data NOT FOUND",
          .readErrorLog = std::string("SQL Error reading STKPRICE") + CR,
          .readErrorMessage = std::string("SQL Error reading STKPRICE") + CR};
}

RowReplacement price() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  ReplacedTable table = keyedRows(gData->remQuery1, "STKPRICE",
                                  {{"CO", t.CO}, {"Branch", t.Branch}, {"StockCode", t.StockCode},
                                   {"LinkCode", t.LinkCode}, {"PriceCode", t.PriceCode}},
                                  kPriceColumns);
  table.remove = "DELETE FROM STKPRICE";
  // The delete is keyed by the same five values as the read, so only this one price row of the
  // branch is replaced.
  table.deleteKeys = {{"CO", t.CO}, {"BRANCH", t.Branch}, {"STOCKCODE", t.StockCode},
                      {"LINKCODE", t.LinkCode}, {"PRICECODE", t.PriceCode}};
  table.texts = priceReadTexts();
  return {.tables = {table}};
}

}  // namespace

bool stksp_Process() {
  // These are reset on each run, so a store without the row leaves oldExcl at 0. The audit then
  // shows, for example, old 0 and new 12.5.
  oldExcl = 0;
  newExcl = 0;
  QueryCloser closeQueries({&gData->remQuery1, &gData->vQuery1});
  if (!stksp_GetSourceData() || !stksp_GetTargetData()) return false;

  const TTriggerRecord& t = HeadOfficeTrigger;
  // The audit record is filled before the delete; stksp_AddTarget completes it with the field name
  // and the two values.
  sys_ClearAudit();
  AuditRecord.ModCode = "STK";
  AuditRecord.FormCode = "STKPRC";
  AuditRecord.StockCode = t.StockCode;
  AuditRecord.LinkCode = t.LinkCode;
  AuditRecord.DTODate = sg_GetDate(0);
  AuditRecord.DTOTime = sg_GetTime();
  AuditRecord.DTOUser = gUserCode;
  AuditRecord.DTOMacID = gComputerName;

  stksp_DeleteTarget();
  if (!stksp_AddTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stksp_GetSourceData() {
  const RowReplacement replacement = price();
  if (!readReplacedSources(replacement)) return false;
  // The new price is taken from the source query's current row after a successful read.
  newExcl = gData->remQuery1.fieldByName("EXCL").asFloat();
  return true;
}

bool stksp_GetTargetData() {
  const RowReplacement replacement = price();
  const ReadTexts& texts = replacement.tables.front().texts;
  db::Query& target = gData->vQuery1;
  if (!readTargetRows(replacement.tables.front(), target,
                      {.readErrorLog = texts.readErrorLog, .readErrorMessage = texts.readErrorMessage}))
    return false;
  if (!target.isEmpty()) oldExcl = target.fieldByName("EXCL").asFloat();
  return true;
}

// The delete opens the batch that the inserts and the audit row complete, so the
// store's row is replaced in one transaction.
void stksp_DeleteTarget() { addReplacedDeletes(price()); }

bool stksp_AddTarget() {
  const RowReplacement replacement = price();
  addReplacedInserts(replacement.tables.front());
  AuditRecord.FieldName = "PRICE";
  AuditRecord.FieldDesc = "ADD/UPDATE SELLING PRICE : " + HeadOfficeTrigger.PriceCode;
  AuditRecord.OldValue = oldExcl;
  AuditRecord.NewValue = newExcl;
  sys_WriteAudit();
  // Only the batch's result decides the outcome, so stksp_Process leaves the status unset when it
  // fails.
  return runReplaceBatch(replacement);
}

}  // namespace qvn
