#pragma once
// Pieces shared by the document downloads (contract prices, price changes): a keyed
// condition, a read that tells a missing row from a failed one (the two end a module
// differently), and the inserts that copy every row of a read.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/sql_columns.h"
#include "platform/db/query.h"

namespace qvn {

enum class ReadOutcome { Found, Missing, Failed };

// Opens the shared query afresh (read options set) on `sql`; Found when it holds a
// row. A failed read leaves its reason in `reason` and the query closed.
ReadOutcome openRead(db::Query& query, const std::string& sql, std::string& reason);

}  // namespace qvn
