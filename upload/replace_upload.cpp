/*
 * Runs the replace-style upload that a ReplaceUpload describes. The header rows are read into
 * vQuery1 and the line rows into vQuery2. Head office is then asked through remLoadQuery1 whether
 * it already holds the document. The deletes, the inserts and the HQSvrTrig row are queued in the
 * shared batch that writeHeadOffice sends. The entry stops at the first step that returns false,
 * so Status becomes "9" only after every step has passed.
 */
#include "upload/replace_upload.h"

#include <exception>
#include <string>

#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// Failure text is built from key[1], which is the branch in the key's statement order, and from
// the trigger's account.
bool readSource(const ReplaceUpload& kind, db::Query& query, std::string_view table) {
  const TTriggerRecord& t = BranchTrigger;
  const KeyValues key = kind.key(t);
  try {
    openKeyedRead(query, "SELECT * FROM " + std::string(table) + " WITH (NOLOCK) ", key);
  } catch (const std::exception& e) {
    sys_LogMsg("[" + std::string(kind.routine) + "_ReadSourceData]SQL Error Reading " +
                   std::string(table) + CR + e.what(),
               0, 0);
    BranchTrigger.ReturnMsg = "[999999] SLQ Error Reading " + std::string(table) + CR + e.what();
    return false;
  }
  if (!query.isEmpty()) return true;
  BranchTrigger.ReturnMsg = sourceNotFound(table, key[1].value, t.Account);
  return false;
}

}  // namespace

bool replaceUpload_Process(const ReplaceUpload& kind) {
  ModuleCallScope scope{&gData->vQuery1, &gData->vQuery2};
  gErrorMessage.clear();
  // The deletes of the earlier copy and the new copy go to head office in one batch.
  sg_ClearSQL();
  if (!replaceUpload_ReadSourceData(kind)) return false;
  if (!replaceUpload_Validation(kind)) return false;
  if (!replaceUpload_AddTarget(kind)) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool replaceUpload_ReadSourceData(const ReplaceUpload& kind) {
  // The && reads the lines only after a header was found.
  return readSource(kind, gData->vQuery1, kind.headTable) &&
         readSource(kind, gData->vQuery2, kind.lineTable);
}

bool replaceUpload_Validation(const ReplaceUpload& kind) {
  db::Query& q = gData->remLoadQuery1;
  try {
    openKeyedRead(q, "SELECT RecID FROM " + std::string(kind.headTable) + " WITH (NOLOCK) ",
                  kind.key(BranchTrigger));
  } catch (const std::exception& e) {
    q.close();
    sys_LogMsg("[" + std::string(kind.routine) + "_Validation]SQL Error Reading " +
                   std::string(kind.headTable) + CR + e.what(),
               0, 0);
    BranchTrigger.ReturnMsg =
        "[999999] SLQ Error Reading " + std::string(kind.headTable) + " " + CR + e.what();
    return false;
  }
  const bool held = !q.isEmpty();
  q.close();
  // With no earlier copy there is nothing to delete, and validation passes. Otherwise the old
  // copy's deletes are queued ahead of the new rows.
  return !held || replaceUpload_DeleteTarget(kind);
}

bool replaceUpload_DeleteTarget(const ReplaceUpload& kind) {
  // One condition serves both deletes, since header and lines share the key.
  const std::string condition = keyCondition(kind.key(BranchTrigger));
  sg_AddSQL("DELETE FROM " + std::string(kind.headTable) + " " + condition);
  sg_AddSQL("DELETE FROM " + std::string(kind.lineTable) + " " + condition);
  return true;
}

bool replaceUpload_AddTarget(const ReplaceUpload& kind) {
  if (!replaceUpload_AddHead(kind)) return false;
  if (!replaceUpload_AddDetails(kind)) return false;
  // The trigger row is queued last, after all data rows, and then the whole batch is run.
  if (!addUploadHQSvrTrig()) return false;
  return writeHeadOffice(kind.headTable);
}

bool replaceUpload_AddHead(const ReplaceUpload& kind) {
  sg_AddSQL(rowInsert(kind.headTable, kind.headColumns, gData->vQuery1));
  return true;
}

bool replaceUpload_AddDetails(const ReplaceUpload& kind) {
  addRowInserts(kind.lineTable, kind.lineColumns, gData->vQuery2);
  return true;
}

}  // namespace qvn
