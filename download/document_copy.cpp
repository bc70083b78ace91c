#include "download/document_copy.h"

#include <exception>

#include "foundation/data_modules.h"
#include "foundation/sql_text.h"

namespace qvn {

std::string keyCondition(
    std::initializer_list<std::pair<std::string_view, std::string_view>> keys) {
  std::string out;
  for (const auto& [name, value] : keys) {
    out += out.empty() ? " WHERE " : " AND ";
    out += name;
    out += " = ";
    out += sqlQuote(value);
  }
  return out;
}

ReadOutcome openRead(db::Query& query, const std::string& sql, std::string& reason) {
  prepareRead(query);
  query.addSql(sql);
  try {
    query.open();
  } catch (const std::exception& e) {
    reason = e.what();
    query.close();
    return ReadOutcome::Failed;
  }
  return query.isEmpty() ? ReadOutcome::Missing : ReadOutcome::Found;
}

void addRowInserts(std::string_view table, SqlColumns columns, db::Query& rows) {
  const std::string columnList = sqlColumnList(columns, ",");
  for (rows.first(); !rows.eof(); rows.next())
    sg_AddSQL(sqlInsert(table, columnList, sqlValueList(columns, rows, ",")), "");
}

}  // namespace qvn
