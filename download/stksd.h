#pragma once
// Sub-department download: one sub-department of the company (department code in the
// trigger's StockCode, sub-department code in its LinkCode) replaces the store's.
#include "core/sql_columns.h"

namespace qvn {

bool stksd_Process();
bool stksd_GetSourceData();
bool stksd_DeleteTarget();
bool stksd_AddTarget();

// The sub-department row as both department downloads write it.
SqlColumns subDeptColumns();

}  // namespace qvn
