/*
 * Uploads one quotation or sales order. The header and its lines are read from the store into
 * vQuery1 and vQuery2 under the shared debtor branch, through master_upload's helpers and a
 * description of each table. Validation refuses a header whose DetailLines differs from the count
 * of lines read. When head office holds the order, validation queues the deletes of its header and
 * lines. The same batch then inserts the header, each line and the trigger row, and runs at head
 * office. Status becomes "9" only after that batch runs.
 */
#include "upload/quotes.h"

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "core/doc_details.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The order header as head office receives it, in statement order.
constexpr std::array<SqlColumn, 115> kHeaderColumns{{
    {"CO"}, {"Branch"}, {"TxTp"}, {"Tillno"}, {"DocNo"}, {"Account"}, {"TranDate"}, {"Trantime"},
    {"Name"}, {"Address1"}, {"Address2"}, {"Address3"}, {"Address4"}, {"Contact"}, {"TelePhone"},
    {"Fax"}, {"VATnumber"}, {"Salesrep"}, {"Reference"}, {"BaseType"}, {"Baseref"},
    {"VATIndicator"}, {"DocDiscount", F}, {"TotalVAT", F}, {"TotalExcl", F}, {"TotalIncl", F},
    {"TotalTaxable", F}, {"Totalexempt", F}, {"TotalCostExcl", F}, {"TotalCostIncl", F},
    {"Profit", F}, {"AP", I}, {"Wh"}, {"PaymentDate"}, {"Details"}, {"Notes"}, {"DeliveryMethod"},
    {"DeliveryDate"}, {"Dispatch"}, {"Cash", F}, {"Cheques", F}, {"Creditcards", F},
    {"Vouchers", F}, {"Transfers", F}, {"TenderAmount1", F}, {"TenderAmount2", F},
    {"TenderAmount3", F}, {"TenderAmount4", F}, {"Tendered", F}, {"Tenderchange", F},
    {"Roundingdown", F}, {"Roundingup", F}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"Cashupnumber", I}, {"CashUpdate"}, {"Cashuptime"}, {"Ufield1"}, {"Ufield2"}, {"Ufield3"},
    {"Ufield4"}, {"Unallocated"}, {"Returninvoice"}, {"Deposit", F}, {"Paid", F}, {"Balance", F},
    {"Refinv"}, {"Orderby"}, {"PurchaseOrder"}, {"Termdays", I}, {"Status"}, {"Printcount", I},
    {"Sbo_timestamp"}, {"DeliveryAddress1"}, {"DeliveryAddress2"}, {"DeliveryAddress3"},
    {"DeliveryAddress4"}, {"EodDate"}, {"Supervisor"}, {"SapDocNo"}, {"Serverstatus"},
    {"ServerDate"}, {"Servertime"}, {"DCurr", F}, {"D030", F}, {"D060", F}, {"D090", F},
    {"D120", F}, {"D150", F}, {"D180", F}, {"Dover", F}, {"Totallinedisc", F}, {"TotalRebAmnt", F},
    {"Weight", F}, {"Cases", F}, {"Pallets", F}, {"Dimensions", F}, {"DrCr"}, {"Detaillines", I},
    {"TotalDiscount", F}, {"FinalTotal", F}, {"ManProfit", F}, {"ManDiscount", F}, {"ManVAT", F},
    {"ManTotal", F}, {"Version"}, {"Scanuser"}, {"ScanDate"}, {"Scantime"}, {"SourceBranch"},
    {"Inuse"}, {"CellPhone"}, {"DocdiscVAT", F}
}};

// Orders are keyed by the shared debtor branch; the type is part of the key, so a
// quotation and a sales order of one number are two orders.
constexpr KeyTerm kHeaderKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                   {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                   {" AND TxTp = ", TriggerKey::TxTp},
                                   {" AND Account = ", TriggerKey::Account},
                                   {" AND DocNo = ", TriggerKey::DocNo}};
// The lines carry no account.
constexpr KeyTerm kLineKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                 {" AND TxTp = ", TriggerKey::TxTp},
                                 {" AND DocNo = ", TriggerKey::DocNo}};

// The not-found text is given the table, the shared debtor branch the order is read under, and the
// trigger's Account.
std::string orderNotFound(const std::string& table) {
  return sourceNotFound(table, gSHDEB, BranchTrigger.Account);
}

// Read, inserted and deleted by the full header key, Account included; the Insert form writes the
// first row read.
constexpr MasterUpload kOrderHeader{
    .table = "ORDHEADER",
    .columns = kHeaderColumns,
    .readKeys = kHeaderKeys,
    .insertTable = "ORDHeader",
    .deleteHead = "DELETE FROM ORDHEADER ",
    .deleteKeys = kHeaderKeys,
    .form = TargetForm::Insert,
    .readStep = "sbr_DEBQOT_ReadSourceData",
    .readName = "ORDHEADER",
    .notFound = [] { return orderNotFound("ORDHEADER"); },
    .writes = "Order",
};

// The 135 columns of a document line, written as read: not cut to the line class's widths.
const MasterUpload& orderLines() {
  // Function-local statics: the column vector is built on the first call and outlives the
  // description that refers to it, and later calls return the same description.
  static const std::vector<SqlColumn> columns = TDocDetails::columns().sqlColumns();
  static const MasterUpload lines{
      .table = "ORDDETAILS",
      .columns = columns,
      .readKeys = kLineKeys,
      .insertTable = "ORDDETAILS",
      .deleteHead = "DELETE FROM ORDDETAILS ",
      .deleteKeys = kLineKeys,
      .form = TargetForm::Insert,
      .readStep = "sbr_DEBQOT_ReadSourceData",
      .readName = "ORDDETAILS",
      .notFound = [] { return orderNotFound("ORDDETAILS"); },
      .writes = "Order",
      .source = &TgData::vQuery2,
      .readOrder = " ORDER BY [LineNo]",
  };
  return lines;
}

// The module's queries are closed however it ends, an error that leaves it included.
struct OrderQueriesClosed {
  // remLoadQuery1 is opened by validation and closed only here.
  ~OrderQueriesClosed() {
    gData->vQuery1.close();
    gData->vQuery2.close();
    gData->remLoadQuery1.close();
  }
};

}  // namespace

bool sbr_DEBQOT_Process() {
  OrderQueriesClosed closeQueries;
  gErrorMessage.clear();
  // The validation queues the deletes of head office's earlier copy in the batch that
  // writes the new one: one transaction, so a failed upload leaves the earlier copy.
  sg_ClearSQL();
  // Short-circuit: a failed read skips validation, and a failed validation leaves the queued batch
  // unrun.
  const bool result = sbr_DEBQOT_ReadSourceData() && sbr_DEBQOT_Validation() && sbr_DEBQOT_AddTarget();
  if (result) BranchTrigger.Status = "9";
  return result;
}

bool sbr_DEBQOT_ReadSourceData() {
  // The header read comes first, so a missing header stops before the lines; an order with no
  // lines fails as not found.
  return uploadReadSource(kOrderHeader) && uploadReadSource(orderLines());
}

bool sbr_DEBQOT_Validation() {
  const auto headerLines = gData->vQuery1.fieldByName("DetailLines").asInteger();
  const auto linesRead = static_cast<std::int64_t>(gData->vQuery2.recordCount());
  // Header DetailLines 3 with 2 lines read gives "Line Count Header/Details dont Match. (H)3(D)2".
  if (headerLines != linesRead) {
    BranchTrigger.ReturnMsg = "Line Count Header/Details dont Match. (H)" + std::to_string(headerLines) +
                              "(D)" + std::to_string(linesRead);
    return false;
  }

  db::Query& q = gData->remLoadQuery1;
  try {
    prepareRead(q);
    q.addSql("SELECT RecID FROM ORDHEADER WITH (NOLOCK) ");
    // One query line per header key term, the same lines the source read builds, run here at head
    // office.
    for (const KeyTerm& term : kHeaderKeys) q.addSql(keyCondition({&term, 1}));
    q.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[sbr_DEBQOT_Validation]SQL Error Reading ORDHEADER") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[999999] SLQ Error Reading ORDHEADER ") + CR + e.what();
    return false;
  }
  // An empty result passes with nothing queued; a held order gets its deletes queued ahead of the
  // inserts.
  return q.isEmpty() || sbr_DEBQOT_DeleteTarget();
}

bool sbr_DEBQOT_DeleteTarget() {
  sg_AddSQL(uploadDeleteStatement(kOrderHeader));
  // The lines' delete uses the line keys, which carry no Account, so it removes every line of that
  // CO, branch, TxTp and DocNo.
  sg_AddSQL(uploadDeleteStatement(orderLines()));
  return true;
}

bool sbr_DEBQOT_AddTarget() {
  // Header, lines and trigger row, then the batch runs under the name "Order"; the header and line
  // steps always return true.
  return sbr_DEBQOT_AddHead() && sbr_DEBQOT_AddDetails() && sbr_DEBQOT_AddHQSvrTrig() &&
         writeHeadOffice(kOrderHeader.writes);
}

bool sbr_DEBQOT_AddHead() {
  sg_AddSQL(uploadInsertStatement(kOrderHeader));
  return true;
}

bool sbr_DEBQOT_AddDetails() {
  uploadInsertEachRow(orderLines());
  return true;
}

bool sbr_DEBQOT_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
