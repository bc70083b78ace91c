#include "download/replace_rows.h"

#include <exception>

#include "foundation/data_modules.h"
#include "foundation/sql_text.h"

namespace qvn {

bool openSourceRows(db::Query& query, std::initializer_list<std::string> lines,
                    const std::function<void(const std::string& reason)>& failed) {
  prepareRead(query);
  for (const std::string& line : lines) query.addSql(line);
  try {
    query.open();
    return true;
  } catch (const std::exception& e) {
    query.close();
    failed(e.what());
    return false;
  }
}

void addRowInserts(std::string_view table, std::string_view columnList, SqlColumns columns,
                   db::Query& source,
                   const std::function<std::string(const SqlColumn&, const db::Query&)>& value) {
  for (source.first(); !source.eof(); source.next()) {
    std::string values;
    for (const SqlColumn& column : columns) {
      if (!values.empty()) values += ",";
      values += sqlQuote(value ? value(column, source) : columnText(source, column));
    }
    sg_AddSQL(sqlInsert(table, columnList, values));
  }
}

}  // namespace qvn
