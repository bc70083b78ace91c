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

// Shared with the laybye transfer.

// The upsert of the customer row current in `source` into the store: "IF EXISTS ( SELECT
// RECID FROM " + table + condition + " ) UPDATE " + table + " SET " ... + condition +
// " ELSE INSERT INTO " + table ... The update writes the ID number as `idColumn` (the two
// downloads spell it differently); the insert starts with company, branch and customer
// number as given, then the row's 13 values.
std::string laybyeCustomerStatement(std::string_view table, std::string_view idColumn,
                                    const std::string& condition, const std::string& co,
                                    const std::string& branch, const std::string& custNo,
                                    const db::Query& source);

}  // namespace qvn
