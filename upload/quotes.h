#pragma once
// Quotes and sales orders upload: one quotation or sales order of a debtor, header and
// lines, replaces head office's earlier copy, with a head-office trigger row.
namespace qvn {

// Entry for "DEBQOT" and "DEBSOR" rows.
bool sbr_DEBQOT_Process();

bool sbr_DEBQOT_ReadSourceData();
bool sbr_DEBQOT_Validation();
bool sbr_DEBQOT_DeleteTarget();
bool sbr_DEBQOT_AddTarget();
bool sbr_DEBQOT_AddHead();
bool sbr_DEBQOT_AddDetails();
bool sbr_DEBQOT_AddHQSvrTrig();

}  // namespace qvn
