/*
 * Tests the laybye customer upload, which copies the store's POSLBCust row for the trigger's
 * customer number to head office as one update-or-insert statement, followed by an HQSvrTrig row.
 * A driver run shows a new customer inserted and a known one updated in place under its own branch
 * only. Direct calls to `sbr_LBC_Process` cover a refused batch and its statements, a missing
 * customer, a refused trigger row, and a store read error reported as a system error.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/upload/upload_fixture.h"
#include "upload/laybye_customers.h"

namespace qvn {
namespace {

class LaybyeCustomersTest : public test::UploadTest {
 protected:
  // Adds customer `custNo` under branch 001. The name is pasted as given, so quotes must be
  // doubled by the caller.
  void addStoreCustomer(const std::string& custNo, const std::string& name) {
    test::execSql(store(),
                  "INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[Address1],[CellPhone],[IDNo],"
                  "[DTODate],[DTOUser]) VALUES ('01','001','" + custNo + "','" + name +
                      "','1 Main Rd','0821234567','8001015009087','2026/12/13','CLERK')");
  }
};

TEST_F(LaybyeCustomersTest, NewCustomerIsInsertedAndAKnownOneUpdated) {
  addStoreCustomer("C1", "O''Neil");
  addTrigger("POSLBC", "C1", "");
  // Head office knows C2 already, under this branch and under another one.
  addStoreCustomer("C2", "New Name");
  test::execSql(headOffice(),
                "INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name],[WorkPhone]) VALUES "
                "('01','001','C2','Old Name','011') ;"
                "INSERT INTO POSLBCust ([CO],[Branch],[LBCustNo],[Name]) VALUES ('01','002','C2','Other') ;");
  addTrigger("POSLBC", "C2", "");

  sbr_ReadSvrTrig();

  // Checks both queue rows, which are the first and second RecID.
  for (int rec : {1, 2}) EXPECT_EQ(storeRow("Status || ReturnMsg", rec), "9Processed Successfully");
  // C2 under 001 is updated in place and stays first by RecID. Its WorkPhone "011" becomes blank
  // because the store row has none. The 002 row is untouched, and C1 is inserted last.
  EXPECT_EQ(ho("SELECT Branch, LBCustNo, Name, Address1, CellPhone, IDNo, WorkPhone, DTODate, DTOUser "
                   "FROM POSLBCust ORDER BY RecID"),
            "001|C2|New Name|1 Main Rd|0821234567|8001015009087||2026/12/13|CLERK,"
            "002|C2|Other||||||,"
            "001|C1|O'Neil|1 Main Rd|0821234567|8001015009087||2026/12/13|CLERK");
  EXPECT_EQ(ho("SELECT TxTp, Account, CreateUser FROM HQSvrTrig ORDER BY RecID"),
            "POSLBC|C1|SYSTEM,POSLBC|C2|SYSTEM");
  EXPECT_FALSE(gData->vQuery1.active());
}

// Nothing reaches head office: neither the customer nor its trigger row.
TEST_F(LaybyeCustomersTest, FailedBatchWritesNeitherCustomerNorTriggerRow) {
  addStoreCustomer("C1", "Ann");
  addTrigger("POSLBC", "C1", "");

  // The message is the execute routine's reason alone.
  const auto batch = failAtHeadOffice("");

  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBCust"), "0");
  // The failure leaves `gErrorMessage` empty.
  EXPECT_TRUE(gErrorMessage.empty());
  ASSERT_EQ(batch.size(), 2u);
  // The match includes Branch, and the update part sets only non-key columns. The insert part
  // carries all sixteen columns.
  EXPECT_EQ(batch[0],
            "IF EXISTS ( SELECT RECID FROM POSLBCust WHERE CO = '01' AND LBCustNo = 'C1' AND Branch = '001' ) "
            "UPDATE POSLBCUST SET [Name] = 'Ann',[Address1] = '1 Main Rd',[Address2] = '',[Address3] = '',"
            "[Address4] = '',[HomePhone] = '',[WorkPhone] = '',[CellPhone] = '0821234567',"
            "[IDno] = '8001015009087',[DTODate] = '2026/12/13',[DTOTime] = '',[DTOUser] = 'CLERK',"
            "[DTOMacID] = '' WHERE CO = '01' AND LBCustNo = 'C1' AND Branch = '001' ELSE "
            "INSERT INTO POSLBCUST ( [CO], [Branch], [Lbcustno], [Name], [Address1], [Address2], [Address3], "
            "[Address4], [HomePhone], [WorkPhone], [CellPhone], [Idno], [DTODate], [DTOTime], [DTOUser], "
            "[DTOMacID] ) VALUES ( '01','001','C1','Ann','1 Main Rd','','','','','','0821234567',"
            "'8001015009087','2026/12/13','','CLERK','') ;");
  EXPECT_EQ(batch[1], hqSvrTrigInsert("POSLBC", "C1", "", "T-ONE"));
}

TEST_F(LaybyeCustomersTest, MissingCustomerReadErrorAndRefusedTriggerRow) {
  // A blank customer number looks for a blank one.
  setTrigger("POSLBC", "", "");
  EXPECT_FALSE(sbr_LBC_Process());
  // The blank customer number produces a message that ends with nothing after the colon.
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110001] Laybye Customer NOT FOUND at Branch : ");
  EXPECT_EQ(gData->vQuery1.sqlLines(),
            (std::vector<std::string>{"SELECT * FROM POSLBCust WITH (NOLOCK)", " WHERE CO = '01'",
                                      " AND Branch = '001'", " AND LBCustNo = ''"}));

  // A row that the trigger builder refuses: nothing is written.
  addStoreCustomer("C1", "Ann");
  // A blank TxTp makes the trigger builder refuse with code 3, so the customer row is not sent
  // either.
  setTrigger("", "C1", "");
  EXPECT_FALSE(sbr_LBC_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110003] Error Generating HQSvrTrig: 3 - Transaction Type is Blank");
  EXPECT_EQ(ho("SELECT COUNT(*) FROM POSLBCust"), "0");

  test::execSql(store(), "DROP TABLE POSLBCust");
  setTrigger("POSLBC", "C1", "");
  // The read failure is reported once as system error 110002 from `slbc_ReadSourceData`. It leaves
  // Status at 5 and the query closed.
  EXPECT_FALSE(sbr_LBC_Process());
  EXPECT_EQ(BranchTrigger.ReturnMsg, "[110002]SQL Error Reading Source POSLBCust");
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "110002");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind("\rSQL Error on Table: POSLBCust :-\r", 0), 0u)
      << ui_->systemErrors[0].xMessage;
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "slbc_ReadSourceData");
  EXPECT_EQ(BranchTrigger.Status, "5");
  EXPECT_FALSE(gData->vQuery1.active());
}

}  // namespace
}  // namespace qvn
