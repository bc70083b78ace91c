/*
 * Builds one conditional write for a laybye customer: an existence test, an UPDATE of the 13
 * customer columns under the caller's condition, and otherwise an INSERT that adds company, branch
 * and customer number in front of those columns. customerColumns makes the column list twice: once
 * with the caller's ID-number name for the update, and once with "Idno" for the insert.
 */
#include "core/laybye_customer.h"

#include <array>
#include <vector>

#include "core/sql_columns.h"

namespace qvn {
namespace {

// The customer's own values, in statement order; the ID number's name is the caller's.
constexpr std::array<std::string_view, 13> kCustomerValues = {
    "Name",      "Address1", "Address2", "Address3", "Address4", "HomePhone", "WorkPhone",
    "CellPhone", "Idno",     "DTODate",  "DTOTime",  "DTOUser",  "DTOMacID"};
// The position of "Idno" in kCustomerValues, counting from 0 at "Name".
constexpr std::size_t kIdNoIndex = 8;

std::vector<SqlColumn> customerColumns(std::string_view idColumn) {
  std::vector<SqlColumn> columns;
  for (std::string_view name : kCustomerValues) columns.push_back({name});
  // Only the name changes; the value is still taken from the row's ninth customer value.
  columns[kIdNoIndex].name = idColumn;
  return columns;
}

}  // namespace

std::string laybyeCustomerStatement(const LaybyeCustomerSpelling& spelling, const std::string& condition,
                                    const std::string& co, const std::string& branch,
                                    const std::string& custNo, const db::Query& row) {
  const std::vector<SqlColumn> update = customerColumns(spelling.idColumn);
  const std::vector<SqlColumn> insert = customerColumns("Idno");
  const std::string sep(spelling.insertSeparator);
  // Only the insert's column names use the caller's separator. Values are always joined with ",",
  // and company, branch and customer number are quoted as given.
  return sqlIfExists(
      "SELECT RECID FROM " + std::string(spelling.existsTable) + condition,
      "UPDATE " + std::string(spelling.table) + " SET " + sqlUpdateList(update, row, ",") + condition,
      sqlInsert(spelling.table, "[CO]" + sep + "[Branch]" + sep + "[Lbcustno]" + sep + sqlColumnList(insert, sep),
                sqlQuotedList({co, branch, custNo}, ",") + "," + sqlValueList(insert, row, ",")));
}

}  // namespace qvn
