/*
 * Describes the cheque upload as a MasterUpload descriptor, and each public sbr_POSCHE_ routine
 * hands that descriptor to the matching shared routine. The descriptor names the columns, the
 * columns not updated, and the key lists for reading, matching, existence checks and deletes. A
 * cheque is keyed by CO and Branch plus the trigger's Text1 as Amount and Text2 as TranDate.
 */
#include "upload/cheques.h"

#include <array>
#include <string_view>

#include "foundation/run_log.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// Marks Amount as a float column in the list below.
constexpr auto F = ColumnKind::Float;

// The cheque row as head office receives it, in statement order.
constexpr std::array<SqlColumn, 27> kChequeColumns{{
    {"CO"}, {"Branch"}, {"TranDate"}, {"Account"}, {"Name"}, {"CheqDate"}, {"Cheqno"},
    {"CheqAccNo"}, {"CheqName"}, {"Cheqbank"}, {"Phone"}, {"Idno"}, {"Amount", F}, {"Supervisor"},
    {"DocTxTp"}, {"DocNo"}, {"Tillno"}, {"DepositDate"}, {"Status"}, {"RescheduleDate"},
    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"Comment"}, {"PDCIndicator"},
    {"Depositslipno"}}};

// The amount, although a key, is written again.
constexpr std::array<std::string_view, 3> kNotUpdated{"CO", "Branch", "TranDate"};

// A cheque has no number of its own in the trigger: amount (Text1) and date (Text2).
constexpr KeyTerm kReadKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND Branch = ", TriggerKey::Branch},
                                 {" AND Amount = ", TriggerKey::Text1},
                                 {" AND TranDate = ", TriggerKey::Text2}};
// The existence and match lists use bracketed column names, while the read and delete lists use
// bare ones.
constexpr KeyTerm kExistsKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                   {" AND [Branch] = ", TriggerKey::Branch},
                                   {" AND [Amount] = ", TriggerKey::Text1},
                                   {" AND [TranDate] =  ", TriggerKey::Text2}};
constexpr KeyTerm kMatchKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                  {" AND [Branch] = ", TriggerKey::Branch},
                                  {" AND [Amount] = ", TriggerKey::Text1},
                                  {" AND [TranDate] = ", TriggerKey::Text2}};
constexpr KeyTerm kDeleteKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                   {" AND Branch  = ", TriggerKey::Branch},
                                   {" AND Amount = ", TriggerKey::Text1},
                                   {" AND TranDate = ", TriggerKey::Text2}};

// The not-found message names Branch and DocNo from the trigger, even though the row is looked up
// by amount and date.
std::string chequeNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return sourceNotFound("POSCHEQMST", t.Branch, t.DocNo);
}

// The single descriptor every cheque routine below works from.
constexpr MasterUpload kCheques{
    .table = "POSCHEQMST",
    .columns = kChequeColumns,
    .notUpdated = kNotUpdated,
    .readKeys = kReadKeys,
    .matchKeys = kMatchKeys,
    .existsKeys = kExistsKeys,
    .updateHead = " UPDATE POSCHEQMST SET ",
    .insertTable = "POSCHEQMST",
    .deleteCode = "POSCQD",
    .deleteHead = "DELETE FROM POSCHEQMST",
    .deleteKeys = kDeleteKeys,
    .readStep = "sbr_POSCHE_ReadSourceData",
    .readName = "POSCHEQMST",
    .notFound = chequeNotFound,
    .writes = "Cheque",
};

}  // namespace

bool sbr_POSCHE_Process() { return uploadEntry(kCheques); }
bool sbr_POSCHE_ReadSourceData() { return uploadReadSource(kCheques); }
bool sbr_POSCHE_AddTarget() { return uploadAddTarget(kCheques); }
bool sbr_POSCHE_UpdateTarget() { return uploadTargetStatements(kCheques); }
bool sbr_POSCHE_DeleteTarget() { return uploadDeletePath(kCheques); }
// Unlike the routines above, this entry takes no cheque descriptor and uses the shared trigger
// insert.
bool sbr_POSCHE_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
