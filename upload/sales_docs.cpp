#include "upload/sales_docs.h"

#include <array>
#include <exception>
#include <string_view>

#include "core/doc_details.h"
#include "core/doc_header.h"
#include "core/doc_payments.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// Columns of the value classes that are not read from the store: head office gets
// the classes' reset values in them.
constexpr std::array<std::string_view, 19> kHeaderNotRead = {
    "ServerStatus", "ServerDate",     "ServerTime", "Wallets",       "LoyaltyPnts",
    "LicenseNo",    "LicenseExpDate", "CashierID",  "CCYSale",       "ExportDoc",
    "Transport",    "RegNo",          "SallyDiscExcl", "SallyDiscIncl", "SallyDiscVAT",
    "InUsePick",    "DocOrigin",      "DocOriginRef",  "EMail"};

constexpr std::array<std::string_view, 34> kLineNotRead = {
    "DispatchBox",  "SplitCode",     "SplitQty",     "SplitUnits",   "SplitPriceExcl",
    "SplitPriceIncl", "LoyaltyPnts", "PickQty",      "PickBox",      "SizeItem",
    "SizeCode",     "FabricItem",    "DelMthd",      "CCYCode",      "CCYRateDate",
    "CCYRate",      "CCYPriceExcl",  "CCYPriceIncl", "CCYTotalExcl", "CCYTotalIncl",
    "CCYTax",       "Text3",         "Text4",        "ImportTxTp",   "ImportDocNo",
    "ImportRecID",  "DispatchID",    "SallyDiscExcl", "SallyDiscIncl", "LineNotes",
    "DispatchItem", "PORequest",     "POReqNo",      "POReqQty"};

// The card security code is not even read: it never leaves the store.
constexpr std::array<std::string_view, 10> kPaymentNotRead = {
    "CardCVC", "ReconNo",   "CCYCode",  "CCYRate",  "CCYRateDate",
    "CCYAmount", "CCYChange", "Signature", "Response", "BPNumber"};

// The three source queries are closed however the run ends.
struct SourceQueriesClosed {
  ~SourceQueriesClosed() {
    gData->vQuery1.close();
    gData->vQuery2.close();
    gData->vQuery3.close();
  }
};

}  // namespace

bool sbr_POSCSH_Process() {
  SourceQueriesClosed closeSources;
  gErrorMessage.clear();
  // One batch carries the deletes of an earlier head-office copy and the new copy,
  // so that head office never holds half a document.
  sg_ClearSQL();
  if (!sbr_POSCSH_ReadSourceDoc()) return false;
  if (!sud_Validation()) return false;
  if (!sbr_POSCSH_AddTarget()) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool sbr_POSCSH_ReadSourceDoc() {
  const TTriggerRecord& t = BranchTrigger;
  db::Query& head = gData->vQuery1;
  try {
    prepareRead(head);
    head.addSql("SELECT * FROM DOCHeader WITH (NOLOCK) ");
    head.addSql(" WHERE CO = " + sqlQuote(t.CO));
    head.addSql(" AND SourceBranch = " + sqlQuote(t.Branch));
    head.addSql(" AND Account = " + sqlQuote(t.Account));
    head.addSql(" AND TxTp = " + sqlQuote(t.TxTp));
    head.addSql(" AND DocNo = " + sqlQuote(t.DocNo));
    head.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[sbr_POSCSH_ReadSourceDoc]SQL Error Reading DOCHEADER") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[110005] SLQ Error Reading DOCHEADER") + CR + e.what();
    return false;
  }
  if (head.isEmpty()) {
    BranchTrigger.ReturnMsg = "[110004] Source DocHeader NOT FOUND : [" + t.CO + "/" + t.Branch +
                              "] [" + t.Account + "] [" + t.TxTp + "] [" + t.DocNo + "]";
    return false;
  }
  // The store may keep the document under another branch than the one that raised it.
  const std::string docBranch = head.fieldByName("Branch").asString();

  const auto addKeys = [&](db::Query& q) {
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND Branch = " + sqlQuote(docBranch));
    q.addSql(" AND TxTp = " + sqlQuote(t.TxTp));
    q.addSql(" AND DocNo = " + sqlQuote(t.DocNo));
    q.addSql(" ORDER BY [LineNo]");
  };
  db::Query& lines = gData->vQuery2;
  try {
    prepareRead(lines);
    lines.addSql("SELECT * FROM DOCDetails WITH (NOLOCK) ");
    addKeys(lines);
    lines.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[sbr_POSCSH_ReadSourceDoc] Error Reading DOCDetails") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[110006] SQL Error Reading DOCDETAILS") + CR + e.what();
    return false;
  }
  db::Query& payments = gData->vQuery3;
  try {
    prepareRead(payments);
    payments.addSql("SELECT * FROM DOCPayments WITH (NOLOCK) ");
    addKeys(payments);
    payments.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[sbr_POSCSH_ReadSourceDoc] SQL Error Reading DOCPayments") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[110007] SQL Error Reading DOCPayments") + CR + e.what();
    return false;
  }
  return true;
}

bool sud_Validation() {
  const TTriggerRecord& t = BranchTrigger;
  // A lay-by payment document carries no lines of its own.
  if (t.TxTp != "POSLPM") {
    const auto headerLines = gData->vQuery1.fieldByName("DetailLines").asInteger();
    const auto linesRead = static_cast<std::int64_t>(gData->vQuery2.recordCount());
    if (headerLines != linesRead) {
      BranchTrigger.ReturnMsg = "Line Count Header/Details dont Match. (H)" +
                                std::to_string(headerLines) + "(D)" + std::to_string(linesRead);
      return false;
    }
  }

  db::Query& q = gData->remLoadQuery1;
  try {
    prepareRead(q);
    q.addSql("SELECT RecID, Branch, TranDate, SourceBranch ");
    q.addSql(" FROM DOCHeader WITH (NOLOCK) ");
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND SourceBranch = " + sqlQuote(t.Branch));
    q.addSql(" AND Account = " + sqlQuote(t.Account));
    q.addSql(" AND TxTp = " + sqlQuote(t.TxTp));
    q.addSql(" AND DocNo = " + sqlQuote(t.DocNo));
    q.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[SysUploadDoc - sud_Validation] Error Reading DOCHEADER") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[110005] SQL Error reading DOCHEADER") + e.what();
    q.close();
    return false;
  }
  if (q.isEmpty()) {
    q.close();
    return true;
  }
  const std::string earlierBranch = q.fieldByName("Branch").asString();
  q.close();
  return sbr_POSCSH_DeleteTarget(earlierBranch);
}

// Adds the deletes of the earlier head-office copy (kept under its own Branch) to the
// batch; they run in the transaction that writes the new copy, so a document that
// cannot be built or written leaves head office's copy as it was. Each table's keys
// are cut as its value class cut them when the copy was written, so a document number
// wider than a line table's column still finds its lines.
bool sbr_POSCSH_DeleteTarget(const std::string& xBranch) {
  const TTriggerRecord& t = BranchTrigger;
  const auto where = [&](const auto& columns, bool withAccount) {
    std::string sql = " WHERE CO = " + columns.textLiteral("CO", t.CO) +
                      " AND Branch = " + columns.textLiteral("Branch", xBranch);
    if (withAccount) sql += " AND Account = " + columns.textLiteral("Account", t.Account);
    return sql + " AND TxTp = " + columns.textLiteral("TxTp", t.TxTp) +
           " AND DocNo = " + columns.textLiteral("DocNo", t.DocNo);
  };
  sg_AddSQL("DELETE FROM DOCHeader " + where(TDocHeader::columns(), true));
  sg_AddSQL("DELETE FROM DOCDetails " + where(TDocDetails::columns(), false));
  sg_AddSQL("DELETE FROM DOCPayments " + where(TDocPayments::columns(), false));
  return true;
}

bool sbr_POSCSH_AddTarget() {
  if (!sbr_POSCSH_AddHead()) return false;
  if (!sbr_POSCSH_AddDetails()) return false;
  if (!sbr_POSCSH_AddPayments()) return false;
  if (!sbr_POSCSH_AddHQSvrTrig()) return false;
  // The execute routine reports a failed batch (dialog, error file); the row must
  // still say why it failed.
  if (gData->rem_ExecSQL(1)) return true;
  BranchTrigger.ReturnMsg = "SQL Error Writing Document : " + gErrorMessage;
  return false;
}

bool sbr_POSCSH_AddHead() {
  TDocHeader head(gData->Quorvan);
  head.Prepare();
  head.DocTable = "DOC";
  head.CheckDuplicate = "N";
  TDocHeader::columns().copyRow(head, gData->vQuery1, kHeaderNotRead);
  const std::string result = head.GenerateSQL();
  if (result != "0") {
    BranchTrigger.ReturnMsg = "Error Creating DOCHeader SQL: " + result;
    return false;
  }
  sg_AddSQL(head.ReturnSQL());
  return true;
}

bool sbr_POSCSH_AddDetails() {
  TDocDetails line;
  db::Query& q = gData->vQuery2;
  for (q.first(); !q.eof(); q.next()) {
    line.Prepare();
    TDocDetails::columns().copyRow(line, q, kLineNotRead);
    const std::string result = line.GenerateSQL();
    if (result != "0") {
      BranchTrigger.ReturnMsg = "Error Creating DOCDetails SQL : " + result;
      return false;
    }
    sg_AddSQL(line.ReturnSQL());
  }
  return true;
}

bool sbr_POSCSH_AddPayments() {
  TDocPayments payment;
  db::Query& q = gData->vQuery3;
  for (q.first(); !q.eof(); q.next()) {
    payment.Prepare();
    TDocPayments::columns().copyRow(payment, q, kPaymentNotRead);
    const std::string result = payment.GenerateSQL();
    if (result != "0") {
      BranchTrigger.ReturnMsg = "Error Creating DOCPayments SQL : " + result;
      return false;
    }
    sg_AddSQL(payment.ReturnSQL());
  }
  return true;
}

bool sbr_POSCSH_AddHQSvrTrig() { return uploadAddHQSvrTrig(); }

}  // namespace qvn
