#pragma once
// Goods received and returns upload: one voucher of the branch (header and seven
// child tables) goes to head office with a head-office trigger row, after its
// receiving-log row has been brought up to date there. A voucher that head office
// already holds is refused, never replaced.

namespace qvn {

// Entry for "STKGRV" and "STKRTD" rows: both run the same steps.
bool sbr_STKGRV_Process();

bool sbr_STKGRV_ReadSourceStkGrv();
bool sbr_STKGRV_UpdateGRVLog();
bool sbr_STKGRV_AddGRVLog();
bool sbr_STKGRV_Validation();
bool sbr_STKGRV_AddTarget();
void sbr_STKGRV_AddHead();
void sbr_STKGRV_AddDetails();
void sbr_STKGRV_AddClaims();
void sbr_STKGRV_AddRebates();
void sbr_STKGRV_AddSerials();
void sbr_STKGRV_AddCharges();
void sbr_STKGRV_AddDiscounts();
void sbr_STKGRV_AddSuppliers();
bool sbr_STKGRV_AddHQSvrTrig();

}  // namespace qvn
