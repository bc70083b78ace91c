#pragma once
// Fixture of the upload tests: the upload routes registered, a current trigger set as
// the driver sets it, reads of the databases as joined texts, and the batch that head
// office's error file keeps.
#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"
#include "upload/upload_modules.h"

namespace qvn::test {

class UploadTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    registerUploadModules();
    gSHDEB = "001";
  }

  // The current trigger as the driver leaves it before calling a module: company 01,
  // the branch's own code 001, Status "5".
  static TTriggerRecord trigger(const std::string& txtp) {
    TTriggerRecord t;
    t.CO = "01";
    t.Branch = "001";
    t.TxTp = txtp;
    t.Status = "5";
    return t;
  }
  // A waiting store queue row with the trigger's keys.
  void queue(const TTriggerRecord& t) {
    execSql(store(), "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[StockCode],[LinkCode],[Account],"
                     "[DocNo],[Text1],[Text2]) VALUES ('0'," +
                         sqlQuote(t.CO) + "," + sqlQuote(t.Branch) + "," + sqlQuote(t.TxTp) + "," +
                         sqlQuote(t.StockCode) + "," + sqlQuote(t.LinkCode) + "," + sqlQuote(t.Account) + "," +
                         sqlQuote(t.DocNo) + "," + sqlQuote(t.Text1) + "," + sqlQuote(t.Text2) + ")");
  }

  // The current trigger of a document or customer upload.
  static void setTrigger(const std::string& txtp, const std::string& account, const std::string& docNo) {
    BranchTrigger = trigger(txtp);
    BranchTrigger.Account = account;
    BranchTrigger.DocNo = docNo;
  }
  // A waiting store queue row of such an upload, with "T-ONE" in Text1.
  void addTrigger(const std::string& txtp, const std::string& account, const std::string& docNo) {
    TTriggerRecord t = trigger(txtp);
    t.Account = account;
    t.DocNo = docNo;
    t.Text1 = "T-ONE";
    queue(t);
  }
  // A column of the store queue row RecID.
  std::string storeRow(const std::string& column, int recId = 1) {
    return selectValue(store(), "SELECT " + column + " FROM SvrTrig WHERE RecID = " + std::to_string(recId));
  }

  // Every row of a select, values joined by "|", rows by ",".
  static std::string rows(db::Connection& connection, const std::string& sql) {
    std::string out;
    for (const auto& r : selectRows(connection, sql).rows) {
      if (!out.empty()) out += ',';
      for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "|" : "") + r[i].asString();
    }
    return out;
  }
  std::string ho(const std::string& sql) { return rows(headOffice(), sql); }
  // The head-office trigger rows: Status|CO|Branch|TxTp|Account|DocNo, in RecID order.
  std::string hoTriggers() {
    return ho("SELECT Status, CO, Branch, TxTp, Account, DocNo FROM HQSvrTrig ORDER BY RecID");
  }

  // The statements of the last batch that failed at head office, one per line.
  std::vector<std::string> failedHeadOfficeBatch() const {
    const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < batch.size();) {
      std::size_t end = batch.find('\n', start);
      if (end == std::string::npos) end = batch.size();
      lines.push_back(batch.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // The head-office trigger row that an upload of the current trigger queues.
  static std::string hqSvrTrigInsert(const std::string& txtp, const std::string& account,
                                     const std::string& docNo, const std::string& text1 = "") {
    return "INSERT INTO HQSvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], "
           "[Description1], [PriceCode],  [Account], [SubAccount], [DocNo], [Text1], [Text2], "
           "[Text3], [CreateDate], [CreateTime],  [CreateUser], [CreateMacID], [ProcessDate], "
           "[ProcessTime], [ProcessUser], [ProcessMacID],  [ReturnMSG]    ) VALUES ( "
           "'0','01','001','" + txtp + "','','','','','" + account + "','','" + docNo + "','" + text1 +
           "','','','2026/12/14','09:05:03','SYSTEM','TESTPC','','','','','') ;";
  }
};

}  // namespace qvn::test
