#pragma once
// Laybye customers download: one laybye customer of this branch that head office added
// or changed, upserted into the store's POSLBCust in one store transaction.
#include <string>
#include <string_view>

#include "platform/db/query.h"

namespace qvn {

bool shq_LBC_Process();
// The upload of laybye customers has a read of the same name on the store's side.
namespace download {
bool slbc_ReadSourceData();
}
bool shq_LBC_UpdateTarget();

}  // namespace qvn
