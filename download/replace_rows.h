#pragma once
// The pieces of the downloads that replace a store table's rows by head office's: a
// head-office read whose failure the module words itself, and one INSERT per source
// row. The module appends its deletes and these inserts to one batch, so the store
// keeps its earlier rows unless the new ones commit with the deletes.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/sql_columns.h"
#include "platform/db/query.h"

namespace qvn {

// Readies the shared query with the read options, sets its SQL lines and opens it.
// A failure calls `failed` with the reason and gives False.
bool openSourceRows(db::Query& query, std::initializer_list<std::string> lines,
                    const std::function<void(const std::string& reason)>& failed);

// Appends "INSERT INTO " + table + " ( " + columnList + " ) VALUES ( " + values + ")"
// for each row of the source from the first; the values are the row's columns by kind,
// quoted and separated by ",". `value`, when given, makes each column's text instead.
void addRowInserts(std::string_view table, std::string_view columnList, SqlColumns columns,
                   db::Query& source,
                   const std::function<std::string(const SqlColumn&, const db::Query&)>& value = {});

}  // namespace qvn
