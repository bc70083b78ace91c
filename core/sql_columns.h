#pragma once
// Statement pieces shared by the modules that copy rows between databases: a column
// table (name as the module writes it, and how its value is read), and the lists and
// shapes built from it. Every blank, bracket and separator that is not stated below
// comes from the caller; nothing here changes case or spacing.
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/query.h"

namespace qvn {

// How a column's value is read from a source row and turned into text:
// Text as it is (NULL: ""), Integer as plain digits (NULL: "0"), Float in the
// general decimal form (NULL: "0", 12.50: "12.5").
enum class ColumnKind { Text, Integer, Float };

struct SqlColumn {
  std::string_view name;
  ColumnKind kind = ColumnKind::Text;
};

using SqlColumns = std::span<const SqlColumn>;

// One table followed by another (a module that writes a few columns more than another).
std::vector<SqlColumn> joinColumns(SqlColumns first, SqlColumns second);

// The value of one column of the source's current row, as text by its kind. A column
// the row lacks throws, so a module fails before anything of its batch runs.
std::string columnText(const db::Query& source, const SqlColumn& column);

// "[CO]" + separator + "[Branch]" ...: each name in square brackets.
std::string sqlColumnList(SqlColumns columns, std::string_view separator);

// "CO" + separator + "Branch" ...: the names as they are, without brackets.
std::string sqlPlainColumnList(SqlColumns columns, std::string_view separator);

// The quoted values of the source's current row, in column order: "'A'" + separator + "'1'" ...
std::string sqlValueList(SqlColumns columns, const db::Query& source, std::string_view separator);

// Already-made values, each quoted: "'A'" + separator + "'B'" ...
std::string sqlQuotedList(const std::vector<std::string>& values, std::string_view separator);

// "[Col] = 'value'" for each column of the source's current row whose name is not in
// `skip` (compared exactly as written), joined by separator.
std::string sqlUpdateList(SqlColumns columns, const db::Query& source, std::string_view separator,
                          std::initializer_list<std::string_view> skip = {});

// "IF EXISTS ( " + existsSelect + " ) " + update + " ELSE " + insert: one statement that
// updates the row when the select finds it and inserts it otherwise.
std::string sqlIfExists(std::string_view existsSelect, std::string_view update,
                        std::string_view insert);

// "INSERT INTO " + table + " ( " + columnList + " ) VALUES ( " + valueList + ")".
std::string sqlInsert(std::string_view table, std::string_view columnList,
                      std::string_view valueList);

}  // namespace qvn
