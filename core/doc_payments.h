#pragma once
// One payment line of a document (DOCPayments, TempPayments) and the INSERT that
// writes it. One object serves every payment of a document: Prepare, assign,
// GenerateSQL, and on "0" hand ReturnSQL to the batch. No text is cut.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/value_columns.h"
#include "platform/db/value.h"

namespace qvn {

class TDocPayments {
 public:
  // Back to the reset values: DocTable "DOC", every other text empty, every number 0.
  void Prepare();
  // "0" with the statement in ReturnSQL, or the error code, " - " and the message.
  // A blank TranDate becomes today's date either way.
  std::string GenerateSQL();
  const std::string& ReturnSQL() const { return zReturnSQL; }

  // The column table, and a property read or written by its column name (any case).
  static const ValueColumns<TDocPayments>& columns();
  bool setColumn(std::string_view name, const db::Value& value) {
    return columns().set(*this, name, value);
  }
  db::Value column(std::string_view name) const { return columns().get(*this, name); }

  std::string DocTable;

  // One property per column of the statement, in its order. CardCVC is accepted but
  // never written: the card security code is not carried.
  std::string CO;
  std::string Branch;
  std::string TxTp;
  std::string TillNo;
  std::string DocNo;
  std::string PayCode;
  std::int32_t LineNo = 0;
  std::string CheqNo;
  std::string CheqDate;
  std::string CheqAccNo;
  std::string CheqName;
  std::string CheqBank;
  std::string CardNo;
  std::string CardType;
  std::string CardExpDate;
  std::string CardCVC;
  std::string CardName;
  std::int32_t CardBudget = 0;
  std::string Phone;
  std::string IDNo;
  double Amount = 0;
  std::string AuthCode;
  std::string BatchNo;
  std::string Supervisor;
  std::string Status;
  std::string VoucherType;
  std::string VoucherNo;
  std::string VoucherBranch;
  std::string VoucherExpDate;
  std::string VouchDate;
  std::string VouchName;
  double VouchAmount = 0;
  std::string CashUpNumber;
  std::string CashUpDate;
  std::string CashUpTime;
  std::string TranDate;
  std::string Account;
  std::string SourceBranch;
  std::string CCTerminalID;
  std::string CCSessionID;
  std::string CCAcceptorID;
  std::string CCAuthID;
  std::string CCRRN;
  std::int32_t CCTxanID = 0;
  std::string CCMerchantID;
  std::string CCMerchantRef;
  std::string CCUUID;
  std::string CCPOSEntry;
  std::string CCPinStatement;
  std::string CCEMVAppLabel;
  std::string CCEMVAID;
  std::string CCEMVTVR;
  std::string CCEMVTSI;
  std::string CCEMVTC;
  std::string ReconNo;
  std::string CCYCode;
  double CCYRate = 0;
  std::string CCYRateDate;
  double CCYAmount = 0;
  double CCYChange = 0;
  std::string Signature;
  std::string Response;
  std::string BPNumber;

 private:
  void ClearValues();
  bool ValidateValues();
  std::string BuildInsertSQL() const;
  void fail(const std::string& code, const std::string& message);

  std::string zErrorCode;
  std::string zErrorMessage;
  std::string zReturnSQL;
};

}  // namespace qvn
