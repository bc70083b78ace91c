#pragma once
// Creditor claims upload: one claim (header and lines), kept under the branch whose
// creditors this branch shares, replaces head office's copy together with a
// head-office trigger row.

namespace qvn {

// Entry for "CRDCLM" rows.
bool sbr_CRDCLM_Process();

bool sbr_CRDCLM_ReadSourceData();
bool sbr_CRDCLM_Validation();
// Adds the deletes of head office's earlier copy to the batch that writes the new one.
bool sbr_CRDCLM_DeleteTarget();
bool sbr_CRDCLM_AddTarget();
bool sbr_CRDCLM_AddHead();
bool sbr_CRDCLM_AddDetails();
bool sbr_CRDCLM_AddHQSvrTrig();

}  // namespace qvn
