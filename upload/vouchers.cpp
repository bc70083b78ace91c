/*
 * Describes the point-of-sale voucher upload as one MasterUpload and hands it to the shared
 * master-upload routines. The description names the 48 columns, the three key columns, the read
 * and match key conditions and the delete path for "POSVCD". It also supplies the not-found
 * message. With these, the shared steps read the branch's voucher and write it at head office, or
 * delete it there.
 */
#include "upload/vouchers.h"

#include <array>
#include <string_view>

#include "foundation/run_log.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The voucher row as head office receives it, in statement order.
constexpr std::array<SqlColumn, 48> kVoucherColumns{{
    {"CO"}, {"VoucherBranch"}, {"Voucherno"}, {"VoucherType"}, {"Datecreated"}, {"VoucherexpDate"},
    {"Amount", F}, {"VAT", F}, {"VoucherTxTp"}, {"Status"}, {"DocTxTp"}, {"DocNo"}, {"Tillno"},
    {"Account"}, {"Name"}, {"Address1"}, {"Address2"}, {"Address3"}, {"Address4"}, {"Phone"},
    {"Idno"}, {"Description"}, {"PaidDate"}, {"Paidtillno"}, {"PaidTxTp"}, {"PaidDocNo"},
    {"Cashed"}, {"BaseBranch"}, {"Basevoucherno"}, {"Basevoucheramnt", F}, {"TargetBranch"},
    {"Targetvoucherno"}, {"Targetvoucheramnt", F}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}, {"Voucherkey"}, {"Pensionno"}, {"Externalno"}, {"Handlingfee", F},
    {"Retncounterno"}, {"Originvoiceno"}, {"PickUpdate"}, {"Pickuptime"}, {"Cashupno", I},
    {"Pickuptill"}, {"Emptiesverified"}}};

// The three columns that also make up the read, match and delete keys below.
constexpr std::array<std::string_view, 3> kNotUpdated{"CO", "VoucherBranch", "Voucherno"};

// Vouchers are kept under the branch's own code.
constexpr KeyTerm kReadKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND VoucherBranch = ", TriggerKey::Branch},
                                 {" AND VoucherNo = ", TriggerKey::DocNo}};
// The same keys as the read, with bracketed column names. They also serve as the delete keys, so a
// "POSVCD" trigger deletes the row that an update would match.
constexpr KeyTerm kMatchKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                  {" AND [VoucherBranch] = ", TriggerKey::Branch},
                                  {" AND [VoucherNo] = ", TriggerKey::DocNo}};

// Passes the trigger's own Branch and DocNo, the same values the read keys use.
std::string voucherNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return sourceNotFound("POSVOUCHERS", t.Branch, t.DocNo);
}

// A "POSVCD" trigger takes the delete path, whose statement starts with deleteHead and ends with
// deleteKeys; readStep and readName name the read.
constexpr MasterUpload kVouchers{
    .table = "POSVouchers",
    .columns = kVoucherColumns,
    .notUpdated = kNotUpdated,
    .readKeys = kReadKeys,
    .matchKeys = kMatchKeys,
    .updateHead = "UPDATE POSVouchers SET ",
    .insertTable = "POSVOUCHERS",
    .deleteCode = "POSVCD",
    .deleteHead = "DELETE FROM POSVOUCHERS",
    .deleteKeys = kMatchKeys,
    .readStep = "sbr_POSVCA_ReadSourceData",
    .readName = "POSVOUCHERS",
    .notFound = voucherNotFound,
    .writes = "Voucher",
};

}  // namespace

// Each public step hands kVouchers to the shared routine; the trigger step needs no description.
bool sbr_POSVCA_Process() { return uploadEntry(kVouchers); }
bool sbr_POSVCA_ReadSourceData() { return uploadReadSource(kVouchers); }
bool sbr_POSVCA_AddTarget() { return uploadAddTarget(kVouchers); }
bool sbr_POSVCA_UpdateTarget() { return uploadTargetStatements(kVouchers); }
bool sbr_POSVCA_DeleteTarget() { return uploadDeletePath(kVouchers); }
bool sbr_POSVCA_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
