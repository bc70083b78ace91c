#pragma once
// PurComp documents upload: one document of a ComNo (header and lines) replaces head
// office's copy, and the ComNo's master row and price rows are brought up to date
// there, all in one batch. No head-office trigger row is queued.

namespace qvn {

// Entry for "PURCMP" rows.
bool sbr_PURCMP_Process();

bool sbr_PURCMP_ReadSourceDoc();
bool sbr_PURCMP_Validation();
// Adds the deletes of head office's earlier document to the batch that writes the new one.
bool sbr_PURCMP_DeleteTarget();
bool sbr_PURCMP_AddTarget();
bool sbr_PURCMP_UpdateMaster();
bool sbr_PURCMP_UpdatePrices();
bool sbr_PURCMP_AddHead();
bool sbr_PURCMP_AddDetails();

}  // namespace qvn
