#pragma once
// One line of a document (DOCDetails and its order, temporary, parked and laybye
// siblings) and the INSERT that writes it. One object serves every line of a
// document: Prepare, assign, GenerateSQL, and on "0" hand ReturnSQL to the batch.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value_columns.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

namespace qvn {

// Columns that a copy of a document row from another database leaves at their reset
// values: they are not read from the source.
inline constexpr std::array<std::string_view, 34> kDocDetailsNotCopied = {
    "DispatchBox",  "SplitCode",     "SplitQty",     "SplitUnits",   "SplitPriceExcl",
    "SplitPriceIncl", "LoyaltyPnts", "PickQty",      "PickBox",      "SizeItem",
    "SizeCode",     "FabricItem",    "DelMthd",      "CCYCode",      "CCYRateDate",
    "CCYRate",      "CCYPriceExcl",  "CCYPriceIncl", "CCYTotalExcl", "CCYTotalIncl",
    "CCYTax",       "Text3",         "Text4",        "ImportTxTp",   "ImportDocNo",
    "ImportRecID",  "DispatchID",    "SallyDiscExcl", "SallyDiscIncl", "LineNotes",
    "DispatchItem", "PORequest",     "POReqNo",      "POReqQty"};

class TDocDetails {
 public:
  // Back to the reset values: DocTable "DOC", DispatchItem "N", every other text
  // empty and every number 0.
  void Prepare();
  // "0" with the statement in ReturnSQL, or the error code, " - " and the message.
  std::string GenerateSQL();
  const std::string& ReturnSQL() const { return zReturnSQL; }

  // The column table, and a property read or written by its column name (any case).
  static const ValueColumns<TDocDetails>& columns();
  bool setColumn(std::string_view name, const db::Value& value) {
    return columns().set(*this, name, value);
  }
  db::Value column(std::string_view name) const { return columns().get(*this, name); }

  std::string DocTable;

  // One property per column of the statement, in its order.
  std::string CO;
  std::string Branch;
  std::string TxTp;
  std::string TillNo;
  std::string DocNo;
  std::string Account;
  std::string TranDate;
  std::int32_t LineNo = 0;
  std::string StockCode;
  std::string LinkCode;
  std::string Description1;
  std::string Description2;
  double Quantity = 0;
  double Price = 0;
  double PriceExcl = 0;
  double PriceIncl = 0;
  std::string DiscountType;
  double DiscountValue = 0;
  double LineDiscount = 0;
  double LineVAT = 0;
  double LineTotal = 0;
  double LineTotalExcl = 0;
  double LineTotalIncl = 0;
  double LinkQty = 0;
  std::string VATCode;
  double VATRate = 0;
  std::string VATIndicator;
  double CostExcl = 0;
  double CostIncl = 0;
  double TotalCostExcl = 0;
  double TotalCostIncl = 0;
  double Profit = 0;
  std::string Wh;
  std::string SalesRep;
  std::string Dept;
  std::string SubDept;
  std::int32_t Units = 0;
  double Weight = 0;
  std::string StockType;
  std::int32_t AP = 0;
  std::string Text1;
  std::string Text2;
  std::string PriceCode;
  std::string Promotion;
  std::string PromotionType;
  std::string PromotionCode;
  std::string AuthoriseCode;
  std::string PackSize;
  std::string SerialTrack;
  std::int32_t SerialCount = 0;
  double OldPrice = 0;
  double SqmBox = 0;
  std::string TileSize;
  std::string TileGrade;
  std::int32_t NoOfBox = 0;
  double Cases = 0;
  double Palettes = 0;
  double DispatchQty = 0;
  double DispatchReturns = 0;
  double DispatchBalance = 0;
  std::string Status;
  std::string BaseType;
  std::string BaseRef;
  std::int32_t BaseLine = 0;
  double RebAmnt = 0;
  std::string FreeLineInd;
  std::string CreditNoteReason;
  std::string BarCode;
  std::string EODDate;
  std::string Supervisor;
  std::string SapDocNo;
  double QtyInvoice = 0;
  double QtyReturned = 0;
  double QtyBalance = 0;
  double BaseDocAmnt = 0;
  double BaseDocBal = 0;
  double BasePayamnt = 0;
  double BasePayDisc = 0;
  double Dimensions = 0;
  std::string DrCr;
  double TotalDiscount = 0;
  double FinalTotal = 0;
  double ManProfit = 0;
  double ManDiscount = 0;
  double ManVAT = 0;
  double ManTotal = 0;
  double Onhand = 0;
  double AvgWeekSale = 0;
  double AvgCostExcl = 0;
  double AvgCostIncl = 0;
  std::string Supervisor2;
  double RebAvgAmnt = 0;
  std::string Variant;
  std::string SourceBranch;
  double BasePrice = 0;
  std::string BasePriceCode;
  std::string PriceChange;
  std::string SaleGroup;
  double ManQty = 0;
  double ManPrice = 0;
  std::string DispatchBranch;
  std::int32_t DispatchBox = 0;
  std::int32_t SplitCode = 0;
  std::int32_t SplitQty = 0;
  std::int32_t SplitUnits = 0;
  double SplitPriceExcl = 0;
  double SplitPriceIncl = 0;
  std::int32_t LoyaltyPnts = 0;
  double PickQty = 0;
  std::int32_t PickBox = 0;
  std::string SizeItem;
  std::string SizeCode;
  std::string FabricItem;
  std::string DelMthd;
  std::string CCYCode;
  std::string CCYRateDate;
  double CCYRate = 0;
  double CCYPriceExcl = 0;
  double CCYPriceIncl = 0;
  double CCYTotalExcl = 0;
  double CCYTotalIncl = 0;
  double CCYTax = 0;
  std::string Text3;
  std::string Text4;
  std::string ImportTxTp;
  std::string ImportDocNo;
  std::int32_t ImportRecID = 0;
  std::int32_t DispatchID = 0;
  double SallyDiscExcl = 0;
  double SallyDiscIncl = 0;
  std::string LineNotes;
  std::string DispatchItem;
  std::string PORequest;
  std::int32_t POReqNo = 0;
  double POReqQty = 0;

 private:
  void ClearValues();
  bool ValidateValues();
  std::string BuildInsertSQL() const;
  bool fail(const std::string& code, const std::string& message);

  std::string zErrorCode;
  std::string zErrorMessage;
  std::string zReturnSQL;
};

// Copies of every row of the source, from the first: each a reset line taking every
// column but those of kDocDetailsNotCopied, its INSERT appended to SQL batch no. 1.
// "0", or the class's first refusal (the lines before it stay appended).
std::string addDocDetailsCopies(db::Query& source);

}  // namespace qvn
