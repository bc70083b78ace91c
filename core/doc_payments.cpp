/*
 * Builds one INSERT for a payment line into the table that its DocTable code selects. It works
 * from a column table that binds each column name to a member, so the same table drives clearing,
 * access by name and the statement. GenerateSQL resets the error state and runs every check. Only
 * when the code is still "0" does it build the values in column-list order. ClearValues clears
 * every column and then puts DocTable back to "DOC".
 */
#include "core/doc_payments.h"

namespace qvn {
namespace {

// Target table of each table code.
struct DocTableName {
  std::string_view code;
  std::string_view table;
};
// Two codes are known: "DOC" writes to DOCPayments and "TMP" to TempPayments. Codes are compared
// exactly, so "doc" or " DOC" finds no table.
constexpr DocTableName kPaymentTables[] = {
    {"DOC", "DOCPayments"},
    {"TMP", "TempPayments"},
};

// A linear search that returns a pointer into the static table, valid for the program's life, or
// nullptr when the code is unknown.
const DocTableName* paymentTable(const std::string& code) {
  for (const auto& t : kPaymentTables)
    if (t.code == code) return &t;
  return nullptr;
}

}  // namespace

// Columns in statement order. No text is cut.
const ValueColumns<TDocPayments>& TDocPayments::columns() {
  // Built on the first call and shared by every object. This order is both the bracketed column
  // list and the value order of the INSERT, so the names and values always line up.
  static const ValueColumns<TDocPayments> table{
    {"CO", &TDocPayments::CO},
    {"Branch", &TDocPayments::Branch},
    {"TxTp", &TDocPayments::TxTp},
    {"TillNo", &TDocPayments::TillNo},
    {"DocNo", &TDocPayments::DocNo},
    {"PayCode", &TDocPayments::PayCode},
    {"LineNo", &TDocPayments::LineNo},
    {"CheqNo", &TDocPayments::CheqNo},
    {"CheqDate", &TDocPayments::CheqDate},
    {"CheqAccNo", &TDocPayments::CheqAccNo},
    {"CheqName", &TDocPayments::CheqName},
    {"CheqBank", &TDocPayments::CheqBank},
    {"CardNo", &TDocPayments::CardNo},
    {"CardType", &TDocPayments::CardType},
    {"CardExpDate", &TDocPayments::CardExpDate},
    {"CardCVC", &TDocPayments::CardCVC},
    {"CardName", &TDocPayments::CardName},
    {"CardBudget", &TDocPayments::CardBudget},
    {"Phone", &TDocPayments::Phone},
    {"IDNo", &TDocPayments::IDNo},
    {"Amount", &TDocPayments::Amount},
    {"AuthCode", &TDocPayments::AuthCode},
    {"BatchNo", &TDocPayments::BatchNo},
    {"Supervisor", &TDocPayments::Supervisor},
    {"Status", &TDocPayments::Status},
    {"VoucherType", &TDocPayments::VoucherType},
    {"VoucherNo", &TDocPayments::VoucherNo},
    {"VoucherBranch", &TDocPayments::VoucherBranch},
    {"VoucherExpDate", &TDocPayments::VoucherExpDate},
    {"VouchDate", &TDocPayments::VouchDate},
    {"VouchName", &TDocPayments::VouchName},
    {"VouchAmount", &TDocPayments::VouchAmount},
    {"CashUpNumber", &TDocPayments::CashUpNumber},
    {"CashUpDate", &TDocPayments::CashUpDate},
    {"CashUpTime", &TDocPayments::CashUpTime},
    {"TranDate", &TDocPayments::TranDate},
    {"Account", &TDocPayments::Account},
    {"SourceBranch", &TDocPayments::SourceBranch},
    {"CCTerminalID", &TDocPayments::CCTerminalID},
    {"CCSessionID", &TDocPayments::CCSessionID},
    {"CCAcceptorID", &TDocPayments::CCAcceptorID},
    {"CCAuthID", &TDocPayments::CCAuthID},
    {"CCRRN", &TDocPayments::CCRRN},
    {"CCTxanID", &TDocPayments::CCTxanID},
    {"CCMerchantID", &TDocPayments::CCMerchantID},
    {"CCMerchantRef", &TDocPayments::CCMerchantRef},
    {"CCUUID", &TDocPayments::CCUUID},
    {"CCPOSEntry", &TDocPayments::CCPOSEntry},
    {"CCPinStatement", &TDocPayments::CCPinStatement},
    {"CCEMVAppLabel", &TDocPayments::CCEMVAppLabel},
    {"CCEMVAID", &TDocPayments::CCEMVAID},
    {"CCEMVTVR", &TDocPayments::CCEMVTVR},
    {"CCEMVTSI", &TDocPayments::CCEMVTSI},
    {"CCEMVTC", &TDocPayments::CCEMVTC},
    {"ReconNo", &TDocPayments::ReconNo},
    {"CCYCode", &TDocPayments::CCYCode},
    {"CCYRate", &TDocPayments::CCYRate},
    {"CCYRateDate", &TDocPayments::CCYRateDate},
    {"CCYAmount", &TDocPayments::CCYAmount},
    {"CCYChange", &TDocPayments::CCYChange},
    {"Signature", &TDocPayments::Signature},
    {"Response", &TDocPayments::Response},
    {"BPNumber", &TDocPayments::BPNumber},
  };
  return table;
}

void TDocPayments::Prepare() { ClearValues(); }

void TDocPayments::ClearValues() {
  columns().clear(*this);
  zReturnSQL.clear();
  // DocTable is not a column, so it is set here. "DOC" passes the table check.
  DocTable = "DOC";
}

void TDocPayments::fail(const std::string& code, const std::string& message) {
  zErrorCode = code;
  zErrorMessage = message;
}

std::string TDocPayments::GenerateSQL() {
  // Resetting the error state on each call keeps a failure from an earlier payment on the same
  // object from being reported again. zReturnSQL is not cleared here, so after a failure it holds
  // whatever was there before unless Prepare ran.
  zErrorCode = "0";
  zErrorMessage.clear();
  // Example: a blank CO and a zero Amount return "7 - The Transaction Amount is Zero", because the
  // later check overwrites the earlier one.
  if (!ValidateValues()) return zErrorCode + " - " + zErrorMessage;
  zReturnSQL = BuildInsertSQL();
  return "0";
}

// Every check is made; the last one that fails is reported.
bool TDocPayments::ValidateValues() {
  // Checked first so that any fault of the line itself is the one reported; a code
  // that names no table would only fail later, inside the whole batch.
  if (!paymentTable(DocTable)) fail("8", "Document Table Code is Invalid");
  if (isBlankText(CO)) fail("1", "Company Code is Blank");
  if (isBlankText(Branch)) fail("2", "Branch Code is Blank");
  if (isBlankText(TxTp)) fail("3", "Transaction Type is Blank");
  if (isBlankText(TillNo)) fail("4", "Till Number is Blank");
  if (isBlankText(DocNo)) fail("5", "Document Number is Blank");
  if (isBlankText(PayCode)) fail("6", "Payment Code is Blank");
  // The amount is compared exactly with 0, so any non-zero amount passes, negatives included.
  if (Amount == 0) fail("7", "The Transaction Amount is Zero");
  // Filling the date is not a check and never fails the line.
  if (isBlankText(TranDate)) TranDate = localDateText();
  return zErrorCode == "0";
}

std::string TDocPayments::BuildInsertSQL() const {
  std::string values;
  for (const auto& c : columns().list()) {
    // A comma goes before every value but the first.
    if (!values.empty()) values += ',';
    // The card security code never leaves the till.
    values += c.name == "CardCVC" ? sqlQuote("") : ValueColumns<TDocPayments>::sqlValue(*this, c);
  }
  // This relies on being reached only from GenerateSQL after the DocTable check passed;
  // paymentTable is not null here only for that reason.
  return sqlInsert(paymentTable(DocTable)->table, columns().bracketedNames(), values);
}

}  // namespace qvn
