/*
 * Opens a shared query on given SQL and sorts the result into found, missing or failed, so callers
 * can end each case differently.
 */
#include "download/document_copy.h"

#include <exception>

#include "foundation/data_modules.h"
#include "foundation/sql_text.h"

namespace qvn {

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
  // An open that succeeds with no rows is Missing, not Failed.
  return query.isEmpty() ? ReadOutcome::Missing : ReadOutcome::Found;
}

}  // namespace qvn
