#pragma once
// Laybye customers upload: one laybye customer that the branch added or changed,
// written at head office (updated or inserted) together with a head-office trigger row.
#include <string>
#include <string_view>

#include "platform/db/query.h"

namespace qvn {

// Entry for "POSLBC" rows.
bool sbr_LBC_Process();

bool slbc_ReadSourceData();
bool sbr_LBC_UpdateTarget();
bool sbr_LBC_AddHQSvrTrig();

// The two laybye uploads write the customer with one statement shape; they spell the
// table and the ID number column of the update part differently.
struct LaybyeCustomerSpelling {
  std::string_view table;     // after "UPDATE " and "INSERT INTO "
  std::string_view idColumn;  // the ID number in the update part
};

// "IF EXISTS ( SELECT RECID FROM POSLBCust WHERE CO = .. AND LBCustNo = .. AND Branch = .. )
// UPDATE .. ELSE INSERT ..", the customer's columns taken from the row.
std::string laybyeCustomerStatement(const LaybyeCustomerSpelling& spelling,
                                    const std::string& whereCO, const std::string& insertCO,
                                    const std::string& branch, const std::string& custNo,
                                    const db::Query& row);

}  // namespace qvn
