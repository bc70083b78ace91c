// The branches download: the company's branches in the store replaced by head office's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "download/branches.h"
#include "tests/download/download_test_fixture.h"

namespace qvn {
namespace {

using Rows = std::vector<std::string>;
using test::execSql;

// Each test starts from three store branches and three head-office branches; only company 01
// matches the trigger that setTrigger builds, so the company 02 rows show what the download must
// leave alone.
class BranchesTest : public test::DownloadTest {
 protected:
  // Every row gets phone 021, trading flag Y, short name "S" plus the branch code and website
  // "www", so a column the download does not write shows the store's default instead of "www".
  void addBranch(db::Connection& database, const std::string& co, const std::string& branch,
                 const std::string& name) {
    insert(database, "SysBranch",
           {{"CO", co}, {"Branch", branch}, {"BRName", name}, {"BRTel", "021"},
            {"TradingBranch", "Y"}, {"ShortName", "S" + branch}, {"BRWebSite", "www"}});
  }
  Rows branches() {
    return storeRows("SELECT CO, Branch, BRName, BRTel, TradingBranch, ShortName, BRWebSite "
                     "FROM SysBranch ORDER BY CO, Branch");
  }
  // The store's branches before each run.
  const Rows kBefore = {"01|001|Old one|021|Y|S001|www", "01|OLD|Closed|021|Y|SOLD|www",
                        "02|001|Other company|021|Y|S001|www"};
  void SetUp() override {
    DownloadTest::SetUp();
    addBranch(store(), "01", "001", "Old one");
    addBranch(store(), "01", "OLD", "Closed");
    addBranch(store(), "02", "001", "Other company");
    addBranch(headOffice(), "01", "003", "Third");
    // The apostrophes check that names are written with doubled quotes inside the statements.
    addBranch(headOffice(), "01", "001", "O'Brien's Store");
    addBranch(headOffice(), "02", "009", "Not this company");
  }
};

TEST_F(BranchesTest, TheCompanysBranchesBecomeHeadOfficesAndOtherCompaniesKeepTheirs) {
  // Both transaction types run the same download, and the second pass over an already replaced
  // store must give the same rows: OLD is gone, 003 is added, 02/009 is never copied, and
  // BRWebSite is empty because it is not in the insert's column list.
  for (const char* txTp : {"SYSBR1", "SYSBRX"}) {
    setTrigger(txTp);
    ASSERT_TRUE(sysbr_Process()) << txTp;
    EXPECT_EQ(HeadOfficeTrigger.Status, "9");
    // The columns the download does not write keep the store's defaults.
    EXPECT_EQ(branches(), (Rows{"01|001|O'Brien's Store|021|Y|S001|", "01|003|Third|021|Y|S003|",
                                "02|001|Other company|021|Y|S001|www"}));
  }
}

TEST_F(BranchesTest, NoBranchOrAFailedReadChangesNothing) {
  // Only company 01's rows go, so head office still holds 02/009; the read must filter by the
  // trigger's company to find nothing.
  execSql(headOffice(), "DELETE FROM SysBranch WHERE CO = '01' ;");
  setTrigger("SYSBR1");
  EXPECT_FALSE(sysbr_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[SYSBR1] - Source Data not Found : Company - 01");
  EXPECT_TRUE(ui_->logged("[SYSBR1] - Source Data not Found : Company - 01"));
  EXPECT_EQ(branches(), kBefore);

  // The trigger is not reset, so the same SYSBR1 row runs again; the read error is logged under
  // its own text while the trigger still gets the not-found message.
  execSql(headOffice(), "DROP TABLE SysBranch ;");
  EXPECT_FALSE(sysbr_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[SYSBR1] - Source Data not Found : Company - 01");
  EXPECT_TRUE(loggedStartingWith(std::string("[SysBranch-sysbr_GetSourceData] : ERROR - Reading SYSBRANCH 01") + CR));
  EXPECT_EQ(branches(), kBefore);
}

TEST_F(BranchesTest, AFailedInsertKeepsTheEarlierBranches) {
  // Without ShortName every insert fails while the delete alone would succeed, so the unchanged
  // rows show the delete and the inserts are kept or lost together.
  execSql(store(), "ALTER TABLE SysBranch DROP COLUMN ShortName ;");
  setTrigger("SYSBR1");

  EXPECT_FALSE(sysbr_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "ERROR Writing New Branch Records");
  EXPECT_EQ(storeRows("SELECT CO, Branch, BRName FROM SysBranch ORDER BY CO, Branch"),
            (Rows{"01|001|Old one", "01|OLD|Closed", "02|001|Other company"}));
  // The batch held the delete and one insert per branch, in Branch order.
  EXPECT_TRUE(errorFileHolds("DELETE FROM SYSBranch  WHERE CO = '01'"));
  EXPECT_TRUE(errorFileHolds(
      "INSERT INTO SYSBRANCH ( [CO],[Branch],[BRName],[BRBusAddress1],[BRBusAddress2],[BRBusAddress3],"
      "[BRBusAddress4],[BRPostAddress1],[BRPostAddress2],[BRPostAddress3],[BRPostAddress4],[BRTel],"
      "[BRFax],[BREmail],[TradingBranch],[BranchCategory],[BranchType],[Online],[ShortName] ) VALUES ( "
      "'01','001','O''Brien''s Store','','','','','','','','','021','','','Y','','','','S001')"));
  // Head office got 003 before 001, so 001's insert coming first shows the source rows are taken
  // in Branch order.
  EXPECT_LT(storeErrorFile().find("'001','O''Brien"), storeErrorFile().find("'003','Third'"));
}

}  // namespace
}  // namespace qvn
