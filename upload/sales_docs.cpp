#include "upload/sales_docs.h"

#include "upload/doc_upload.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// A sale is keyed by the branch that raised it (SourceBranch); the store and head
// office may keep it under another Branch, under which its rows are read and deleted.
// A laybye payment ("POSLPM") carries no lines of its own.
constexpr DocUpload kSalesDocument{
    .readStep = "sbr_POSCSH_ReadSourceDoc",
    .headerBranch = "SourceBranch",
    .linesUnderHeaderBranch = true,
    .paymentsRead = "SELECT * FROM DOCPayments WITH (NOLOCK) ",
    .paymentsTxTp = " AND TxTp = ",
    .paymentsDocNo = " AND DocNo = ",
    .checksLineCount = true,
    .lineCountExempt = "POSLPM",
    .copyColumns = "SELECT RecID, Branch, TranDate, SourceBranch ",
    .deleteUnderCopysBranch = true,
    .headerThrough = "OnlineAccount",
    .linesThrough = "DispatchBranch",
    .writes = "Document",
};

}  // namespace

bool sbr_POSCSH_Process() { return docUploadProcess(kSalesDocument); }
bool sbr_POSCSH_ReadSourceDoc() { return docReadSourceDoc(kSalesDocument); }
bool sbr_POSCSH_DeleteTarget(const std::string& xBranch) { return docDeleteTarget(xBranch); }
bool sbr_POSCSH_AddTarget() { return docAddTarget(kSalesDocument); }
bool sbr_POSCSH_AddHead() { return docAddHead(kSalesDocument); }
bool sbr_POSCSH_AddDetails() { return docAddDetails(kSalesDocument); }
bool sbr_POSCSH_AddPayments() { return docAddPayments(); }
bool sbr_POSCSH_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
