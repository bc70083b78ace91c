#pragma once
// Steps that many upload modules take alike.
#include <string_view>

namespace qvn {

// Appends to SQL batch no. 1 the head-office trigger row that copies the current
// upload trigger (BranchTrigger) with this run's creation stamps. When the row cannot
// be built, ReturnMsg becomes failurePrefix + the builder's result and nothing is added.
bool addBranchHQSvrTrig(std::string_view failurePrefix);

}  // namespace qvn
