#pragma once
// Debtor contacts upload ("DEBACT"): the contact persons of one debtor at head office
// replaced by those the branch holds, under the shared debtor branch, with a
// head-office trigger row. The delete, the inserts and the trigger row are one
// transaction, so head office never loses a debtor's contacts to a failed upload.

namespace qvn {

bool sbr_DEBACT_Process();
bool sbr_DEBACT_ReadSourceData();
// Appends the delete of the debtor's head-office contacts to batch no. 1.
bool sbr_DEBACT_DeleteTarget();
bool sbr_DEBACT_AddTarget();
// Appends one insert per contact read.
bool sbr_DEBACT_AddContacts();
bool sbr_DEBACT_AddHQSvrTrig();

}  // namespace qvn
