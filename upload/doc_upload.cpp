#include "upload/doc_upload.h"

#include <exception>
#include <initializer_list>
#include <vector>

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

// The columns of a value class that are not read from the store: those named, and all
// after `through`. Head office gets the class's reset values in them.
template <class Owner>
std::vector<std::string_view> notCarried(const ValueColumns<Owner>& columns, std::string_view through,
                                         std::initializer_list<std::string_view> named) {
  std::vector<std::string_view> out(named);
  bool after = false;
  for (const auto& c : columns.list()) {
    if (after) out.push_back(c.name);
    if (c.name == through) after = true;
  }
  return out;
}

// The three source queries are closed however the run ends.
struct SourceQueriesClosed {
  ~SourceQueriesClosed() {
    gData->vQuery1.close();
    gData->vQuery2.close();
    gData->vQuery3.close();
  }
};

// Opens a read of lines or payments; on an error logs the step's line and sets the
// row's message, each followed by a carriage return and the reason.
bool openDocRows(db::Query& q, const std::string& logLine, const std::string& message) {
  try {
    q.open();
  } catch (const std::exception& e) {
    sys_LogMsg(logLine + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = message + CR + e.what();
    return false;
  }
  return true;
}

}  // namespace

bool docUploadProcess(const DocUpload& kind) {
  SourceQueriesClosed closeSources;
  gErrorMessage.clear();
  // One batch carries the deletes of an earlier head-office copy and the new copy,
  // so that head office never holds half a document.
  sg_ClearSQL();
  if (!docReadSourceDoc(kind)) return false;
  if (!sud_Validation(kind)) return false;
  if (!docAddTarget(kind)) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool docReadSourceDoc(const DocUpload& kind) {
  const TTriggerRecord& t = BranchTrigger;
  const std::string step = "[" + std::string(kind.readStep) + "]";
  db::Query& head = gData->vQuery1;
  try {
    prepareRead(head);
    head.addSql("SELECT * FROM DOCHeader WITH (NOLOCK) ");
    head.addSql(" WHERE CO = " + sqlQuote(t.CO));
    head.addSql(" AND " + std::string(kind.headerBranch) + " = " + sqlQuote(t.Branch));
    head.addSql(" AND Account = " + sqlQuote(t.Account));
    head.addSql(" AND TxTp = " + sqlQuote(t.TxTp));
    head.addSql(" AND DocNo = " + sqlQuote(t.DocNo));
    head.open();
  } catch (const std::exception& e) {
    sys_LogMsg(step + "SQL Error Reading DOCHEADER" + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[110005] SLQ Error Reading DOCHEADER") + CR + e.what();
    return false;
  }
  if (head.isEmpty()) {
    BranchTrigger.ReturnMsg = "[110004] Source DocHeader NOT FOUND : [" + t.CO + "/" + t.Branch +
                              "] [" + t.Account + "] [" + t.TxTp + "] [" + t.DocNo + "]";
    return false;
  }
  // The store may keep a sale under another branch than the one that raised it.
  const std::string docBranch =
      kind.linesUnderHeaderBranch ? head.fieldByName("Branch").asString() : t.Branch;

  const auto prepareRows = [&](db::Query& q, std::string_view select, std::string_view txtp,
                               std::string_view docNo) {
    prepareRead(q);
    q.addSql(std::string(select));
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND Branch = " + sqlQuote(docBranch));
    q.addSql(std::string(txtp) + sqlQuote(t.TxTp));
    q.addSql(std::string(docNo) + sqlQuote(t.DocNo));
    q.addSql(" ORDER BY [LineNo]");
  };
  prepareRows(gData->vQuery2, "SELECT * FROM DOCDetails WITH (NOLOCK) ", " AND TxTp = ", " AND DocNo = ");
  if (!openDocRows(gData->vQuery2, step + " Error Reading DOCDetails", "[110006] SQL Error Reading DOCDETAILS"))
    return false;
  prepareRows(gData->vQuery3, kind.paymentsRead, kind.paymentsTxTp, kind.paymentsDocNo);
  return openDocRows(gData->vQuery3, step + " SQL Error Reading DOCPayments",
                     "[110007] SQL Error Reading DOCPayments");
}

bool sud_Validation(const DocUpload& kind) {
  const TTriggerRecord& t = BranchTrigger;
  if (kind.checksLineCount && t.TxTp != kind.lineCountExempt) {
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
    q.addSql(std::string(kind.copyColumns));
    q.addSql(" FROM DOCHeader WITH (NOLOCK) ");
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND " + std::string(kind.headerBranch) + " = " + sqlQuote(t.Branch));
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
  const std::string copyBranch = kind.deleteUnderCopysBranch ? q.fieldByName("Branch").asString() : t.Branch;
  q.close();
  return docDeleteTarget(copyBranch);
}

// The deletes run in the transaction that writes the new copy, so a document that
// cannot be built or written leaves head office's copy as it was. Each table's keys
// are cut as its value class cut them when the copy was written, so a document number
// wider than a line table's column still finds its lines.
bool docDeleteTarget(const std::string& xBranch) {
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

bool docAddTarget(const DocUpload& kind) {
  if (!docAddHead(kind)) return false;
  if (!docAddDetails(kind)) return false;
  if (!docAddPayments()) return false;
  if (!addUploadHQSvrTrig()) return false;
  // The execute routine reports a failed batch (dialog, error file); the row must
  // still say why it failed.
  if (gData->rem_ExecSQL(1)) return true;
  BranchTrigger.ReturnMsg = "SQL Error Writing " + std::string(kind.writes) + " : " + gErrorMessage;
  return false;
}

bool docAddHead(const DocUpload& kind) {
  TDocHeader head(gData->Quorvan);
  head.Prepare();
  head.DocTable = "DOC";
  head.CheckDuplicate = "N";
  TDocHeader::columns().copyRow(
      head, gData->vQuery1,
      notCarried(TDocHeader::columns(), kind.headerThrough, {"ServerStatus", "ServerDate", "ServerTime"}));
  const std::string result = head.GenerateSQL();
  if (result != "0") {
    BranchTrigger.ReturnMsg = "Error Creating DOCHeader SQL: " + result;
    return false;
  }
  sg_AddSQL(head.ReturnSQL());
  return true;
}

bool docAddDetails(const DocUpload& kind) {
  const auto skipped = notCarried(TDocDetails::columns(), kind.linesThrough, {});
  TDocDetails line;
  db::Query& q = gData->vQuery2;
  for (q.first(); !q.eof(); q.next()) {
    line.Prepare();
    TDocDetails::columns().copyRow(line, q, skipped);
    const std::string result = line.GenerateSQL();
    if (result != "0") {
      BranchTrigger.ReturnMsg = "Error Creating DOCDetails SQL : " + result;
      return false;
    }
    sg_AddSQL(line.ReturnSQL());
  }
  return true;
}

bool docAddPayments() {
  // The card security code is not even read: it never leaves the store.
  const auto skipped = notCarried(TDocPayments::columns(), "CCEMVTC", {"CardCVC"});
  TDocPayments payment;
  db::Query& q = gData->vQuery3;
  for (q.first(); !q.eof(); q.next()) {
    payment.Prepare();
    TDocPayments::columns().copyRow(payment, q, skipped);
    const std::string result = payment.GenerateSQL();
    if (result != "0") {
      BranchTrigger.ReturnMsg = "Error Creating DOCPayments SQL : " + result;
      return false;
    }
    sg_AddSQL(payment.ReturnSQL());
  }
  return true;
}

}  // namespace qvn
