/*
 * Tests the debtor payment upload, which copies a payment document's DOCHeader, DOCDetails and
 * DOCPayments rows under the trigger's branch to head office, then adds an HQSvrTrig row. A driver
 * run under the DEBPMX code checks which columns travel and how the queries are shaped. Direct
 * calls to `sbr_DEBPMT_Process` cover a document kept under another branch, replacement of a copy
 * under the trigger's branch only, a refused batch and its statements, and read errors that name
 * the failing step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/upload/upload_fixture.h"
#include "upload/debtor_payments.h"

namespace qvn {
namespace {

class DebtorPaymentsTest : public test::UploadTest {
 protected:
  // A payment document of account D100 kept under `branch`, with the columns beyond
  // those that travel filled in.
  void addStorePayment(const std::string& txtp, const std::string& docNo, int detailLines,
                       const std::string& branch = "001") {
    // `detailLines` only fills the header's DetailLines column. Exactly one detail row and one
    // CASH payment of 250 are added whatever the count.
    test::execSql(store(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[TillNo],"
                  "[Name],[TotalIncl],[DetailLines],[DocDiscVAT],[DropSafe],[DispatchBranch],[OnlineAccount],"
                  "[Wallets]) VALUES ('01','" + branch + "','001','" + txtp + "','" + docNo +
                      "','D100','T1','Debtor One',250," + std::to_string(detailLines) +
                      ",1.5,40,'005','ONL1',9)");
    test::execSql(store(),
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[LineNo],[StockCode],"
                  "[LineTotal],[ManPrice],[DispatchBranch]) VALUES ('01','" + branch + "','" + txtp + "','" +
                      docNo + "','D100',1,'INV77',250,3.5,'005')");
    test::execSql(store(),
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[TillNo],[DocNo],[PayCode],[LineNo],"
                  "[Amount],[CardCVC]) VALUES ('01','" + branch + "','" + txtp + "','T1','" + docNo +
                      "','CASH',1,250,'999')");
  }
  // An earlier DEBPMT PMT1 copy with one line and one payment, kept under `branch` at head office.
  void addHeadOfficeCopy(const std::string& branch) {
    test::execSql(headOffice(),
                  "INSERT INTO DOCHeader ([CO],[Branch],[SourceBranch],[TxTp],[DocNo],[Account],[Name]) "
                  "VALUES ('01','" + branch + "','001','DEBPMT','PMT1','D100','OLD') ;"
                  "INSERT INTO DOCDetails ([CO],[Branch],[TxTp],[DocNo],[Account],[StockCode]) "
                  "VALUES ('01','" + branch + "','DEBPMT','PMT1','D100','OLDITEM') ;"
                  "INSERT INTO DOCPayments ([CO],[Branch],[TxTp],[DocNo],[PayCode],[Amount]) "
                  "VALUES ('01','" + branch + "','DEBPMT','PMT1','OLDPAY',1) ;");
  }
};

// The header claims 5 lines but only one exists, and the upload still succeeds.
TEST_F(DebtorPaymentsTest, PaymentReachesHeadOfficeWithoutALineCountCheck) {
  addStorePayment("DEBPMX", "PMT1", 5);
  addTrigger("DEBPMX", "D100", "PMT1");

  sbr_ReadSvrTrig();

  EXPECT_EQ(storeRow("Status || ReturnMsg"), "9Processed Successfully");
  // Columns after DocDiscVAT, and line columns from DispatchBranch on, keep the
  // value classes' reset values.
  EXPECT_EQ(ho("SELECT Branch, Account, Name, TotalIncl, DetailLines, DocDiscVAT, DropSafe, DispatchBranch, "
               "OnlineAccount, Wallets, ExportDoc FROM DOCHeader"),
            "001|D100|Debtor One|250|5|1.5|0|||0|N");
  // ManPrice travels, but the line's DispatchBranch arrives blank.
  EXPECT_EQ(ho("SELECT StockCode, LineTotal, ManPrice, DispatchBranch FROM DOCDetails"), "INV77|250|3.5|");
  // CardCVC is not carried, so head office gets it empty.
  EXPECT_EQ(ho("SELECT PayCode, Amount, CardCVC FROM DOCPayments"), "CASH|250|");
  EXPECT_EQ(hoTriggers(), "0|01|001|DEBPMX|D100|PMT1");

  using Lines = std::vector<std::string>;
  // The payment query sorts by [LineNo], and the head-office lookup on `remLoadQuery1` also reads
  // TranDate and SourceBranch.
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (Lines{"SELECT * FROM DOCHeader WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND Account = 'D100'", " AND TxTp = 'DEBPMX'", " AND DocNo = 'PMT1'"}));
  EXPECT_EQ(gData->vQuery3.sqlLines(),
            (Lines{"SELECT * FROM DOCPAYMENTS WITH (NOLOCK) ", " WHERE CO = '01'", " AND Branch = '001'",
                   " AND TXTP = 'DEBPMX'", " AND DOCNO = 'PMT1'", " ORDER BY [LineNo]"}));
  EXPECT_EQ(gData->remLoadQuery1.sqlLines(),
            (Lines{"SELECT RecID, TranDate, SourceBranch ", " FROM DOCHeader WITH (NOLOCK) ", " WHERE CO = '01'",
                   " AND Branch = '001'", " AND Account = 'D100'", " AND TxTp = 'DEBPMX'", " AND DocNo = 'PMT1'"}));
  // All three store queries are closed after the run.
  for (auto* q : {&gData->vQuery1, &gData->vQuery2, &gData->vQuery3}) EXPECT_FALSE(q->active()) << q->name();
}

// The trigger's branch is 001 but the document sits under 002, so the header lookup finds nothing
// and reports code 110004.
TEST_F(DebtorPaymentsTest, PaymentKeptUnderAnotherBranchIsNotFound) {
  addStorePayment("DEBPMT", "PMT1", 1, "002");
  setTrigger("DEBPMT", "D100", "PMT1");
  EXPECT_FALSE(sbr_DEBPMT_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110004] Source DocHeader NOT FOUND : [01/001] [D100] [DEBPMT] [PMT1]");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM DOCHeader"), "0");
}

// The deletes are scoped by branch, so the HO1 copy and its rows survive while the 001 copy is
// replaced.
TEST_F(DebtorPaymentsTest, CopyUnderTheTriggersBranchIsReplacedAndOneUnderAnotherKept) {
  addHeadOfficeCopy("001");
  addHeadOfficeCopy("HO1");
  addStorePayment("DEBPMT", "PMT1", 1);
  setTrigger("DEBPMT", "D100", "PMT1");

  ASSERT_TRUE(sbr_DEBPMT_Process());

  EXPECT_EQ(BranchTrigger.Status, "9");
  EXPECT_EQ(ho("SELECT Branch, Name FROM DOCHeader ORDER BY Branch"), "001|Debtor One,HO1|OLD");
  EXPECT_EQ(ho("SELECT Branch, StockCode FROM DOCDetails ORDER BY Branch"), "001|INV77,HO1|OLDITEM");
  EXPECT_EQ(ho("SELECT Branch, PayCode FROM DOCPayments ORDER BY Branch"), "001|CASH,HO1|OLDPAY");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM HQSvrTrig"), "1");
}

TEST_F(DebtorPaymentsTest, FailedBatchKeepsTheEarlierCopy) {
  addHeadOfficeCopy("001");
  addStorePayment("DEBPMT", "PMT1", 1);
  addTrigger("DEBPMT", "D100", "PMT1");

  // Returns the refused batch's statements. The message must start with the given text.
  const auto batch = failAtHeadOffice("SQL Error Writing Debtor Payment : ");

  EXPECT_EQ(ho("SELECT Name FROM DOCHeader"), "OLD");
  EXPECT_EQ(ho("SELECT StockCode FROM DOCDetails"), "OLDITEM");
  EXPECT_EQ(ho("SELECT PayCode FROM DOCPayments"), "OLDPAY");

  // The deletes under the trigger's branch, then the new copy and its trigger row.
  ASSERT_EQ(batch.size(), 7u);
  // The header delete also matches Account, while the detail and payment deletes match only CO,
  // Branch, TxTp and DocNo.
  EXPECT_EQ(batch[0],
            "DELETE FROM DOCHeader  WHERE CO = '01' AND Branch = '001' AND Account = 'D100' "
            "AND TxTp = 'DEBPMT' AND DocNo = 'PMT1' ;");
  EXPECT_EQ(batch[1],
            "DELETE FROM DOCDetails  WHERE CO = '01' AND Branch = '001' AND TxTp = 'DEBPMT' AND DocNo = 'PMT1' ;");
  EXPECT_EQ(batch[2],
            "DELETE FROM DOCPayments  WHERE CO = '01' AND Branch = '001' AND TxTp = 'DEBPMT' AND DocNo = 'PMT1' ;");
  EXPECT_EQ(batch[3].rfind("INSERT INTO DOCHeader ( [CO], [Branch], ", 0), 0u);
  EXPECT_EQ(batch[4].rfind("INSERT INTO DOCDetails ( [CO], [Branch], ", 0), 0u);
  EXPECT_EQ(batch[5].rfind("INSERT INTO DOCPayments ( [CO], [Branch], ", 0), 0u);
  // Built by the upload fixture's four-argument helper.
  EXPECT_EQ(batch[6], hqSvrTrigInsert("DEBPMT", "D100", "PMT1", "T-ONE"));
}

TEST_F(DebtorPaymentsTest, ReadErrorsNameTheModulesStep) {
  addStorePayment("DEBPMT", "PMT1", 1);
  // Each case names a table to drop, whether it lies at head office, and the expected message and
  // log line. The lambda resets the trigger before each run, since a failed run changes it.
  expectReadErrors(
      {
          {"DOCHeader", true, "[110005] SQL Error reading DOCHEADER",
           "[SysUploadDoc - sud_Validation] Error Reading DOCHEADER\r"},
          {"DOCPayments", false, "[110007] SQL Error Reading DOCPayments\r",
           "[sbr_DEBPMT_ReadSourceDoc] SQL Error Reading DOCPayments\r"},
          {"DOCDetails", false, "[110006] SQL Error Reading DOCDETAILS\r",
           "[sbr_DEBPMT_ReadSourceDoc] Error Reading DOCDetails\r"},
          {"DOCHeader", false, "[110005] SLQ Error Reading DOCHEADER\r",
           "[sbr_DEBPMT_ReadSourceDoc]SQL Error Reading DOCHEADER\r"},
      },
      [] {
        setTrigger("DEBPMT", "D100", "PMT1");
        return sbr_DEBPMT_Process();
      });
}

}  // namespace
}  // namespace qvn
