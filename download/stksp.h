#pragma once
// Stock price download: one selling-price row of one item (company, branch, stock code,
// link code, price code of the trigger) replaces the store's, with one audit row that
// records the old and the new exclusive price.
namespace qvn {

bool stksp_Process();
bool stksp_GetSourceData();
bool stksp_GetTargetData();
void stksp_DeleteTarget();
bool stksp_AddTarget();

}  // namespace qvn
