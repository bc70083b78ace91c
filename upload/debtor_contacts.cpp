#include "upload/debtor_contacts.h"

#include <array>
#include <string>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// The contact row as head office receives it, in statement order; the columns not
// listed (priority and SMS flags among them) take head office's defaults.
constexpr std::array<SqlColumn, 27> kContactColumns{{
    {"CO"}, {"Branch"}, {"DebtorType"}, {"Account"}, {"Title"}, {"Name"}, {"SurName"},
    {"Birthday"}, {"Designation"}, {"RestelCode1"}, {"RestelPhone1"}, {"RestelCode2"},
    {"RestelPhone2"}, {"BiztelCode1"}, {"BiztelPhone1"}, {"CellPhone"}, {"BizfaxCode1"},
    {"Bizfax"}, {"Department"}, {"Email"}, {"Website"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}, {"TelPhone"}, {"Fax"}}};

// Contacts belong to the debtor ledger: kept under the shared debtor branch.
constexpr KeyTerm kReadKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                 {" AND Account = ", TriggerKey::Account}};
constexpr KeyTerm kDeleteKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                   {" AND Branch  = ", TriggerKey::SharedDebtorBranch},
                                   {" AND Account = ", TriggerKey::Account}};

std::string contactsNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return sourceNotFound("DEBCONTACTS", gSHDEB, t.Account);
}

// Replaced whole: the delete of head office's contacts, the inserts and the trigger
// row run in one transaction.
constexpr MasterUpload kContacts{
    .table = "DEBCONTACTS",
    .columns = kContactColumns,
    .readKeys = kReadKeys,
    .insertTable = "DEBCONTACTS",
    .deleteHead = "DELETE FROM DEBCONTACTS",
    .deleteKeys = kDeleteKeys,
    .form = TargetForm::Replace,
    .readStep = "sbr_DEBACT_ReadSourceData",
    .readName = "DEBCONTACTS",
    .notFound = contactsNotFound,
    .writes = "Contacts",
};

}  // namespace

bool sbr_DEBACT_Process() { return uploadEntry(kContacts); }
bool sbr_DEBACT_ReadSourceData() { return uploadReadSource(kContacts); }

bool sbr_DEBACT_DeleteTarget() {
  sg_AddSQL(uploadDeleteStatement(kContacts));
  return true;
}

bool sbr_DEBACT_AddTarget() { return uploadAddTarget(kContacts); }

bool sbr_DEBACT_AddContacts() {
  uploadInsertEachRow(kContacts);
  return true;
}

bool sbr_DEBACT_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
