#pragma once
// Branches download: every branch of the company in the store replaced by head
// office's branches, the deletes and the inserts in one store transaction (the
// service's own log-in reads its branch from that table).
namespace qvn {

bool sysbr_Process();
bool sysbr_GetSourceData();
bool sysbr_DeleteTarget();
bool sysbr_AddTarget();

}  // namespace qvn
