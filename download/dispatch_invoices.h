#pragma once
// Dispatch invoices download: a document that head office holds and this branch must
// hold too, written into the store through the document value classes, header and
// lines in one store transaction, unless the store already has it.
namespace qvn {

bool shq_DSPINV_Process();
bool shq_DSPINV_Read_SourceDocument();
bool shq_DSPINV_TargetDocument_Found();
bool shq_DSPINV_Write_TargetDocument();
bool shq_DSPINV_Add_DocHeader();
bool shq_DSPINV_Add_DocDetails();

}  // namespace qvn
