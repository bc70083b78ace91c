// The shared shape of the branch-record uploads, through the debtors upload.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "platform/os/program.h"
#include "tests/upload/upload_fixture.h"
#include "upload/debtors.h"

namespace qvn {
namespace {

class DebtorsTest : public test::UploadTest {
 protected:
  // The base fixture's setup runs first, then the shared debtor branch is set for every test.
  void SetUp() override {
    UploadTest::SetUp();
    // Branch 001 keeps its debtors under the shared debtor branch B2.
    gSHDEB = "B2";
  }
  // Clears the store table first, so each call leaves exactly one debtor, A1 under B2. `sqlQuote`
  // escapes the name, and CreditLimit is stored as NULL.
  void addStoreDebtor(const std::string& name, double balance) {
    test::execSql(store(), "DELETE FROM DEBMaster");
    test::execSql(store(),
                  "INSERT INTO DEBMaster ([CO],[Branch],[Account],[Name],[Balance],[CreditLimit],[Monthend],"
                  "[Status],[DTOUser]) VALUES ('01','B2','A1'," + sqlQuote(name) + "," +
                      std::to_string(balance) + ",NULL,25,'A','CLERK')");
  }
  // Builds a fixture trigger for account A1 and document D9, with the given code.
  static TTriggerRecord debtorTrigger(const std::string& txtp) {
    TTriggerRecord t = trigger(txtp);
    t.Account = "A1";
    t.DocNo = "D9";
    return t;
  }
  std::string hoDebtor() { return ho("SELECT Branch, Name, Balance, CreditLimit, Monthend, Status, DTOUser FROM DEBMaster"); }
};

TEST_F(DebtorsTest, NewDebtorIsInsertedAndKnownOneUpdatedKeepingHeadOfficeBalance) {
  addStoreDebtor("O'Brien", 50.25);
  // DEBMSA adds the debtor. Setting ReturnMsg beforehand shows that success leaves the message
  // alone.
  BranchTrigger = debtorTrigger("DEBMSA");
  BranchTrigger.ReturnMsg = "untouched";

  ASSERT_TRUE(sbr_DEBMST_Process());
  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(BranchTrigger.ReturnMsg, "untouched");
  // Written under the shared branch, with the store's balance; a NULL limit is 0.
  EXPECT_EQ(hoDebtor(), "B2|O'Brien|50.25|0|25|A|CLERK");
  // The trigger row carries the branch's own code.
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBMSA|A1|D9");
  EXPECT_FALSE(gData->vQuery1.active());
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM DEBMaster WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = 'B2'", " AND Account = 'A1'"}));

  // Head office moves the balance on; the branch changes the name.
  test::execSql(headOffice(), "UPDATE DEBMaster SET Balance = 999");
  // Replaces the store row with a new name and balance before the update run.
  addStoreDebtor("Smith", 70);
  BranchTrigger = debtorTrigger("DEBMSU");
  ASSERT_TRUE(sbr_DEBMST_Process());
  // The name follows the store, but the balance stays at head office's 999, because the update
  // never assigns Balance.
  EXPECT_EQ(hoDebtor(), "B2|Smith|999|0|25|A|CLERK");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DEBMaster"), "1");
  // One trigger row is written per run, so two runs leave two rows.
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "2");
}

TEST_F(DebtorsTest, DebtorStatementText) {
  addStoreDebtor("O'Brien", 50.25);
  BranchTrigger = debtorTrigger("DEBMSU");
  // Clears the pending statements, so the single statement built afterwards is `gSQLMemo1[0]`.
  sg_ClearSQL();
  ASSERT_TRUE(sbr_DEBMST_ReadSourceData());
  // The upload writes one IF EXISTS statement that updates the matched row or else inserts a new
  // one.
  ASSERT_TRUE(sbr_DEBMST_UpdateTarget());
  ASSERT_EQ(gSQLMemo1.count(), 1u);
  const std::string& s = gSQLMemo1[0];
  const std::string match = " WHERE [CO] = '01' AND [Branch] = 'B2' AND [Account] = 'A1'";
  EXPECT_EQ(s.rfind("IF EXISTS ( SELECT RECID FROM DEBMaster " + match +
                        " ) UPDATE DEBMaster SET [DebtorType] = '',[Name] = 'O''Brien',[TradeName] = '',",
                    0),
            0u)
      << s;
  // The update leaves the keys and the balance alone; the insert carries all 108.
  EXPECT_NE(s.find(",[Latitude] = ''" + match + " ELSE INSERT INTO DEBMaster ( [CO],[Branch],[Account],"),
            std::string::npos);
  // Balance never appears with " =", so the update part never sets it.
  EXPECT_EQ(s.find("[Balance] ="), std::string::npos);
  EXPECT_NE(s.find("[CreditLimit] = '0',[Limitchk]"), std::string::npos);
  EXPECT_NE(s.find("[TermfromValue] = '0',"), std::string::npos);
  EXPECT_NE(s.find(",[Latitude] ) VALUES ( '01','B2','A1','','O''Brien',"), std::string::npos);
  // The statement closes with its last two values blank and " ;".
  EXPECT_EQ(s.substr(s.size() - 8), "'','') ;");
}

// The delete code marks the row under the shared branch B2 as status D and reads nothing from the
// store. When head office has no such debtor, nothing is created but the trigger row is still
// written.
TEST_F(DebtorsTest, DeletedDebtorIsMarkedWithoutReadingTheStore) {
  struct Case {
    const char* name;
    bool atHeadOffice;
  };
  for (const Case c : {Case{"held at head office", true}, Case{"unknown to head office", false}}) {
    SCOPED_TRACE(c.name);
    // Head office is emptied at the start of each case, so each case sees only its own rows.
    test::execSql(headOffice(), "DELETE FROM DEBMaster ; DELETE FROM HQSvrTrig");
    if (c.atHeadOffice)
      test::execSql(headOffice(), "INSERT INTO DEBMaster ([CO],[Branch],[Account],[Status]) VALUES ('01','B2','A1','A') ;"
                                  "INSERT INTO DEBMaster ([CO],[Branch],[Account],[Status]) VALUES ('01','001','A1','A')");
    BranchTrigger = debtorTrigger("DEBMSD");
    ASSERT_TRUE(sbr_DEBMST_Process());
    EXPECT_EQ(BranchTrigger.Status, "9");
    // Only the B2 row is marked; the row under branch 001 stays active.
    EXPECT_EQ(ho("SELECT Branch, Status FROM DEBMaster ORDER BY RecID"), c.atHeadOffice ? "B2|D,001|A" : "");
    EXPECT_EQ(hoTriggers(), "0|01|001|DEBMSD|A1|D9");
    EXPECT_TRUE(gData->vQuery1.sqlLines().empty());
  }
}

// Each case seeds head office with the old debtor and then breaks one step. In every case the old
// row must remain as it was.
TEST_F(DebtorsTest, FailuresLeaveHeadOfficeUnchanged) {
  struct Case {
    const char* name;
    const char* txtp;
    bool storeRow;
    const char* storeDdl;   // run at the store first
    const char* hoDdl;      // run at head office first
    const char* message;    // whole message, or its start when `prefix`
    bool prefix;
  };
  const Case cases[] = {
      {"no debtor at the store", "DEBMSU", false, "", "",
       "[999999] Source DEBTOR NOT FOUND : [01/001] [DEBMSU] [A1]", false},
      {"store read fails", "DEBMSA", false, "DROP TABLE DEBMaster", "",
       "[999999] SLQ Error Reading DEBMaster\r", true},
      {"trigger row refused", "", true, "", "",
       "Error Creating HQSvrTrig SQL : 3 - Transaction Type is Blank", false},
      {"head-office batch fails", "DEBMSU", true, "", "DROP TABLE HQSvrTrig",
       "SQL Error Writing Debtor : ", true},
      {"mark-deleted batch fails", "DEBMSD", false, "", "DROP TABLE HQSvrTrig",
       "SQL Error Writing Debtor : ", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case is recognised by its address and uses the setup already run, while later
    // cases rebuild both databases.
    if (&c != cases) {  // a fresh set of databases per case
      TearDown();
      SetUp();
    }
    test::execSql(headOffice(), "INSERT INTO DEBMaster ([CO],[Branch],[Account],[Name],[Status]) "
                                "VALUES ('01','B2','A1','Old Name','A')");
    if (c.storeRow) addStoreDebtor("New Name", 1);
    // An empty DDL string skips that step.
    if (*c.storeDdl) test::execSql(store(), c.storeDdl);
    if (*c.hoDdl) test::execSql(headOffice(), c.hoDdl);
    BranchTrigger = debtorTrigger(c.txtp);

    EXPECT_FALSE(sbr_DEBMST_Process());

    EXPECT_EQ(BranchTrigger.Status, "5");
    if (c.prefix)
      EXPECT_EQ(BranchTrigger.ReturnMsg.rfind(c.message, 0), 0u) << BranchTrigger.ReturnMsg;
    else
      EXPECT_EQ(BranchTrigger.ReturnMsg, c.message);
    EXPECT_EQ(ho("SELECT Name, Status FROM DEBMaster"), "Old Name|A");
    // When HQSvrTrig has been dropped it cannot be counted, so the check is skipped.
    if (!*c.hoDdl) {
      EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
    }
    // The store query is closed on every failure path.
    EXPECT_FALSE(gData->vQuery1.active());
  }
}

TEST_F(DebtorsTest, ReadErrorIsLoggedAndFailedBatchKept) {
  test::execSql(store(), "DROP TABLE DEBMaster");
  BranchTrigger = debtorTrigger("DEBMSA");
  EXPECT_FALSE(sbr_DEBMST_Process());
  bool logged = false;
  for (const auto& line : ui_->log)
    logged = logged || line.find("[sbr_DEBMST_ReadSourceData]SQL Error Reading DEBMaster") != std::string::npos;
  EXPECT_TRUE(logged);

  // The delete path's batch, as the error file keeps it: the mark and the trigger row.
  test::execSql(headOffice(), "DROP TABLE HQSvrTrig");
  BranchTrigger = debtorTrigger("DEBMSD");
  EXPECT_FALSE(sbr_DEBMST_Process());
  // After the delete path's batch fails, the error file holds the mark and the trigger insert in
  // that order.
  const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
  EXPECT_EQ(batch.rfind("UPDATE DEBMaster SET  [Status] = 'D' WHERE [CO] = '01' AND [Branch]  = 'B2' "
                        "AND [Account] = 'A1' ;\nINSERT INTO HQSvrTrig (",
                        0),
            0u)
      << batch;
}

// All three codes are queued and run in one driver pass, in RecID order. The final delete leaves
// the single debtor marked D.
TEST_F(DebtorsTest, DriverRoutesTheThreeCodes) {
  addStoreDebtor("O'Brien", 1);
  for (const char* txtp : {"DEBMSA", "DEBMSU", "DEBMSD"}) queue(debtorTrigger(txtp));
  sbr_ReadSvrTrig();
  EXPECT_EQ(test::UploadTest::rows(store(), "SELECT TxTp, Status, ReturnMsg FROM SvrTrig ORDER BY RecID"),
            "DEBMSA|9|Processed Successfully,DEBMSU|9|Processed Successfully,"
            "DEBMSD|9|Processed Successfully");
  EXPECT_EQ(ho("SELECT Branch, Status FROM DEBMaster"), "B2|D");
}

}  // namespace
}  // namespace qvn
