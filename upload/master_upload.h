#pragma once
// The shape shared by the uploads of one branch record (debtor, voucher, cheque, deal,
// journal, contacts): read the record from the store, write it at head office with one
// head-office trigger row in one transaction, or take the delete path without reading.
// A module is a description (tables, keys, columns, texts) plus the steps that really
// differ; the steps below walk the description.
#include <span>
#include <string>
#include <string_view>

#include "core/sql_columns.h"
#include "foundation/data_modules.h"
#include "upload/upload_steps.h"

namespace qvn {

// A value of a key condition, taken from the current BranchTrigger (or the shared
// debtor branch of the log-in).
enum class TriggerKey { CO, Branch, SharedDebtorBranch, Account, TxTp, DocNo, StockCode, LinkCode, Text1, Text2 };

std::string triggerKey(TriggerKey key);

// One piece of a condition: its text as written (" WHERE [CO] = ", " AND Branch  = ")
// followed by the quoted value.
struct KeyTerm {
  std::string_view text;
  TriggerKey value;
};
using KeyTerms = std::span<const KeyTerm>;

// The terms one after another: " WHERE [CO] = '01' AND [Account] = 'A1'".
std::string keyCondition(KeyTerms terms);

// What the target step writes for the source rows.
enum class TargetForm {
  Upsert,   // the first row, updated when head office has it and inserted otherwise
  Insert,   // the first row, inserted
  Replace,  // the delete of head office's rows, then every source row inserted
};

struct MasterUpload {
  std::string_view table;             // read at the store, looked up at head office
  SqlColumns columns;                 // written, in statement order
  std::span<const std::string_view> notUpdated;  // columns the update leaves alone
  KeyTerms readKeys;                  // source read, one query line per term
  KeyTerms matchKeys;                 // the update's condition
  KeyTerms existsKeys;                // the existence test's; empty: matchKeys
  std::string_view updateHead;        // "UPDATE DEBMaster SET "
  std::string_view insertTable;       // as the insert names it
  std::string_view deleteCode;        // the TxTp of the delete path; empty: none
  std::string_view deleteHead;        // "DELETE FROM ..." or the mark-deleted update
  KeyTerms deleteKeys;
  TargetForm form = TargetForm::Upsert;
  std::string_view readStep;          // routine named in the read error's log line
  std::string_view readName;          // table named in the read error texts
  std::string (*notFound)() = nullptr;  // ReturnMsg when the store has no row
  bool (*checkTarget)() = nullptr;    // between the read and the target step
  std::string_view writes;            // what a failed head-office batch was writing
  db::Query TgData::*source = &TgData::vQuery1;  // the store query the rows are read into
  std::string_view readOrder;         // a last line of the source read (" ORDER BY ...")
};

// Entry: the delete path for deleteCode, otherwise read, check and target step; the
// source queries are closed and Status "9" is set on success.
bool uploadEntry(const MasterUpload& m);
// Opens the source query on the record; False with ReturnMsg when it is missing or
// cannot be read.
bool uploadReadSource(const MasterUpload& m);
// Clears batch no. 1, appends the record's statements and the trigger row, and runs the
// batch at head office.
bool uploadAddTarget(const MasterUpload& m);
// Appends the statements of the form to batch no. 1.
bool uploadTargetStatements(const MasterUpload& m);
// Clears batch no. 1, appends the delete (or mark-deleted) statement and the trigger
// row, and runs the batch at head office; the store is not read.
bool uploadDeletePath(const MasterUpload& m);

// Readies a query (closed, read options, SQL emptied) with the source read's lines:
// "SELECT * FROM <table> WITH (NOLOCK) ", then one line per read key and readOrder.
void uploadReadQuery(db::Query& q, const MasterUpload& m);

// The delete (or mark-deleted) statement.
std::string uploadDeleteStatement(const MasterUpload& m);
// Appends the insert of every source row, from the first, to batch no. 1.
void uploadInsertEachRow(const MasterUpload& m);

// The upsert of the current source row, and the insert of it.
std::string uploadUpsertStatement(const MasterUpload& m);
std::string uploadInsertStatement(const MasterUpload& m);

}  // namespace qvn
