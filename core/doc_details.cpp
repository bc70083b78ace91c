/*
 * Turns one document line into an INSERT for the detail table that its DocTable code selects. The
 * static column table from columns() drives the reset, the copy from a query row and the statement
 * text, so every line uses the same column order. GenerateSQL clears the error state and runs the
 * ordered checks. Only then does it build the statement, looking the table name up again by code.
 * addDocDetailsCopies reuses one TDocDetails for a whole result set and calls Prepare before each
 * row, so no value carries over from the row before.
 */
#include "core/doc_details.h"

#include "foundation/data_modules.h"

namespace qvn {
namespace {

// Target table of each table code.
struct DocTableName {
  std::string_view code;
  std::string_view table;
};
// Five codes, found by a linear scan. PLB has a detail table here but no entry in kHeaderTables,
// so lines can be written for it but headers cannot.
constexpr DocTableName kDetailTables[] = {
    {"DOC", "DOCDetails"},
    {"ORD", "ORDDetails"},
    {"TMP", "TempDetails"},
    {"PRK", "POSParkDetails"},
    {"PLB", "POSLBDetail"},
};

// The match is exact and case-sensitive. "DOC" gives DOCDetails, while "doc" or an unknown code
// gives nullptr, which ValidateValues turns into error 6. The pointer refers into the static array
// and stays valid for the life of the program.
const DocTableName* detailTable(const std::string& code) {
  for (const auto& t : kDetailTables)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace

// Columns in statement order; a width cuts the text to that many characters.
const ValueColumns<TDocDetails>& TDocDetails::columns() {
  // Built once on the first call as a function-local static and shared by every TDocDetails. The
  // order of the entries is the column order of the INSERT, so adding or moving an entry changes
  // the statement.
  static const ValueColumns<TDocDetails> table{
    {"CO", &TDocDetails::CO, 10},
    {"Branch", &TDocDetails::Branch, 10},
    {"TxTp", &TDocDetails::TxTp, 6},
    {"TillNo", &TDocDetails::TillNo, 5},
    {"DocNo", &TDocDetails::DocNo, 15},
    {"Account", &TDocDetails::Account, 20},
    {"TranDate", &TDocDetails::TranDate, 10},
    {"LineNo", &TDocDetails::LineNo},
    {"StockCode", &TDocDetails::StockCode, 25},
    {"LinkCode", &TDocDetails::LinkCode, 25},
    {"Description1", &TDocDetails::Description1, 50},
    {"Description2", &TDocDetails::Description2, 50},
    {"Quantity", &TDocDetails::Quantity},
    {"Price", &TDocDetails::Price},
    {"PriceExcl", &TDocDetails::PriceExcl},
    {"PriceIncl", &TDocDetails::PriceIncl},
    {"DiscountType", &TDocDetails::DiscountType, 1},
    {"DiscountValue", &TDocDetails::DiscountValue},
    {"LineDiscount", &TDocDetails::LineDiscount},
    {"LineVAT", &TDocDetails::LineVAT},
    {"LineTotal", &TDocDetails::LineTotal},
    {"LineTotalExcl", &TDocDetails::LineTotalExcl},
    {"LineTotalIncl", &TDocDetails::LineTotalIncl},
    {"LinkQty", &TDocDetails::LinkQty},
    {"VATCode", &TDocDetails::VATCode, 2},
    {"VATRate", &TDocDetails::VATRate},
    {"VATIndicator", &TDocDetails::VATIndicator, 1},
    {"CostExcl", &TDocDetails::CostExcl},
    {"CostIncl", &TDocDetails::CostIncl},
    {"TotalCostExcl", &TDocDetails::TotalCostExcl},
    {"TotalCostIncl", &TDocDetails::TotalCostIncl},
    {"Profit", &TDocDetails::Profit},
    {"Wh", &TDocDetails::Wh, 5},
    {"SalesRep", &TDocDetails::SalesRep, 10},
    {"Dept", &TDocDetails::Dept, 10},
    {"SubDept", &TDocDetails::SubDept, 10},
    {"Units", &TDocDetails::Units},
    {"Weight", &TDocDetails::Weight},
    {"StockType", &TDocDetails::StockType, 1},
    {"AP", &TDocDetails::AP},
    {"Text1", &TDocDetails::Text1, 40},
    {"Text2", &TDocDetails::Text2, 40},
    {"PriceCode", &TDocDetails::PriceCode, 5},
    {"Promotion", &TDocDetails::Promotion, 1},
    {"PromotionType", &TDocDetails::PromotionType, 1},
    {"PromotionCode", &TDocDetails::PromotionCode, 5},
    {"AuthoriseCode", &TDocDetails::AuthoriseCode, 10},
    {"PackSize", &TDocDetails::PackSize, 10},
    {"SerialTrack", &TDocDetails::SerialTrack, 1},
    {"SerialCount", &TDocDetails::SerialCount},
    {"OldPrice", &TDocDetails::OldPrice},
    {"SqmBox", &TDocDetails::SqmBox},
    {"TileSize", &TDocDetails::TileSize, 20},
    {"TileGrade", &TDocDetails::TileGrade, 20},
    {"NoOfBox", &TDocDetails::NoOfBox},
    {"Cases", &TDocDetails::Cases},
    {"Palettes", &TDocDetails::Palettes},
    {"DispatchQty", &TDocDetails::DispatchQty},
    {"DispatchReturns", &TDocDetails::DispatchReturns},
    {"DispatchBalance", &TDocDetails::DispatchBalance},
    {"Status", &TDocDetails::Status, 1},
    {"BaseType", &TDocDetails::BaseType, 6},
    {"BaseRef", &TDocDetails::BaseRef, 20},
    {"BaseLine", &TDocDetails::BaseLine},
    {"RebAmnt", &TDocDetails::RebAmnt},
    {"FreeLineInd", &TDocDetails::FreeLineInd, 1},
    {"CreditNoteReason", &TDocDetails::CreditNoteReason, 50},
    {"BarCode", &TDocDetails::BarCode, 25},
    {"EODDate", &TDocDetails::EODDate, 10},
    {"Supervisor", &TDocDetails::Supervisor, 10},
    {"SapDocNo", &TDocDetails::SapDocNo, 20},
    {"QtyInvoice", &TDocDetails::QtyInvoice},
    {"QtyReturned", &TDocDetails::QtyReturned},
    {"QtyBalance", &TDocDetails::QtyBalance},
    {"BaseDocAmnt", &TDocDetails::BaseDocAmnt},
    {"BaseDocBal", &TDocDetails::BaseDocBal},
    {"BasePayamnt", &TDocDetails::BasePayamnt},
    {"BasePayDisc", &TDocDetails::BasePayDisc},
    {"Dimensions", &TDocDetails::Dimensions},
    {"DrCr", &TDocDetails::DrCr, 1},
    {"TotalDiscount", &TDocDetails::TotalDiscount},
    {"FinalTotal", &TDocDetails::FinalTotal},
    {"ManProfit", &TDocDetails::ManProfit},
    {"ManDiscount", &TDocDetails::ManDiscount},
    {"ManVAT", &TDocDetails::ManVAT},
    {"ManTotal", &TDocDetails::ManTotal},
    {"Onhand", &TDocDetails::Onhand},
    {"AvgWeekSale", &TDocDetails::AvgWeekSale},
    {"AvgCostExcl", &TDocDetails::AvgCostExcl},
    {"AvgCostIncl", &TDocDetails::AvgCostIncl},
    {"Supervisor2", &TDocDetails::Supervisor2, 10},
    {"RebAvgAmnt", &TDocDetails::RebAvgAmnt},
    {"Variant", &TDocDetails::Variant, 10},
    {"SourceBranch", &TDocDetails::SourceBranch, 10},
    {"BasePrice", &TDocDetails::BasePrice},
    {"BasePriceCode", &TDocDetails::BasePriceCode, 5},
    {"PriceChange", &TDocDetails::PriceChange, 1},
    {"SaleGroup", &TDocDetails::SaleGroup, 1},
    {"ManQty", &TDocDetails::ManQty},
    {"ManPrice", &TDocDetails::ManPrice},
    {"DispatchBranch", &TDocDetails::DispatchBranch, 10},
    {"DispatchBox", &TDocDetails::DispatchBox},
    {"SplitCode", &TDocDetails::SplitCode},
    {"SplitQty", &TDocDetails::SplitQty},
    {"SplitUnits", &TDocDetails::SplitUnits},
    {"SplitPriceExcl", &TDocDetails::SplitPriceExcl},
    {"SplitPriceIncl", &TDocDetails::SplitPriceIncl},
    {"LoyaltyPnts", &TDocDetails::LoyaltyPnts},
    {"PickQty", &TDocDetails::PickQty},
    {"PickBox", &TDocDetails::PickBox},
    {"SizeItem", &TDocDetails::SizeItem, 1},
    {"SizeCode", &TDocDetails::SizeCode, 20},
    {"FabricItem", &TDocDetails::FabricItem, 1},
    {"DelMthd", &TDocDetails::DelMthd, 10},
    {"CCYCode", &TDocDetails::CCYCode, 5},
    {"CCYRateDate", &TDocDetails::CCYRateDate, 10},
    {"CCYRate", &TDocDetails::CCYRate},
    {"CCYPriceExcl", &TDocDetails::CCYPriceExcl},
    {"CCYPriceIncl", &TDocDetails::CCYPriceIncl},
    {"CCYTotalExcl", &TDocDetails::CCYTotalExcl},
    {"CCYTotalIncl", &TDocDetails::CCYTotalIncl},
    {"CCYTax", &TDocDetails::CCYTax},
    {"Text3", &TDocDetails::Text3, 100},
    {"Text4", &TDocDetails::Text4, 100},
    {"ImportTxTp", &TDocDetails::ImportTxTp, 6},
    {"ImportDocNo", &TDocDetails::ImportDocNo, 20},
    {"ImportRecID", &TDocDetails::ImportRecID},
    {"DispatchID", &TDocDetails::DispatchID},
    {"SallyDiscExcl", &TDocDetails::SallyDiscExcl},
    {"SallyDiscIncl", &TDocDetails::SallyDiscIncl},
    {"LineNotes", &TDocDetails::LineNotes},
    {"DispatchItem", &TDocDetails::DispatchItem},
    {"PORequest", &TDocDetails::PORequest},
    {"POReqNo", &TDocDetails::POReqNo},
    {"POReqQty", &TDocDetails::POReqQty},
  };
  return table;
}

void TDocDetails::Prepare() { ClearValues(); }

void TDocDetails::ClearValues() {
  // DispatchItem is one of the columns, so this generic reset clears it too, and its "N" default
  // has to be set after this call. DocTable is not a column, so it is set by hand.
  columns().clear(*this);
  // A failed GenerateSQL leaves zReturnSQL as it was, so this reset is what stops the previous
  // line's statement from being read back after a refusal.
  zReturnSQL.clear();
  DocTable = "DOC";
  DispatchItem = "N";
}

// Records the code and message and returns false, so each check can be written as a single return
// fail(...).
bool TDocDetails::fail(const std::string& code, const std::string& message) {
  zErrorCode = code;
  zErrorMessage = message;
  return false;
}

// Every call starts from code "0", so an earlier refusal does not stick. A blank Account, for
// example, gives "5 - [vtDocDetails]-Account is Blank" and produces no new statement.
std::string TDocDetails::GenerateSQL() {
  zErrorCode = "0";
  zErrorMessage.clear();
  if (!ValidateValues()) return zErrorCode + " - " + zErrorMessage;
  zReturnSQL = BuildInsertSQL();
  return "0";
}

// The first failing check decides. Code "3" serves both the table code and the
// transaction type; the message tells them apart.
bool TDocDetails::ValidateValues() {
  // DocTable is checked before the company, so a line with both blank reports code 3. These codes
  // differ from those of TDocHeader, where 4 means an invalid table code rather than a blank
  // document number.
  if (isBlankText(DocTable)) return fail("3", "[vtDocDetails]-Document Table Code is Blank");
  if (isBlankText(CO)) return fail("1", "[vtDocDetails]-Company Code is Blank");
  if (isBlankText(Branch)) return fail("2", "[vtDocDetails]-Branch Code is Blank");
  if (isBlankText(TxTp)) return fail("3", "[vtDocDetails]-TxTp is Blank");
  if (isBlankText(DocNo)) return fail("4", "[vtDocDetails]-Document Number is Blank");
  if (isBlankText(Account)) return fail("5", "[vtDocDetails]-Account is Blank");
  // A code that names no table would only fail later, inside the whole batch.
  if (!detailTable(DocTable)) return fail("6", "[vtDocDetails]-Document Table Code is Invalid");
  return true;
}

std::string TDocDetails::BuildInsertSQL() const {
  // Needs a DocTable that ValidateValues has accepted, because the result of the lookup is
  // dereferenced directly. GenerateSQL is the caller that guarantees this.
  return columns().insertSQL(detailTable(DocTable)->table, *this);
}

// Walks the whole source from its first row, whatever its current position, with one shared line
// object for all rows. An empty source appends nothing and returns "0".
std::string addDocDetailsCopies(db::Query& source) {
  TDocDetails line;
  for (source.first(); !source.eof(); source.next()) {
    // Resets every value before each row. Columns in kDocDetailsNotCopied keep their defaults,
    // DispatchItem stays "N", and DocTable goes back to "DOC", because it is not a column and
    // copyRow cannot set it.
    line.Prepare();
    TDocDetails::columns().copyRow(line, source, kDocDetailsNotCopied);
    const std::string result = line.GenerateSQL();
    // A refusal stops the walk at once. The refused row adds no statement, and later rows are not
    // read.
    if (result != "0") return result;
    sg_AddSQL(line.ReturnSQL());
  }
  return "0";
}

}  // namespace qvn
