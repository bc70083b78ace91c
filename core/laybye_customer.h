#pragma once
// The one statement that writes a laybye customer, at the store (downloads) and at
// head office (uploads): "IF EXISTS ( SELECT RECID FROM <exists table> <condition> )
// UPDATE <table> SET ... <condition> ELSE INSERT INTO <table> ...". The callers spell the
// tables, the ID number column of the update part and the insert's column separator
// differently; the condition is theirs too.
#include <string>
#include <string_view>

#include "platform/db/query.h"

namespace qvn {

struct LaybyeCustomerSpelling {
  std::string_view existsTable;      // after "SELECT RECID FROM "
  std::string_view table;            // after "UPDATE " and "INSERT INTO "
  std::string_view idColumn;         // the ID number in the update part
  std::string_view insertSeparator;  // between the insert's column names
};

// The customer's 13 columns are taken from `row`; the insert starts with company,
// branch and customer number as given.
std::string laybyeCustomerStatement(const LaybyeCustomerSpelling& spelling, const std::string& condition,
                                    const std::string& co, const std::string& branch,
                                    const std::string& custNo, const db::Query& row);

}  // namespace qvn
