#pragma once
// Contract prices download: a contract (header, lines, debtors) that head office keeps
// for this branch, copied whole into the store ("STKXAA"), deleted ("STKXAD"), or one
// part refreshed: the header ("STKXAB"), one line ("STKXA1" to "STKXA3") or one
// debtor ("STKXA4", "STKXA5"). Each step is one store transaction.
#include "download/document_copy.h"

namespace qvn {

bool stkcp_Process();
bool stkcp_GetSourceHeader();
bool stkcp_GetSourceDetails();
bool stkcp_DeleteTarget();
// Replaces the store's contract: its delete travels in the same batch as the inserts.
bool stkcp_AddTarget();
void stkcp_AddHeader();
void stkcp_AddDetails();
void stkcp_AddDebtors();
bool stkcp_UpdateHeader();
bool stkcp_UpdateDetailLine();
// A missing line and a failed read end the line step differently.
ReadOutcome stkcp_GetSourceDetailLine();
void stkcp_DeleteDetailLine();
bool stkcp_UpdateDebtor();

}  // namespace qvn
