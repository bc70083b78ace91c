#include "upload/upload_steps.h"

#include "core/hq_svr_trig.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {

std::vector<std::string> keyLines(const KeyValues& keys) {
  std::vector<std::string> lines;
  lines.reserve(keys.size());
  for (const KeyValue& key : keys)
    lines.push_back((lines.empty() ? " WHERE " : " AND ") + std::string(key.column) + " = " +
                    sqlQuote(key.value));
  return lines;
}

std::string keyCondition(const KeyValues& keys) {
  std::string condition;
  for (const std::string& line : keyLines(keys)) condition += line;
  return condition;
}

void openKeyedRead(db::Query& query, std::string_view selectLine, const KeyValues& keys,
                   std::string_view lastLine) {
  prepareRead(query);
  query.addSql(std::string(selectLine));
  for (std::string& line : keyLines(keys)) query.addSql(std::move(line));
  if (!lastLine.empty()) query.addSql(std::string(lastLine));
  query.open();
}

std::string rowInsert(std::string_view table, SqlColumns columns, const db::Query& source) {
  return sqlInsert(table, sqlColumnList(columns, ", "), sqlValueList(columns, source, ","));
}

void addRowInserts(std::string_view table, SqlColumns columns, db::Query& source) {
  for (source.first(); !source.eof(); source.next()) sg_AddSQL(rowInsert(table, columns, source));
}

bool addUploadHQSvrTrig() {
  THQSvrTrig trig(gData->Quorvan);
  trig.Prepare();
  copyTriggerToHQSvrTrig(BranchTrigger, trig);
  const std::string result = trig.GenerateSQL();
  if (result != "0") {
    BranchTrigger.ReturnMsg = "Error Creating HQSvrTrig SQL : " + result;
    return false;
  }
  sg_AddSQL(trig.ReturnSQL());
  return true;
}

bool writeHeadOffice(std::string_view what) {
  if (gData->rem_ExecSQL(1)) return true;
  BranchTrigger.ReturnMsg = "SQL Error Writing " + std::string(what) + " : " + gErrorMessage;
  return false;
}

ModuleCallScope::~ModuleCallScope() {
  for (db::Query* query : queries_) query->close();
  sg_ClearSQL();
}

}  // namespace qvn
