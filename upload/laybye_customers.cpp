/*
 * Uploads one laybye customer. The store's POSLBCust row, keyed by the trigger's CO, Branch and
 * Account, is read into vQuery1. The batch is then cleared, and the customer statement is
 * appended: it is built from that row and a head-office condition. The trigger row is appended
 * after it, and the batch runs at head office. A failed step leaves its ReturnMsg and stops the
 * run, and Status becomes "9" only after the batch runs. The condition builder is shared with the
 * laybye sales upload.
 */
#include "upload/laybye_customers.h"

#include <exception>

#include "core/sql_columns.h"
#include "core/upload_driver.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

constexpr LaybyeCustomerSpelling kSpelling{"POSLBCust", "POSLBCUST", "IDno", ", "};

// The source query is closed however the run ends.
struct SourceQueryClosed {
  // Destroyed on every return of sbr_LBC_Process, so vQuery1 is closed after early failures too.
  ~SourceQueryClosed() { gData->vQuery1.close(); }
};

}  // namespace

std::string laybyeCustomerCondition(const std::string& co, const std::string& branch, const std::string& custNo) {
  // Branch is the second argument but the last term: co 01, branch B2 and custNo C7 give " WHERE
  // CO = '01' AND LBCustNo = 'C7' AND Branch = 'B2'".
  return " WHERE CO = " + sqlQuote(co) + " AND LBCustNo = " + sqlQuote(custNo) + " AND Branch = " + sqlQuote(branch);
}

bool sbr_LBC_Process() {
  // Declared first, so its destructor runs after whichever step returns.
  SourceQueryClosed closeSource;
  BranchTrigger.ReturnMsg.clear();
  if (!slbc_ReadSourceData()) return false;
  sg_ClearSQL();
  if (!sbr_LBC_UpdateTarget()) return false;
  if (!sbr_LBC_AddHQSvrTrig()) return false;
  if (!runUploadBatch()) return false;
  BranchTrigger.Status = "9";
  return true;
}

// The customer number travels in the trigger's Account.
bool slbc_ReadSourceData() {
  const TTriggerRecord& t = BranchTrigger;
  db::Query& q = gData->vQuery1;
  try {
    prepareRead(q);
    q.addSql("SELECT * FROM POSLBCust WITH (NOLOCK)");
    q.addSql(" WHERE CO = " + sqlQuote(t.CO));
    q.addSql(" AND Branch = " + sqlQuote(t.Branch));
    q.addSql(" AND LBCustNo = " + sqlQuote(t.Account));
    q.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("110002", std::string("SQL Error on Table: POSLBCust :-") + CR + e.what(),
                       kQueryUnitName, "slbc_ReadSourceData");
    BranchTrigger.ReturnMsg = "[110002]SQL Error Reading Source POSLBCust";
    return false;
  }
  // An empty read is a refusal with code 110001 naming the Account, not an SQL error.
  if (q.isEmpty()) {
    BranchTrigger.ReturnMsg = "[110001] Laybye Customer NOT FOUND at Branch : " + t.Account;
    return false;
  }
  return true;
}

bool sbr_LBC_UpdateTarget() {
  const TTriggerRecord& t = BranchTrigger;
  sg_AddSQL(laybyeCustomerStatement(kSpelling, laybyeCustomerCondition(t.CO, t.Branch, t.Account), t.CO, t.Branch,
                                    t.Account, gData->vQuery1));
  return true;
}

bool sbr_LBC_AddHQSvrTrig() { return addUploadHQSvrTrig("[110003] Error Generating HQSvrTrig: "); }

}  // namespace qvn
