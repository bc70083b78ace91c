/*
 * Copies the laybye customers of a source branch from head office into the store, under the
 * trigger's branch. Each customer goes with the lines and transactions of its laybyes.
 * shq_LBX_Process seeds the working values from the trigger, and shq_LBX_GetSourceCustomers reads
 * the customers into remQuery1. shq_LBX_TransferCustomers then walks them, building one batch per
 * customer from the customer statement, the line deletes and inserts, and the transaction upserts,
 * and runs it with qvn_ExecSQL(1). The lbx values carry the current company, source branch,
 * customer and laybye between these routines, so the routines must run in this order and not
 * interleaved.
 */
#include "download/laybye_transfer.h"

#include <array>
#include <exception>
#include <initializer_list>
#include <string>

#include "core/laybye_customer.h"
#include "core/sql_columns.h"
#include "core/trigger_dispatch.h"
#include "download/laybye_customers.h"
#include "download/replace_rows.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"

namespace qvn {
namespace {

// Short aliases for the column kinds, so the column tables below stay compact.
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// A laybye line after [CO] and [Branch], which are the trigger's company and this branch.
constexpr std::array<SqlColumn, 108> kLineColumns{{
    {"TxTp"}, {"Tillno"}, {"DocNo"}, {"Account"}, {"TranDate"}, {"LineNo", I}, {"StockCode"},
    {"LinkCode"}, {"Description1"}, {"Description2"}, {"Quantity", F}, {"Price", F},
    {"PriceExcl", F}, {"PriceIncl", F}, {"DiscountType"}, {"DiscountValue", F},
    {"LineDiscount", F}, {"LineVAT", F}, {"LineTotal", F}, {"LineTotalExcl", F},
    {"LineTotalIncl", F}, {"LinkQty", F}, {"VATCode"}, {"VATRate", F}, {"VATIndicator"},
    {"CostExcl", F}, {"CostIncl", F}, {"TotalCostExcl", F}, {"TotalCostIncl", F}, {"Profit", F},
    {"Wh"}, {"Salesrep"}, {"Dept"}, {"Subdept"}, {"Units", I}, {"Weight", F}, {"StockType"},
    {"AP", I}, {"Text1"}, {"Text2"}, {"PriceCode"}, {"Promotion"}, {"PromotionType"},
    {"PromotionCode"}, {"AuthoriseCode"}, {"PackSize"}, {"Serialtrack"}, {"Serialcount", I},
    {"OldPrice", F}, {"Sqmbox", F}, {"TileSize"}, {"Tilegrade"}, {"Noofbox", I}, {"Cases", F},
    {"Palettes", F}, {"DispatchQty", F}, {"DispatchReturns", F}, {"DispatchBalance", F},
    {"Status"}, {"BaseType"}, {"Baseref"}, {"Baseline", I}, {"RebAmnt", F}, {"Freelineind"},
    {"CreditnoteReason"}, {"BarCode"}, {"EodDate"}, {"Supervisor"}, {"SapDocNo"},
    {"Qtyinvoice", F}, {"QtyReturned", F}, {"QtyBalance", F}, {"Basedocamnt", F},
    {"Basedocbal", F}, {"Basepayamnt", F}, {"Basepaydisc", F}, {"Dimensions", F}, {"DrCr"},
    {"TotalDiscount", F}, {"FinalTotal", F}, {"ManProfit", F}, {"ManDiscount", F}, {"ManVAT", F},
    {"ManTotal", F}, {"Onhand", F}, {"Avgweeksale", F}, {"BasePrice", F}, {"BasePriceCode"},
    {"Rebavgamnt", F}, {"Supervisor2"}, {"AvgCostExcl", F}, {"AvgCostIncl", F}, {"Variant"},
    {"SourceBranch"}, {"Pricechange"}, {"Salegroup"}, {"ManQty", F}, {"ManPrice", F},
    {"DispatchBranch"}, {"Dispatchbox", I}, {"SplitCode", I}, {"SplitQty", I}, {"SplitUnits", I},
    {"SplitPriceExcl", F}, {"SplitPriceIncl", F}, {"Loyaltypnts", I}, {"PickQty", F},
    {"Pickbox", I}}};

// A laybye transaction after [CO] and [Branch]; the update leaves out the first four.
constexpr std::array<SqlColumn, 13> kTxanColumns{{
    {"Lbcustno"}, {"Lbno"}, {"TxTp"}, {"TxanDate"}, {"Details"}, {"Reference"}, {"Amount", F},
    {"DrCr"}, {"AP", I}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

// The working values: overwritten per customer and per laybye.
std::string lbxCO;
// Starts as the trigger's StockCode, then becomes each customer row's Branch. The reads of heads
// and lines filter by it, while the store's rows are written under the trigger's Branch.
std::string lbxSourceBranch;
// A blank value from the trigger means every customer of the source branch. Each customer row then
// overwrites it with its own LBCustNo.
std::string lbxCustNo;
// Set for each header row in shq_LBX_Process_Laybyes, and read by the detail and transaction
// routines for that laybye.
std::string lbxLBNo;

// Opens a head-office read of `table` made of `lines`; a failure is shown to the
// operator, closes the query and leaves its text in gErrorMessage.
bool openLaybyeRead(db::Query& query, const char* table, std::initializer_list<std::string> lines) {
  prepareRead(query);
  for (const std::string& line : lines) query.addSql(line);
  try {
    query.open();
    return true;
  } catch (const std::exception& e) {
    query.close();
    const std::string message = std::string("SQL Error on Table: ") + table + " :-" + CR + e.what();
    sg_ShowSystemError("999999", message, kQueryUnitName, "shq_LBX_Process_Laybyes");
    // shq_LBX_TransferCustomers reports gErrorMessage as the reason when this is the first
    // customer left out.
    gErrorMessage = message;
    return false;
  }
}

}  // namespace

bool shq_LBX_Process() {
  // The four head-office queries used by this module are closed on every return, the early false
  // ones included.
  QueryCloser closeQueries({&gData->remQuery1, &gData->remQuery2, &gData->remQuery3, &gData->remQuery4});
  lbxCO = HeadOfficeTrigger.CO;
  // The source branch comes from the trigger's StockCode field and the single customer from its
  // Account. The store's own branch stays in HeadOfficeTrigger.Branch.
  lbxSourceBranch = HeadOfficeTrigger.StockCode;
  lbxCustNo = HeadOfficeTrigger.Account;
  // Cleared first so that only a later failure's text is left; on success it stays empty.
  HeadOfficeTrigger.ReturnMsg.clear();
  if (!shq_LBX_GetSourceCustomers()) return false;
  if (!shq_LBX_TransferCustomers()) return false;
  // Reached only when every customer was written.
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool shq_LBX_GetSourceCustomers() {
  db::Query& query = gData->remQuery1;
  prepareRead(query);
  std::string sql = "SELECT * FROM POSLBCust WITH (NOLOCK) " + std::string(" WHERE CO = ") +
                    sqlQuote(lbxCO) + " AND Branch = " + sqlQuote(lbxSourceBranch);
  // An Account of "C100" gives that one customer; a blank Account gives all the branch's
  // customers, ordered by number.
  if (!isBlankText(lbxCustNo))
    sql += " AND LBCustNo = " + sqlQuote(lbxCustNo);
  else
    sql += " ORDER BY LBCustNo ";
  query.addSql(sql);
  try {
    query.open();
  } catch (const std::exception& e) {
    // A failed open leaves its reason in ReturnMsg only; nothing is logged or shown here.
    HeadOfficeTrigger.ReturnMsg = std::string("SQL Error Reading Source POSLBCust : ") + e.what();
    return false;
  }
  // Finding no customer is a failure, so shq_LBX_Process stops before any batch is built.
  if (query.isEmpty()) {
    HeadOfficeTrigger.ReturnMsg = "NO Laybye Customers NOT FOUND for Branch : [" + lbxSourceBranch +
                                  " " + lbxCustNo + "] " + lbxCustNo;
    return false;
  }
  return true;
}

bool shq_LBX_TransferCustomers() {
  db::Query& customers = gData->remQuery1;
  // n is used only in the progress line, e.g. "3/10".
  const std::size_t n = customers.recordCount();
  std::string notTransferred;
  std::string firstReason;  // why the first customer left out was left out
  std::size_t i = 0;
  for (customers.first(); !customers.eof(); customers.next()) {
    ++i;
    // The working values are reset from the row, so the later routines use this customer's own
    // company and source branch.
    lbxCO = customers.fieldByName("CO").asString();
    lbxSourceBranch = customers.fieldByName("Branch").asString();
    lbxCustNo = customers.fieldByName("LBCustNo").asString();
    sys_LogMsg("[POSLBX] Transfering Laybyes : " + std::to_string(i) + "/" + std::to_string(n));
    // Starts a fresh batch, so the previous customer's statements never run with this one.
    sg_ClearSQL();
    shq_LBX_UpdateCustomer();
    // A customer goes across with all its laybyes or not at all.
    bool written = shq_LBX_Process_Laybyes();
    // On a read failure the batch already holds the customer statement and possibly part of its
    // laybyes. Clearing it drops them, so the store keeps its earlier copy of this customer.
    if (!written)
      sg_ClearSQL();
    else
      written = gData->qvn_ExecSQL(1);
    if (written) continue;
    // Only the first failure's reason is kept. With customers A, B and C where B and C fail, the
    // list reads "B, C" and the reason is B's.
    if (notTransferred.empty()) firstReason = gErrorMessage;
    notTransferred += (notTransferred.empty() ? "" : ", ") + lbxCustNo;
  }
  // A failed customer does not stop the loop: the others are still written, and only the overall
  // result is false.
  if (notTransferred.empty()) return true;
  // firstCharacters cuts the text to kReturnMsgChars, so a long list of customers fits the return
  // message.
  HeadOfficeTrigger.ReturnMsg = firstCharacters(
      "[POSLBX] Laybye Customers NOT Transferred : " + notTransferred + CR + firstReason, kReturnMsgChars);
  sys_LogMsg(HeadOfficeTrigger.ReturnMsg);
  return false;
}

void shq_LBX_UpdateCustomer() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  // The key uses the trigger's Branch, not the source branch, so the customer is written under
  // this store's branch.
  const std::string condition = " WHERE CO = " + sqlQuote(lbxCO) + " AND Branch = " +
                                sqlQuote(t.Branch) + " AND LBCustNo = " + sqlQuote(lbxCustNo);
  // The statement is built from remQuery1's current row, so this must run while the loop stands on
  // the customer being transferred.
  sg_AddSQL(laybyeCustomerStatement({"POSLBCust", "POSLBCust", "Idno", ","}, condition, lbxCO, t.Branch,
                                    lbxCustNo, gData->remQuery1));
}

bool shq_LBX_Process_Laybyes() {
  db::Query& headers = gData->remQuery2;
  // Reads all heads of the customer at the source branch. Having no heads is not a failure, and
  // the customer alone is written.
  if (!openLaybyeRead(headers, "POSLBHead",
                      {"SELECT * FROM POSLBHead WITH (NOLOCK)", " WHERE CO = " + sqlQuote(lbxCO),
                       " AND LBCustNo = " + sqlQuote(lbxCustNo),
                       " AND Branch = " + sqlQuote(lbxSourceBranch)}))
    return false;
  for (headers.first(); !headers.eof(); headers.next()) {
    lbxLBNo = headers.fieldByName("LBNo").asString();
    // The first laybye whose lines or transactions cannot be read ends the customer with false,
    // and the remaining laybyes are not read.
    if (!shq_LBX_AddLaybyeDetails() || !shq_LBX_UpdateLaybyeTxans()) return false;
  }
  return true;
}

bool shq_LBX_AddLaybyeDetails() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  db::Query& lines = gData->remQuery3;
  if (!openLaybyeRead(lines, "POSLBDetail",
                      {"SELECT * FROM POSLBDetail WITH (NOLOCK) ", " WHERE CO = " + sqlQuote(lbxCO),
                       " AND Branch = " + sqlQuote(lbxSourceBranch), " AND DOCNo = " + sqlQuote(lbxLBNo)}))
    return false;
  // The store's earlier copy of the laybye's lines goes, so a second transfer holds one.
  sg_AddSQL("DELETE FROM POSLBDetail WHERE CO = " + sqlQuote(t.CO) + " AND Branch = " +
            sqlQuote(t.Branch) + " AND DocNo = " + sqlQuote(lbxLBNo));
  // keys ends with a separator, so the row's values follow the trigger's CO and Branch in the same
  // order as the [CO],[Branch] prefix of the column list.
  const std::string keys = sqlQuotedList({t.CO, t.Branch}, ",") + ",";
  const std::string columns = "[CO],[Branch]," + sqlColumnList(kLineColumns, ",");
  // One insert per head-office line. When there are no lines only the delete runs, emptying the
  // store's copy.
  for (lines.first(); !lines.eof(); lines.next())
    sg_AddSQL(sqlInsert("POSLBDetail", columns, keys + sqlValueList(kLineColumns, lines, ",")));
  return true;
}

bool shq_LBX_UpdateLaybyeTxans() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  db::Query& txans = gData->remQuery4;
  // The transactions are read by company and laybye number only, with no branch filter.
  if (!openLaybyeRead(txans, "POSLBTxan",
                      {"SELECT * FROM POSLBTxan WITH (NOLOCK) ", " WHERE CO = " + sqlQuote(lbxCO),
                       " AND LBNo = " + sqlQuote(lbxLBNo)}))
    return false;
  const std::string keys = sqlQuotedList({t.CO, t.Branch}, ",") + ",";
  const std::string columns = "[CO],[Branch]," + sqlColumnList(kTxanColumns, ",");
  for (txans.first(); !txans.eof(); txans.next()) {
    // A store row is matched by company, laybye number, date, type and the trigger's branch.
    const std::string condition =
        " WHERE CO = " + sqlQuote(t.CO) + " AND LBNo = " + sqlQuote(lbxLBNo) +
        " AND TxanDate = " + sqlQuote(txans.fieldByName("TxanDate").asString()) +
        " AND TxTp = " + sqlQuote(txans.fieldByName("TxTp").asString()) +
        " AND Branch = " + sqlQuote(t.Branch);
    // Each row becomes one conditional statement. A matching row is updated in place, leaving
    // Lbcustno, Lbno, TxTp and TxanDate as they are; otherwise the full row is inserted, so
    // repeated transfers do not duplicate transactions.
    sg_AddSQL(sqlIfExists(
        "SELECT RECID FROM POSLBTxan" + condition,
        "UPDATE POSLBTxan SET " +
            sqlUpdateList(kTxanColumns, txans, ",", {"Lbcustno", "Lbno", "TxTp", "TxanDate"}) +
            condition,
        sqlInsert("POSLBTxan", columns, keys + sqlValueList(kTxanColumns, txans, ","))));
  }
  return true;
}

}  // namespace qvn
