/*
 * Describes debtor journals to the shared master-upload routines as an insert-only upload. Before
 * a journal is written, FindTargetData reads head office for the same keys and refuses the row
 * when a copy is already there. A journal is found by company, the shared debtor branch, account,
 * the trigger's TxTp and DocNo.
 */
#include "upload/debtor_journals.h"

#include <exception>
#include <string>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// These are short names for the numeric column kinds used in the journal column list.
constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The journal row as head office receives it, in statement order.
constexpr std::array<SqlColumn, 53> kJournalColumns{{
    {"CO"}, {"Branch"}, {"DebtorType"}, {"Account"}, {"SubAccount"}, {"SourceBranch"}, {"TxNo", I},
    {"TranDate"}, {"AP", I}, {"DocType"}, {"DocNo"}, {"Reference"}, {"TxTp"}, {"Details"},
    {"Amount", F}, {"DrCr"}, {"VATAmount", F}, {"VATRate", F}, {"VATCode"}, {"Balance", F},
    {"DCurr", F}, {"D030", F}, {"D060", F}, {"D090", F}, {"D120", F}, {"D150", F}, {"D180", F},
    {"Dover", F}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"BasedocType"},
    {"BaseDocNo"}, {"BasedocDate"}, {"Discount", F}, {"DiscVATRate", F}, {"DiscVATAmount", F},
    {"TermCode"}, {"Paymentdue"}, {"PaymentMethod"}, {"Paymentref"}, {"PaidAmount", F},
    {"Paymentstatus"}, {"Previouspost"}, {"Gltrace", I}, {"TargetdocType"}, {"TargetDocNo"},
    {"PaymentDate"}, {"Notepad"}, {"Paymentbank"}, {"GLAccNo", I}, {"PostingDate"}}};

// Journals are kept under the shared debtor branch; the trigger's type is the
// journal's own.
constexpr KeyTerm kJournalKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                    {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                    {" AND Account = ", TriggerKey::Account},
                                    {" AND TxTp = ", TriggerKey::TxTp},
                                    {" AND DocNo = ", TriggerKey::DocNo}};

// For example, TxTp "DEBJDR" and DocNo "J100" give "[DEBJDR] - Source Journal not Found : J100".
std::string journalNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return "[" + t.TxTp + "] - Source Journal not Found : " + t.DocNo;
}

// Sent once: inserted, never updated or deleted.
constexpr MasterUpload kJournals{
    .table = "DEBTxan",
    .columns = kJournalColumns,
    .readKeys = kJournalKeys,
    .insertTable = "DEBTxan",
    .form = TargetForm::Insert,
    .readStep = "sbr_DEBJNL_GetSourceData",
    .readName = "DEBTxan",
    .notFound = journalNotFound,
    .checkTarget = sbr_DEBJNL_FindTargetData,
    .writes = "Journal",
};

}  // namespace

bool sbr_DEBJNL_Process() { return uploadEntry(kJournals); }
bool sbr_DEBJNL_GetSourceData() { return uploadReadSource(kJournals); }

// This reports true only when the read finds no rows, so that the insert can go ahead. A row
// found, or a failed read, returns false with ReturnMsg set.
bool sbr_DEBJNL_FindTargetData() {
  const TTriggerRecord& t = BranchTrigger;
  // The query is built by uploadReadQuery from kJournals' read keys, so it looks for exactly the
  // row the insert would write.
  db::Query& q = gData->remQuery1;
  try {
    uploadReadQuery(q, kJournals);
    q.open();
  } catch (const std::exception& e) {
    // On a failed read the log line names this step and the row gets the 999999 message, each
    // followed by a carriage return and the reason.
    sys_LogMsg(std::string("[sbr_DEBJNL_FindTargetData]SQL Error Reading DEBTxan") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[999999] SLQ Error Reading DEBTxan") + CR + e.what();
    return false;
  }
  // No row means head office does not hold this journal yet.
  if (q.isEmpty()) return true;
  // For example, TxTp DEBJCR, account A1 and DocNo 55 give "Target Data Exists Already DEBJCR/A1 -
  // 55".
  BranchTrigger.ReturnMsg = "Target Data Exists Already " + t.TxTp + "/" + t.Account + " - " + t.DocNo;
  return false;
}

// Through kJournals' Insert form, the shared add step inserts the journal.
bool sbr_DEBJNL_AddTarget() { return uploadAddTarget(kJournals); }
// This step calls uploadAddHQSvrTrig, not addUploadHQSvrTrig as the other uploads do.
bool sbr_DEBJNL_AddHQSvrTrig() { return uploadAddHQSvrTrig(); }

}  // namespace qvn
