/*
 * Describes the stock document upload once and runs it under two routine names. Two column tables,
 * a key taken from the trigger and a builder make two ReplaceUpload descriptions that differ only
 * in their routine name. Each public step passes its description to the matching replaceUpload_
 * routine. STKWHT and STKADJ documents therefore go through the same read, validation, delete and
 * add steps against STKDocHdr and STKDocDet.
 */
#include "upload/stock_docs.h"

#include <array>

#include "upload/replace_upload.h"

namespace qvn {
namespace {

// Short names for the column kinds; a column given only a name takes SqlColumn's default kind.
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// Header columns of STKDocHdr as the upload copies them: DocNo, AP and Detaillines are integers,
// the three document totals and IbtRebate floats.
constexpr std::array<SqlColumn, 35> kStockDocHeadColumns{{
    {"CO"}, {"Branch"}, {"TxTp"}, {"DocNo", I}, {"TranDate"}, {"Reference"}, {"Details"},
    {"TotalExcl", F}, {"TotalIncl", F}, {"DocVAT", F}, {"FromBranch"}, {"ToBranch"}, {"Fromwh"},
    {"Towh"}, {"PrintPrice"}, {"Pricecat"}, {"Status"}, {"CreateUser"}, {"CreateDate"},
    {"CreateTime"}, {"CreateMacID"}, {"Authuser"}, {"AuthDate"}, {"Authtime"}, {"AuthMacID"},
    {"SapDocNo"}, {"Stocktake"}, {"BaseTxTp"}, {"Basedoc"}, {"Baseref"}, {"AP", I},
    {"Detaillines", I}, {"IbtRebate", F}, {"Version"}, {"AdjReason"}
}};

// Line columns of STKDocDet: DocNo, LineNo, AP and Units are integers; quantities, prices, costs,
// on-hand figures and rebates are floats.
constexpr std::array<SqlColumn, 45> kStockDocLineColumns{{
    {"CO"}, {"Branch"}, {"TxTp"}, {"DocNo", I}, {"LineNo", I}, {"StockCode"}, {"LinkCode"},
    {"StockType"}, {"Description1"}, {"Description2"}, {"Quantity", F}, {"Price", F},
    {"TotalExcl", F}, {"TotalIncl", F}, {"TotalVAT", F}, {"VATCode"}, {"VATRate", F},
    {"CaptureQty", F}, {"AdjustType"}, {"SuppCode"}, {"BarCode"}, {"LastCostExcl", F},
    {"LastCostIncl", F}, {"AvgCostExcl", F}, {"AvgCostIncl", F}, {"SellIncl", F}, {"SellExcl", F},
    {"Onhand", F}, {"RebAmnt", F}, {"Sqmbox", F}, {"Cases", F}, {"DTODate"}, {"DTOTime"},
    {"DTOUser"}, {"DTOMacID"}, {"TranDate"}, {"LinkQty", F}, {"AP", I}, {"LineibtRebate", F},
    {"Rebavgamnt", F}, {"Units", I}, {"Onhand2", F}, {"Virtualcard"}, {"Status"}, {"CaptureType"}
}};

// Every kind of stock document shares the two tables; the trigger's TxTp is part of
// the key, so documents of two kinds with one number stay apart.
KeyValues stockDocKey(const TTriggerRecord& t) {
  // With TxTp "STKADJ" and DocNo 42 the key is CO, Branch, "STKADJ", 42, so a "STKWHT" document
  // numbered 42 is neither matched nor deleted.
  return {{"CO", t.CO}, {"Branch", t.Branch}, {"TxTp", t.TxTp}, {"DocNo", t.DocNo}};
}

// Both kinds get the same column arrays and the same key function; only the routine name passed in
// changes.
constexpr ReplaceUpload stockDocKind(std::string_view routine) {
  return {.routine = routine,
          .headTable = "STKDocHdr",
          .lineTable = "STKDocDet",
          .headColumns = kStockDocHeadColumns,
          .lineColumns = kStockDocLineColumns,
          .key = stockDocKey};
}

constexpr ReplaceUpload kStockDocuments = stockDocKind("sbr_STKWHT");
constexpr ReplaceUpload kStockAdjustments = stockDocKind("sbr_STKADJ");

}  // namespace

// Each step forwards to the shared routine with this kind's description; the trigger step needs
// none and uses the default failure prefix.
bool sbr_STKWHT_Process() { return replaceUpload_Process(kStockDocuments); }
bool sbr_STKWHT_ReadSourceData() { return replaceUpload_ReadSourceData(kStockDocuments); }
bool sbr_STKWHT_Validation() { return replaceUpload_Validation(kStockDocuments); }
bool sbr_STKWHT_DeleteTarget() { return replaceUpload_DeleteTarget(kStockDocuments); }
bool sbr_STKWHT_AddTarget() { return replaceUpload_AddTarget(kStockDocuments); }
bool sbr_STKWHT_AddHead() { return replaceUpload_AddHead(kStockDocuments); }
bool sbr_STKWHT_AddDetails() { return replaceUpload_AddDetails(kStockDocuments); }
bool sbr_STKWHT_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

// Same steps for adjustments; only the description passed differs.
bool sbr_STKADJ_Process() { return replaceUpload_Process(kStockAdjustments); }
bool sbr_STKADJ_ReadSourceData() { return replaceUpload_ReadSourceData(kStockAdjustments); }
bool sbr_STKADJ_Validation() { return replaceUpload_Validation(kStockAdjustments); }
bool sbr_STKADJ_DeleteTarget() { return replaceUpload_DeleteTarget(kStockAdjustments); }
bool sbr_STKADJ_AddTarget() { return replaceUpload_AddTarget(kStockAdjustments); }
bool sbr_STKADJ_AddHead() { return replaceUpload_AddHead(kStockAdjustments); }
bool sbr_STKADJ_AddDetails() { return replaceUpload_AddDetails(kStockAdjustments); }
bool sbr_STKADJ_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
