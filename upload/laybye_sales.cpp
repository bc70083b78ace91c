/*
 * Uploads one laybye of the branch. The read opens four store queries: the customer through the
 * laybye customers read, then the header, the POSLBS lines and the transactions, keyed by the
 * trigger's CO, Branch and DocNo. Each of these reads is refused when it finds no row. Validation
 * runs the customer statement as a batch of its own, then refuses the laybye when head office
 * holds any header for that customer. The second batch inserts the header, one statement per line
 * from the document-line class, one insert per transaction and the trigger row. A guard closes the
 * four queries on every exit.
 */
#include "upload/laybye_sales.h"

#include <array>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "core/doc_details.h"
#include "core/sql_columns.h"
#include "core/upload_driver.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "upload/laybye_customers.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

constexpr std::array<SqlColumn, 33> kHeadColumns{{
    {"CO"}, {"Branch"}, {"Lbcustno"}, {"Lbno"}, {"LbDate"}, {"LbexpDate"}, {"OpenBalance", F},
    {"Paid", F}, {"Balance", F}, {"Status"}, {"CostExcl", F}, {"CostIncl", F}, {"Profit", F},
    {"TotalVAT", F}, {"RepCode"}, {"Discount", F}, {"Levy", F}, {"Tillno"}, {"DocNo"}, {"AP", I},
    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"Deposit", F}, {"Detaillines", I},
    {"DateOrdered"}, {"Datereceived"}, {"Datecollected"}, {"Manualslipno"}, {"BackDated"},
    {"PrevlaybyeName"}, {"Adjustments", F}}};

constexpr std::array<SqlColumn, 15> kTxanColumns{{
    {"CO"}, {"Branch"}, {"Lbcustno"}, {"Lbno"}, {"TxTp"}, {"TxanDate"}, {"Details"},
    {"Reference"}, {"Amount", F}, {"DrCr"}, {"AP", I}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}}};

// Line columns that keep the reset values of the line class.
constexpr std::array<std::string_view, 25> kLineNotRead = {
    "SizeItem",     "SizeCode",     "FabricItem",   "DelMthd",       "CCYCode",
    "CCYRateDate",  "Text3",        "Text4",        "ImportTxTp",    "ImportDocNo",
    "LineNotes",    "DispatchItem", "PORequest",    "CCYRate",       "CCYPriceExcl",
    "CCYPriceIncl", "CCYTotalExcl", "CCYTotalIncl", "CCYTax",        "SallyDiscExcl",
    "SallyDiscIncl", "POReqQty",    "ImportRecID",  "DispatchID",    "POReqNo"};

// The customer upsert as this upload spells it.
constexpr LaybyeCustomerSpelling kCustomerSpelling{"POSLBCust", "POSLBCust", "IDNo", ", "};

// The store's customer, header, lines and transactions; the customer is keyed by the
// trigger's Account, the laybye by its DocNo.
db::Query& customerRow() { return gData->vQuery1; }
// vQuery1 holds the customer because slbc_ReadSourceData opens it there; the laybye's own reads
// use the next three.
db::Query& headRow() { return gData->vQuery2; }
db::Query& lineRows() { return gData->vQuery3; }
db::Query& txanRows() { return gData->vQuery4; }

struct SourceQueriesClosed {
  ~SourceQueriesClosed() {
    customerRow().close();
    headRow().close();
    lineRows().close();
    txanRows().close();
  }
};

// One store read of the laybye: the query's lines, the message when it finds no row
// (+ the laybye number) and the return message when it fails (+ the reason when asked).
struct LaybyeRead {
  db::Query& query;
  std::vector<std::string> sql;
  std::string_view table;
  std::string_view notFound;
  std::string_view failure;
  // False only for the POSLBTxan read, whose failure message carries no reason.
  bool reasonInFailure;
};

// An exception from preparing, building or opening is logged under code 999999 and becomes the
// read's failure message. An empty result becomes its not-found message followed by the trigger's
// DocNo, e.g. "Laybye Detail Lines NOT FOUND : L5".
bool openLaybyeRead(const LaybyeRead& read) {
  const std::string& laybyeNo = BranchTrigger.DocNo;
  try {
    prepareRead(read.query);
    for (const auto& line : read.sql) read.query.addSql(line);
    read.query.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", "SQL Error on Table: " + std::string(read.table) + " :-" + CR + e.what(),
                       kQueryUnitName, "slbs_Read_SourceData");
    BranchTrigger.ReturnMsg = std::string(read.failure) + (read.reasonInFailure ? e.what() : "");
    return false;
  }
  if (read.query.isEmpty()) {
    BranchTrigger.ReturnMsg = std::string(read.notFound) + laybyeNo;
    return false;
  }
  return true;
}

}  // namespace

bool sbr_LBS_Process() {
  SourceQueriesClosed closeSources;
  BranchTrigger.ReturnMsg.clear();
  if (!slbs_Read_SourceData()) return false;
  // Validation comes before sg_ClearSQL because it appends and runs its own customer batch; the
  // clear keeps that statement out of the laybye's batch.
  if (!sbr_LBS_Validate_TargetData()) return false;
  sg_ClearSQL();
  if (!sbr_LBS_AddTarget()) return false;
  if (!sbr_LBS_AddHQSvrTrig()) return false;
  if (!runUploadBatch()) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool slbs_Read_SourceData() {
  const TTriggerRecord& t = BranchTrigger;
  if (!slbc_ReadSourceData()) return false;
  const std::string co = " WHERE CO = " + sqlQuote(t.CO);
  const std::string branch = " AND Branch = " + sqlQuote(t.Branch);
  const std::string laybyeNo = sqlQuote(t.DocNo);
  // With CO 01, Branch B2 and DocNo L5 the header read is "SELECT * FROM POSLBHead WITH (NOLOCK)
  // WHERE CO = '01' AND Branch = 'B2' AND LBNo = 'L5'". The lines read adds TxTp POSLBS and RecID
  // order, and the transactions read orders by TxanDate, then RecID.
  const LaybyeRead reads[] = {
      {headRow(),
       {"SELECT * FROM POSLBHead WITH (NOLOCK) ", co, branch, " AND LBNo = " + laybyeNo},
       "POSLBHead", "Laybye Header NOT FOUND for Laybye: ", "SQL Error Reading POSLBHead ", true},
      {lineRows(),
       {"SELECT * FROM POSLBDetail ", co, branch, " AND TxTp = " + sqlQuote("POSLBS"),
        " AND DocNo = " + laybyeNo, " ORDER BY RecID "},
       "POSLBDetail", "Laybye Detail Lines NOT FOUND : ", "SQL Error Reading POSLBDetail ", true},
      {txanRows(),
       {"SELECT * FROM POSLBTxan ", co, branch, " AND LBNo = " + laybyeNo, " ORDER BY TxanDate, RecID "},
       "POSLBTxan", "Laybye Transactions Lines NOT FOUND : ", "SQL Error Reading POSLBTxan", false},
  };
  // The first failing read stops the rest; queries left unopened are still closed by the guard.
  for (const auto& read : reads)
    if (!openLaybyeRead(read)) return false;
  return true;
}

// The customer is committed at head office on its own, before the laybye is checked:
// it is a record of its own and stays written when the laybye is refused.
bool sbr_LBS_Validate_TargetData() {
  const db::Query& customer = customerRow();
  bool result = true;
  const std::string branch = customer.fieldByName("Branch").asString();
  const std::string custNo = customer.fieldByName("LBCustNo").asString();
  // Branch and customer number come from the store's customer row; the condition's company is the
  // log-in's gCO, while the written CO is the row's.
  sg_AddSQL(laybyeCustomerStatement(kCustomerSpelling, laybyeCustomerCondition(gCO, branch, custNo),
                                    customer.fieldByName("CO").asString(), branch, custNo, customer),
            "NEW");
  // A failed customer batch makes the result false, but the look-up still runs and may overwrite
  // ReturnMsg.
  if (!runUploadBatch()) result = false;

  // Any laybye of this customer at head office, of any branch, refuses this one.
  db::Query& q = gData->remLoadQuery1;
  try {
    prepareRead(q);
    q.addSql("SELECT RecID FROM POSLBHead ");
    q.addSql(" WHERE CO = " + sqlQuote(BranchTrigger.CO));
    q.addSql(" AND LBCustNo = " + sqlQuote(BranchTrigger.Account));
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: HO POSLBHead :-") + CR + e.what(),
                       kQueryUnitName, "sbr_LBS_Validate_TargetData");
    // remLoadQuery1 is not in the guard, so it is closed here and again after the check.
    q.close();
    BranchTrigger.ReturnMsg = std::string("SQL Error Reading HO POSLBHead ") + e.what();
    return false;
  }
  if (!q.isEmpty()) {
    BranchTrigger.ReturnMsg = "Laybye Already Exists at Head Office";
    result = false;
  }
  q.close();
  return result;
}

bool sbr_LBS_AddTarget() {
  // Short-circuit: a false step skips the later ones, and of these only sbr_LBS_AddDetails can
  // return false.
  return sbr_LBS_AddHead() && sbr_LBS_AddDetails() && sbr_LBS_AddTxans();
}

bool sbr_LBS_AddHead() {
  sg_AddSQL(sqlInsert("POSLBHEAD", sqlColumnList(kHeadColumns, ", "),
                      sqlValueList(kHeadColumns, headRow(), ",")));
  return true;
}

bool sbr_LBS_AddDetails() {
  TDocDetails line;
  db::Query& q = lineRows();
  // For each store line, Prepare resets the line object, DocTable is set to PLB, and every column
  // is copied except those in kLineNotRead, which keep the reset values. GenerateSQL returns "0"
  // on success; any other text becomes ReturnMsg and stops the upload with the batch unrun.
  for (q.first(); !q.eof(); q.next()) {
    line.Prepare();
    line.DocTable = "PLB";
    TDocDetails::columns().copyRow(line, q, kLineNotRead);
    const std::string result = line.GenerateSQL();
    if (result != "0") {
      BranchTrigger.ReturnMsg = result;
      return false;
    }
    sg_AddSQL(line.ReturnSQL());
  }
  return true;
}

bool sbr_LBS_AddTxans() {
  db::Query& q = txanRows();
  for (q.first(); !q.eof(); q.next())
    sg_AddSQL(sqlInsert("POSLBTXAN", sqlColumnList(kTxanColumns, ", "), sqlValueList(kTxanColumns, q, ",")));
  return true;
}

bool sbr_LBS_AddHQSvrTrig() { return addUploadHQSvrTrig("[110003] Error Generating HQSvrTrig: "); }

}  // namespace qvn
