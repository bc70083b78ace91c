/*
 * Turns a column table and a source row into the text pieces of INSERT, UPDATE and IF EXISTS
 * statements. columnText is the one place a row value becomes text; sqlValueList and sqlUpdateList
 * pass each column through it and then sqlQuote, while the name lists only join names. Nothing
 * here runs a statement. The caller combines the pieces, for example sqlInsert over sqlColumnList
 * and sqlValueList of the same table, so that names and values keep the same order.
 */
#include "core/sql_columns.h"

#include <algorithm>

#include "foundation/sql_text.h"

namespace qvn {

std::vector<SqlColumn> joinColumns(SqlColumns first, SqlColumns second) {
  std::vector<SqlColumn> columns(first.begin(), first.end());
  columns.insert(columns.end(), second.begin(), second.end());
  return columns;
}

std::string columnText(const db::Query& source, const SqlColumn& column) {
  const db::Field field = source.fieldByName(std::string(column.name));
  // Integer and Float return from inside the switch. Text breaks out to the asString read below,
  // and so does any kind the switch does not name.
  switch (column.kind) {
    case ColumnKind::Integer:
      return std::to_string(field.asInteger());
    case ColumnKind::Float:
      return floatToText(field.asFloat());
    case ColumnKind::Text:
      break;
  }
  return field.asString();
}

namespace {

std::string joinNames(SqlColumns columns, std::string_view separator, std::string_view open,
                      std::string_view close) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    // The separator goes before every name but the first, so an empty table gives "" and a single
    // column gives just "[CO]".
    if (i) out += separator;
    out += open;
    out += columns[i].name;
    out += close;
  }
  return out;
}

}  // namespace

std::string sqlColumnList(SqlColumns columns, std::string_view separator) {
  return joinNames(columns, separator, "[", "]");
}

std::string sqlPlainColumnList(SqlColumns columns, std::string_view separator) {
  return joinNames(columns, separator, "", "");
}

std::string sqlValueList(SqlColumns columns, const db::Query& source, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (i) out += separator;
    out += sqlQuote(columnText(source, columns[i]));
  }
  return out;
}

std::string sqlQuotedList(const std::vector<std::string>& values, std::string_view separator) {
  std::string out;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) out += separator;
    out += sqlQuote(values[i]);
  }
  return out;
}

std::string sqlUpdateList(SqlColumns columns, const db::Query& source, std::string_view separator,
                          std::initializer_list<std::string_view> skip) {
  std::string out;
  // A flag decides the separator rather than the index, because a skipped first column would
  // otherwise leave a separator in front. Columns CO, Branch, Qty with skip {"CO"} and separator
  // ", " give "[Branch] = '...', [Qty] = '...'" with nothing before [Branch].
  bool first = true;
  for (const SqlColumn& column : columns) {
    if (std::find(skip.begin(), skip.end(), column.name) != skip.end()) continue;
    if (!first) out += separator;
    first = false;
    out += '[';
    out += column.name;
    out += "] = ";
    out += sqlQuote(columnText(source, column));
  }
  return out;
}

std::string sqlIfExists(std::string_view existsSelect, std::string_view update,
                        std::string_view insert) {
  std::string out = "IF EXISTS ( ";
  out += existsSelect;
  out += " ) ";
  out += update;
  out += " ELSE ";
  out += insert;
  return out;
}

std::string sqlInsert(std::string_view table, std::string_view columnList,
                      std::string_view valueList) {
  std::string out = "INSERT INTO ";
  out += table;
  out += " ( ";
  out += columnList;
  out += " ) VALUES ( ";
  out += valueList;
  out += ")";
  return out;
}

}  // namespace qvn
