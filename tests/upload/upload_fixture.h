#pragma once
// Fixture of the branch-record upload tests: the upload routes registered, a current
// trigger set as the driver sets it, and reads of the databases as joined texts.
#include <string>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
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
};

}  // namespace qvn::test
