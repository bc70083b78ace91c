/*
 * Laybye customer download: reads one POSLBCust row keyed by company, branch and customer number
 * through remQuery1. It then builds a single statement from that open row and runs it as batch 1,
 * and marks the trigger done only when both steps succeed.
 */
#include "download/laybye_customers.h"

#include <exception>

#include "core/laybye_customer.h"
#include "core/sql_columns.h"
#include "download/replace_rows.h"
#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// The customer number of the trigger being worked.
std::string slbcCustNo;

}  // namespace

bool shq_LBC_Process() {
  QueryCloser closeQueries({&gData->remQuery1});
  // The trigger's Account carries the customer number, and it is kept here because the read and
  // the write both key on it.
  slbcCustNo = HeadOfficeTrigger.Account;
  // Clearing the message keeps text from an earlier trigger out of this trigger's outcome.
  HeadOfficeTrigger.ReturnMsg.clear();
  if (!download::slbc_ReadSourceData()) return false;
  if (!shq_LBC_UpdateTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool download::slbc_ReadSourceData() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  db::Query& query = gData->remQuery1;
  prepareRead(query);
  query.addSql("SELECT * FROM POSLBCust WITH (NOLOCK)");
  query.addSql(" WHERE CO = " + sqlQuote(t.CO));
  query.addSql(" AND Branch = " + sqlQuote(t.Branch));
  query.addSql(" AND LBCustNo = " + sqlQuote(slbcCustNo));
  try {
    query.open();
  } catch (const std::exception& e) {
    sg_ShowSystemError("999999", std::string("SQL Error on Table: POSLBCust :-") + CR + e.what(),
                       kQueryUnitName, "slbc_ReadSourceData");
    HeadOfficeTrigger.ReturnMsg = "SQL Error Reading Source POSLBCust";
    return false;
  }
  // An empty result is not a read error; the trigger fails with a not-found message instead.
  if (query.isEmpty()) {
    HeadOfficeTrigger.ReturnMsg = "Laybye Customer NOT FOUND at Branch : [" + t.CO + " " + slbcCustNo +
                                  "] " + slbcCustNo;
    return false;
  }
  return true;
}

bool shq_LBC_UpdateTarget() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const std::string condition = " WHERE CO = " + sqlQuote(t.CO) + " AND LBCustNo = " +
                                sqlQuote(slbcCustNo) + " AND Branch = " + sqlQuote(t.Branch);
  // The statement is built from the row that slbc_ReadSourceData left open in remQuery1, so the
  // read must come first. The condition picks the row by the same three keys.
  sg_AddSQL(laybyeCustomerStatement({"POSLBCUST", "POSLBCUST", "IDno", ","}, condition, t.CO, t.Branch,
                                    slbcCustNo, gData->remQuery1),
            "NEW");
  // On failure, the executor's reason is passed on in the trigger's message.
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = "SQL Error Writing POSLBCust : " + gErrorMessage;
  return false;
}

}  // namespace qvn
