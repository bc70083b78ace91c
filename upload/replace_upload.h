#pragma once
// The uploads of a document made of one header row and its line rows, keyed alike in
// both tables (creditor claims, stock documents): read both at the store, then send
// head office the deletes of its earlier copy, the header and line inserts and one
// HQSvrTrig row as one batch, one transaction. A copy that cannot be built or written
// leaves head office's earlier copy as it was.
#include <string_view>

#include "core/sql_columns.h"
#include "foundation/run_log.h"
#include "upload/upload_steps.h"

namespace qvn {

struct ReplaceUpload {
  // The routines' common prefix ("sbr_CRDCLM"), which names each step in the run log.
  std::string_view routine;
  std::string_view headTable;
  std::string_view lineTable;
  SqlColumns headColumns;
  SqlColumns lineColumns;
  // The document's key for a trigger, in statement order: company, branch, then two
  // more. The same key serves the reads, the head-office lookup and the deletes.
  KeyValues (*key)(const TTriggerRecord& trigger);
};

// The steps, in the order the entry runs them. The source rows are read into the
// shared queries vQuery1 (header) and vQuery2 (lines).
bool replaceUpload_Process(const ReplaceUpload& kind);
bool replaceUpload_ReadSourceData(const ReplaceUpload& kind);
// Looks the earlier copy up at head office; when there is one, its deletes go first
// into the batch.
bool replaceUpload_Validation(const ReplaceUpload& kind);
bool replaceUpload_DeleteTarget(const ReplaceUpload& kind);
// Adds header, lines and the HQSvrTrig row to the batch and runs it at head office.
bool replaceUpload_AddTarget(const ReplaceUpload& kind);
bool replaceUpload_AddHead(const ReplaceUpload& kind);
bool replaceUpload_AddDetails(const ReplaceUpload& kind);

}  // namespace qvn
