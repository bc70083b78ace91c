/*
 * Runs the steps that a MasterUpload describes. uploadEntry takes the delete path when the
 * trigger's TxTp equals deleteCode; otherwise it reads the source rows, runs checkTarget when set
 * and adds the target. Each write clears batch no. 1, appends statements and the trigger row, and
 * runs the batch at head office. Every key condition is built from KeyTerm lists whose values are
 * read from BranchTrigger at call time. A guard closes the source query and remQuery1 however the
 * entry ends.
 */
#include "upload/master_upload.h"

#include <algorithm>
#include <exception>
#include <vector>

#include "core/hq_svr_trig.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// Keeps the columns' order and drops those named in notUpdated by exact name: columns CO, Name,
// Fax with notUpdated {CO} give Name, Fax.
std::vector<SqlColumn> updatedColumns(const MasterUpload& m) {
  std::vector<SqlColumn> out;
  for (const SqlColumn& column : m.columns)
    if (std::find(m.notUpdated.begin(), m.notUpdated.end(), column.name) == m.notUpdated.end())
      out.push_back(column);
  return out;
}

// The pointer to member picks which TgData query holds the rows: vQuery1 unless the description
// names another.
db::Query& source(const MasterUpload& m) { return (*gData).*m.source; }

// The source and look-up queries are closed however the module ends, an error that
// leaves it included.
struct ModuleQueriesClosed {
  explicit ModuleQueriesClosed(const MasterUpload& m) : m_(m) {}
  ~ModuleQueriesClosed() {
    source(m_).close();
    gData->remQuery1.close();
  }
  const MasterUpload& m_;
};

}  // namespace

// SharedDebtorBranch is the log-in's gSHDEB, not a trigger field; a value outside the enumerators
// gives an empty string.
std::string triggerKey(TriggerKey key) {
  const TTriggerRecord& t = BranchTrigger;
  switch (key) {
    case TriggerKey::CO: return t.CO;
    case TriggerKey::Branch: return t.Branch;
    case TriggerKey::SharedDebtorBranch: return gSHDEB;
    case TriggerKey::Account: return t.Account;
    case TriggerKey::TxTp: return t.TxTp;
    case TriggerKey::DocNo: return t.DocNo;
    case TriggerKey::StockCode: return t.StockCode;
    case TriggerKey::LinkCode: return t.LinkCode;
    case TriggerKey::Text1: return t.Text1;
    case TriggerKey::Text2: return t.Text2;
  }
  return {};
}

// Appends each term's text and then its quoted value, in span order; an empty span gives an empty
// string, so no WHERE clause at all.
std::string keyCondition(KeyTerms terms) {
  std::string out;
  for (const KeyTerm& term : terms) {
    out += term.text;
    out += sqlQuote(triggerKey(term.value));
  }
  return out;
}

bool uploadEntry(const MasterUpload& m) {
  ModuleQueriesClosed closeQueries(m);
  gErrorMessage.clear();
  bool result = false;
  // An empty deleteCode never takes the delete path, even for a trigger whose TxTp is empty.
  if (!m.deleteCode.empty() && BranchTrigger.TxTp == m.deleteCode) {
    result = uploadDeletePath(m);
  } else {
    // Short-circuit: a failed read skips both the check and the write.
    result = uploadReadSource(m) && (!m.checkTarget || m.checkTarget()) && uploadAddTarget(m);
  }
  if (result) BranchTrigger.Status = "9";
  return result;
}

bool uploadReadSource(const MasterUpload& m) {
  db::Query& q = source(m);
  try {
    uploadReadQuery(q, m);
    q.open();
  } catch (const std::exception& e) {
    sys_LogMsg("[" + std::string(m.readStep) + "]SQL Error Reading " + std::string(m.readName) + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = "[999999] SLQ Error Reading " + std::string(m.readName) + CR + e.what();
    return false;
  }
  if (q.isEmpty()) {
    BranchTrigger.ReturnMsg = m.notFound();
    return false;
  }
  // The Upsert and Insert forms write the current row, so the read leaves the query on its first
  // row.
  q.first();
  return true;
}

bool uploadAddTarget(const MasterUpload& m) {
  sg_ClearSQL();
  if (!uploadTargetStatements(m)) return false;
  if (!addUploadHQSvrTrig()) return false;
  return writeHeadOffice(m.writes);
}

bool uploadTargetStatements(const MasterUpload& m) {
  switch (m.form) {
    case TargetForm::Upsert:
      sg_AddSQL(uploadUpsertStatement(m));
      break;
    case TargetForm::Insert:
      sg_AddSQL(uploadInsertStatement(m));
      break;
    case TargetForm::Replace: {
      // The delete runs in the inserts' transaction: head office never loses the
      // rows to an upload that fails half-way.
      sg_AddSQL(uploadDeleteStatement(m));
      uploadInsertEachRow(m);
      break;
    }
  }
  return true;
}

bool uploadDeletePath(const MasterUpload& m) {
  // Nothing is read on this path, so the delete's condition uses only trigger values through
  // deleteKeys.
  sg_ClearSQL();
  sg_AddSQL(uploadDeleteStatement(m));
  if (!addUploadHQSvrTrig()) return false;
  return writeHeadOffice(m.writes);
}

void uploadReadQuery(db::Query& q, const MasterUpload& m) {
  prepareRead(q);
  q.addSql("SELECT * FROM " + std::string(m.table) + " WITH (NOLOCK) ");
  for (const KeyTerm& term : m.readKeys) q.addSql(keyCondition({&term, 1}));
  if (!m.readOrder.empty()) q.addSql(std::string(m.readOrder));
}

std::string uploadDeleteStatement(const MasterUpload& m) {
  return std::string(m.deleteHead) + keyCondition(m.deleteKeys);
}

void uploadInsertEachRow(const MasterUpload& m) {
  db::Query& q = source(m);
  for (q.first(); !q.eof(); q.next()) sg_AddSQL(uploadInsertStatement(m));
}

std::string uploadUpsertStatement(const MasterUpload& m) {
  const db::Query& row = source(m);
  const std::string match = keyCondition(m.matchKeys);
  const std::string exists = m.existsKeys.empty() ? match : keyCondition(m.existsKeys);
  return sqlIfExists("SELECT RECID FROM " + std::string(m.table) + " " + exists,
                     std::string(m.updateHead) + sqlUpdateList(updatedColumns(m), row, ",") + match,
                     uploadInsertStatement(m));
}

std::string uploadInsertStatement(const MasterUpload& m) {
  return sqlInsert(m.insertTable, sqlColumnList(m.columns, ","), sqlValueList(m.columns, source(m), ","));
}

}  // namespace qvn
