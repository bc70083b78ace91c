// The laybye customers download and the laybye transfer: what reaches the store's
// customers, lines and transactions, and what a missing row or a failure leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/laybye_customer.h"
#include "download/laybye_customers.h"
#include "download/laybye_transfer.h"
#include "tests/download/download_test_fixture.h"

namespace qvn {
namespace {

using Rows = std::vector<std::string>;
using test::execSql;

// Writes laybye customers into either database and reads the store's customers back as one string
// of bracketed rows.
class LaybyeTest : public test::DownloadTest {
 protected:
  // Company defaults to 01 and IDNo is "ID-" plus the number, so an IDNo still in that form shows
  // a row the download did not rewrite from changed data.
  void addCustomer(db::Connection& database, const std::string& branch, const std::string& custNo,
                   const std::string& name, const std::string& co = "01") {
    insert(database, "POSLBCust",
           {{"CO", co}, {"Branch", branch}, {"LBCustNo", custNo}, {"Name", name},
            {"Address1", "1 Main Rd"}, {"CellPhone", "082"}, {"IDNo", "ID-" + custNo},
            {"DTODate", "2026/12/01"}, {"DTOUser", "HO"}});
  }
  std::string customers() {
    std::string out;
    for (const auto& r : storeRows("SELECT CO, Branch, LBCustNo, Name, IDNo, DTOUser FROM POSLBCust "
                                   "ORDER BY CO, Branch, LBCustNo"))
      out += "[" + r + "]";
    return out;
  }
};

// ---- laybye customers ----

TEST_F(LaybyeTest, ACustomerOfThisBranchIsInsertedThenUpdatedInPlace) {
  // Head office holds only C1 of branch 001; the store's C2 and company 02's C1 must survive,
  // showing the write is keyed by company, branch and number.
  addCustomer(headOffice(), "001", "C1", "O'Neil");
  addCustomer(store(), "001", "C2", "Other customer");
  addCustomer(store(), "001", "C1", "Stays", "02");
  // The trigger's account field carries the customer number.
  setTrigger("POSLBC", {.account = "C1"});

  ASSERT_TRUE(shq_LBC_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(customers(), "[01|001|C1|O'Neil|ID-C1|HO][01|001|C2|Other customer|ID-C2|HO][02|001|C1|Stays|ID-C1|HO]");

  // The update hits every head-office row; the second run must change C1 in place and add no row.
  execSql(headOffice(), "UPDATE POSLBCust SET Name = 'Renamed', IDNo = 'X9' ;");
  ASSERT_TRUE(shq_LBC_Process());
  EXPECT_EQ(customers(), "[01|001|C1|Renamed|X9|HO][01|001|C2|Other customer|ID-C2|HO][02|001|C1|Stays|ID-C1|HO]");
}

TEST_F(LaybyeTest, TheCustomerUpsertIsOneStatementKeyedByCompanyNumberAndBranch) {
  addCustomer(headOffice(), "001", "C'1", "O'Neil");
  setTrigger("POSLBC", {.account = "C'1"});
  ASSERT_TRUE(shq_LBC_Process());  // takes the trigger's customer number
  // Calling the read directly after the process loads the head-office customer into remQuery1, the
  // query the statement builder is given to take its values from.
  ASSERT_TRUE(download::slbc_ReadSourceData());

  // Key values are quoted with doubled apostrophes, so C'1 becomes 'C''1'.
  const std::string where = " WHERE CO = '01' AND LBCustNo = 'C''1' AND Branch = '001'";
  // The upsert is a single IF EXISTS, UPDATE, ELSE INSERT; the UPDATE sets every column but the
  // three keys, spelling the ID column as the third field given, while the INSERT lists the keys
  // first and the values in the same order.
  EXPECT_EQ(laybyeCustomerStatement({"POSLBCUST", "POSLBCUST", "IDno", ","}, where, "01", "001", "C'1",
                                    gData->remQuery1),
            "IF EXISTS ( SELECT RECID FROM POSLBCUST" + where +
                " ) UPDATE POSLBCUST SET [Name] = 'O''Neil',[Address1] = '1 Main Rd',[Address2] = '',"
                "[Address3] = '',[Address4] = '',[HomePhone] = '',[WorkPhone] = '',[CellPhone] = '082',"
                "[IDno] = 'ID-C''1',[DTODate] = '2026/12/01',[DTOTime] = '',[DTOUser] = 'HO',"
                "[DTOMacID] = ''" + where +
                " ELSE INSERT INTO POSLBCUST ( [CO],[Branch],[Lbcustno],[Name],[Address1],[Address2],"
                "[Address3],[Address4],[HomePhone],[WorkPhone],[CellPhone],[Idno],[DTODate],[DTOTime],"
                "[DTOUser],[DTOMacID] ) VALUES ( '01','001','C''1','O''Neil','1 Main Rd','','','','','',"
                "'082','ID-C''1','2026/12/01','','HO','')");
}

TEST_F(LaybyeTest, ACustomerOfAnotherBranchIsNotFoundAndNamedTwice) {
  // The customer exists at head office only under branch 002, so from trigger branch 001 it is not
  // found; status stays 5 and nothing reaches the store.
  addCustomer(headOffice(), "002", "C1", "Elsewhere");
  setTrigger("POSLBC", {.account = "C1"});

  EXPECT_FALSE(shq_LBC_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Laybye Customer NOT FOUND at Branch : [01 C1] C1");
  EXPECT_EQ(customers(), "");
}

TEST_F(LaybyeTest, AFailedCustomerReadIsShownAndNamed) {
  // The failed read gives a plain trigger message, while the database detail goes to a single
  // dialog from slbc_ReadSourceData whose text starts with CR, the table line and another CR.
  execSql(headOffice(), "DROP TABLE POSLBCust ;");
  setTrigger("POSLBC", {.account = "C1"});

  EXPECT_FALSE(shq_LBC_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Reading Source POSLBCust");
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "999999");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(std::string(CR) + "SQL Error on Table: POSLBCust :-" + CR, 0), 0u);
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "slbc_ReadSourceData");
}

TEST_F(LaybyeTest, AFailedCustomerWriteKeepsTheStoreRowAndGivesTheReason) {
  addCustomer(headOffice(), "001", "C1", "New name");
  addCustomer(store(), "001", "C1", "Old name");
  // The store lacks DTOMacID, which the upsert sets, so the write fails and the existing C1 keeps
  // its old name; the message has the database's reason after its prefix.
  execSql(store(), "ALTER TABLE POSLBCust DROP COLUMN DTOMacID ;");
  setTrigger("POSLBC", {.account = "C1"});

  EXPECT_FALSE(shq_LBC_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Writing POSLBCust : ", 0), 0u);
  EXPECT_GT(HeadOfficeTrigger.ReturnMsg.size(), std::string("SQL Error Writing POSLBCust : ").size());
  EXPECT_EQ(customers(), "[01|001|C1|Old name|ID-C1|HO]");
}

// ---- laybye transfer ----

class LaybyeTransferTest : public LaybyeTest {
 protected:
  // Branch 002's customers C1 (laybyes L1 and L2) and C2 (no laybye); C3 of branch 003.
  void SetUp() override {
    // C2 is added before C1, head office has laybyes L1 and L2 for C1 of branch 002, and the
    // trigger's stock code names 002 as the branch to move from.
    LaybyeTest::SetUp();
    addCustomer(headOffice(), "002", "C2", "Second");
    addCustomer(headOffice(), "002", "C1", "First");
    addCustomer(headOffice(), "003", "C3", "Third");
    addHeader("002", "C1", "L1");
    addHeader("002", "C1", "L2");
    addHeader("003", "C3", "L3");
    addLine("002", "L1", 1, "S1");
    addLine("002", "L1", 2, "S2");
    addLine("002", "L2", 1, "S3");
    addLine("003", "L1", 9, "NOT-MINE");  // another branch's laybye of the same number
    addTxan("002", "L1", "DEP", "100.5");
    addTxan("009", "L1", "PAY", "20");     // any branch's transaction of the number travels
    addTxan("002", "L2", "DEP", "7");
    setTrigger("POSLBX", {.stockCode = "002"});
  }
  void addHeader(const std::string& branch, const std::string& custNo, const std::string& lbNo) {
    insert(headOffice(), "POSLBHead",
           {{"CO", "01"}, {"Branch", branch}, {"LBCustNo", custNo}, {"LBNo", lbNo}});
  }
  // SourceBranch is set to the line's own branch, so the copied lines show 002 there while their
  // Branch becomes 001.
  void addLine(const std::string& branch, const std::string& lbNo, int lineNo, const std::string& stock) {
    insert(headOffice(), "POSLBDetail",
           {{"CO", "01"}, {"Branch", branch}, {"TxTp", "PLB"}, {"DocNo", lbNo},
            {"LineNo", std::to_string(lineNo)}, {"StockCode", stock}, {"Quantity", "1.5"},
            {"SourceBranch", branch}, {"Units", "3"}});
  }
  // Every transaction is C1's; only branch, laybye number, type and amount vary.
  void addTxan(const std::string& branch, const std::string& lbNo, const std::string& txTp,
               const std::string& amount) {
    insert(headOffice(), "POSLBTxan",
           {{"CO", "01"}, {"Branch", branch}, {"LBCustNo", "C1"}, {"LBNo", lbNo}, {"TxTp", txTp},
            {"TxanDate", "2026/12/01"}, {"Amount", amount}, {"AP", "202612"}, {"Details", "d"}});
  }
  Rows lines() {
    return storeRows("SELECT CO, Branch, DocNo, LineNo, StockCode, Quantity, Units, SourceBranch "
                     "FROM POSLBDetail ORDER BY DocNo, LineNo");
  }
  Rows txans() {
    return storeRows("SELECT CO, Branch, LBCustNo, LBNo, TxTp, Amount, AP FROM POSLBTxan "
                     "ORDER BY LBNo, TxTp");
  }
};

// All three lines of branch 002 are rewritten under 001 with quantity, units and source branch
// kept; branch 003's L1 line is absent.
const Rows kLines = {"01|001|L1|1|S1|1.5|3|002", "01|001|L1|2|S2|1.5|3|002", "01|001|L2|1|S3|1.5|3|002"};
// Each transaction is rewritten under branch 001 with customer C1 and its type, amount and period
// kept.
const Rows kTxans = {"01|001|C1|L1|DEP|100.5|202612", "01|001|C1|L1|PAY|20|202612",
                     "01|001|C1|L2|DEP|7|202612"};

TEST_F(LaybyeTransferTest, EveryCustomerOfTheSourceBranchMovesUnderThisBranchAndTwiceHoldsOneCopy) {
  ASSERT_TRUE(shq_LBX_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  // Progress is logged per customer as position over total, two customers here.
  EXPECT_TRUE(ui_->logged("[POSLBX] Transfering Laybyes : 1/2"));
  EXPECT_TRUE(ui_->logged("[POSLBX] Transfering Laybyes : 2/2"));
  EXPECT_EQ(customers(), "[01|001|C1|First|ID-C1|HO][01|001|C2|Second|ID-C2|HO]");
  EXPECT_EQ(lines(), kLines);
  EXPECT_EQ(txans(), kTxans);
  // Laybye headers are read but never written to the store.
  EXPECT_EQ(test::selectValue(store(), "SELECT COUNT(*) FROM POSLBHead"), "0");

  // Changing one head-office amount and running again shows a second copy replaces the first:
  // lines are not doubled because the laybye's lines are deleted before being inserted, and the
  // transaction is updated in place through its IF EXISTS key.
  execSql(headOffice(), "UPDATE POSLBTxan SET Amount = 101 WHERE Branch = '002' AND LBNo = 'L1' ;");
  ASSERT_TRUE(shq_LBX_Process());
  EXPECT_EQ(lines(), kLines);
  EXPECT_EQ(txans(), (Rows{"01|001|C1|L1|DEP|101|202612", "01|001|C1|L1|PAY|20|202612",
                           "01|001|C1|L2|DEP|7|202612"}));
  // Head office keeps its rows under the source branch.
  EXPECT_EQ(test::selectValue(headOffice(), "SELECT COUNT(*) FROM POSLBCust WHERE Branch = '001'"), "0");
}

TEST_F(LaybyeTransferTest, ANamedCustomerMovesAlone) {
  // With an account in the trigger only that customer moves; C2 has no laybye, so no line is
  // written.
  setTrigger("POSLBX", {.stockCode = "002", .account = "C2"});
  ASSERT_TRUE(shq_LBX_Process());
  EXPECT_EQ(customers(), "[01|001|C2|Second|ID-C2|HO]");
  EXPECT_EQ(lines(), Rows{});
}

TEST_F(LaybyeTransferTest, NoCustomerOrAFailedCustomerReadFails) {
  // C9 does not exist at branch 002; the message names branch and customer in brackets and the
  // customer again.
  setTrigger("POSLBX", {.stockCode = "002", .account = "C9"});
  EXPECT_FALSE(shq_LBX_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "NO Laybye Customers NOT FOUND for Branch : [002 C9] C9");

  // After the table drop the message is the prefix followed by the database's reason, and no
  // customer is written.
  execSql(headOffice(), "DROP TABLE POSLBCust ;");
  setTrigger("POSLBX", {.stockCode = "002"});
  EXPECT_FALSE(shq_LBX_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Reading Source POSLBCust : ", 0), 0u);
  EXPECT_GT(HeadOfficeTrigger.ReturnMsg.size(), std::string("SQL Error Reading Source POSLBCust : ").size());
  EXPECT_EQ(customers(), "");
}

// A customer whose laybyes cannot all be read is not written; the others still are.
TEST_F(LaybyeTransferTest, AFailedLaybyeReadLeavesThatCustomerOutAndNamesIt) {
  // Per case: the head-office table to break, the customers named as not transferred, the dialogs
  // expected and the store's customers afterwards.
  struct Case {
    std::string table;
    std::string notTransferred;
    std::size_t dialogs;
    std::string written;
  };
  // C2 has no laybye, so only the header read touches it.
  for (const Case& c : {Case{"POSLBHead", "C1, C2", 2, ""},
                        Case{"POSLBDetail", "C1", 1, "[01|001|C2|Second|ID-C2|HO]"},
                        Case{"POSLBTxan", "C1", 1, "[01|001|C2|Second|ID-C2|HO]"}}) {
    SCOPED_TRACE(c.table);
    // The loop runs inside one test, so the store's copied rows, the dialogs and the trigger are
    // reset before each case and the renamed table is restored at its end.
    execSql(store(), "DELETE FROM POSLBCust ; DELETE FROM POSLBDetail ; DELETE FROM POSLBTxan ;");
    execSql(headOffice(), "ALTER TABLE " + c.table + " RENAME TO Gone ;");
    ui_->systemErrors.clear();
    setTrigger("POSLBX", {.stockCode = "002"});

    EXPECT_FALSE(shq_LBX_Process());
    ASSERT_EQ(ui_->systemErrors.size(), c.dialogs);
    // The reason is the first failed read's, as its dialog showed it.
    EXPECT_EQ(HeadOfficeTrigger.ReturnMsg,
              "[POSLBX] Laybye Customers NOT Transferred : " + c.notTransferred + ui_->systemErrors[0].xMessage);
    // The first dialog carries the database's missing-table text, under routine
    // shq_LBX_Process_Laybyes and number 999999.
    EXPECT_NE(ui_->systemErrors[0].xMessage.find("no such table: " + c.table), std::string::npos);
    EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "999999");
    EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(CR + ("SQL Error on Table: " + c.table + " :-") + CR, 0), 0u);
    EXPECT_EQ(ui_->systemErrors[0].xRoutine, "shq_LBX_Process_Laybyes");
    EXPECT_EQ(customers(), c.written);
    // Lines and transactions stay empty in every case, C2 having none to write.
    EXPECT_EQ(lines(), Rows{});
    EXPECT_EQ(txans(), Rows{});
    execSql(headOffice(), "ALTER TABLE Gone RENAME TO " + c.table + " ;");
  }
}

TEST_F(LaybyeTransferTest, AFailedCustomerBatchWritesNothingOfThatCustomer) {
  // Only the transaction upsert lacks DTOMacID; C2 has no transactions, so it is still written
  // while all of C1's batch is lost.
  execSql(store(), "ALTER TABLE POSLBTxan DROP COLUMN DTOMacID ;");

  EXPECT_FALSE(shq_LBX_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg,
            "[POSLBX] Laybye Customers NOT Transferred : C1" + std::string(CR) +
                "table POSLBTxan has no column named DTOMacID");
  EXPECT_EQ(customers(), "[01|001|C2|Second|ID-C2|HO]");
  EXPECT_EQ(lines(), Rows{});
  // The failed batch, as kept in the error file: the earlier lines go, then each line
  // and each transaction of the laybye.
  EXPECT_TRUE(errorFileHolds("DELETE FROM POSLBDetail WHERE CO = '01' AND Branch = '001' AND DocNo = 'L1'"));
  // The transaction key is company, laybye number, date, type and the new branch 001, so the same
  // transaction downloaded again updates its row.
  const std::string txanKey =
      " WHERE CO = '01' AND LBNo = 'L2' AND TxanDate = '2026/12/01' AND TxTp = 'DEP' AND Branch = '001'";
  EXPECT_TRUE(errorFileHolds(
      "IF EXISTS ( SELECT RECID FROM POSLBTxan" + txanKey +
      " ) UPDATE POSLBTxan SET [Details] = 'd',[Reference] = '',[Amount] = '7',[DrCr] = '',[AP] = '202612',"
      "[DTODate] = '',[DTOTime] = '',[DTOUser] = '',[DTOMacID] = ''" + txanKey +
      " ELSE INSERT INTO POSLBTxan ( [CO],[Branch],[Lbcustno],[Lbno],[TxTp],[TxanDate],[Details],"
      "[Reference],[Amount],[DrCr],[AP],[DTODate],[DTOTime],[DTOUser],[DTOMacID] ) VALUES ( '01','001',"
      "'C1','L2','DEP','2026/12/01','d','','7','','202612','','','','')"));
  const std::string saved = storeErrorFile();
  // The line insert is found first and its values are searched for from there, so both parts
  // belong to one statement, carrying L2 and stock S3 with an empty till number.
  const auto line = saved.find("INSERT INTO POSLBDetail ( [CO],[Branch],[TxTp],[Tillno],[DocNo],");
  ASSERT_NE(line, std::string::npos);
  EXPECT_NE(saved.find(",[Loyaltypnts],[PickQty],[Pickbox] ) VALUES ( '01','001','PLB','','L2','',"
                       "'','1','S3',", line),
            std::string::npos);
}

}  // namespace
}  // namespace qvn
