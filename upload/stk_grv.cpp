/*
 * Uploads one goods-received or returns voucher to head office. Each of the voucher's eight tables
 * is read at the store into its own shared query, vQuery1 to vQuery8. Next, head office's STKGLOG
 * row is updated or created in a transaction of its own. A lookup then refuses a voucher that head
 * office already holds. Otherwise the rows of every table, plus the HQSvrTrig row, are queued and
 * written as one batch. VoucherTable ties each table to its query, its columns and its read rules,
 * and kReadOrder fixes the order of the reads.
 */
#include "upload/stk_grv.h"

#include <array>
#include <exception>
#include <string>
#include <vector>

#include "core/trigger_dispatch.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"
#include "upload/upload_steps.h"

namespace qvn {
namespace {

// These short names keep the column lists below readable. Any column listed without a kind takes
// SqlColumn's default.
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// Each array's size must match its entry count. A larger size compiles, but it leaves
// value-initialised SqlColumn entries at the end of the list.
constexpr std::array<SqlColumn, 50> kHeadColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"TxTp"}, {"GRVNo", I}, {"GrvDate"}, {"DocNo"},
    {"DocDate"}, {"DocType"}, {"Docreference"}, {"DocTotalIncl", F}, {"DocTotalExcl", F},
    {"DocTax", F}, {"GrvTotalExcl", F}, {"GrvTotalIncl", F}, {"GrvTax", F}, {"GrvDiscount", F},
    {"Creditorpost"}, {"TaxIndicator"}, {"Currency"}, {"Rate", F}, {"Orderno", I}, {"Wh"},
    {"Driver"}, {"Truckregno"}, {"Grvstatus"}, {"CreateDate"}, {"CreateTime"}, {"CreateUser"},
    {"CreateMacID"}, {"Authuser"}, {"AuthDate"}, {"Authtime"}, {"AuthMacID"}, {"InvTotal", F},
    {"InvTax", F}, {"SapDocNo"}, {"PostDate"}, {"DueDate"}, {"InvDate"}, {"AP", I},
    {"Detaillines", I}, {"Version"}, {"Inuse"}, {"FreeStockgrv"}, {"GrvtallyExcl", F},
    {"GrvtallyIncl", F}, {"GrvReturnsExcl", F}, {"GrvReturnsVAT", F}
}};

constexpr std::array<SqlColumn, 71> kLineColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"TxTp"}, {"GRVNo", I}, {"LineNo", I},
    {"StockCode"}, {"LinkCode"}, {"Description1"}, {"Description2"}, {"StockType"}, {"Wh"},
    {"RecvQty", F}, {"RecvFreeQty", F}, {"RecvPrice", F}, {"RecvDiscount", F}, {"RecvTotal", F},
    {"RecvTax", F}, {"RecvnetUnit", F}, {"Recvnnet", F}, {"TaxRate", F}, {"Units", F},
    {"RecvTaxCode"}, {"RecvTotalIncl", F}, {"RecvdocCharges", F}, {"Recvdocdisc", F}, {"PackSize"},
    {"SuppCode"}, {"BarCode"}, {"OrderQty", F}, {"OrderFreeQty", F}, {"OrderPrice", F},
    {"InvQty", F}, {"InvFreeQty", F}, {"InvPrice", F}, {"InvTotal", F}, {"InvDiscount", F},
    {"InvTax", F}, {"Sqmbox", F}, {"Cases", F}, {"Foreignccy"}, {"Rate", F}, {"RebateCost", F},
    {"RebatenCost", F}, {"InputrTotal"}, {"InputiTotal"}, {"LinkQty", F}, {"LinkCodenetCost", F},
    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"BaseType"}, {"Baseref"}, {"Baseline", I},
    {"AP", I}, {"GrvDate"}, {"TaxIndicator"}, {"Returnline"}, {"InvlinkQty", F},
    {"RecvFreelinkQty", F}, {"InvFreelinkQty", F}, {"DocCharges", F}, {"DocDiscounts", F},
    {"Serialtrack"}, {"Virtualcard"}, {"DoctallyExcl", F}, {"DoctallyIncl", F},
    {"LinetallyExcl", F}, {"LinetallyIncl", F}
}};

constexpr std::array<SqlColumn, 28> kClaimColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"TxTp"}, {"GRVNo", I}, {"LineNo", I}, {"StockCode"},
    {"LinkCode"}, {"Description1"}, {"Description2"}, {"SuppCode"}, {"BarCode"}, {"ClaimCode"},
    {"Claimdesc"}, {"Quantity", F}, {"Price", F}, {"Price1", F}, {"Price2", F}, {"NetPrice", F},
    {"Discount", F}, {"Total", F}, {"TaxAmount", F}, {"TaxRate", F}, {"GLAcNo"}, {"VATCode"},
    {"Units", I}, {"LinkQty", F}, {"GLAccNo", I}
}};

constexpr std::array<SqlColumn, 32> kRebateColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"TxTp"}, {"GRVNo", I}, {"LineNo", I},
    {"StockCode"}, {"LinkCode"}, {"Sequenceno", I}, {"Rebateno", I}, {"RebateCode"},
    {"Description"}, {"Rebateperc", F}, {"RebateValue", F}, {"Rebate", F}, {"Quantity", F},
    {"RebateTotal", F}, {"RebateVAT", F}, {"ClaimMethod"}, {"Claimfreq"}, {"Costed"},
    {"Settlement"}, {"Profitcalc"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"Units", I}, {"LinkQty", F}, {"CostedtoRebate"}, {"Buygroupacc"}
}};

constexpr std::array<SqlColumn, 12> kSerialColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"TxTp"}, {"GRVNo", I}, {"LineNo", I}, {"StockCode"},
    {"Serialno"}, {"RecvDate"}, {"Period", I}, {"ExpireDate"}, {"LinkCode"}
}};

constexpr std::array<SqlColumn, 16> kChargeColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"TxTp"}, {"GRVNo", I}, {"Chgdesc"}, {"ChgType"},
    {"ChgValue", F}, {"ChgTotal", F}, {"Costed"}, {"GLAcNo"}, {"ChgIncl", F}, {"Supplier"},
    {"SubAccount"}, {"ChgVAT", F}, {"GLAccNo", I}
}};

constexpr std::array<SqlColumn, 17> kDiscountColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"TxTp"}, {"GRVNo", I}, {"SeqNo", I}, {"Description"},
    {"DiscMethod"}, {"DiscType"}, {"DiscValue", F}, {"Discount", F}, {"Costed"}, {"GLAcNo"},
    {"DiscountVAT", F}, {"DiscountIncl", F}, {"Code"}, {"GLAccNo", I}
}};

constexpr std::array<SqlColumn, 13> kSupplierColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"TxTp"}, {"GRVNo", I}, {"Supplier"}, {"Name"}, {"DocNo"},
    {"DocTotalIncl", F}, {"DocTotalExcl", F}, {"DocTax", F}, {"ClaimReason"}, {"ClaimTotal", F}
}};

// sbr_STKGRV_AddGRVLog fills these columns by position. The first seven come from the header. Then
// come four stamp groups (receive, print, reconcile, authorise), each made of date, time, user and
// machine. Then come the posting group and GrvType. Reordering the columns breaks that match.
constexpr std::array<SqlColumn, 28> kLogColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"GRVNo", I}, {"GrvDate"}, {"DocType"},
    {"RecvDate"}, {"Recvtime"}, {"Recvuser"}, {"RecvMacID"}, {"PrintDate"}, {"Printtime"},
    {"Printuser"}, {"PrintMacID"}, {"ReconDate"}, {"Recontime"}, {"Reconuser"}, {"ReconMacID"},
    {"AuthDate"}, {"Authtime"}, {"Authuser"}, {"AuthMacID"}, {"PostDate"}, {"Posttime"},
    {"Postuser"}, {"PostMacID"}, {"GrvType"}
}};

// One table of the voucher: where it is read, what is sent of it.
struct VoucherTable {
  // Member pointer into TgData. sourceOf resolves it against gData, so each descriptor reaches the
  // same shared query the steps use.
  db::Query TgData::*query;
  std::string_view table;
  SqlColumns columns;
  bool byLine;               // a table of the voucher's lines, read in line order
  // When this text is not empty, ReadSourceStkGrv stores it in ReturnMsg if the table has no row.
  std::string_view noRow;    // empty: the voucher may have no row of it
};

// Only the header and the lines carry noRow text, so they are the only tables that must have rows.
constexpr VoucherTable kHead{&TgData::vQuery1, "STKGRVHEAD", kHeadColumns, false,
                             "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv]-NO StkGrvHead Record Found"};
constexpr VoucherTable kLines{&TgData::vQuery2, "STKGRVDETL", kLineColumns, true,
                              "[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv]-NO StkGrvDETL Records Found"};
constexpr VoucherTable kClaims{&TgData::vQuery3, "STKGRVDCLM", kClaimColumns, true, ""};
constexpr VoucherTable kRebates{&TgData::vQuery4, "STKGRVDREB", kRebateColumns, true, ""};
constexpr VoucherTable kSerials{&TgData::vQuery5, "STKGRVDSER", kSerialColumns, true, ""};
constexpr VoucherTable kCharges{&TgData::vQuery6, "STKGRVHCHG", kChargeColumns, false, ""};
constexpr VoucherTable kDiscounts{&TgData::vQuery7, "STKGRVHDISC", kDiscountColumns, false, ""};
constexpr VoucherTable kSuppliers{&TgData::vQuery8, "STKGRVHSUPP", kSupplierColumns, false, ""};

// The header comes first, so a voucher without a header fails before any child table is opened.
// The log steps also read the header's fields from vQuery1.
constexpr std::array<const VoucherTable*, 8> kReadOrder{&kHead,    &kLines,   &kClaims,    &kRebates,
                                                        &kSerials, &kCharges, &kDiscounts, &kSuppliers};

db::Query& sourceOf(const VoucherTable& table) { return (*gData).*table.query; }

// The voucher's key: the store's own branch, and the creditor account for the header,
// the receiving log and the head-office lookup. TxTp is no key: a returns voucher is
// found as a goods-received one is.
KeyValues voucherKey(bool withAccount) {
  const TTriggerRecord& t = BranchTrigger;
  KeyValues key{{"CO", t.CO}, {"Branch", t.Branch}};
  // Example: the header, the log and the lookup use CO, Branch, Account and GRVNo. The child
  // tables use CO, Branch and GRVNo.
  if (withAccount) key.push_back({"Account", t.Account});
  key.push_back({"GRVNo", t.DocNo});
  return key;
}

// Read errors are logged whole; the row keeps the start of the text, as the other
// read errors of this upload.
bool readFailed(const std::string& text) {
  sys_LogMsg(text, 0, 0);
  BranchTrigger.ReturnMsg = firstCharacters(text, 200);
  return false;
}

void addVoucherRows(const VoucherTable& table) { addRowInserts(table.table, table.columns, sourceOf(table)); }

// The receiving-log row goes to head office in a transaction of its own, before the
// voucher is checked; a log row that cannot be written stops the upload, so that a
// later trigger sends both.
bool writeGRVLog(const std::string& statement) {
  sg_AddSQL(statement, "NEW");
  // The receiving-log row is written on its own here. AddTarget clears the batch afterwards,
  // before it queues the voucher.
  return writeHeadOffice("STKGLOG");
}

}  // namespace

bool sbr_STKGRV_Process() {
  ModuleCallScope scope{&gData->vQuery1, &gData->vQuery2, &gData->vQuery3,
                        &gData->vQuery4, &gData->vQuery5, &gData->vQuery6,
                        &gData->vQuery7, &gData->vQuery8, &gData->vLoadQuery1};
  if (!sbr_STKGRV_ReadSourceStkGrv()) return false;
  // The log is written before Validation runs. As a result, a voucher refused as already held
  // still has its log row sent.
  if (!sbr_STKGRV_UpdateGRVLog()) return false;
  if (!sbr_STKGRV_Validation()) return false;
  if (!sbr_STKGRV_AddTarget()) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool sbr_STKGRV_ReadSourceStkGrv() {
  for (const VoucherTable* table : kReadOrder) {
    db::Query& query = sourceOf(*table);
    try {
      // Only the header is read with the account in its key, and by-line tables come back ordered
      // by LineNo.
      openKeyedRead(query, "SELECT * FROM " + std::string(table->table) + " WITH (NOLOCK) ",
                    voucherKey(table == &kHead), table->byLine ? " ORDER BY [LineNo]" : "");
    } catch (const std::exception& e) {
      return readFailed("[SysBR_UploadSTKGRV - sbr_STKGRV_ReadSourceStkGrv] Error Reading " +
                        std::string(table->table) + CR + e.what());
    }
    // An empty read fails only for tables that have noRow text. That text replaces ReturnMsg
    // whole.
    if (query.isEmpty() && !table->noRow.empty()) {
      BranchTrigger.ReturnMsg = std::string(table->noRow);
      return false;
    }
  }
  return true;
}

bool sbr_STKGRV_UpdateGRVLog() {
  db::Query& q = gData->vLoadQuery1;
  try {
    openKeyedRead(q, "SELECT * FROM STKGLOG WITH (NOLOCK) ", voucherKey(true));
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[sbr_STKGRV_UpdateGRVLog]SQL Error Reading STKGLOG") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg =
        firstCharacters(std::string("[999999] SLQ Error Reading STKGLOG") + CR + e.what(), 200);
    return false;
  }
  // When this read finds no log row, one is built from the header. Otherwise the row found is sent
  // as it stands: it updates every log column of head office's row, or it is inserted when head
  // office has none.
  if (q.isEmpty()) return sbr_STKGRV_AddGRVLog();
  const std::string condition = keyCondition(voucherKey(true));
  // sqlIfExists gets the probe, the update and the insert, all sharing the four-part key
  // condition.
  return writeGRVLog(sqlIfExists("SELECT RecID FROM STKGLOG" + condition,
                                 "UPDATE STKGLOG SET " + sqlUpdateList(kLogColumns, q, ",") + condition,
                                 rowInsert("STKGLOG", kLogColumns, q)));
}

// A log row made from the header: received, printed, reconciled and authorised when
// the voucher was created, not posted yet. Written only when head office has none,
// so a voucher sent twice leaves one log row.
bool sbr_STKGRV_AddGRVLog() {
  const db::Query& head = gData->vQuery1;
  std::vector<std::string> values;
  // Columns 0 to 6 (CO to DocType) all exist in the header under the same names, so columnText
  // reads them by kind.
  for (std::size_t i = 0; i < 7; ++i) values.push_back(columnText(head, kLogColumns[i]));  // CO to DocType
  // Each of the four stamp groups takes the creation stamp. That adds 16 values, bringing the list
  // to 23.
  for (int stamp = 0; stamp < 4; ++stamp)
    for (const char* column : {"CreateDate", "CreateTime", "CreateUser", "CreateMacID"})
      values.push_back(head.fieldByName(column).asString());
  // Four empty values for the posting group bring the list to 27.
  values.insert(values.end(), 4, "");  // the posting stamp
  // The 28th value is GrvType: "G" for TxTp "STKGRV", and "R" for any other TxTp, such as
  // "STKRTD".
  values.push_back(head.fieldByName("TxTp").asString() == "STKGRV" ? "G" : "R");
  return writeGRVLog("IF NOT EXISTS ( SELECT RecID FROM STKGLOG" + keyCondition(voucherKey(true)) + " ) " +
                     sqlInsert("STKGLOG", sqlColumnList(kLogColumns, ", "), sqlQuotedList(values, ",")));
}

bool sbr_STKGRV_Validation() {
  db::Query& q = gData->remLoadQuery1;
  try {
    // Uses the header's key with the account, the same key as the source read and the log.
    openKeyedRead(q, "SELECT RECID FROM STKGRVHEAD WITH (NOLOCK) ", voucherKey(true));
  } catch (const std::exception& e) {
    // The shared lookup query is closed on the error path as well as after a successful read.
    q.close();
    sys_LogMsg(std::string("[SysUplStkGrv - sbr_STKGRV_Validation] Error Reading STKGRVHEAD") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg =
        std::string("[SysBR_UploadSTKGRV - sbr_STKGRV_Validation]- Error Reading STKGRVHEAD") + CR + e.what();
    return false;
  }
  const bool held = !q.isEmpty();
  q.close();
  // A voucher is never replaced at head office once it is there.
  if (held) BranchTrigger.ReturnMsg = "Goods Received Voucher Already Exists at Head Office";
  return !held;
}

bool sbr_STKGRV_AddTarget() {
  // Clearing here drops what the log step queued. The add steps return nothing, so only the
  // trigger row and the final write can fail.
  sg_ClearSQL();
  sbr_STKGRV_AddHead();
  sbr_STKGRV_AddDetails();
  sbr_STKGRV_AddClaims();
  sbr_STKGRV_AddRebates();
  sbr_STKGRV_AddSerials();
  sbr_STKGRV_AddCharges();
  sbr_STKGRV_AddDiscounts();
  sbr_STKGRV_AddSuppliers();
  if (!sbr_STKGRV_AddHQSvrTrig()) return false;
  return writeHeadOffice("STKGRVHEAD");
}

// The header is queued as one statement through rowInsert, while the other tables go through
// addRowInserts.
void sbr_STKGRV_AddHead() { sg_AddSQL(rowInsert(kHead.table, kHead.columns, sourceOf(kHead))); }
void sbr_STKGRV_AddDetails() { addVoucherRows(kLines); }
void sbr_STKGRV_AddClaims() { addVoucherRows(kClaims); }
void sbr_STKGRV_AddRebates() { addVoucherRows(kRebates); }
void sbr_STKGRV_AddSerials() { addVoucherRows(kSerials); }
void sbr_STKGRV_AddCharges() { addVoucherRows(kCharges); }
void sbr_STKGRV_AddDiscounts() { addVoucherRows(kDiscounts); }
void sbr_STKGRV_AddSuppliers() { addVoucherRows(kSuppliers); }

bool sbr_STKGRV_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
