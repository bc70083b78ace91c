#pragma once
// Laybye sales upload: one laybye of the branch (customer, header, lines and payment
// transactions) copied to head office with a head-office trigger row. The customer is
// written first, in a transaction of its own; a laybye that head office already knows
// for that customer is refused.
namespace qvn {

// Entry for "POSLBS" rows.
bool sbr_LBS_Process();

bool slbs_Read_SourceData();
bool sbr_LBS_Validate_TargetData();
bool sbr_LBS_AddTarget();
bool sbr_LBS_AddHead();
bool sbr_LBS_AddDetails();
bool sbr_LBS_AddTxans();
bool sbr_LBS_AddHQSvrTrig();

}  // namespace qvn
