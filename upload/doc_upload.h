#pragma once
// The document upload shared by the sales documents and the debtor payments: one
// document of the store's DOCHeader, with its DOCDetails lines and DOCPayments rows,
// replaces head office's earlier copy and queues a head-office trigger row, all in one
// head-office transaction. A kind of document is a description of what differs.
#include <string>
#include <string_view>

namespace qvn {

struct DocUpload {
  std::string_view readStep;      // the source read's routine, named in its log lines
  std::string_view headerBranch;  // header column matched with the trigger's Branch, at
                                  // the store and at head office
  bool linesUnderHeaderBranch;    // lines and payments read under the store header's
                                  // Branch (else the trigger's)
  std::string_view paymentsRead;  // the payments read's words: "SELECT * FROM DOCPayments
                                  // WITH (NOLOCK) ", " AND TxTp = ", " AND DocNo = "
  std::string_view paymentsTxTp;
  std::string_view paymentsDocNo;
  bool checksLineCount;           // header's DetailLines against the lines read...
  std::string_view lineCountExempt;  // ...except for this TxTp
  std::string_view copyColumns;   // "SELECT RecID, ... " of the head-office look-up
  bool deleteUnderCopysBranch;    // earlier copy deleted under its own Branch (else the
                                  // trigger's)
  std::string_view headerThrough;  // last header column carried from the store
  std::string_view linesThrough;   // last line column carried
  std::string_view writes;        // what a failed head-office batch was writing
};

// Entry: read, validate (and queue the earlier copy's deletes), write; Status "9" on
// success, the three source queries closed however it ends.
bool docUploadProcess(const DocUpload& kind);
// Opens header (vQuery1), lines (vQuery2) and payments (vQuery3) at the store.
bool docReadSourceDoc(const DocUpload& kind);
// The line count, then the look-up of head office's earlier copy.
bool sud_Validation(const DocUpload& kind);
// Appends the deletes of head office's earlier copy, kept under xBranch, to the batch.
bool docDeleteTarget(const std::string& xBranch);
// Appends header, lines, payments and the trigger row, then runs the batch at head office.
bool docAddTarget(const DocUpload& kind);
bool docAddHead(const DocUpload& kind);
bool docAddDetails(const DocUpload& kind);
bool docAddPayments();

}  // namespace qvn
