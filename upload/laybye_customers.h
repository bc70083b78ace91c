#pragma once
// Laybye customers upload: one laybye customer that the branch added or changed,
// written at head office (updated or inserted) together with a head-office trigger row.
#include <string>

#include "core/laybye_customer.h"

namespace qvn {

// Entry for "POSLBC" rows.
bool sbr_LBC_Process();

bool slbc_ReadSourceData();
bool sbr_LBC_UpdateTarget();
bool sbr_LBC_AddHQSvrTrig();

// " WHERE CO = .. AND LBCustNo = .. AND Branch = ..": the customer at head office, as
// both laybye uploads find it.
std::string laybyeCustomerCondition(const std::string& co, const std::string& branch, const std::string& custNo);

}  // namespace qvn
