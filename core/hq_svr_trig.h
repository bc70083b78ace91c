#pragma once
// Builds the INSERT of one head-office trigger row (HQSvrTrig), which the suite's
// head-office services read, or one row per trading branch of the company.
// Protocol: construct on a connection, Prepare, assign, GenerateSQL, and on "0" hand
// ReturnSQL to the batch.
#include <cstdint>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qvn {

struct TTriggerRecord;

class THQSvrTrig {
 public:
  // The trading-branch query runs on this connection (the caller's).
  explicit THQSvrTrig(db::Connection& xDatabase);

  // Every field back to its default: AllBranches "N", status "0", Priority 9, every
  // other text empty.
  void Prepare();
  // "0" with the statement(s) in ReturnSQL, or the error code, " - " and the message.
  std::string GenerateSQL();
  const std::string& ReturnSQL() const { return zReturnSQL; }

  // "N": one row for Branch; anything else: one row per trading branch.
  std::string AllBranches;
  // In all-branches mode, a branch that gets no row.
  std::string ExcludeBranch;
  std::string CO;
  std::string Branch;
  std::string TxTp;
  std::string StockCode;
  std::string LinkCode;
  std::string Description1;
  std::string PriceCode;
  std::string Account;
  std::string SubAccount;
  std::string DocNo;
  std::string Text1;
  std::string Text2;
  std::string Text3;
  // Filled by GenerateSQL when blank.
  std::string CreateDate;
  std::string CreateTime;
  std::string CreateUser;
  std::string CreateMacID;
  // Normally left empty: the head-office services fill them.
  std::string ProcessDate;
  std::string ProcessTime;
  std::string ProcessUser;
  std::string ProcessMacID;
  std::string ReturnMsg;
  // Not written to the row.
  std::int32_t Priority = 0;

 private:
  void ClearValues();
  bool ValidateValues();
  std::string BuildInsertSQL(const std::string& xBranch) const;
  bool OpenTradingBranches();
  void fail(const std::string& code, const std::string& message);

  db::Query zQuery1;
  std::string zErrorCode;
  std::string zErrorMessage;
  std::string zReturnSQL;
  std::string zStatus;  // every row is queued as "0"
};

// Fills the row's keys and texts from a trigger record (CO, Branch, TxTp, StockCode,
// LinkCode, Description1, PriceCode, Account, SubAccount, DocNo, Text1 to Text3) and
// stamps this service as its creator: today's server date, the local time, the
// service user and this machine.
void copyTriggerToHQSvrTrig(const TTriggerRecord& trigger, THQSvrTrig& row);

}  // namespace qvn
