// The sales representatives, assemblers and messages downloads: the store's rows of the
// company (and module) replaced by head office's.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "download/sys_lists.h"
#include "tests/download/download_test_fixture.h"

namespace qvn {
namespace {

using Rows = std::vector<std::string>;
using test::execSql;

struct ListCase {
  const char* name;
  std::string txTp;
  std::function<bool()> entry;
  std::string moduleCode;  // the trigger's StockCode
  std::string storeRows;   // SQL putting the store's rows in
  std::string hoRows;      // SQL putting head office's rows in
  std::string select;      // the store's rows, in order
  Rows before;
  Rows after;
  std::string notFound;
  std::string readError;
  std::string insertFailed;
  std::string dropColumn;  // a store column whose loss fails the insert
  std::string statement;   // the insert of head office's first row
  std::string deletes;     // the delete ahead of it in the same batch
  friend void PrintTo(const ListCase& c, std::ostream* os) { *os << c.name; }
};

class SysListsTest : public test::DownloadTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    execSql(store(), GetParam().storeRows);
    execSql(headOffice(), GetParam().hoRows);
    setTrigger(GetParam().txTp, {.stockCode = GetParam().moduleCode});
  }
  Rows rowsNow() { return storeRows(GetParam().select); }
};

// Each kind must end with status "9" and exactly the after rows: company 02's rows stay, and
// company 01's are head office's rows, with a NULL SaprepCode stored as 0 (for example
// "01|001|R1|O'Brien|0|Y").
TEST_P(SysListsTest, TheCompanysRowsBecomeHeadOfficesAndOthersStay) {
  const ListCase& c = GetParam();
  // ASSERT stops the test before the row check when the download fails, and prints its ReturnMsg.
  ASSERT_TRUE(c.entry()) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(rowsNow(), c.after);
}

// Two failures in turn: head office has no rows of company 01, and then the head-office table is
// gone entirely.
TEST_P(SysListsTest, NoHeadOfficeRowsOrAFailedReadChangesNothing) {
  const ListCase& c = GetParam();
  // Every head-office row of every kind is company 01's, so this delete leaves the read with
  // nothing to find.
  execSql(headOffice(), "DELETE FROM " + std::string(c.name) + " WHERE CO = '01' ;");
  EXPECT_FALSE(c.entry());
  // The message is the trigger type in brackets, then the kind's own text, for example "[SYSREP] -
  // Source Salesrep Data not Found".
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[" + c.txTp + "] - " + c.notFound);
  EXPECT_TRUE(ui_->logged(HeadOfficeTrigger.ReturnMsg));
  EXPECT_EQ(rowsNow(), c.before);

  // Dropping the table makes the read itself fail, not just come back empty.
  execSql(headOffice(), "DROP TABLE " + std::string(c.name) + " ;");
  EXPECT_FALSE(c.entry());
  // The logged line starts with the read-error text and the module code, then CR and the reason.
  // For the reps and assemblers the module code is empty, so CR follows ": " directly.
  EXPECT_TRUE(loggedStartingWith(c.readError + c.moduleCode + CR));
  // A failed read still leaves the not-found message as ReturnMsg and the store rows untouched.
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[" + c.txTp + "] - " + c.notFound);
  EXPECT_EQ(rowsNow(), c.before);
}

// A store column that one insert needs is dropped, so head office's first row cannot be added
// after the company's rows have been deleted in the same batch.
TEST_P(SysListsTest, AFailedInsertKeepsTheEarlierRows) {
  const ListCase& c = GetParam();
  execSql(store(), "ALTER TABLE " + std::string(c.name) + " DROP COLUMN " + c.dropColumn + " ;");
  EXPECT_FALSE(c.entry());
  // Status "5" marks a failed write, unlike the "9" of success.
  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  // The insert-failed text ends with the company code, for example "SQL Error Adding Target
  // Salesreps for Company: 01".
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, c.insertFailed + "01");
  // The delete must not stick, so the table still holds every seeded row. For the messages that
  // includes the STK row, which lies outside select: 2 + 1 = 3. The reps and assemblers, with no
  // module code, give 2 + 0 = 2.
  EXPECT_EQ(test::selectValue(store(), "SELECT COUNT(*) FROM " + std::string(c.name)),
            std::to_string(c.before.size() + (c.moduleCode.empty() ? 0 : 1)));
  // rfind(..., 0) == 0 means the error file starts with the text: the delete, then the failing
  // insert, each ending " ;". The doubled quote in 'O''Brien' shows how text values are quoted in
  // the recorded SQL.
  EXPECT_EQ(storeErrorFile().rfind(c.deletes + " ;\n" + c.statement + " ;", 0), 0u) << storeErrorFile();
}

// The name lambda puts the table name at the end of each test's name, for example
// Kinds/SysListsTest.TheCompanysRowsBecomeHeadOfficesAndOthersStay/SysSalesreps.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SysListsTest,
    ::testing::Values(
        ListCase{"SysSalesreps", "SYSREP", sysrep_Process, "",
                 "INSERT INTO SysSalesreps (CO, Branch, RepCode, RepName, SaprepCode) VALUES "
                 "('01','001','R1','Old',1) ; INSERT INTO SysSalesreps (CO, Branch, RepCode, RepName) "
                 "VALUES ('02','001','R1','Other company') ;",
                 "INSERT INTO SysSalesreps (CO, Branch, RepCode, RepName, SaprepCode, Earncomm) VALUES "
                 "('01','001','R1','O''Brien',NULL,'Y') ; INSERT INTO SysSalesreps (CO, Branch, RepCode, "
                 "RepName, SaprepCode) VALUES ('01','002','R2','Two',42) ; INSERT INTO SysSalesreps "
                 "(CO, Branch, RepCode, RepName, SaprepCode) VALUES ('01','003','R3','Three',7) ;",
                 "SELECT CO, Branch, RepCode, RepName, SaprepCode, Earncomm FROM SysSalesreps "
                 "ORDER BY CO, RepCode",
                 Rows{"01|001|R1|Old|1|", "02|001|R1|Other company|0|"},
                 Rows{"01|001|R1|O'Brien|0|Y", "01|002|R2|Two|42|", "01|003|R3|Three|7|",
                      "02|001|R1|Other company|0|"},
                 "Source Salesrep Data not Found", "SQL ERROR - Reading SysSalesreps : ",
                 "SQL Error Adding Target Salesreps for Company: ", "Earncomm",
                 "INSERT INTO SYSSALESREPS ( [CO], [Branch], [RepCode], [RepName], [SaprepCode], "
                 "[Earncomm]    ) VALUES ( '01','001','R1','O''Brien','0','Y')",
                 "DELETE FROM SysSalesreps  WHERE CO = '01'"},
        ListCase{"SysAssemblers", "SYSASM", sysasm_Process, "",
                 "INSERT INTO SysAssemblers (CO, Branch, AssmCode, AssmName) VALUES "
                 "('01','001','A1','Old') ; INSERT INTO SysAssemblers (CO, Branch, AssmCode, AssmName) "
                 "VALUES ('02','001','A1','Other company') ;",
                 "INSERT INTO SysAssemblers (CO, Branch, AssmCode, AssmName, CrdAccount) VALUES "
                 "('01','002','A2','D''Arcy','CR1') ;",
                 "SELECT CO, Branch, AssmCode, AssmName, CrdAccount FROM SysAssemblers ORDER BY CO, AssmCode",
                 Rows{"01|001|A1|Old|", "02|001|A1|Other company|"},
                 Rows{"01|002|A2|D'Arcy|CR1", "02|001|A1|Other company|"},
                 "Source Assemblers Data not Found", "SQL ERROR - Reading SysAssemblers : ",
                 "SQL Error Adding Target Assemblers for Company: ", "CrdAccount",
                 "INSERT INTO SysAssemblers ( [CO], [Branch], [AssmCode], [AssmName], [CrdAccount]    ) "
                 "VALUES ( '01','002','A2','D''Arcy','CR1')",
                 "DELETE FROM SysAssemblers  WHERE CO = '01'"},
        // The store's messages of module STK stay; every new row carries this branch.
        ListCase{"SysMessage", "SYSMSG", sysmsg_Process, "POS",
                 "INSERT INTO SysMessage (CO, Branch, ModCode, MsgCode, MsgName) VALUES "
                 "('01','001','POS','M1','Old') ; INSERT INTO SysMessage (CO, Branch, ModCode, MsgCode, "
                 "MsgName) VALUES ('02','001','POS','M1','Other company') ; INSERT INTO SysMessage (CO, "
                 "Branch, ModCode, MsgCode, MsgName) VALUES ('01','001','STK','M1','Stock') ;",
                 "INSERT INTO SysMessage (CO, Branch, ModCode, MsgCode, MsgName, Msgtext) VALUES "
                 "('01','HO','POS','M2','Two','Don''t') ; INSERT INTO SysMessage (CO, Branch, ModCode, "
                 "MsgCode, MsgName) VALUES ('01','HO','STK','M9','Not this module') ;",
                 "SELECT CO, Branch, ModCode, MsgCode, MsgName, Msgtext FROM SysMessage "
                 "WHERE ModCode = 'POS' ORDER BY CO, MsgCode",
                 Rows{"01|001|POS|M1|Old|", "02|001|POS|M1|Other company|"},
                 Rows{"01|001|POS|M2|Two|Don't", "02|001|POS|M1|Other company|"},
                 "Source Messages Data not Found", "SQL ERROR - Reading SYSMessage : ",
                 "SQL Error Adding Target SYSMESSAGE for Company: ", "Msgtext",
                 "INSERT INTO SYSMESSAGE ( [CO], [Branch], [ModCode], [MsgCode], [MsgName], [Msgtext]    ) "
                 "VALUES ( '01','001','POS','M2','Two','Don''t')",
                 "DELETE FROM SYSMessage WHERE CO = '01' AND ModCode = 'POS'"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qvn
