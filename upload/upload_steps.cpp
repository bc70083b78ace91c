#include "upload/upload_steps.h"

#include <string>

#include "core/hq_svr_trig.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"

namespace qvn {

bool addBranchHQSvrTrig(std::string_view failurePrefix) {
  THQSvrTrig trig(gData->Quorvan);
  trig.Prepare();
  copyTriggerToHQSvrTrig(BranchTrigger, trig);
  const std::string result = trig.GenerateSQL();
  if (result != "0") {
    BranchTrigger.ReturnMsg = std::string(failurePrefix) + result;
    return false;
  }
  sg_AddSQL(trig.ReturnSQL());
  return true;
}

}  // namespace qvn
