/*
 * Builds the download dispatch table from the routes of every download module. Each route pairs a
 * match rule and a transaction code with the module's process function. Some routes also say how a
 * failure or a success is worded, and the driver tests them in list order.
 */
#include "download/download_modules.h"

#include "core/download_driver.h"
#include "download/branches.h"
#include "download/dispatch_invoices.h"
#include "download/laybye_customers.h"
#include "download/laybye_transfer.h"
#include "download/stkc.h"
#include "download/stkcp.h"
#include "download/stkdp.h"
#include "download/stkfms.h"
#include "download/stkms.h"
#include "download/stkpc.h"
#include "download/stkpr.h"
#include "download/stkps.h"
#include "download/stksd.h"
#include "download/stksp.h"
#include "download/stkvp.h"
#include "download/stkvr.h"
#include "download/sys_lists.h"
#include "download/users.h"

namespace qvn {

// One route per test, in the order the driver runs them; the tests are independent of
// one another ("SYSUSG" passes both its own and the "SYSUS" test).
void registerDownloadModules() {
  using enum TriggerMatch;
  using enum FailureText;
  // These fixed texts are built once here and shared by several routes below.
  const std::string stockCode = " - STKMaster: Stock Code : ";
  // The department and sub-department routes report this same failure text.
  const std::string departments = "ERROR - Department Updates NOT processed";
  // For example, category('2') gives "ERROR - Stock Category 2 NOT processed : ", and the text
  // ends in a colon and a blank.
  auto category = [](char n) {
    return std::string("ERROR - Stock Category ") + n + " NOT processed : ";
  };
  // This is an assignment, so it replaces the whole table and a second call does not add duplicate
  // routes. STKMAL and STKPAL run the same stkfms_Process and differ only in their success text.
  // SYSUSG must stay ahead of SYSUS, because its Whole match has to be tested before the broader
  // SYSUS route.
  downloadDispatchTable = {
      {FirstFive, "STKMS", stkms_Process, ModuleMessage, "", SuccessDetail::StockCodeAndLink, stockCode},
      {Whole, "STKMAL", stkfms_Process, ModuleMessage, "", SuccessDetail::Fixed,
       " - STKMaster: Range FULL Stock Master"},
      {FirstFive, "STKSP", stksp_Process, ModuleMessage, "", SuccessDetail::StockCodeAndLink,
       " - Prices: Stock Code : "},
      {Whole, "STKPAL", stkfms_Process, ModuleMessage, "", SuccessDetail::Fixed,
       " - STKMaster: Range FULL Stock Prices"},
      {Whole, "STKDEP", stkdp_Process, Fixed, departments},
      {FirstFive, "STKSD", stksd_Process, Fixed, departments},
      {FirstFive, "STKC0", stkc0_Process, FixedWithStockCode, category('0')},
      {FirstFive, "STKC1", stkc1_Process, FixedWithStockCode, category('1')},
      {FirstFive, "STKC2", stkc2_Process, FixedWithStockCode, category('2')},
      {FirstFive, "STKC3", stkc3_Process, FixedWithStockCode, category('3')},
      {FirstFive, "STKC4", stkc4_Process, FixedWithStockCode, category('4')},
      {FirstFive, "STKPS", stkps_Process},
      {FirstFive, "STKPR", stkpr_Process},
      {FirstFive, "STKVR", stkvr_Process},
      {FirstFive, "STKVX", stkvp_Process},
      {FirstFive, "STKXA", stkcp_Process},
      {FirstFive, "STKXC", stkpc_Process},
      {Whole, "POSLBC", shq_LBC_Process},
      {Whole, "POSLBX", shq_LBX_Process},
      {Whole, "DSPINV", shq_DSPINV_Process},
      {FirstFive, "SYSBR", sysbr_Process},
      {Whole, "SYSUSG", sysusg_Process},
      {FirstFive, "SYSUS", sysus_Process},
      {Whole, "SYSREP", sysrep_Process},
      {Whole, "SYSASM", sysasm_Process},
      {Whole, "SYSMSG", sysmsg_Process},
  };
}

}  // namespace qvn
