/*
 * Builds the upload driver's routing table from one list that pairs trigger type codes with module
 * entry points. A line may carry several codes, and the loop expands it into one whole-match route
 * per code. All of those routes share that line's entry, and the finished table goes to the driver
 * in one call.
 */
#include "upload/upload_modules.h"

#include <functional>
#include <initializer_list>
#include <string>

#include "core/upload_driver.h"
#include "upload/cheques.h"
#include "upload/crd_claims.h"
#include "upload/debtor_contacts.h"
#include "upload/debtor_deals.h"
#include "upload/debtor_journals.h"
#include "upload/debtor_payments.h"
#include "upload/debtors.h"
#include "upload/laybye_customers.h"
#include "upload/laybye_sales.h"
#include "upload/pur_comp.h"
#include "upload/quotes.h"
#include "upload/sales_docs.h"
#include "upload/stk_grv.h"
#include "upload/stock_balances.h"
#include "upload/stock_docs.h"
#include "upload/vouchers.h"

namespace qvn {
namespace {

// One dispatch line: each of its codes matches the whole TxTp.
struct UploadLine {
  // The codes that select this entry; several codes may share one module.
  std::initializer_list<const char*> codes;
  // Copied into every route built from this line.
  std::function<bool()> entry;
};

}  // namespace

// POSLPM and the POSCSH group reach the same entry through separate lines; STKBAL is the only line
// whose entry is not a _Process routine.
void registerUploadModules() {
  // In the driver's order; the tests are independent of one another.
  const UploadLine lines[] = {
      {{"POSLBC"}, sbr_LBC_Process},
      {{"POSLBS"}, sbr_LBS_Process},
      {{"POSLPM"}, sbr_POSCSH_Process},
      {{"POSCSH", "POSCSR", "POSASL", "POSART"}, sbr_POSCSH_Process},
      {{"POSVCA", "POSVCU", "POSVCD"}, sbr_POSVCA_Process},
      {{"POSCQA", "POSCQU", "POSCQD"}, sbr_POSCHE_Process},
      {{"DEBMSA", "DEBMSU", "DEBMSD"}, sbr_DEBMST_Process},
      {{"DEBPMT", "DEBPMX"}, sbr_DEBPMT_Process},
      {{"DEBJDR", "DEBJCR"}, sbr_DEBJNL_Process},
      {{"DEBDLA", "DEBDLU", "DEBDLD"}, sbr_DEBDLA_Process},
      {{"DEBACT"}, sbr_DEBACT_Process},
      {{"DEBQOT", "DEBSOR"}, sbr_DEBQOT_Process},
      {{"STKBAL"}, sbr_STKBAL_UploadBalances},
      {{"STKWHT"}, sbr_STKWHT_Process},
      {{"STKADJ"}, sbr_STKADJ_Process},
      {{"STKGRV", "STKRTD"}, sbr_STKGRV_Process},
      {{"CRDCLM"}, sbr_CRDCLM_Process},
      {{"PURCMP"}, sbr_PURCMP_Process},
  };
  // Routes follow list order, with a line's codes in their own order: the DEBQOT line gives two
  // routes, DEBQOT then DEBSOR, both to sbr_DEBQOT_Process.
  TriggerDispatchTable routes;
  for (const auto& line : lines)
    for (const char* code : line.codes)
      routes.push_back({.match = TriggerMatch::Whole, .code = code, .entry = line.entry});
  setUploadModuleRoutes(routes);
}

}  // namespace qvn
