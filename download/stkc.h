#pragma once
// Stock categories download: the company's categories of one level (0 to 4) replace the
// store's. The five levels are one module driven by a table of levels.
namespace qvn {

bool stkc0_Process();
bool stkc0_GetSourceData();
bool stkc0_DeleteTarget();
bool stkc0_AddTarget();

bool stkc1_Process();
bool stkc1_GetSourceData();
bool stkc1_DeleteTarget();
bool stkc1_AddTarget();

bool stkc2_Process();
bool stkc2_GetSourceData();
bool stkc2_DeleteTarget();
bool stkc2_AddTarget();

bool stkc3_Process();
bool stkc3_GetSourceData();
bool stkc3_DeleteTarget();
bool stkc3_AddTarget();

bool stkc4_Process();
bool stkc4_GetSourceData();
bool stkc4_DeleteTarget();
bool stkc4_AddTarget();

}  // namespace qvn
