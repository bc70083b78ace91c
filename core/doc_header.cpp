/*
 * Turns one document header into an INSERT for the header table that its DocTable code selects. It
 * can also check that a sales document with the same key is not already stored. The static column
 * table from columns() drives the reset, the copying and the statement text. GenerateSQL runs the
 * field checks, then the duplicate query when CheckDuplicate is "Y", and only then builds the
 * statement. The query runs on zQuery, which is bound at construction to the caller's connection
 * and reused on every call.
 */
#include "core/doc_header.h"

#include <exception>

#include "foundation/data_modules.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

// Target table of each table code.
struct DocTableName {
  std::string_view code;
  std::string_view table;
};
// Four codes. Unlike kDetailTables there is no PLB, so a header with that code fails with error 4.
constexpr DocTableName kHeaderTables[] = {
    {"DOC", "DOCHeader"},
    {"ORD", "ORDHeader"},
    {"TMP", "TempHeader"},
    {"PRK", "POSParkHeader"},
};

const DocTableName* headerTable(const std::string& code) {
  for (const auto& t : kHeaderTables)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace

// Columns in statement order; a width cuts the text to that many characters.
const ValueColumns<TDocHeader>& TDocHeader::columns() {
  // Built once on the first call and shared by every TDocHeader. The order of the entries is the
  // column order of the INSERT. The key columns CO, Branch, TxTp and DocNo have no width here,
  // unlike in TDocDetails.
  static const ValueColumns<TDocHeader> table{
    {"CO", &TDocHeader::CO},
    {"Branch", &TDocHeader::Branch},
    {"TxTp", &TDocHeader::TxTp},
    {"TillNo", &TDocHeader::TillNo},
    {"DocNo", &TDocHeader::DocNo},
    {"Account", &TDocHeader::Account},
    {"TranDate", &TDocHeader::TranDate},
    {"TranTime", &TDocHeader::TranTime},
    {"Name", &TDocHeader::Name, 50},
    {"Address1", &TDocHeader::Address1, 40},
    {"Address2", &TDocHeader::Address2, 40},
    {"Address3", &TDocHeader::Address3, 40},
    {"Address4", &TDocHeader::Address4, 40},
    {"Contact", &TDocHeader::Contact, 20},
    {"Telephone", &TDocHeader::Telephone, 40},
    {"Fax", &TDocHeader::Fax, 20},
    {"VATNumber", &TDocHeader::VATNumber, 20},
    {"SalesRep", &TDocHeader::SalesRep, 10},
    {"Reference", &TDocHeader::Reference, 20},
    {"BaseType", &TDocHeader::BaseType, 6},
    {"BaseRef", &TDocHeader::BaseRef, 20},
    {"VATIndicator", &TDocHeader::VATIndicator},
    {"DocDiscount", &TDocHeader::DocDiscount},
    {"TotalVAT", &TDocHeader::TotalVAT},
    {"TotalExcl", &TDocHeader::TotalExcl},
    {"TotalIncl", &TDocHeader::TotalIncl},
    {"TotalTaxable", &TDocHeader::TotalTaxable},
    {"TotalExempt", &TDocHeader::TotalExempt},
    {"TotalCostExcl", &TDocHeader::TotalCostExcl},
    {"TotalCostIncl", &TDocHeader::TotalCostIncl},
    {"Profit", &TDocHeader::Profit},
    {"AP", &TDocHeader::AP},
    {"WH", &TDocHeader::WH, 5},
    {"PaymentDate", &TDocHeader::PaymentDate},
    {"Details", &TDocHeader::Details, 250},
    {"Notes", &TDocHeader::Notes, 250},
    {"DeliveryMethod", &TDocHeader::DeliveryMethod, 10},
    {"DeliveryDate", &TDocHeader::DeliveryDate},
    {"Dispatch", &TDocHeader::Dispatch},
    {"Cash", &TDocHeader::Cash},
    {"Cheques", &TDocHeader::Cheques},
    {"CreditCards", &TDocHeader::CreditCards},
    {"Vouchers", &TDocHeader::Vouchers},
    {"Transfers", &TDocHeader::Transfers},
    {"TenderAmount1", &TDocHeader::TenderAmount1},
    {"TenderAmount2", &TDocHeader::TenderAmount2},
    {"TenderAmount3", &TDocHeader::TenderAmount3},
    {"TenderAmount4", &TDocHeader::TenderAmount4},
    {"Tendered", &TDocHeader::Tendered},
    {"TenderChange", &TDocHeader::TenderChange},
    {"RoundingDown", &TDocHeader::RoundingDown},
    {"RoundingUp", &TDocHeader::RoundingUp},
    {"DTODate", &TDocHeader::DTODate},
    {"DTOTime", &TDocHeader::DTOTime},
    {"DTOUser", &TDocHeader::DTOUser},
    {"DTOMacID", &TDocHeader::DTOMacID},
    {"CashUpnumber", &TDocHeader::CashUpnumber},
    {"CashUpdate", &TDocHeader::CashUpdate},
    {"CashUptime", &TDocHeader::CashUptime},
    {"UField1", &TDocHeader::UField1, 250},
    {"UField2", &TDocHeader::UField2, 250},
    {"UField3", &TDocHeader::UField3, 250},
    {"UField4", &TDocHeader::UField4, 250},
    {"UnAllocated", &TDocHeader::UnAllocated},
    {"ReturnInvoice", &TDocHeader::ReturnInvoice},
    {"Deposit", &TDocHeader::Deposit},
    {"Paid", &TDocHeader::Paid},
    {"Balance", &TDocHeader::Balance},
    {"RefInv", &TDocHeader::RefInv},
    {"OrderBy", &TDocHeader::OrderBy},
    {"PurchaseOrder", &TDocHeader::PurchaseOrder},
    {"TermDays", &TDocHeader::TermDays},
    {"Status", &TDocHeader::Status},
    {"PrintCount", &TDocHeader::PrintCount},
    {"SBO_TimeStamp", &TDocHeader::SBO_TimeStamp, 30},
    {"DeliveryAddress1", &TDocHeader::DeliveryAddress1, 40},
    {"DeliveryAddress2", &TDocHeader::DeliveryAddress2, 40},
    {"DeliveryAddress3", &TDocHeader::DeliveryAddress3, 40},
    {"DeliveryAddress4", &TDocHeader::DeliveryAddress4, 40},
    {"EODDate", &TDocHeader::EODDate},
    {"Supervisor", &TDocHeader::Supervisor},
    {"SAPDocNo", &TDocHeader::SAPDocNo, 20},
    {"ServerStatus", &TDocHeader::ServerStatus},
    {"ServerDate", &TDocHeader::ServerDate},
    {"ServerTime", &TDocHeader::ServerTime},
    {"DCurr", &TDocHeader::DCurr},
    {"D030", &TDocHeader::D030},
    {"D060", &TDocHeader::D060},
    {"D090", &TDocHeader::D090},
    {"D120", &TDocHeader::D120},
    {"D150", &TDocHeader::D150},
    {"D180", &TDocHeader::D180},
    {"DOver", &TDocHeader::DOver},
    {"TotalLineDisc", &TDocHeader::TotalLineDisc},
    {"TotalRebAmnt", &TDocHeader::TotalRebAmnt},
    {"Weight", &TDocHeader::Weight},
    {"Cases", &TDocHeader::Cases},
    {"Pallets", &TDocHeader::Pallets},
    {"Dimensions", &TDocHeader::Dimensions},
    {"DrCr", &TDocHeader::DrCr},
    {"DetailLines", &TDocHeader::DetailLines},
    {"TotalDiscount", &TDocHeader::TotalDiscount},
    {"FinalTotal", &TDocHeader::FinalTotal},
    {"ManProfit", &TDocHeader::ManProfit},
    {"ManDiscount", &TDocHeader::ManDiscount},
    {"ManVAT", &TDocHeader::ManVAT},
    {"ManTotal", &TDocHeader::ManTotal},
    {"Version", &TDocHeader::Version},
    {"ScanUser", &TDocHeader::ScanUser},
    {"ScanDate", &TDocHeader::ScanDate},
    {"ScanTime", &TDocHeader::ScanTime},
    {"SourceBranch", &TDocHeader::SourceBranch},
    {"InUse", &TDocHeader::InUse},
    {"CellPhone", &TDocHeader::CellPhone},
    {"DocDiscVAT", &TDocHeader::DocDiscVAT},
    {"DropSafe", &TDocHeader::DropSafe},
    {"DispatchBranch", &TDocHeader::DispatchBranch},
    {"OnlineAccount", &TDocHeader::OnlineAccount},
    {"Wallets", &TDocHeader::Wallets},
    {"LoyaltyPnts", &TDocHeader::LoyaltyPnts},
    {"LicenseNo", &TDocHeader::LicenseNo},
    {"LicenseExpDate", &TDocHeader::LicenseExpDate},
    {"CashierID", &TDocHeader::CashierID},
    {"CCYSale", &TDocHeader::CCYSale, 1},
    {"ExportDoc", &TDocHeader::ExportDoc},
    {"Transport", &TDocHeader::Transport},
    {"RegNo", &TDocHeader::RegNo, 20},
    {"SallyDiscExcl", &TDocHeader::SallyDiscExcl},
    {"SallyDiscIncl", &TDocHeader::SallyDiscIncl},
    {"SallyDiscVAT", &TDocHeader::SallyDiscVAT},
    {"InUsePick", &TDocHeader::InUsePick, 25},
    {"DocOrigin", &TDocHeader::DocOrigin, 10},
    {"DocOriginRef", &TDocHeader::DocOriginRef, 255},
    {"EMail", &TDocHeader::EMail, 100},
  };
  return table;
}

// zQuery is built on the caller's connection, and its read options are set once here. Every later
// duplicate check reuses it.
TDocHeader::TDocHeader(db::Connection& xDatabase) : zQuery(xDatabase) {
  setReadOptions(zQuery);
}

void TDocHeader::Prepare() { ClearValues(); }

void TDocHeader::ClearValues() {
  // Version and ExportDoc are columns, so the generic clear empties them and their defaults must
  // be set afterwards. DocTable and CheckDuplicate are not columns and are set by hand. ExportDoc
  // is in kDocHeaderNotCopied, so a copied header always writes "N".
  columns().clear(*this);
  zReturnSQL.clear();
  DocTable = "DOC";
  CheckDuplicate = "Y";
  Version = "0.0.0.0";
  ExportDoc = "N";
}

bool TDocHeader::fail(const std::string& code, const std::string& message) {
  zErrorCode = code;
  zErrorMessage = message;
  return false;
}

// Every call starts at code "0". The duplicate check runs only for exactly "Y": "y", "N" or an
// empty value skip it, as does any DocTable other than "DOC".
std::string TDocHeader::GenerateSQL() {
  zErrorCode = "0";
  zErrorMessage.clear();
  if (!ValidateValues()) return zErrorCode + " - " + zErrorMessage;
  if (CheckDuplicate == "Y" && !ValidateUnique()) return zErrorCode + " - " + zErrorMessage;
  zReturnSQL = BuildInsertSQL();
  return "0";
}

// The first failing check decides.
bool TDocHeader::ValidateValues() {
  // The order of the checks decides the code. With CO and DocTable both blank, the result is "1 -
  // Company Code is Blank".
  if (isBlankText(CO)) return fail("1", "Company Code is Blank");
  if (isBlankText(Branch)) return fail("2", "Branch Code is Blank");
  if (isBlankText(DocTable)) return fail("3", "Document Table Code is Blank");
  // Runs only after the blank check, so code 4 means a non-blank code that is not in
  // kHeaderTables, such as "PLB" or "doc".
  if (!headerTable(DocTable)) return fail("4", "Document Table Code is Invalid");
  return true;
}

// Only the sales documents table is checked for an existing copy.
bool TDocHeader::ValidateUnique() {
  // ORD, TMP and PRK headers are written without any lookup.
  if (DocTable != "DOC") return true;
  try {
    // close and clearSql come first because addSql appends. Without them, the text of the previous
    // call would be joined to this one.
    zQuery.close();
    zQuery.clearSql();
    // NOLOCK lets SQL Server read without waiting on locks, so a row that another session has not
    // yet committed can count as a duplicate. Each value goes through sqlQuote before it is joined
    // into the text.
    zQuery.addSql("SELECT [RecID] FROM DOCHeader WITH (NOLOCK)");
    zQuery.addSql(" WHERE [CO] = " + sqlQuote(CO));
    zQuery.addSql("   AND [Branch] = " + sqlQuote(Branch));
    zQuery.addSql("   AND [TxTp] = " + sqlQuote(TxTp));
    zQuery.addSql("   AND [DocNo] = " + sqlQuote(DocNo));
    zQuery.open();
    // Any returned row refuses the header. For DocNo 1001 and TxTp A, the result reads "98 -
    // Duplicate Document Found. Doc.No : 1001  [A]".
    if (!zQuery.isEmpty())
      return fail("98", "Duplicate Document Found. Doc.No : " + DocNo + "  [" + TxTp + "]");
  } catch (const std::exception& e) {
    // Only std::exception types are caught. An error in running the query becomes code 99 with the
    // exception text, and GenerateSQL returns it like any other refusal.
    return fail("99", std::string("SQL Error Reading DOCHEADER. - ") + e.what());
  }
  return true;
}

std::string TDocHeader::BuildInsertSQL() const {
  // headerTable finds the code here because GenerateSQL calls this only after ValidateValues has
  // accepted DocTable.
  return columns().insertSQL(headerTable(DocTable)->table, *this);
}

// Copies only the source's current row and does not move the source. checkDuplicate is passed
// through unchanged, so only "Y" turns on the lookup through database.
std::string addDocHeaderCopy(db::Connection& database, const db::Query& source,
                                const std::string& checkDuplicate) {
  TDocHeader head(database);
  head.Prepare();
  // This is already the reset value. DocTable is not a column, so copyRow cannot change it, and
  // every copy goes to DOCHeader.
  head.DocTable = "DOC";
  head.CheckDuplicate = checkDuplicate;
  TDocHeader::columns().copyRow(head, source, kDocHeaderNotCopied);
  const std::string result = head.GenerateSQL();
  // Nothing is appended on a refusal, so the caller gets the error string and the batch stays as
  // it was.
  if (result == "0") sg_AddSQL(head.ReturnSQL());
  return result;
}

}  // namespace qvn
