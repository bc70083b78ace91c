#pragma once
// Price changes download: a price-change document of head office (header and lines)
// copied into the store ("STKXCA" adds or replaces it, "STKXCH" refreshes its header,
// "STKXCD" deletes it) and, once its dates are due, applied: buying costs into the
// stock master (spread over the item's other pack sizes), selling prices into the
// price table, the items' debtor deals removed, one audit row per changed value, and
// the store's header marked as applied. Each step is one store transaction.
#include <string>

#include "download/document_copy.h"

namespace qvn {

bool stkpc_Process();
bool stkpc_GetSourceHeader();
bool stkpc_GetSourceDetails();
bool stkpc_GetTargetHeader();
// Header and Lines: "Y" deletes that part of the store's copy.
bool stkpc_DeleteTarget(const std::string& Header, const std::string& Lines);
// Adds head office's copy; an earlier store copy is deleted in the same transaction.
bool stkpc_AddTarget();
void stkpc_AddHeader();
void stkpc_AddDetails();
bool stkpc_UpdateHeader();
bool stkpc_ApplyCost();
bool stkpc_ApplySell();

// The routines below work on the head-office line at which the line loop stands.

// Whether the store's stock master holds the line's item (any link code).
ReadOutcome stkpc_FindItem();
void stkpc_ApplyCostToPacks();
// Kind: "N" default, "D" deal, "E" express selling price.
void stkpc_ApplyPrice(const std::string& Kind);
void stkpc_DeleteDeals(const std::string& StockCode);
void stkpc_ClearAudit();
void stkpc_WriteAudit();

}  // namespace qvn
