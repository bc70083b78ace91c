#pragma once
// Cheques upload: one cheque of the branch's register added, changed ("POSCQA",
// "POSCQU") or deleted ("POSCQD"), written at head office with a head-office trigger
// row. A cheque is found by company, branch, amount (Text1) and date (Text2): two
// cheques of one branch with the same amount and date share these keys.

namespace qvn {

bool sbr_POSCHE_Process();
bool sbr_POSCHE_ReadSourceData();
bool sbr_POSCHE_AddTarget();
bool sbr_POSCHE_UpdateTarget();
bool sbr_POSCHE_DeleteTarget();
bool sbr_POSCHE_AddHQSvrTrig();

}  // namespace qvn
