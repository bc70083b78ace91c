#pragma once
// Laybye transfer download: the laybye customers of another branch, with the lines and
// transactions of their laybyes, written into the store under this branch's code, one
// store transaction per customer. Head office is not changed.
namespace qvn {

bool shq_LBX_Process();
bool shq_LBX_GetSourceCustomers();
// False when some customer could not be transferred (its name is in the message).
bool shq_LBX_TransferCustomers();
void shq_LBX_UpdateCustomer();
// False when a laybye, line or transaction read failed: the customer is then not written.
bool shq_LBX_Process_Laybyes();
bool shq_LBX_AddLaybyeDetails();
bool shq_LBX_UpdateLaybyeTxans();

}  // namespace qvn
