#pragma once
// Vouchers upload: one point-of-sale voucher added, changed ("POSVCA", "POSVCU") or
// deleted ("POSVCD") at the branch, written at head office under the branch's own
// code with a head-office trigger row.

namespace qvn {

bool sbr_POSVCA_Process();
bool sbr_POSVCA_ReadSourceData();
bool sbr_POSVCA_AddTarget();
bool sbr_POSVCA_UpdateTarget();
bool sbr_POSVCA_DeleteTarget();
bool sbr_POSVCA_AddHQSvrTrig();

}  // namespace qvn
