#pragma once
// Steps that the document uploads share: key conditions written one line per key,
// source reads on the shared queries, one INSERT per source row, the head-office
// trigger row and the head-office batch with its failure text.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/sql_columns.h"
#include "platform/db/query.h"

namespace qvn {

// Readies the shared query, gives it the select line, the key lines and, when not
// empty, a last line (an order), and opens it. A read error is thrown.
void openKeyedRead(db::Query& query, std::string_view selectLine, const KeyValues& keys,
                   std::string_view lastLine = {});

// The trigger message for a source row the store does not have:
// "[999999] Source <table> NOT FOUND : [<CO>/<branch>] [<TxTp>] [<key>]", the company and
// the type those of the current upload trigger.
std::string sourceNotFound(std::string_view table, std::string_view branch, std::string_view key);

// Adds the HQSvrTrig row of the current upload trigger to SQL batch no. 1; when the
// row cannot be built the trigger's message says why and the result is False.
bool addUploadHQSvrTrig(std::string_view failurePrefix = "Error Creating HQSvrTrig SQL : ");

// Runs SQL batch no. 1 at head office in one transaction. The execute routine
// reports a failure itself (dialog, error file); the trigger row must still say why:
// "SQL Error Writing " + what + " : " + the reason.
bool writeHeadOffice(std::string_view what);

// Closes the given shared queries and empties SQL batch no. 1 however a module's call
// ends, so nothing of a failed call is left behind for the next trigger.
class ModuleCallScope {
 public:
  explicit ModuleCallScope(std::initializer_list<db::Query*> queries) : queries_(queries) {}
  ~ModuleCallScope();
  ModuleCallScope(const ModuleCallScope&) = delete;
  ModuleCallScope& operator=(const ModuleCallScope&) = delete;

 private:
  std::vector<db::Query*> queries_;
};

}  // namespace qvn
