#include "upload/debtor_payments.h"

#include "foundation/run_log.h"
#include "upload/doc_upload.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// A payment is kept, read and replaced under the trigger's own Branch; its line count
// is not checked, and fewer header and line columns travel than for a sale.
constexpr DocUpload kDebtorPayment{
    .readStep = "sbr_DEBPMT_ReadSourceDoc",
    .headerBranch = "Branch",
    .linesUnderHeaderBranch = false,
    .paymentsRead = "SELECT * FROM DOCPAYMENTS WITH (NOLOCK) ",
    .paymentsTxTp = " AND TXTP = ",
    .paymentsDocNo = " AND DOCNO = ",
    .checksLineCount = false,
    .lineCountExempt = "",
    .copyColumns = "SELECT RecID, TranDate, SourceBranch ",
    .deleteUnderCopysBranch = false,
    .headerThrough = "DocDiscVAT",
    .linesThrough = "ManPrice",
    .writes = "Debtor Payment",
};

}  // namespace

bool sbr_DEBPMT_Process() { return docUploadProcess(kDebtorPayment); }
bool sbr_DEBPMT_ReadSourceDoc() { return docReadSourceDoc(kDebtorPayment); }
bool sbr_DEBPMT_DeleteTarget() { return docDeleteTarget(BranchTrigger.Branch); }
bool sbr_DEBPMT_AddTarget() { return docAddTarget(kDebtorPayment); }
bool sbr_DEBPMT_AddHead() { return docAddHead(kDebtorPayment); }
bool sbr_DEBPMT_AddDetails() { return docAddDetails(kDebtorPayment); }
bool sbr_DEBPMT_AddPayments() { return docAddPayments(); }
bool sbr_DEBPMT_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
