/*
 * Applies one head-office price change document to the store. stkpc_Process reads the source
 * header into remQuery1, its lines into remQuery2 and the store's header into vQuery1. Then
 * "STKXCD" deletes the store copy, "STKXCA" replaces it and "STKXCH" refreshes the store header.
 * Every type but "STKXCD" then runs the cost step when DateCostUpd is due, followed by the selling
 * step when DateSellUpd is due; each write step is one batch run by qvn_ExecSQL(1). The file-level
 * call and audit objects carry the document number, start time, store RecID and overall result
 * between steps, so stkpc_Process resets call before anything else.
 */
#include "download/stkpc.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "core/sql_columns.h"
#include "core/trigger_dispatch.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// Header as the add step writes it (unbracketed); the two status columns start "O".
constexpr std::array<SqlColumn, 16> kHeaderColumns{{
    {"CO"}, {"BRANCH"}, {"PRCHGNO"}, {"DESCRIPTION"}, {"ACCOUNT"}, {"NAME"}, {"DATECOSTUPD"},
    {"DATESELLUPD"}, {"COSTSTATUS"}, {"SELLSTATUS"}, {"DTODATE"}, {"DTOTIME"}, {"DTOUSER"},
    {"DTOMACID"}, {"DEBCOMPANY"}, {"DEBBRANCH"}}};

// The 37 line columns that stkpc_AddDetails copies unchanged from remQuery2 into the store.
constexpr std::array<SqlColumn, 37> kLineColumns{{
    {"CO"}, {"Branch"}, {"PRChgNo"}, {"Account"}, {"StockCode"}, {"LinkCode"},
    {"Description1"}, {"OldCostExcl", F}, {"NewCostExcl", F}, {"OldSellExcl", F},
    {"NewSellExcl", F}, {"PRCode"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"OlddealExcl", F}, {"NewdealExcl", F}, {"DealprCode"}, {"Variant"}, {"OldRebate", F},
    {"NewRebate", F}, {"OldCostIncl", F}, {"NewCostIncl", F}, {"OldsellIncl", F},
    {"NewsellIncl", F}, {"OlddealIncl", F}, {"NewdealIncl", F}, {"VATCode"}, {"VATRate", F},
    {"Units", I}, {"Purchaseitem"}, {"ExpprCode"}, {"OldexpExcl", F}, {"OldexpIncl", F},
    {"NewexpExcl", F}, {"NewexpIncl", F}}};

// Column order of a new STKPRICE row; the 26 values built in stkpc_ApplyPrice follow it by
// position.
constexpr std::array<SqlColumn, 26> kPriceColumns{{
    {"CO"}, {"Branch"}, {"StockCode"}, {"LinkCode"}, {"PriceCode"}, {"Description"},
    {"FromDate"}, {"ToDate"}, {"Excl"}, {"Incl"}, {"MUP"}, {"GP"}, {"DiscP"}, {"DiscV"},
    {"MaxDiscP"}, {"MaxDiscV"}, {"MinGP"}, {"PriceRule"}, {"Rounding"}, {"DefaultMUP"},
    {"DefaultGP"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"Version"}}};

// Column order of an audit row; the 18 values in stkpc_WriteAudit follow it by position.
constexpr std::array<SqlColumn, 18> kAuditColumns{{
    {"CO"}, {"Branch"}, {"ModCode"}, {"FormCode"}, {"Account"}, {"StockCode"}, {"LinkCode"},
    {"Description1"}, {"FieldName"}, {"FieldDesc"}, {"OldText"}, {"NewText"}, {"OldValue"},
    {"NewValue"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

// The three selling prices of a line: their price code, new and old prices, and the
// text that names them in the price row and the audit row.
struct PriceKind {
  // The key stkpc_ApplyPrice is called with, passed from this table by stkpc_ApplySell.
  std::string_view kind;
  // The source line column that holds this kind's price code, which is also part of the STKPRICE
  // key.
  std::string_view priceCode;
  // Source line columns of the new prices; oldExcl supplies the audit row's old value.
  std::string_view newExcl;
  std::string_view newIncl;
  std::string_view oldExcl;
  // Start of the price Description and of the audit FieldDesc; stkpc_ApplyPrice appends the
  // document number and the price code in brackets.
  std::string_view description;
};
// The array order sets the statement order for each line: default, then deal, then express.
constexpr std::array<PriceKind, 3> kPriceKinds{{
    {"N", "PRCode", "NewSellExcl", "NewSellIncl", "OldSellExcl", "Default SellExcl : PrChg : "},
    {"D", "DealPRCode", "NewDealExcl", "NewDealIncl", "OldDealExcl", "Deal SellExcl : PrChg : "},
    {"E", "ExpPRCode", "NewExpExcl", "NewExpIncl", "OldExpExcl", "Express Sell.Excl : PrChg : "}}};

// Stamps of the rows the service itself writes.
constexpr const char* kServiceUser = "QVNBRSVR";
// Also the DTOMacID of price rows, whose DTOUser comes from the line instead.
constexpr const char* kServiceMac = "SYSTEM";

// Held for one call, reset at its start.
struct CallState {
  // The trigger's DocNo: it keys every header and line read and appears in each failure message.
  std::string number;
  // The date and time of one moment, the start of the call, for every row it stamps:
  // the server date is read once, and a time read per row would pair the old day's
  // date with the new day's time across midnight.
  std::string today;
  std::string startTime;
  std::string dateCostUpd;
  std::string dateSellUpd;
  // Set when the store already has the header; the add step then deletes the old copy in its own
  // batch.
  bool exists = false;
  // RecID of the store header, the key of the header refresh and of both status marks; 0 when the
  // store has none.
  std::int64_t recID = 0;
  // Cleared by the first failure; Status becomes "9" only while it stays true.
  bool result = true;
};
// One instance for the whole module, so every step of a call sees the same number, times and
// RecID.
CallState call;

// The audit values that vary by line; stkpc_WriteAudit adds the fixed ones.
struct AuditFields {
  std::string FormCode;
  std::string StockCode;
  std::string LinkCode;
  std::string Description1;
  std::string FieldName;
  std::string FieldDesc;
  double OldValue = 0;
  double NewValue = 0;
};
AuditFields audit;

// Each role has its own shared query, so the line cursor in remQuery2 keeps its place during the
// item and pack reads made inside the loops.
db::Query& sourceHeader() { return gData->remQuery1; }
db::Query& sourceLines() { return gData->remQuery2; }
db::Query& targetHeader() { return gData->vQuery1; }
db::Query& itemRead() { return gData->vQuery2; }
db::Query& packRead() { return gData->vQuery3; }

// Closes all five queries on every return from stkpc_Process, and when an exception leaves it.
struct CloseModuleQueries {
  ~CloseModuleQueries() {
    for (db::Query* query :
         {&sourceHeader(), &sourceLines(), &targetHeader(), &itemRead(), &packRead()})
      query->close();
  }
};

std::string lineText(std::string_view column) {
  return sourceLines().fieldByName(std::string(column)).asString();
}
double lineFloat(std::string_view column) {
  return sourceLines().fieldByName(std::string(column)).asFloat();
}

// The call fails, but the steps still due run; the first failure's message is kept
// since it names the cause.
void noteFailure(const std::string& message) {
  if (call.result) HeadOfficeTrigger.ReturnMsg = message;
  call.result = false;
}
// Gives messages such as "SQL Error Adding Price Change : ", followed by the document number and
// the store's error text.
void noteStepFailure(const std::string& step) {
  noteFailure("SQL Error " + step + " : " + call.number + " : " + gErrorMessage);
}

// The caller names the number column: the source header read uses "PrChgNo", while the other reads
// and the deletes use "PRChgNo".
std::string priceChangeKey(std::string_view numberColumn) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  return keyCondition({{"CO", t.CO}, {"Branch", t.Branch}, {std::string(numberColumn), call.number}});
}

// Addresses the store header by the RecID that stkpc_GetTargetHeader read, so its updates need
// that read first.
std::string storeHeaderKey() { return keyCondition({{"RecID", std::to_string(call.recID)}}); }

// "[Name] = 'value',..." for values made by the module.
std::string assignments(std::initializer_list<std::pair<std::string_view, std::string>> values) {
  // Names are bracketed and values quoted, so {{"CostStatus", "C"}} gives [CostStatus] = followed
  // by the quoted C; an empty list gives empty text.
  std::string out;
  for (const auto& [name, value] : values) {
    if (!out.empty()) out += ",";
    out += "[";
    out += name;
    out += "] = " + sqlQuote(value);
  }
  return out;
}

// A yyyy/mm/dd text not later than today; a blank date is due at once.
bool isDue(const std::string& date) {
  // Text order matches date order for zero-padded yyyy/mm/dd, so a date up to and including today
  // is due and a later one is not.
  const std::string d = trimmedText(date);
  return d.empty() || d <= call.today;
}

// Both deletes use CO, Branch and PRChgNo, so a header and all its lines go together.
void appendDeletes(bool header, bool lines) {
  const std::string key = priceChangeKey("PRChgNo");
  if (header) sg_AddSQL("DELETE FROM STKPrChgHdr" + key, "");
  if (lines) sg_AddSQL("DELETE FROM STKPrChgDet" + key, "");
}

// The header mark of an applied step, in the step's own batch.
void appendHeaderMark(std::string_view table, std::string_view statusColumn) {
  // Sets the given status to "C" and stamps the service user with the call's start date and time.
  sg_AddSQL("UPDATE " + std::string(table) + " SET " +
                assignments({{statusColumn, "C"},
                             {"DTODate", call.today},
                             {"DTOTime", call.startTime},
                             {"DTOUser", kServiceUser},
                             {"DTOMacID", kServiceMac}}) +
                storeHeaderKey(),
            "");
}

// One audit row of a changed value of the current line.
void auditLineValue(const char* formCode, const char* fieldName, const std::string& fieldDesc,
                    double oldValue, double newValue) {
  // Cleared first so no value of the previous audit row carries over.
  stkpc_ClearAudit();
  audit.FormCode = formCode;
  audit.StockCode = lineText("StockCode");
  audit.LinkCode = lineText("LinkCode");
  audit.Description1 = lineText("DESCRIPTION1");
  audit.FieldName = fieldName;
  audit.FieldDesc = fieldDesc;
  audit.OldValue = oldValue;
  audit.NewValue = newValue;
  stkpc_WriteAudit();
}

// Looks up the one-letter key; an unknown key throws invalid_argument out of stkpc_ApplyPrice
// while the batch is being built.
const PriceKind& priceKind(const std::string& kind) {
  for (const PriceKind& k : kPriceKinds)
    if (k.kind == kind) return k;
  throw std::invalid_argument("price kind " + kind);
}

}  // namespace

bool stkpc_Process() {
  call = CallState{};
  call.number = HeadOfficeTrigger.DocNo;
  // Cleared so a successful call leaves no message and the first noteFailure sets it.
  HeadOfficeTrigger.ReturnMsg.clear();
  call.today = sg_GetDate(0);
  call.startTime = sg_GetTime();
  CloseModuleQueries closeQueries;

  // The reads stop at the first one that fails, which has already set ReturnMsg; a missing store
  // header is not a failure.
  if (!stkpc_GetSourceHeader() || !stkpc_GetSourceDetails() || !stkpc_GetTargetHeader())
    return false;
  const std::string& txTp = HeadOfficeTrigger.TxTp;
  if (txTp == "STKXCD") {
    // Removes the header and lines together, and no cost or selling step follows.
    if (!stkpc_DeleteTarget("Y", "Y")) noteStepFailure("Deleting Price Change");
  } else {
    if (txTp == "STKXCA") {
      if (!stkpc_AddTarget()) noteStepFailure("Adding Price Change");
      // The marks must land on the header the add wrote.
      stkpc_GetTargetHeader();
    }
    // The refresh commits on its own, before the cost and selling steps below run.
    if (txTp == "STKXCH" && !stkpc_UpdateHeader()) noteStepFailure("Updating Price Change Header");
    // A failed cost step leaves the prices out.
    const bool costsDone = !isDue(call.dateCostUpd) || stkpc_ApplyCost();
    if (!costsDone)
      noteStepFailure("Applying Price Change Costs");
    else if (isDue(call.dateSellUpd) && !stkpc_ApplySell())
      noteStepFailure("Applying Price Change Selling Prices");
  }
  if (call.result) HeadOfficeTrigger.Status = "9";
  return call.result;
}

bool stkpc_GetSourceHeader() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  std::string reason;
  // openRead reports Found, Missing or Failed; a failed read leaves its text in reason.
  switch (openRead(sourceHeader(),
                   "SELECT * FROM STKPrChgHdr WITH (NOLOCK) " + priceChangeKey("PrChgNo"), reason)) {
    case ReadOutcome::Found:
      call.dateCostUpd = sourceHeader().fieldByName("DateCostUpd").asString();
      call.dateSellUpd = sourceHeader().fieldByName("DateSellUpd").asString();
      return true;
    case ReadOutcome::Missing:
      sys_LogMsg("[" + t.TxTp + "] - Source Price Change Header NOT Found : " + call.number, 0, 0);
      noteFailure("Source Price Change Header NOT Found : " + call.number);
      return false;
    case ReadOutcome::Failed:
      break;
  }
  sys_LogMsg("Error Reading STKPrChgHdr : CO/Branch : " + t.CO + "/" + t.Branch, 0, 0);
  sys_LogMsg(std::string(22, ' ') + "Price Change No : " + call.number, 0, 0);
  // The reason is cut to its first 200 characters for ReturnMsg.
  noteFailure(firstCharacters("SQL Error Reading STKPrChgHdr : " + reason, 200));
  return false;
}

bool stkpc_GetSourceDetails() {
  std::string reason;
  switch (openRead(sourceLines(),
                   "SELECT * FROM STKPrChgDet WITH (NOLOCK) " + priceChangeKey("PRChgNo"), reason)) {
    case ReadOutcome::Found:
      return true;
    case ReadOutcome::Missing:
      sys_LogMsg("[" + HeadOfficeTrigger.TxTp + "] No Source Detail lines found for Price Change : " +
                     call.number,
                 0, 0);
      // A price change without lines is a failure, so no step runs.
      noteFailure("No Detail Lines found for Price Change : " + call.number);
      return false;
    case ReadOutcome::Failed:
      break;
  }
  sys_LogMsg("SQL Error Reading STKPrChgDet : " + call.number + " - " + reason, 0, 0);
  noteFailure(firstCharacters("SQL Error Reading STKPrChgDet : " + reason, 200));
  return false;
}

bool stkpc_GetTargetHeader() {
  // Reset because stkpc_Process calls this twice for "STKXCA", the second time after the add.
  call.exists = false;
  call.recID = 0;
  std::string reason;
  switch (openRead(targetHeader(),
                   "SELECT * FROM STKPrChgHdr WITH (NOLOCK) " + priceChangeKey("PRChgNo"), reason)) {
    case ReadOutcome::Found:
      call.exists = true;
      call.recID = targetHeader().fieldByName("RecID").asInteger();
      return true;
    case ReadOutcome::Missing:
      // A missing store header is normal here: the add step creates it.
      return true;
    case ReadOutcome::Failed:
      break;
  }
  sys_LogMsg(std::string("SQL Error Reading : STKPrChgHdr") + CR + reason, 0, 0);
  noteFailure(firstCharacters("SQL Error Reading : STKPrChgHdr : " + reason, 200));
  return false;
}

bool stkpc_DeleteTarget(const std::string& Header, const std::string& Lines) {
  sg_ClearSQL();
  // Each flag includes its table when it is "Y"; stkpc_Process passes "Y" for both.
  appendDeletes(Header == "Y", Lines == "Y");
  return gData->qvn_ExecSQL(1);
}

bool stkpc_AddTarget() {
  sg_ClearSQL();
  // Replacing the store's copy in the same transaction keeps it when the add fails.
  if (call.exists) appendDeletes(true, true);
  // The header insert goes before the line inserts and after any deletes of the old copy.
  stkpc_AddHeader();
  stkpc_AddDetails();
  return gData->qvn_ExecSQL(1);
}

void stkpc_AddHeader() {
  std::vector<std::string> values;
  // Every value comes from the source header except the two statuses, which start at "O" until a
  // step marks them "C".
  for (const SqlColumn& column : kHeaderColumns)
    values.push_back(column.name == "COSTSTATUS" || column.name == "SELLSTATUS"
                         ? "O"
                         : columnText(sourceHeader(), column));
  // Plain column names, unlike the bracketed names in the update statements.
  sg_AddSQL("INSERT INTO STKPRCHGHDR(" + sqlPlainColumnList(kHeaderColumns, ",") + ") VALUES (" +
                sqlQuotedList(values, ",") + ")",
            "");
}

// One insert per source line, with all 37 columns, added to the current batch.
void stkpc_AddDetails() { addRowInserts("STKPRChgDet", kLineColumns, sourceLines(), ","); }

bool stkpc_UpdateHeader() {
  const db::Query& h = sourceHeader();
  auto ho = [&h](const char* column) { return h.fieldByName(column).asString(); };
  // Unlike the status marks, the stamps here come from head office's header, and both statuses go
  // back to "O".
  sg_ClearSQL();
  // Account and Name are not refreshed.
  sg_AddSQL("UPDATE STKPrChgHdr SET " +
                assignments({{"Description", ho("Description")},
                             {"DateCostUpd", ho("DateCostUpd")},
                             {"DateSellUpd", ho("DateSellUpd")},
                             {"CostStatus", "O"},
                             {"SellStatus", "O"},
                             {"DTODate", ho("DTODate")},
                             {"DTOTime", ho("DTOTime")},
                             {"DTOUser", ho("DTOUser")},
                             {"DTOMacID", ho("DTOMacID")},
                             {"DEBCompany", ho("DEBCompany")},
                             {"DEBBranch", ho("DEBBranch")}}) +
                storeHeaderKey(),
            "");
  return gData->qvn_ExecSQL(1);
}

// Looks for the line's item in the store by CO, Branch and StockCode alone, so any pack row
// counts. A failed read is recorded as a call failure, yet the caller only skips that line.
ReadOutcome stkpc_FindItem() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  std::string reason;
  const ReadOutcome outcome = openRead(
      itemRead(),
      "SELECT RecID FROM STKMaster WITH (NOLOCK) " +
          keyCondition({{"CO", t.CO}, {"Branch", t.Branch}, {"StockCode", lineText("StockCode")}}),
      reason);
  if (outcome == ReadOutcome::Failed) {
    sys_LogMsg("SQL Error Reading STKMASTER [Find-Item] : " + call.number + " - " + reason, 0, 0);
    noteFailure(firstCharacters("SQL Error Reading STKMASTER : " + reason, 200));
  }
  return outcome;
}

bool stkpc_ApplyCost() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  sg_ClearSQL();
  db::Query& lines = sourceLines();
  for (lines.first(); !lines.eof(); lines.next()) {
    // Lines whose item is absent or unreadable, or that are not purchase items, get no cost
    // update, audit row or deal delete.
    if (stkpc_FindItem() != ReadOutcome::Found || lineText("Purchaseitem") != "Y") continue;
    const std::string stockCode = lineText("StockCode");
    const std::string linkCode = lineText("LinkCode");
    // The new buying costs of the line's own row, keyed by its StockCode and LinkCode.
    sg_AddSQL("UPDATE STKMaster SET " +
                  assignments({{"BuyCostExcl", floatToText(lineFloat("NewCostExcl"))},
                               {"BuyCostIncl", floatToText(lineFloat("NewCostIncl"))}}) +
                  keyCondition({{"CO", t.CO},
                                {"Branch", t.Branch},
                                {"StockCode", stockCode},
                                {"LinkCode", linkCode}}),
              "");
    auditLineValue("STKMSU", "BUYCOSTEXCL", "Buying Cost Excl : PrChg : " + call.number,
                   lineFloat("OldCostExcl"), lineFloat("NewCostExcl"));
    // Only a line with a LinkCode spreads its cost to the item's other pack rows.
    if (!isBlankText(linkCode)) stkpc_ApplyCostToPacks();
    // The item's deals are removed whenever its cost changes.
    stkpc_DeleteDeals(stockCode);
  }
  // The mark is in the same batch as the cost updates, so CostStatus turns "C" only if that batch
  // runs.
  appendHeaderMark("STKPrChgHdr", "CostStatus");
  return gData->qvn_ExecSQL(1);
}

void stkpc_ApplyCostToPacks() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const std::string stockCode = lineText("StockCode");
  const std::string linkCode = lineText("LinkCode");
  const std::int64_t units = sourceLines().fieldByName("Units").asInteger();
  if (units == 0) {
    // No per-unit cost to spread; the line's own pack has its cost already.
    sys_LogMsg("[" + t.TxTp + "] Price Change " + call.number + " : " + stockCode + "/" + linkCode +
                   " has Units 0 - cost NOT spread to its pack sizes",
               0, 0);
    return;
  }
  std::string reason;
  db::Query& packs = packRead();
  if (openRead(packs,
               "SELECT RecID, StockCode, LinkCode, Units  FROM STKMaster WITH (NOLOCK) " +
                   keyCondition({{"CO", t.CO}, {"Branch", t.Branch}, {"StockCode", stockCode}}) +
                   " ORDER BY Units ",
               reason) == ReadOutcome::Failed) {
    // A read failure marks the call failed and leaves the packs unchanged, but the line's own
    // update stays in the batch.
    sys_LogMsg("SQL Error Reading STKMaster : " + call.number + " - " + reason, 0, 0);
    noteFailure(firstCharacters("SQL Error Reading STKMaster : " + reason, 200));
    return;
  }
  // Per-unit costs are rounded to three places before scaling: NewCostExcl 120 with Units 12 gives
  // 10.000, and a pack row of Units 6 then gets 60.000.
  const double perUnitExcl = sg_RoundTo(lineFloat("NewCostExcl") / static_cast<double>(units), 3);
  const double perUnitIncl = sg_RoundTo(lineFloat("NewCostIncl") / static_cast<double>(units), 3);
  for (packs.first(); !packs.eof(); packs.next()) {
    // The line's own row has its update already.
    if (trimmedText(packs.fieldByName("StockCode").asString()) == trimmedText(stockCode) &&
        trimmedText(packs.fieldByName("LinkCode").asString()) == trimmedText(linkCode))
      continue;
    // Each pack's cost is its Units times the per-unit cost, rounded again to three places.
    const auto packUnits = static_cast<double>(packs.fieldByName("Units").asInteger());
    sg_AddSQL("UPDATE STKMaster SET " +
                  assignments({{"BuyCostExcl", floatToText(sg_RoundTo(packUnits * perUnitExcl, 3))},
                               {"BuyCostIncl", floatToText(sg_RoundTo(packUnits * perUnitIncl, 3))}}) +
                  keyCondition({{"RecID", packs.fieldByName("RecID").asString()}}),
              "");
  }
}

bool stkpc_ApplySell() {
  sg_ClearSQL();
  db::Query& lines = sourceLines();
  for (lines.first(); !lines.eof(); lines.next()) {
    if (stkpc_FindItem() != ReadOutcome::Found) continue;
    // Every line is tried for all three kinds, in kPriceKinds order, whatever its price codes.
    for (const PriceKind& kind : kPriceKinds) stkpc_ApplyPrice(std::string(kind.kind));
  }
  // Marked in the same batch as the prices, so SellStatus turns "C" only if that batch runs.
  appendHeaderMark("STKPRChgHdr", "SellStatus");
  return gData->qvn_ExecSQL(1);
}

void stkpc_ApplyPrice(const std::string& Kind) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const PriceKind& kind = priceKind(Kind);
  const double cost = lineFloat("NewCostExcl");
  const double newExcl = lineFloat(kind.newExcl);
  const double newIncl = lineFloat(kind.newIncl);
  const double difference = newExcl - cost;
  // Example: cost 80 and new price 100 give a difference of 20, MUP 20 / 80 * 100 = 25 and GP 20 /
  // 100 * 100 = 20; a zero difference or a zero divisor gives 0.
  const double mup = difference == 0 || cost == 0 ? 0 : sg_RoundTo(difference / cost * 100, 2);
  const double gp = difference == 0 || newExcl == 0 ? 0 : sg_RoundTo(difference / newExcl * 100, 2);
  const std::string stockCode = lineText("StockCode");
  const std::string linkCode = lineText("LinkCode");
  const std::string priceCode = lineText(kind.priceCode);
  const std::string description = std::string(kind.description) + call.number + "[" + priceCode + "]";
  // The price row's DTOUser is the line's, while its DTOMacID is the service's.
  const std::string dtoUser = lineText("DTOUser");

  const std::string key = keyCondition({{"CO", t.CO},
                                        {"Branch", t.Branch},
                                        {"StockCode", stockCode},
                                        {"LinkCode", linkCode},
                                        {"PriceCode", priceCode}});
  std::vector<std::string> values{t.CO,        t.Branch,   stockCode,          linkCode,
                                  priceCode,   description, call.today,        "",
                                  floatToText(newExcl),    floatToText(newIncl),
                                  floatToText(mup),        floatToText(gp)};
  values.insert(values.end(), 5, "0");  // DiscP to MinGP
  // PriceRule is blank and Rounding, DefaultMUP and DefaultGP are zero, followed by the stamps and
  // the program version.
  values.insert(values.end(),
                {" ", "0", "0", "0", call.today, call.startTime, dtoUser, kServiceMac, gExeVersion});
  // An existing price keeps its dates and discounts; only the prices, margins and stamps change.
  sg_AddSQL(sqlIfExists("SELECT RECID FROM STKPrice" + key,
                        "UPDATE STKPRICE SET " +
                            assignments({{"Excl", floatToText(newExcl)},
                                         {"Incl", floatToText(newIncl)},
                                         {"Mup", floatToText(mup)},
                                         {"Gp", floatToText(gp)},
                                         {"DTODate", call.today},
                                         {"DTOTime", call.startTime},
                                         {"DTOUser", dtoUser},
                                         {"DTOMacID", kServiceMac},
                                         {"Version", gExeVersion}}) +
                            key,
                        sqlInsert("STKPRICE", sqlColumnList(kPriceColumns, ","),
                                  sqlQuotedList(values, ","))),
            "");
  // Runs once per kind, so a line queues the same deal delete three times.
  stkpc_DeleteDeals(stockCode);
  // The audit row holds the old and new excl price under the price's own description.
  auditLineValue("STKSPU", "SELLEXCL", description, lineFloat(kind.oldExcl), newExcl);
}

// Queues the delete in the current batch, so it runs with the step that called it.
void stkpc_DeleteDeals(const std::string& StockCode) {
  // Deals are company-wide: no branch condition.
  sg_AddSQL("DELETE FROM DEBDeals " +
                keyCondition({{"CO", HeadOfficeTrigger.CO}, {"StockCode", StockCode}}),
            "");
}

void stkpc_ClearAudit() { audit = AuditFields{}; }

// Adds the insert to the current batch, so the audit row commits or fails with its step.
void stkpc_WriteAudit() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  // Account, OldText and NewText are blank; the date and time are the call's start.
  const std::vector<std::string> values{
      t.CO,           t.Branch,        "STK",           audit.FormCode,
      "",             audit.StockCode, audit.LinkCode,  audit.Description1,
      audit.FieldName, audit.FieldDesc, "",             "",
      floatToText(audit.OldValue),    floatToText(audit.NewValue),
      call.today,     call.startTime,  kServiceUser,    kServiceMac};
  sg_AddSQL(sqlInsert("SYSAUDIT", sqlColumnList(kAuditColumns, ","), sqlQuotedList(values, ",")),
            "");
}

}  // namespace qvn
