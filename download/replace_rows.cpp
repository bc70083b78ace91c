/*
 * Carries out the read, delete and insert steps of a RowReplacement, along with the texts each
 * outcome reports. Reads go through openRows, which logs and sets messages on failure, and through
 * reported, which decides whether the outcome lets the step go on. The deletes open a new batch,
 * the inserts append one statement per source row, and runReplaceBatch runs the whole batch at
 * once. replaceProcess runs a module's steps in order inside a QueryCloser that closes every
 * table's source query.
 */
#include "download/replace_rows.h"

#include <algorithm>

#include "download/document_copy.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

void setReturnMsg(const std::string& text) { HeadOfficeTrigger.ReturnMsg = text; }

void logUnlessEmpty(const std::string& text) {
  if (!text.empty()) sys_LogMsg(text, 0, 0);
}

// The value of one column of the source's current row, or its given value.
std::string rowValue(const ReplacedTable& table, const SqlColumn& column) {
  // The first fixed value with the column's name wins. Columns not listed take the current row's
  // value, read by the column's kind.
  const auto fixed = std::find_if(table.fixedValues.begin(), table.fixedValues.end(),
                                  [&](const auto& kv) { return kv.column == column.name; });
  return fixed != table.fixedValues.end() ? fixed->value : columnText(*table.source, column);
}

std::string insertStatement(const ReplacedTable& table) {
  std::string values;
  for (std::size_t i = 0; i < table.columns.size(); ++i) {
    if (i) values += table.valueSeparator;
    // Every value, fixed or read, is quoted by sqlQuote whatever the column's kind.
    values += sqlQuote(rowValue(table, table.columns[i]));
  }
  return sqlInsert(table.insertTable, table.columnList, values);
}

// Opens the query; a read error is logged, and sets its message when the texts give one.
ReadOutcome openRows(db::Query& query, const std::string& sql, const ReadTexts& texts) {
  std::string reason;
  const ReadOutcome outcome = openRead(query, sql, reason);
  if (outcome == ReadOutcome::Failed) {
    if (!texts.readErrorLog.empty()) sys_LogMsg(texts.readErrorLog + reason, 0, 0);
    // When the message is empty, ReturnMsg is left for reported to fill with the not-found texts.
    if (!texts.readErrorMessage.empty()) setReturnMsg(texts.readErrorMessage + reason);
  }
  return outcome;
}

// Whether the read holds what the caller needs; the not-found texts where it does not.
bool reported(ReadOutcome outcome, const ReadTexts& texts, bool emptyAccepted) {
  // Found always passes; Missing passes only when the table accepts having no rows.
  if (outcome == ReadOutcome::Found || (outcome == ReadOutcome::Missing && emptyAccepted)) return true;
  // A failed read whose message openRows already set ends here, so the not-found texts do not
  // overwrite it.
  if (outcome == ReadOutcome::Failed && !texts.readErrorMessage.empty()) return false;
  logUnlessEmpty(texts.notFoundLog);
  if (!texts.notFoundMessage.empty()) setReturnMsg(texts.notFoundMessage);
  return false;
}

}  // namespace

ReplacedTable keyedRows(db::Query& source, const std::string& name, const KeyValues& keys,
                        SqlColumns columns) {
  ReplacedTable table;
  table.source = &source;
  table.select = "SELECT * FROM " + name + " WITH (NOLOCK) ";
  table.keys = keys;
  table.remove = "DELETE FROM " + name + " ";
  table.deleteKeys = keys;
  table.insertTable = name;
  table.columnList = sqlColumnList(columns, ",");
  table.columns = columns;
  return table;
}

bool readTargetRows(const ReplacedTable& table, db::Query& target, const ReadTexts& errorTexts) {
  // Missing counts as success here, unlike in the source reads.
  return openRows(target, table.select + keyCondition(table.keys), errorTexts) != ReadOutcome::Failed;
}

bool readReplacedSources(const RowReplacement& replacement) {
  for (const ReplacedTable& table : replacement.tables) {
    const std::string sql = table.select + keyCondition(table.keys) + table.orderBy;
    if (!reported(openRows(*table.source, sql, table.texts), table.texts, table.emptyAccepted))
      return false;
  }
  return true;
}

bool addReplacedDeletes(const RowReplacement& replacement) {
  // Clearing first starts the batch that the inserts complete. A table with an empty remove adds
  // no delete.
  sg_ClearSQL();
  for (const ReplacedTable& table : replacement.tables)
    if (!table.remove.empty()) sg_AddSQL(table.remove + keyCondition(table.deleteKeys), "");
  return true;
}

void addReplacedInserts(const ReplacedTable& table) {
  db::Query& rows = *table.source;
  for (rows.first(); !rows.eof(); rows.next()) {
    sg_AddSQL(insertStatement(table), "");
    // The loop stops after one insert, so a source with many rows still gives a single row.
    if (table.firstRowOnly) break;
  }
}

bool runReplaceBatch(const RowReplacement& replacement) {
  if (gData->qvn_ExecSQL(1)) return true;
  std::string message = replacement.writeFailedMessage;
  if (message.empty()) {
    // Requires at least one table whenever no writeFailedMessage is given.
    const ReplacedTable& first = replacement.tables.front();
    message = "SQL Error Writing " + (first.name.empty() ? first.insertTable : first.name) + " : " +
              gErrorMessage;
  }
  if (replacement.logWriteFailure) sys_LogMsg(message, 0, 0);
  setReturnMsg(message);
  return false;
}

bool writeReplacedRows(const RowReplacement& replacement) {
  for (const ReplacedTable& table : replacement.tables) addReplacedInserts(table);
  return runReplaceBatch(replacement);
}

bool replaceProcess(const RowReplacement& replacement, const ReplaceSteps& steps) {
  QueryCloser closeQueries(replacement);
  // The steps short-circuit: a false read means no delete or insert is built, and Status is left
  // unchanged.
  if (!steps.getSourceData() || !steps.deleteTarget() || !steps.addTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

QueryCloser::QueryCloser(const RowReplacement& replacement) {
  for (const ReplacedTable& table : replacement.tables) queries_.push_back(table.source);
}

QueryCloser::~QueryCloser() {
  // Null sources, as in a table not built by keyedRows, are skipped.
  for (db::Query* query : queries_)
    if (query) query->close();
}

}  // namespace qvn
