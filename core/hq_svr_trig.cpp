/*
 * Assembles INSERT statements for HQSvrTrig rows. In single-branch mode it makes one statement for
 * Branch; otherwise it makes one per trading branch of the company. GenerateSQL validates the row
 * and fills the create defaults. It then either builds the single statement or opens the branch
 * list on zQuery1 and appends a statement, followed by " ;", for each branch row. Every row is
 * queued with status "0", and all 23 values are quoted as text in the fixed column order.
 */
#include "core/hq_svr_trig.h"

#include <exception>

#include "core/value_columns.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {
namespace {

// The column list exactly as the head-office services' statements write it.
constexpr const char* kHQSvrTrigColumns =
    "[Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], [Description1], [PriceCode],  "
    "[Account], [SubAccount], [DocNo], [Text1], [Text2], [Text3], [CreateDate], [CreateTime],  "
    "[CreateUser], [CreateMacID], [ProcessDate], [ProcessTime], [ProcessUser], [ProcessMacID],  "
    "[ReturnMSG]   ";

}  // namespace

THQSvrTrig::THQSvrTrig(db::Connection& xDatabase) : zQuery1(xDatabase) {
  // zQuery1 is set up for reading once, here; every branch lookup reuses it.
  setReadOptions(zQuery1);
}

void THQSvrTrig::Prepare() { ClearValues(); }

void THQSvrTrig::ClearValues() {
  zErrorMessage.clear();
  zReturnSQL.clear();
  AllBranches = "N";
  ExcludeBranch.clear();
  // zStatus is never assigned anywhere else, so every row built is queued as "0".
  zStatus = "0";
  for (std::string* field :
       {&CO, &Branch, &TxTp, &StockCode, &LinkCode, &Description1, &PriceCode, &Account,
        &SubAccount, &DocNo, &Text1, &Text2, &Text3, &CreateDate, &CreateTime, &CreateUser,
        &CreateMacID, &ProcessDate, &ProcessTime, &ProcessUser, &ProcessMacID, &ReturnMsg})
    field->clear();
  Priority = 9;
}

void THQSvrTrig::fail(const std::string& code, const std::string& message) {
  zErrorCode = code;
  zErrorMessage = message;
}

std::string THQSvrTrig::GenerateSQL() {
  zErrorCode = "0";
  zErrorMessage.clear();
  // Cleared because all-branches mode appends to zReturnSQL; a leftover statement would otherwise
  // be sent again.
  zReturnSQL.clear();
  if (!ValidateValues()) return zErrorCode + " - " + zErrorMessage;
  // Only the exact text "N" selects single-branch mode; "n", blank and "Y" all insert one row per
  // branch.
  if (AllBranches == "N") {
    // No " ;" here: the caller's batch adds it.
    zReturnSQL = BuildInsertSQL(Branch);
    return "0";
  }
  if (!OpenTradingBranches()) return zErrorCode + " - " + zErrorMessage;
  for (; !zQuery1.eof(); zQuery1.next()) {
    const std::string branch = zQuery1.fieldByName("BRANCH").asString();
    // Example: branches 01, 02 and 03 with ExcludeBranch "02" give two INSERTs, for 01 and 03,
    // each ending " ;". A blank ExcludeBranch keeps every branch.
    if (isBlankText(ExcludeBranch) || branch != ExcludeBranch)
      zReturnSQL += BuildInsertSQL(branch) + " ;";
  }
  // With no trading branch found, ReturnSQL stays empty and the result is still "0".
  zQuery1.close();
  return "0";
}

// Every check is made; the last one that fails is reported.
bool THQSvrTrig::ValidateValues() {
  if (isBlankText(CO)) fail("1", "Company Code is Blank");
  // Branch is required even in all-branches mode, where the rows take their branches from
  // SYSBranch instead.
  if (isBlankText(Branch)) fail("2", "Branch Code is Blank");
  if (isBlankText(TxTp)) fail("3", "Transaction Type is Blank");
  // ExcludeBranch only matters across many branches, so single-branch mode drops it.
  if (AllBranches == "N") ExcludeBranch.clear();
  if (isBlankText(CreateDate)) CreateDate = localDateText();
  if (isBlankText(CreateTime)) CreateTime = sg_GetTime();
  if (isBlankText(CreateUser)) CreateUser = "Quenbrast";
  if (isBlankText(CreateMacID)) CreateMacID = "00-00-00-00";
  return zErrorCode == "0";
}

bool THQSvrTrig::OpenTradingBranches() {
  try {
    zQuery1.close();
    zQuery1.clearSql();
    // Trading branches of the company other than category "H", in branch order; this order is the
    // order of the statements.
    zQuery1.addSql("SELECT * FROM SYSBranch ");
    zQuery1.addSql(" WHERE CO = " + sqlQuote(CO));
    zQuery1.addSql(" AND TradingBranch = " + sqlQuote("Y"));
    zQuery1.addSql(" AND BranchCategory <> " + sqlQuote("H"));
    zQuery1.addSql(" ORDER BY Branch ");
    zQuery1.open();
  } catch (const std::exception& e) {
    // The driver's text goes into the message after a line break; the caller gets "9 - ...".
    fail("9", std::string("SQL Error on Table: SYSBranch:-") + CR + e.what());
    return false;
  }
  return true;
}

std::string THQSvrTrig::BuildInsertSQL(const std::string& xBranch) const {
  std::string sql = "INSERT INTO HQSvrTrig ( ";
  sql += kHQSvrTrigColumns;
  sql += " ) VALUES ( ";
  bool first = true;
  // There must be one value per name in kHQSvrTrigColumns and in the same order, 23 in all.
  // xBranch stands in for Branch, so each branch row differs only there.
  for (const std::string* value :
       {&zStatus, &CO, &xBranch, &TxTp, &StockCode, &LinkCode, &Description1, &PriceCode,
        &Account, &SubAccount, &DocNo, &Text1, &Text2, &Text3, &CreateDate, &CreateTime,
        &CreateUser, &CreateMacID, &ProcessDate, &ProcessTime, &ProcessUser, &ProcessMacID,
        &ReturnMsg}) {
    if (!first) sql += ',';
    first = false;
    sql += sqlQuote(*value);
  }
  sql += ")";
  return sql;
}

void copyTriggerToHQSvrTrig(const TTriggerRecord& trigger, THQSvrTrig& row) {
  row.CO = trigger.CO;
  row.Branch = trigger.Branch;
  row.TxTp = trigger.TxTp;
  row.StockCode = trigger.StockCode;
  row.LinkCode = trigger.LinkCode;
  row.Description1 = trigger.Description1;
  row.PriceCode = trigger.PriceCode;
  row.Account = trigger.Account;
  row.SubAccount = trigger.SubAccount;
  row.DocNo = trigger.DocNo;
  row.Text1 = trigger.Text1;
  row.Text2 = trigger.Text2;
  row.Text3 = trigger.Text3;
  // Setting all four create fields here means ValidateValues finds none blank and leaves them as
  // they are. AllBranches, ExcludeBranch and the process fields keep whatever Prepare set.
  row.CreateDate = sg_GetDate(0);
  row.CreateTime = sg_GetTime();
  row.CreateUser = gUserCode;
  row.CreateMacID = gComputerName;
}

}  // namespace qvn
