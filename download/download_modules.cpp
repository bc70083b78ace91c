#include "download/download_modules.h"

#include "core/download_driver.h"
#include "download/stkfms.h"
#include "download/stkms.h"

namespace qvn {

// One route per test, in the order the driver runs them. A module not in this list
// leaves its types unhandled (status "5"); it adds its own route at its place in the
// order: STKMS, STKMAL, STKSP, STKPAL, STKDEP, STKSD, STKC0-STKC4, STKPS, STKPR, STKVR,
// STKVX, STKXA, STKXC, POSLBC, POSLBX, DSPINV, SYSBR, SYSUSG, SYSUS, SYSREP, SYSASM, SYSMSG.
void registerDownloadModules() {
  using enum TriggerMatch;
  downloadDispatchTable = {
      {FirstFive, "STKMS", stkms_Process, FailureText::ModuleMessage, "",
       SuccessDetail::StockCodeAndLink, " - STKMaster: Stock Code : "},
      {Whole, "STKMAL", stkfms_Process, FailureText::ModuleMessage, "", SuccessDetail::Fixed,
       " - STKMaster: Range FULL Stock Master"},
      {Whole, "STKPAL", stkfms_Process, FailureText::ModuleMessage, "", SuccessDetail::Fixed,
       " - STKMaster: Range FULL Stock Prices"},
  };
}

}  // namespace qvn
