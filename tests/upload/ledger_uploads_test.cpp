// Vouchers, cheques and debtor deals: the shared upload shape with their own tables,
// keys and texts; then the journals (inserted once) and contacts (replaced whole).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/upload_driver.h"
#include "platform/os/program.h"
#include "tests/upload/upload_fixture.h"
#include "upload/cheques.h"
#include "upload/debtor_contacts.h"
#include "upload/debtor_deals.h"
#include "upload/debtor_journals.h"
#include "upload/vouchers.h"

namespace qvn {
namespace {

using test::UploadTest;

// One module of the update-or-insert family, as data.
struct UpsertCase {
  // Label for SCOPED_TRACE.
  const char* name;
  const char* table;
  // The module's process entry, run with BranchTrigger already set.
  std::function<bool()> entry;
  // Add code; the tests build its update form by setting the sixth character to U.
  const char* addCode;
  const char* deleteCode;
  std::function<void(TTriggerRecord&)> keys;  // the trigger fields that select the row
  const char* storeRow;                       // INSERT of the store row, {V} for the changing value
  const char* hoSelect;                       // what head office holds
  const char* expectedAdded;                  // with {V} = "first"
  // Exact return message when the store has no row for the add code.
  const char* notFound;
  const char* deleteStatement;                // first line of the delete path's batch
};

// Vouchers are keyed by VoucherBranch and DocNo, cheques by amount and date carried in Text1 and
// Text2, and deals by account, stock code and link code. The voucher's NULL Cashupno arrives at
// head office as 0.
const UpsertCase kUpsertCases[] = {
    {"vouchers", "POSVouchers", sbr_POSVCA_Process, "POSVCA", "POSVCD", [](TTriggerRecord& t) { t.DocNo = "V100"; },
     "INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[Amount],[Cashupno],[Name]) "
     "VALUES ('01','001','V100',25.5,NULL,'{V}')",
     "SELECT VoucherBranch, Voucherno, Amount, Cashupno, Name FROM POSVouchers", "001|V100|25.5|0|first",
     "[999999] Source POSVOUCHERS NOT FOUND : [01/001] [POSVCA] [V100]",
     "DELETE FROM POSVOUCHERS WHERE [CO] = '01' AND [VoucherBranch] = '001' AND [VoucherNo] = 'V100' ;"},
    {"cheques", "POSCHEQMST", sbr_POSCHE_Process, "POSCQA", "POSCQD",
     [](TTriggerRecord& t) {
       // Cheque keys travel in text fields: Text1 holds the amount and Text2 the date, matching
       // the store row; DocNo appears only in the not-found message.
       t.Text1 = "150.75";
       t.Text2 = "2026/12/13";
       t.DocNo = "INV7";
     },
     "INSERT INTO POSCHEQMST ([CO],[Branch],[TranDate],[Amount],[Cheqno],[Name]) "
     "VALUES ('01','001','2026/12/13',150.75,'000123','{V}')",
     "SELECT Branch, TranDate, Amount, Cheqno, Name FROM POSCHEQMST", "001|2026/12/13|150.75|000123|first",
     "[999999] Source POSCHEQMST NOT FOUND : [01/001] [POSCQA] [INV7]",
     "DELETE FROM POSCHEQMST WHERE CO = '01' AND Branch  = '001' AND Amount = '150.75' AND TranDate = "
     "'2026/12/13' ;"},
    {"debtor deals", "DEBDEALS", sbr_DEBDLA_Process, "DEBDLA", "DEBDLD",
     [](TTriggerRecord& t) {
       t.Account = "A1";
       t.StockCode = "TEA";
       t.LinkCode = "L1";
     },
     "INSERT INTO DEBDEALS ([CO],[Branch],[Account],[StockCode],[LinkCode],[Dealno],[PriceIncl],[Name]) "
     "VALUES ('01','001','A1','TEA','L1',7,9.99,'{V}')",
     "SELECT Branch, Account, StockCode, LinkCode, Dealno, PriceIncl, Name FROM DEBDEALS",
     "001|A1|TEA|L1|7|9.99|first", "[999999] Source DEBDEALS NOT FOUND : [01/001] [DEBDLA] [A1]",
     "DELETE FROM DEBDEALS WHERE CO = '01' AND Branch  = '001' AND Account = 'A1' AND StockCode = 'TEA' "
     "AND LinkCode  = 'L1' ;"},
};

// Replaces the first {V}. Every storeRow holds one; on a text without it, find returns npos and
// replace throws std::out_of_range.
std::string withValue(std::string text, const std::string& value) {
  text.replace(text.find("{V}"), 3, value);
  return text;
}

// Fixture for the three update-or-insert modules, with helpers for their triggers and the saved
// failed batch.
class LedgerUploadsTest : public UploadTest {
 protected:
  // Starts from the fixture's default trigger for the code and lets the case fill in its keys.
  TTriggerRecord caseTrigger(const UpsertCase& c, const char* txtp) {
    TTriggerRecord t = trigger(txtp);
    c.keys(t);
    return t;
  }
  // Reads SQLError-RemoteDB.TXT under the program's SQL folder, where a failed head-office batch
  // is saved, and returns its first statement.
  std::string errorFileFirstLine() {
    const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
    return batch.substr(0, batch.find('\n'));
  }
};

TEST_F(LedgerUploadsTest, AddUpdateAndDeleteEachModule) {
  for (const UpsertCase& c : kUpsertCases) {
    SCOPED_TRACE(c.name);
    // Every case after the first gets a fresh fixture by hand, since TEST_F runs SetUp only once
    // per test.
    if (&c != kUpsertCases) {
      TearDown();
      SetUp();
    }
    // Not at the store.
    BranchTrigger = caseTrigger(c, c.addCode);
    // The store is still empty here, so the add is refused.
    EXPECT_FALSE(c.entry());
    EXPECT_EQ(BranchTrigger.ReturnMsg, c.notFound);

    // Added.
    test::execSql(store(), withValue(c.storeRow, "first"));
    BranchTrigger = caseTrigger(c, c.addCode);
    ASSERT_TRUE(c.entry()) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(BranchTrigger.Status, "9");
    EXPECT_EQ(ho(c.hoSelect), c.expectedAdded);

    // Changed: the one head-office row is overwritten.
    test::execSql(store(), std::string("UPDATE ") + c.table + " SET Name = 'O''Neil'");
    BranchTrigger = caseTrigger(c, c.addCode);
    // Index 5 is the sixth character, turning POSVCA into the update code POSVCU.
    BranchTrigger.TxTp[5] = 'U';
    ASSERT_TRUE(c.entry()) << BranchTrigger.ReturnMsg;
    std::string changed = c.expectedAdded;
    // rfind targets the last "first" in the expected row, which is the Name column.
    changed.replace(changed.rfind("first"), 5, "O'Neil");
    EXPECT_EQ(ho(c.hoSelect), changed);

    // Deleted, without reading the store; a second delete finds nothing and succeeds.
    test::execSql(store(), std::string("DELETE FROM ") + c.table);
    // Two rounds: the second finds nothing at head office and must still succeed.
    for (int round = 0; round < 2; ++round) {
      BranchTrigger = caseTrigger(c, c.deleteCode);
      ASSERT_TRUE(c.entry()) << BranchTrigger.ReturnMsg;
      EXPECT_EQ(ho(c.hoSelect), "");
    }
    // Four trigger rows: add, update and one per delete round. std::string(c.addCode, 5) keeps the
    // first five characters, so POSVCA gives POSVCU.
    EXPECT_EQ(ho("SELECT group_concat(TxTp || ':' || Branch) FROM HQSvrTrig"),
              std::string(c.addCode) + ":001," + std::string(c.addCode, 5) + "U:001," + c.deleteCode + ":001," +
                  c.deleteCode + ":001");
  }
}

TEST_F(LedgerUploadsTest, DeletePathStatementAndFailedBatch) {
  for (const UpsertCase& c : kUpsertCases) {
    SCOPED_TRACE(c.name);
    if (&c != kUpsertCases) {
      TearDown();
      SetUp();
    }
    // Both sides hold the row, so the delete has something to remove at head office.
    test::execSql(store(), withValue(c.storeRow, "kept"));
    test::execSql(headOffice(), withValue(c.storeRow, "kept"));
    // Without HQSvrTrig the batch fails at its trigger insert, after the delete.
    test::execSql(headOffice(), "DROP TABLE HQSvrTrig");
    BranchTrigger = caseTrigger(c, c.deleteCode);
    EXPECT_FALSE(c.entry());
    EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing ", 0), 0u) << BranchTrigger.ReturnMsg;
    EXPECT_NE(BranchTrigger.ReturnMsg.find("HQSvrTrig"), std::string::npos);
    // The saved batch starts with the delete statement, with each module's own key columns and
    // quoting.
    EXPECT_EQ(errorFileFirstLine(), c.deleteStatement);
    // Rolled back: head office keeps the row.
    EXPECT_EQ(ho(std::string("SELECT Name FROM ") + c.table), "kept");
  }
}

TEST_F(LedgerUploadsTest, ChequeStatementText) {
  const UpsertCase& c = kUpsertCases[1];
  test::execSql(store(), withValue(c.storeRow, "first"));
  BranchTrigger = caseTrigger(c, "POSCQU");
  // Clears the SQL buffer so the update step leaves exactly one statement in gSQLMemo1.
  sg_ClearSQL();
  // The read and update steps are called on their own, outside sbr_POSCHE_Process.
  ASSERT_TRUE(sbr_POSCHE_ReadSourceData());
  ASSERT_TRUE(sbr_POSCHE_UpdateTarget());
  ASSERT_EQ(gSQLMemo1.count(), 1u);
  // One IF EXISTS … UPDATE … ELSE INSERT statement keyed on CO, Branch, Amount and TranDate, with
  // the amount quoted as text and missing columns sent as ''.
  EXPECT_EQ(gSQLMemo1[0],
            "IF EXISTS ( SELECT RECID FROM POSCHEQMST  WHERE [CO] = '01' AND [Branch] = '001' "
            "AND [Amount] = '150.75' AND [TranDate] =  '2026/12/13' )  UPDATE POSCHEQMST SET "
            "[Account] = '',[Name] = 'first',[CheqDate] = '',[Cheqno] = '000123',[CheqAccNo] = '',"
            "[CheqName] = '',[Cheqbank] = '',[Phone] = '',[Idno] = '',[Amount] = '150.75',[Supervisor] = '',"
            "[DocTxTp] = '',[DocNo] = '',[Tillno] = '',[DepositDate] = '',[Status] = '',[RescheduleDate] = '',"
            "[DTODate] = '',[DTOTime] = '',[DTOUser] = '',[DTOMacID] = '',[Comment] = '',[PDCIndicator] = '',"
            "[Depositslipno] = '' WHERE [CO] = '01' AND [Branch] = '001' AND [Amount] = '150.75' "
            "AND [TranDate] = '2026/12/13' ELSE INSERT INTO POSCHEQMST ( [CO],[Branch],[TranDate],[Account],"
            "[Name],[CheqDate],[Cheqno],[CheqAccNo],[CheqName],[Cheqbank],[Phone],[Idno],[Amount],[Supervisor],"
            "[DocTxTp],[DocNo],[Tillno],[DepositDate],[Status],[RescheduleDate],[DTODate],[DTOTime],[DTOUser],"
            "[DTOMacID],[Comment],[PDCIndicator],[Depositslipno] ) VALUES ( '01','001','2026/12/13','',"
            "'first','','000123','','','','','','150.75','','','','','','','','','','','','','','') ;");
  // The store read uses NOLOCK and the same four keys, one clause per line.
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM POSCHEQMST WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = '001'", " AND Amount = '150.75'",
                                      " AND TranDate = '2026/12/13'"}));
}

TEST_F(LedgerUploadsTest, VoucherOfAnotherBranchIsNeitherReadNorTouched) {
  test::execSql(store(), "INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[Name]) VALUES "
                         "('01','002','V1','theirs')");
  test::execSql(headOffice(), "INSERT INTO POSVouchers ([CO],[VoucherBranch],[Voucherno],[Name]) VALUES "
                              "('01','002','V1','theirs')");
  TTriggerRecord t = trigger("POSVCA");
  t.DocNo = "V1";
  BranchTrigger = t;
  // The trigger's branch is 001, so the 002 voucher is not read at the store.
  EXPECT_FALSE(sbr_POSVCA_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source POSVOUCHERS NOT FOUND : [01/001] [POSVCA] [V1]");
  BranchTrigger = t;
  BranchTrigger.TxTp = "POSVCD";
  // The delete for branch 001 succeeds and leaves the 002 voucher at head office.
  EXPECT_TRUE(sbr_POSVCA_Process());
  EXPECT_EQ(ho("SELECT VoucherBranch, Name FROM POSVouchers"), "002|theirs");
}

TEST_F(LedgerUploadsTest, DealsAreKeyedByLinkCodeUnderTheSharedDebtorBranch) {
  // For deals gSHDEB replaces the trigger's branch: the not-found message shows 01/B2, and the
  // rows are read and written under B2.
  gSHDEB = "B2";
  TTriggerRecord t = trigger("DEBDLA");
  t.Account = "A1";
  t.StockCode = "TEA";
  BranchTrigger = t;
  EXPECT_FALSE(sbr_DEBDLA_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source DEBDEALS NOT FOUND : [01/B2] [DEBDLA] [A1]");

  // Two link codes under the same account and stock code become two head-office rows, so LinkCode
  // is part of the key.
  for (const char* link : {"L1", "L2"}) {
    test::execSql(store(), std::string("INSERT INTO DEBDEALS ([CO],[Branch],[Account],[StockCode],[LinkCode],"
                                       "[Dealno]) VALUES ('01','B2','A1','TEA','") + link + "',1)");
    BranchTrigger = t;
    BranchTrigger.LinkCode = link;
    ASSERT_TRUE(sbr_DEBDLA_Process()) << BranchTrigger.ReturnMsg;
  }
  EXPECT_EQ(ho("SELECT Branch, LinkCode FROM DEBDEALS ORDER BY RecID"), "B2|L1,B2|L2");
  // The head-office trigger rows show 001, the trigger's branch, rather than B2.
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBDLA|A1|,0|01|001|DEBDLA|A1|");
}

class JournalsTest : public UploadTest {
 protected:
  // Journals are read and written under gSHDEB, here B2.
  void SetUp() override {
    UploadTest::SetUp();
    gSHDEB = "B2";
  }
  // Inserts journal J1 for A1 at B2 with TxNo 4; the Details text checks quote escaping.
  void addJournal(db::Connection& db, const std::string& txtp, double amount) {
    test::execSql(db, "INSERT INTO DEBTxan ([CO],[Branch],[Account],[TxTp],[DocNo],[Amount],[TxNo],[Details]) "
                      "VALUES ('01','B2','A1','" + txtp + "','J1'," + std::to_string(amount) + ",4,'Write ''off''')");
  }
  static TTriggerRecord journal(const std::string& txtp) {
    TTriggerRecord t = trigger(txtp);
    t.Account = "A1";
    t.DocNo = "J1";
    return t;
  }
};

TEST_F(JournalsTest, JournalIsInsertedOnceAndTheSecondCopyRefused) {
  addJournal(store(), "DEBJDR", 12.5);
  addJournal(store(), "DEBJCR", 3);
  // A debit and a credit share DocNo J1, yet both are inserted because TxTp tells them apart.
  for (const char* txtp : {"DEBJDR", "DEBJCR"}) {
    BranchTrigger = journal(txtp);
    ASSERT_TRUE(sbr_DEBJNL_Process()) << BranchTrigger.ReturnMsg;
    EXPECT_EQ(BranchTrigger.Status, "9");
  }
  EXPECT_EQ(ho("SELECT Branch, TxTp, DocNo, Amount, TxNo, Details FROM DEBTxan ORDER BY RecID"),
            "B2|DEBJDR|J1|12.5|4|Write 'off',B2|DEBJCR|J1|3|4|Write 'off'");
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBJDR|A1|J1,0|01|001|DEBJCR|A1|J1");

  // Sent again with another amount: refused on the five keys alone.
  test::execSql(store(), "UPDATE DEBTxan SET Amount = 99");
  BranchTrigger = journal("DEBJDR");
  EXPECT_FALSE(sbr_DEBJNL_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "Target Data Exists Already DEBJDR/A1 - J1");
  // Neither amount changes and no trigger row is added.
  EXPECT_EQ(ho("SELECT Amount FROM DEBTxan ORDER BY RecID"), "12.5,3");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "2");
  // The look-up query is closed after the refusal, and its text shows the five keys: CO, Branch
  // B2, Account, TxTp and DocNo.
  EXPECT_FALSE(gData->remQuery1.active());
  EXPECT_EQ(gData->remQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM DEBTxan WITH (NOLOCK) ", " WHERE CO = '01'",
                                      " AND Branch = 'B2'", " AND Account = 'A1'", " AND TxTp = 'DEBJDR'",
                                      " AND DocNo = 'J1'"}));
}

TEST_F(JournalsTest, MissingJournalAndFailedReads) {
  BranchTrigger = journal("DEBJCR");
  EXPECT_FALSE(sbr_DEBJNL_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[DEBJCR] - Source Journal not Found : J1");

  // The head-office look-up fails.
  addJournal(store(), "DEBJCR", 1);
  // Dropping DEBTxan at head office makes the existence check fail rather than find nothing.
  test::execSql(headOffice(), "DROP TABLE DEBTxan");
  BranchTrigger = journal("DEBJCR");
  EXPECT_FALSE(sbr_DEBJNL_Process());
  // Only the prefix is fixed; the database's reason follows the carriage return.
  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("[999999] SLQ Error Reading DEBTxan\r", 0), 0u);
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "0");
  bool logged = false;
  // The routine name and message must appear in some log line.
  for (const auto& line : ui_->log)
    logged = logged || line.find("[sbr_DEBJNL_FindTargetData]SQL Error Reading DEBTxan") != std::string::npos;
  EXPECT_TRUE(logged);
}

class ContactsTest : public UploadTest {
 protected:
  void SetUp() override {
    UploadTest::SetUp();
    // Contacts are read and written under gSHDEB, here B2.
    gSHDEB = "B2";
    // Head office holds five contacts of A1 (with priority and SMS flags) and one of A2.
    for (int i = 1; i <= 5; ++i)
      test::execSql(headOffice(), "INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[PrtySeq],[SMSTxans]) "
                                  "VALUES ('01','B2','A1','Old" + std::to_string(i) + "',1,'Y')");
    test::execSql(headOffice(), "INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name]) VALUES ('01','B2','A2','Other')");
  }
  // Every store contact has PrtySeq 3 and SMSTxans Y, so the tests can see that these are not
  // carried.
  void addStoreContacts(int count) {
    for (int i = 1; i <= count; ++i)
      test::execSql(store(), "INSERT INTO DEBContacts ([CO],[Branch],[Account],[Name],[Email],[PrtySeq],[SMSTxans]) "
                             "VALUES ('01','B2','A1','New" + std::to_string(i) + "','o''hara@example.com',3,'Y')");
  }
  // Sorted by account and name, so A2's row comes last and shows it was left alone.
  std::string hoContacts() {
    return ho("SELECT Account, Name, Email, PrtySeq, SMSTxans FROM DEBContacts ORDER BY Account, Name");
  }
  static TTriggerRecord contacts() {
    TTriggerRecord t = trigger("DEBACT");
    t.Account = "A1";
    return t;
  }
};

TEST_F(ContactsTest, ContactsAreReplacedWhole) {
  addStoreContacts(3);
  BranchTrigger = contacts();
  ASSERT_TRUE(sbr_DEBACT_Process()) << BranchTrigger.ReturnMsg;
  EXPECT_EQ(BranchTrigger.Status, "9");
  // Priority and SMS flags are not carried: head office's defaults.
  EXPECT_EQ(hoContacts(),
            "A1|New1|o'hara@example.com|0|,A1|New2|o'hara@example.com|0|,A1|New3|o'hara@example.com|0|,"
            "A2|Other||0|");
  // One trigger row for the whole set of contacts, with an empty DocNo.
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBACT|A1|");
}

TEST_F(ContactsTest, FailedUploadKeepsHeadOfficeContacts) {
  // Snapshot of the five old A1 contacts and A2's one, compared after each failure.
  const std::string before = hoContacts();
  // None left at the store.
  BranchTrigger = contacts();
  EXPECT_FALSE(sbr_DEBACT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[999999] Source DEBCONTACTS NOT FOUND : [01/B2] [DEBACT] [A1]");
  EXPECT_EQ(hoContacts(), before);

  // The trigger row cannot be built: nothing runs.
  addStoreContacts(2);
  BranchTrigger = contacts();
  // A blank TxTp makes building the trigger row fail before any SQL runs.
  BranchTrigger.TxTp = "";
  EXPECT_FALSE(sbr_DEBACT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "Error Creating HQSvrTrig SQL : 3 - Transaction Type is Blank");
  EXPECT_EQ(hoContacts(), before);

  // The batch fails at its last statement: the delete is rolled back with the inserts.
  test::execSql(headOffice(), "DROP TABLE HQSvrTrig");
  BranchTrigger = contacts();
  EXPECT_FALSE(sbr_DEBACT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg.rfind("SQL Error Writing Contacts : ", 0), 0u) << BranchTrigger.ReturnMsg;
  EXPECT_EQ(hoContacts(), before);
  // The saved batch starts with the delete of A1's contacts followed by the inserts, so one
  // failure undoes both.
  const std::string batch = os::readFile(gExePath + "SQL" + os::kPathSeparator + "SQLError-RemoteDB.TXT");
  EXPECT_EQ(batch.rfind("DELETE FROM DEBCONTACTS WHERE CO = '01' AND Branch  = 'B2' AND Account = 'A1' ;\n"
                        "INSERT INTO DEBCONTACTS ( [CO],[Branch],[DebtorType],[Account],[Title],[Name],",
                        0),
            0u)
      << batch;
}

TEST_F(LedgerUploadsTest, DriverRoutesEveryCode) {
  for (const char* txtp : {"POSVCA", "POSVCU", "POSVCD", "POSCQA", "POSCQU", "POSCQD", "DEBDLA", "DEBDLU",
                           "DEBDLD", "DEBJDR", "DEBJCR", "DEBACT"})
    queue(trigger(txtp));
  // Twelve codes queued with no store data: each add, update, journal and contacts trigger finds
  // nothing and gets Status 2, and each delete gets 9, which gives 229 three times and then 222.
  sbr_ReadSvrTrig();
  // Every code reached its module: the adds and journals find no source row, the
  // deletes succeed; none stays unhandled.
  EXPECT_EQ(rows(store(), "SELECT group_concat(Status, '') FROM (SELECT Status FROM SvrTrig ORDER BY RecID)"),
            "229229229222");
  // No row carries the driver's NOT Handled message.
  EXPECT_EQ(rows(store(), "SELECT COUNT(*) FROM SvrTrig WHERE ReturnMsg LIKE '%NOT Handled%'"), "0");
}

}  // namespace
}  // namespace qvn
