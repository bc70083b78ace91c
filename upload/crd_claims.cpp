/*
 * Binds creditor claims to the shared replace-upload routines. One ReplaceUpload value holds the
 * header and line tables, the columns carried for each, and the function that builds a claim's
 * key. Each sbr_CRDCLM entry hands that value to the matching replaceUpload_ step, and the trigger
 * step uses the common head-office trigger writer.
 */
#include "upload/crd_claims.h"

#include <array>

#include "foundation/session.h"
#include "upload/replace_upload.h"

namespace qvn {
namespace {

// These are short names for the column kinds that mark numeric columns; a column given no kind
// takes SqlColumn's default.
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// The array size must stay equal to the number of listed columns, which is 37 here, so adding or
// removing a header column means changing the size too.
constexpr std::array<SqlColumn, 37> kClaimHeadColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"SourceBranch"}, {"ClaimNo", I},
    {"ClaimDate"}, {"Name"}, {"Address1"}, {"Address2"}, {"Address3"}, {"Address4"}, {"TelePhone"},
    {"Fax"}, {"Contact"}, {"Reference"}, {"GRVNo", I}, {"SuppDocNo"}, {"ClaimType"}, {"ClaimCode"},
    {"Gltraceno", F}, {"GLAcNo"}, {"Unalloc"}, {"TotalIncl", F}, {"TotalExcl", F}, {"VATAmount", F},
    {"VATIndicator"}, {"ExGLAcNo"}, {"Status"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"},
    {"ClaimDueDate"}, {"PostDate"}, {"Terms"}, {"Notes"}
}};

// These are the claim line columns, 30 in all, with the same rule on size as the header list.
constexpr std::array<SqlColumn, 30> kClaimLineColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"SubAccount"}, {"SourceBranch"}, {"ClaimNo", I},
    {"StockCode"}, {"LinkCode"}, {"GLAcNo"}, {"Description1"}, {"Description2"}, {"SuppCode"},
    {"ClaimCode"}, {"Quantity", F}, {"Price", F}, {"Price1", F}, {"Price2", F}, {"Discount", F},
    {"TotalIncl", F}, {"TotalExcl", F}, {"VATAmount", F}, {"VATCode"}, {"VATRate", F}, {"Remarks"},
    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"LinkQty", F}, {"Units", I}
}};

// Claims are kept under the branch whose creditors this branch shares.
KeyValues claimKey(const TTriggerRecord& t) {
  // The trigger's own Branch is not in the key and the trigger's DocNo fills ClaimNo. Two branches
  // that share one creditor branch and raise the same account and claim number therefore meet on
  // one key.
  return {{"CO", t.CO}, {"Branch", gSHCRD}, {"Account", t.Account}, {"ClaimNo", t.DocNo}};
}

// This one constant drives every step below; the routine name is the one the shared code uses for
// its messages and steps.
constexpr ReplaceUpload kClaims{.routine = "sbr_CRDCLM",
                                .headTable = "CRDCLAIMHDR",
                                .lineTable = "CRDCLAIMDETL",
                                .headColumns = kClaimHeadColumns,
                                .lineColumns = kClaimLineColumns,
                                .key = claimKey};

}  // namespace

// This is the entry point. The steps after it are the same shared routines, exposed one by one
// under this upload's names.
bool sbr_CRDCLM_Process() { return replaceUpload_Process(kClaims); }
bool sbr_CRDCLM_ReadSourceData() { return replaceUpload_ReadSourceData(kClaims); }
bool sbr_CRDCLM_Validation() { return replaceUpload_Validation(kClaims); }
bool sbr_CRDCLM_DeleteTarget() { return replaceUpload_DeleteTarget(kClaims); }
bool sbr_CRDCLM_AddTarget() { return replaceUpload_AddTarget(kClaims); }
bool sbr_CRDCLM_AddHead() { return replaceUpload_AddHead(kClaims); }
bool sbr_CRDCLM_AddDetails() { return replaceUpload_AddDetails(kClaims); }
// The trigger row goes through the common writer and does not need kClaims.
bool sbr_CRDCLM_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
