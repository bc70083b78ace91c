#pragma once
// Fixture of the upload tests: the upload routes registered, a current trigger set as
// the driver sets it, reads of the databases as joined texts, and the batch that head
// office's error file keeps.
#include <functional>
#include <initializer_list>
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

  // Works the store queue with head office's trigger table gone, so that the last
  // statement of the module's batch fails; expects row 1 failed with a message that
  // begins with `message` and names the missing table. Returns the failed batch as head
  // office's error file keeps it, one statement per line.
  std::vector<std::string> failAtHeadOffice(const std::string& message) {
    execSql(headOffice(), "DROP TABLE HQSvrTrig");
    sbr_ReadSvrTrig();
    const std::string msg = storeRow("ReturnMsg");
    EXPECT_EQ(storeRow("Status"), "2");
    EXPECT_EQ(msg.rfind(message, 0), 0u) << msg;
    EXPECT_NE(msg.find("HQSvrTrig"), std::string::npos) << msg;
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

  // A read that fails because its table is gone.
  struct ReadError {
    const char* table;
    bool atHeadOffice;
    const char* message;  // the row's message begins so, and the reason follows
    const char* logLine;  // so does the one run-log line
  };
  // Drops each case's table in turn (list them from the last read to the first) and
  // runs the module on the trigger that `run` sets.
  void expectReadErrors(std::initializer_list<ReadError> cases, const std::function<bool()>& run) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.table) + (c.atHeadOffice ? " at head office" : " at the store"));
      execSql(c.atHeadOffice ? headOffice() : store(), std::string("DROP TABLE ") + c.table);
      ui_->log.clear();
      EXPECT_FALSE(run());
      const std::string& msg = BranchTrigger.ReturnMsg;
      EXPECT_EQ(msg.rfind(c.message, 0), 0u) << msg;
      EXPECT_GT(msg.size(), std::string(c.message).size());
      const auto texts = ui_->logTexts();
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].rfind(c.logLine, 0), 0u) << texts[0];
    }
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
