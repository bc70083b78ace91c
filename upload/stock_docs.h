#pragma once
// Stock documents ("STKWHT") and stock adjustments ("STKADJ") upload: one document of
// the stock document tables (header and lines) replaces head office's copy of the
// same kind together with a head-office trigger row. Both kinds run the same steps;
// only the routine names in their run-log lines differ.

namespace qvn {

// Entry for "STKWHT" rows.
bool sbr_STKWHT_Process();
bool sbr_STKWHT_ReadSourceData();
bool sbr_STKWHT_Validation();
// Adds the deletes of head office's earlier copy to the batch that writes the new one.
bool sbr_STKWHT_DeleteTarget();
bool sbr_STKWHT_AddTarget();
bool sbr_STKWHT_AddHead();
bool sbr_STKWHT_AddDetails();
bool sbr_STKWHT_AddHQSvrTrig();

// Entry for "STKADJ" rows.
bool sbr_STKADJ_Process();
bool sbr_STKADJ_ReadSourceData();
bool sbr_STKADJ_Validation();
bool sbr_STKADJ_DeleteTarget();
bool sbr_STKADJ_AddTarget();
bool sbr_STKADJ_AddHead();
bool sbr_STKADJ_AddDetails();
bool sbr_STKADJ_AddHQSvrTrig();

}  // namespace qvn
