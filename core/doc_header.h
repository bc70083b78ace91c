#pragma once
// One row of a document header table (DOCHeader and its order, temporary and parked
// siblings) and the INSERT that writes it. Protocol: construct on a connection,
// Prepare, set DocTable (and CheckDuplicate), assign the column properties,
// GenerateSQL, and on "0" hand ReturnSQL to the batch.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value_columns.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/value.h"

namespace qvn {

// Columns that a copy of a document row from another database leaves at their reset
// values: they are not read from the source.
inline constexpr std::array<std::string_view, 19> kDocHeaderNotCopied = {
    "ServerStatus", "ServerDate",     "ServerTime", "Wallets",       "LoyaltyPnts",
    "LicenseNo",    "LicenseExpDate", "CashierID",  "CCYSale",       "ExportDoc",
    "Transport",    "RegNo",          "SallyDiscExcl", "SallyDiscIncl", "SallyDiscVAT",
    "InUsePick",    "DocOrigin",      "DocOriginRef",  "EMail"};

class TDocHeader {
 public:
  // The connection is the caller's; the duplicate check reads through it.
  explicit TDocHeader(db::Connection& xDatabase);

  // Back to the reset values: DocTable "DOC", CheckDuplicate "Y", Version "0.0.0.0",
  // ExportDoc "N", every other text empty and every number 0.
  void Prepare();
  // "0" with the statement in ReturnSQL, or the error code, " - " and the message.
  std::string GenerateSQL();
  const std::string& ReturnSQL() const { return zReturnSQL; }

  // The column table, and a property read or written by its column name (any case).
  static const ValueColumns<TDocHeader>& columns();
  bool setColumn(std::string_view name, const db::Value& value) {
    return columns().set(*this, name, value);
  }
  db::Value column(std::string_view name) const { return columns().get(*this, name); }

  std::string DocTable;
  std::string CheckDuplicate;

  // One property per column of the statement, in its order.
  std::string CO;
  std::string Branch;
  std::string TxTp;
  std::string TillNo;
  std::string DocNo;
  std::string Account;
  std::string TranDate;
  std::string TranTime;
  std::string Name;
  std::string Address1;
  std::string Address2;
  std::string Address3;
  std::string Address4;
  std::string Contact;
  std::string Telephone;
  std::string Fax;
  std::string VATNumber;
  std::string SalesRep;
  std::string Reference;
  std::string BaseType;
  std::string BaseRef;
  std::string VATIndicator;
  double DocDiscount = 0;
  double TotalVAT = 0;
  double TotalExcl = 0;
  double TotalIncl = 0;
  double TotalTaxable = 0;
  double TotalExempt = 0;
  double TotalCostExcl = 0;
  double TotalCostIncl = 0;
  double Profit = 0;
  std::int32_t AP = 0;
  std::string WH;
  std::string PaymentDate;
  std::string Details;
  std::string Notes;
  std::string DeliveryMethod;
  std::string DeliveryDate;
  std::string Dispatch;
  double Cash = 0;
  double Cheques = 0;
  double CreditCards = 0;
  double Vouchers = 0;
  double Transfers = 0;
  double TenderAmount1 = 0;
  double TenderAmount2 = 0;
  double TenderAmount3 = 0;
  double TenderAmount4 = 0;
  double Tendered = 0;
  double TenderChange = 0;
  double RoundingDown = 0;
  double RoundingUp = 0;
  std::string DTODate;
  std::string DTOTime;
  std::string DTOUser;
  std::string DTOMacID;
  std::int32_t CashUpnumber = 0;
  std::string CashUpdate;
  std::string CashUptime;
  std::string UField1;
  std::string UField2;
  std::string UField3;
  std::string UField4;
  std::string UnAllocated;
  std::string ReturnInvoice;
  double Deposit = 0;
  double Paid = 0;
  double Balance = 0;
  std::string RefInv;
  std::string OrderBy;
  std::string PurchaseOrder;
  std::int32_t TermDays = 0;
  std::string Status;
  std::int32_t PrintCount = 0;
  std::string SBO_TimeStamp;
  std::string DeliveryAddress1;
  std::string DeliveryAddress2;
  std::string DeliveryAddress3;
  std::string DeliveryAddress4;
  std::string EODDate;
  std::string Supervisor;
  std::string SAPDocNo;
  std::string ServerStatus;
  std::string ServerDate;
  std::string ServerTime;
  double DCurr = 0;
  double D030 = 0;
  double D060 = 0;
  double D090 = 0;
  double D120 = 0;
  double D150 = 0;
  double D180 = 0;
  double DOver = 0;
  double TotalLineDisc = 0;
  double TotalRebAmnt = 0;
  double Weight = 0;
  double Cases = 0;
  double Pallets = 0;
  double Dimensions = 0;
  std::string DrCr;
  std::int32_t DetailLines = 0;
  double TotalDiscount = 0;
  double FinalTotal = 0;
  double ManProfit = 0;
  double ManDiscount = 0;
  double ManVAT = 0;
  double ManTotal = 0;
  std::string Version;
  std::string ScanUser;
  std::string ScanDate;
  std::string ScanTime;
  std::string SourceBranch;
  std::string InUse;
  std::string CellPhone;
  double DocDiscVAT = 0;
  double DropSafe = 0;
  std::string DispatchBranch;
  std::string OnlineAccount;
  double Wallets = 0;
  std::int32_t LoyaltyPnts = 0;
  std::string LicenseNo;
  std::string LicenseExpDate;
  std::string CashierID;
  std::string CCYSale;
  std::string ExportDoc;
  double Transport = 0;
  std::string RegNo;
  double SallyDiscExcl = 0;
  double SallyDiscIncl = 0;
  double SallyDiscVAT = 0;
  std::string InUsePick;
  std::string DocOrigin;
  std::string DocOriginRef;
  std::string EMail;

 private:
  void ClearValues();
  bool ValidateValues();
  bool ValidateUnique();
  std::string BuildInsertSQL() const;
  bool fail(const std::string& code, const std::string& message);

  db::Query zQuery;
  std::string zErrorCode;
  std::string zErrorMessage;
  std::string zReturnSQL;
};

// A copy of the source's current document row: a reset header (DocTable "DOC") takes
// every column but those of kDocHeaderNotCopied, and its INSERT goes to SQL batch no. 1.
// "0", or the class's refusal (nothing appended).
std::string addDocHeaderCopy(db::Connection& database, const db::Query& source,
                                const std::string& checkDuplicate);

}  // namespace qvn
