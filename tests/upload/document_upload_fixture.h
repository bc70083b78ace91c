#pragma once
// What the document upload tests add to the upload fixture: the current trigger and
// queue rows by document, the queue's outcomes, and the batch that head office refused.
#include <string>
#include <vector>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/upload/upload_fixture.h"

namespace qvn::test {

class DocumentUploadTest : public UploadTest {
 protected:
  // The current trigger as the upload driver sets it before calling a module.
  static void setTrigger(const std::string& txtp, const std::string& account, const std::string& docNo,
                         const std::string& text1 = "") {
    BranchTrigger = TTriggerRecord{};
    BranchTrigger.Status = "5";
    BranchTrigger.CO = "01";
    BranchTrigger.Branch = "001";
    BranchTrigger.TxTp = txtp;
    BranchTrigger.Account = account;
    BranchTrigger.DocNo = docNo;
    BranchTrigger.Text1 = text1;
  }
  // A waiting row of the store's queue.
  void queue(const std::string& txtp, const std::string& account, const std::string& docNo,
             const std::string& text1 = "") {
    execSql(store(), "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[Text1]) VALUES ('0','01','001','" +
                         txtp + "','" + account + "','" + docNo + "','" + text1 + "')");
  }
  // "Status|ReturnMsg" of each queue row, in RecID order.
  std::vector<std::string> queueOutcomes() {
    std::vector<std::string> out;
    for (const auto& r : selectRows(store(), "SELECT Status, ReturnMsg FROM SvrTrig ORDER BY RecID").rows)
      out.push_back(r[0].asString() + "|" + r[1].asString());
    return out;
  }
  // The statements of the last batch that head office refused, as its error file keeps them.
  std::vector<std::string> refusedBatch() const {
    const std::string text = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
    std::vector<std::string> statements;
    for (std::size_t start = 0; start < text.size();) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      statements.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return statements;
  }
  // The one run-log line written since the log was last cleared.
  std::string onlyLogLine() const {
    const auto texts = ui_->logTexts();
    return texts.size() == 1 ? texts[0] : "(" + std::to_string(texts.size()) + " lines)";
  }
};

// The HQSvrTrig insert that an upload of the given trigger queues, as the builder writes it.
inline std::string hqSvrTrigInsert(const std::string& txtp, const std::string& account, const std::string& docNo) {
  return "INSERT INTO HQSvrTrig ( [Status], [CO], [Branch], [TxTp], [StockCode], [LinkCode], "
         "[Description1], [PriceCode],  [Account], [SubAccount], [DocNo], [Text1], [Text2], "
         "[Text3], [CreateDate], [CreateTime],  [CreateUser], [CreateMacID], [ProcessDate], "
         "[ProcessTime], [ProcessUser], [ProcessMacID],  [ReturnMSG]    ) VALUES ( "
         "'0','01','001','" + txtp + "','','','','','" + account + "','','" + docNo + "','','','',"
         "'2026/12/14','09:05:03','SYSTEM','TESTPC','','','','','') ;";
}

}  // namespace qvn::test
