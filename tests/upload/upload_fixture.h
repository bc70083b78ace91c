#pragma once
// What the upload module tests share: the embedded databases with the upload routes
// registered, reads of head office and of the store queue, and the failed batch that
// head office's error file keeps.
#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"
#include "upload/upload_modules.h"

namespace qvn::test {

class UploadTest : public ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    registerUploadModules();
  }

  // The current trigger as the driver sets it before calling a module.
  static void setTrigger(const std::string& txtp, const std::string& account, const std::string& docNo) {
    BranchTrigger = TTriggerRecord{};
    BranchTrigger.CO = "01";
    BranchTrigger.Branch = "001";
    BranchTrigger.TxTp = txtp;
    BranchTrigger.Account = account;
    BranchTrigger.DocNo = docNo;
    BranchTrigger.Status = "5";
  }
  // A waiting store trigger row of this company and branch.
  void addTrigger(const std::string& txtp, const std::string& account, const std::string& docNo) {
    execSql(store(), "INSERT INTO SvrTrig ([Status],[CO],[Branch],[TxTp],[Account],[DocNo],[Text1]) "
                     "VALUES ('0','01','001','" + txtp + "','" + account + "','" + docNo + "','T-ONE')");
  }

  std::string ho(const std::string& sql) { return selectValue(headOffice(), sql); }
  // Every row of a head-office select, values joined by "|", rows by ",".
  std::string hoRows(const std::string& sql) {
    std::string out;
    for (const auto& r : selectRows(headOffice(), sql).rows) {
      if (!out.empty()) out += ',';
      for (std::size_t i = 0; i < r.size(); ++i) out += (i ? "|" : "") + r[i].asString();
    }
    return out;
  }
  // A column of the store queue row RecID.
  std::string storeRow(const std::string& column, int recId = 1) {
    return selectValue(store(), "SELECT " + column + " FROM SvrTrig WHERE RecID = " + std::to_string(recId));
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
  // The head-office trigger row that every upload of the current trigger queues.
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
