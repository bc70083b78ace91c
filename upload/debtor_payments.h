#pragma once
// Debtor payments upload: one debtor payment document of the branch (DOCHeader with
// its lines and payment lines) copied from the store to head office together with a
// head-office trigger row.
namespace qvn {

// Entry for "DEBPMT" and "DEBPMX" rows.
bool sbr_DEBPMT_Process();

bool sbr_DEBPMT_ReadSourceDoc();
bool sbr_DEBPMT_DeleteTarget();
bool sbr_DEBPMT_AddTarget();
bool sbr_DEBPMT_AddHead();
bool sbr_DEBPMT_AddDetails();
bool sbr_DEBPMT_AddPayments();
bool sbr_DEBPMT_AddHQSvrTrig();

}  // namespace qvn
