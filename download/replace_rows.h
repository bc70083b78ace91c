#pragma once
// The shape shared by the downloads that replace store rows with head office's: read
// head office's rows of a key, then delete the store's rows of that key and insert
// head office's as ONE batch in one store transaction, so that a failed insert leaves
// the store's earlier rows in place. A module describes its tables and texts
// (RowReplacement); its named steps call the routines below.
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/sql_columns.h"
#include "platform/db/query.h"

namespace qvn {

// What a read reports. A text left empty is not logged (or not set).
struct ReadTexts {
  std::string notFoundLog;       // logged when no row came back
  std::string notFoundMessage;   // the trigger's ReturnMsg when no row came back
  std::string readErrorLog;      // logged on a read error, followed by the reason
  // The ReturnMsg on a read error, followed by the reason. Empty: the read counts as
  // finding nothing, and the not-found texts follow.
  std::string readErrorMessage;
};


struct ReplacedTable;

// The store's rows of the table's key, read with the table's own select on `target`.
// True unless the read failed (no row is fine); a failure reports errorTexts.
bool readTargetRows(const ReplacedTable& table, db::Query& target, const ReadTexts& errorTexts);

// One table that a download copies from head office by key columns.
struct ReplacedTable {
  db::Query* source = nullptr;   // the head-office query that holds its rows
  std::string select;            // "SELECT * FROM STKDept WITH (NOLOCK) "; the condition follows
  KeyValues keys;                // condition of the read
  std::string orderBy;           // written after the read's condition, e.g. " ORDER BY Branch "
  std::string remove;            // "DELETE FROM STKDept "; the condition follows. Empty: no delete
  KeyValues deleteKeys;          // condition of the delete (spelled as the delete spells it)
  std::string insertTable;       // as written after "INSERT INTO "
  std::string columnList;        // as written between "( " and " )" (sqlColumnList, sqlPlainColumnList)
  SqlColumns columns;            // the values of a row, in the list's order, read by kind
  KeyValues fixedValues;         // columns written with a given value instead of the row's
  std::string valueSeparator = ",";
  bool firstRowOnly = false;     // one insert from the first row only
  bool emptyAccepted = false;    // no row at head office is not a failure
  ReadTexts texts;
  std::string name;              // in the default write-failure text; empty: insertTable
};

// A table read and deleted by the same keys, in the usual spelling: "SELECT * FROM " +
// name + " WITH (NOLOCK) ", "DELETE FROM " + name + " ", "INSERT INTO " + name, the
// columns in square brackets separated by ",". The caller changes what differs.
ReplacedTable keyedRows(db::Query& source, const std::string& name, const KeyValues& keys,
                        SqlColumns columns);

struct RowReplacement {
  std::vector<ReplacedTable> tables;
  // ReturnMsg when the batch fails. Empty: "SQL Error Writing " + the first table's name
  // + " : " + gErrorMessage.
  std::string writeFailedMessage;
  bool logWriteFailure = false;  // the failure text also goes to the run log
};

// GetSourceData: reads each table in order, stopping at the first that fails.
bool readReplacedSources(const RowReplacement& replacement);
// DeleteTarget: starts a new batch with the delete of each table that has one. Nothing
// runs yet (always True): the inserts complete the batch.
bool addReplacedDeletes(const RowReplacement& replacement);
// Appends one insert per row of the table's source (or the first row only).
void addReplacedInserts(const ReplacedTable& table);
// Runs the batch on the store; on failure sets (and logs) the write-failure text.
bool runReplaceBatch(const RowReplacement& replacement);
// AddTarget: appends every table's inserts after the deletes and runs the batch.
bool writeReplacedRows(const RowReplacement& replacement);

// A module's named steps, run by replaceProcess.
struct ReplaceSteps {
  std::function<bool()> getSourceData;
  std::function<bool()> deleteTarget;
  std::function<bool()> addTarget;
};

// The entry: the three steps in order, the first False ends with False; then Status
// "9" and True. The tables' source queries are closed whichever way it ends.
bool replaceProcess(const RowReplacement& replacement, const ReplaceSteps& steps);

// Defines the four named routines of a module that is nothing but a replacement, over
// the description that `describe()` returns: prefix_Process (replaceProcess),
// prefix_GetSourceData, prefix_DeleteTarget (opens the batch; nothing runs yet) and
// prefix_AddTarget (appends the inserts and runs delete and inserts as one batch).
#define QVN_REPLACING_MODULE(prefix, describe)                                            \
  bool prefix##_Process() {                                                               \
    return replaceProcess(describe(),                                                     \
                          {prefix##_GetSourceData, prefix##_DeleteTarget, prefix##_AddTarget}); \
  }                                                                                       \
  bool prefix##_GetSourceData() { return readReplacedSources(describe()); }               \
  bool prefix##_DeleteTarget() { return addReplacedDeletes(describe()); }                 \
  bool prefix##_AddTarget() { return writeReplacedRows(describe()); }

// Closes the given queries when it goes out of scope.
class QueryCloser {
 public:
  explicit QueryCloser(std::vector<db::Query*> queries) : queries_(std::move(queries)) {}
  explicit QueryCloser(const RowReplacement& replacement);
  ~QueryCloser();
  QueryCloser(const QueryCloser&) = delete;
  QueryCloser& operator=(const QueryCloser&) = delete;

 private:
  std::vector<db::Query*> queries_;
};

}  // namespace qvn
