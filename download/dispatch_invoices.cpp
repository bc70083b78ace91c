#include "download/dispatch_invoices.h"

#include <exception>
#include <string>

#include "core/doc_details.h"
#include "core/doc_header.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// The document's key, taken from the trigger at the start of each call. The document's
// own type travels in the trigger's StockCode, its source branch in LinkCode.
struct DocumentKey {
  std::string CO;
  std::string SourceBranch;
  std::string TxTp;
  std::string DocNo;
  std::string Account;
};
DocumentKey dspinvKey;

// " WHERE CO = ... AND DocNo = ...": the header's five conditions, as both reads write them.
void addHeaderConditions(db::Query& query) {
  query.addSql(" WHERE CO = " + sqlQuote(dspinvKey.CO));
  query.addSql(" AND SourceBranch = " + sqlQuote(dspinvKey.SourceBranch));
  query.addSql(" AND Account = " + sqlQuote(dspinvKey.Account));
  query.addSql(" AND TxTp = " + sqlQuote(dspinvKey.TxTp));
  query.addSql(" AND DocNo = " + sqlQuote(dspinvKey.DocNo));
}

}  // namespace

bool shq_DSPINV_Process() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  dspinvKey = {t.CO, t.LinkCode, t.StockCode, t.DocNo, t.Account};
  if (!shq_DSPINV_Read_SourceDocument()) return false;
  if (shq_DSPINV_TargetDocument_Found()) {
    HeadOfficeTrigger.ReturnMsg = "Document Already Uploaded to Branch";
    HeadOfficeTrigger.Status = "9";
    return true;
  }
  if (!shq_DSPINV_Write_TargetDocument()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool shq_DSPINV_Read_SourceDocument() {
  const DocumentKey& k = dspinvKey;
  db::Query& head = gData->remQuery1;
  try {
    prepareRead(head);
    head.addSql("SELECT * FROM DOCHeader WITH (NOLOCK) ");
    addHeaderConditions(head);
    head.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[shq_DSPINV_Read_SourceDocument]SQL Error Reading DOCHEADER") + CR + e.what());
    HeadOfficeTrigger.ReturnMsg = std::string("[110005] SLQ Error Reading DOCHEADER") + CR + e.what();
    return false;
  }
  if (head.isEmpty()) {
    HeadOfficeTrigger.ReturnMsg = "[110004] Source DocHeader NOT FOUND : [" + k.CO + "/" +
                                  k.SourceBranch + "] [" + k.Account + "] [" + k.TxTp + "] [" +
                                  k.DocNo + "]";
    return false;
  }
  // The lines are kept under the branch of the header that was found.
  const std::string docBranch = head.fieldByName("Branch").asString();
  db::Query& lines = gData->remQuery2;
  try {
    prepareRead(lines);
    lines.addSql("SELECT * FROM DOCDetails WITH (NOLOCK) ");
    lines.addSql(" WHERE CO = " + sqlQuote(k.CO));
    lines.addSql(" AND Branch = " + sqlQuote(docBranch));
    lines.addSql(" AND TxTp = " + sqlQuote(k.TxTp));
    lines.addSql(" AND DocNo = " + sqlQuote(k.DocNo));
    lines.addSql(" ORDER BY [LineNo]");
    lines.open();
  } catch (const std::exception& e) {
    sys_LogMsg(std::string("[shq_DSPINV_Read_SourceDocument] Error Reading DOCDetails") + CR + e.what());
    HeadOfficeTrigger.ReturnMsg = std::string("[110006] SQL Error Reading DOCDETAILS") + CR + e.what();
    return false;
  }
  return true;
}

bool shq_DSPINV_TargetDocument_Found() {
  db::Query& query = gData->vLoadQuery1;
  try {
    prepareRead(query);
    query.addSql("SELECT RecID FROM DOCHeader WITH (NOLOCK)");
    addHeaderConditions(query);
    query.open();
  } catch (const std::exception& e) {
    // The operator is told; the write goes ahead, and the header's own duplicate check
    // still guards the store.
    query.close();
    sg_ShowSystemError("999999", std::string("SQL Error on Table: DOCHeader :-") + CR + e.what(),
                       kQueryUnitName, "shq_DSPINV_TargetDocument_Found");
    return false;
  }
  return !query.isEmpty();
}

bool shq_DSPINV_Write_TargetDocument() {
  sg_ClearSQL();
  if (!shq_DSPINV_Add_DocHeader()) return false;
  if (!shq_DSPINV_Add_DocDetails()) return false;
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = "SQL Error Writing DOCHeader : " + gErrorMessage;
  return false;
}

// The class's own duplicate check runs too, against the store.
bool shq_DSPINV_Add_DocHeader() {
  const std::string result = addDocHeaderCopy(gData->Quorvan, gData->remQuery1, "Y");
  if (result == "0") return true;
  HeadOfficeTrigger.ReturnMsg = "Error Creating DOCHeader SQL: " + result;
  return false;
}

bool shq_DSPINV_Add_DocDetails() {
  const std::string result = addDocDetailsCopies(gData->remQuery2);
  if (result == "0") return true;
  HeadOfficeTrigger.ReturnMsg = "Error Creating DOCDetails SQL : " + result;
  return false;
}

}  // namespace qvn
