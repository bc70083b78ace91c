// The user groups and users downloads: the company's groups, and a user (or every user)
// with the five profile tables, replaced in the store by head office's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/download_driver.h"
#include "download/download_modules.h"
#include "download/users.h"
#include "tests/download/download_test_fixture.h"

namespace qvn {
namespace {

using Rows = std::vector<std::string>;
using test::execSql;

// The six user tables and the rows of one user in each.
const std::vector<std::string> kUserTables = {"SysUser",      "SysUserAccess", "SysUserComp",
                                              "SysUserForms", "SysUserMenu",   "SysUserParam"};

// In the store, U1 and U2 each have one row in all six user tables, and company 01 and company 02
// each have a group G1. At head office, U1 has profile rows of companies 01 and 02, and U3 has
// only a SysUser row. Head office's groups are G2 and G3 of company 01 and G9 of company 02.
class UsersTest : public test::DownloadTest {
 protected:
  void SetUp() override {
    DownloadTest::SetUp();
    // The store: users U1 and U2 with a row in every table; groups of companies 01 and 02.
    for (const char* user : {"U1", "U2"}) addUser(store(), user, std::string("store ") + user, "01");
    addGroup(store(), "01", "G1", "Store group");
    addGroup(store(), "02", "G1", "Other company");
    // Head office: U1 with profile rows of two companies, U3 without any; groups of 01.
    addUser(headOffice(), "U1", "O'Reilly", "01");
    // This second access row, of company 02 and branch 009, shows that a user download copies the
    // profile rows of every company, not only company 01.
    insert(headOffice(), "SysUserAccess",
           {{"CO", "02"}, {"Branch", "009"}, {"UserCode", "U1"}, {"ModCode", "STK"}, {"Accessno", "7"}});
    // U3 has no profile rows, and its LimitCash of 12.5 checks that a decimal column survives the
    // copy.
    insert(headOffice(), "SysUser", {{"UserCode", "U3"}, {"UserName", "Three"}, {"LimitCash", "12.5"}});
    // The apostrophe in the description checks that text with a quote is carried over intact.
    addGroup(headOffice(), "01", "G2", "Cashiers' group");
    addGroup(headOffice(), "01", "G3", "Managers");
    addGroup(headOffice(), "02", "G9", "Not this company");
  }
  // One SysUser row, plus one row of company co and branch 001 in each of the five profile tables.
  // The user's name is also stored as the ParamValue, so a test can tell which database a param
  // row came from.
  void addUser(db::Connection& database, const std::string& user, const std::string& name,
               const std::string& co) {
    insert(database, "SysUser",
           {{"UserCode", user}, {"UserName", name}, {"UserPswd", "pw"}, {"UserGroup", "G1"}});
    insert(database, "SysUserAccess",
           {{"CO", co}, {"Branch", "001"}, {"UserCode", user}, {"ModCode", "POS"}, {"Accessno", "3"},
            {"Options", "Y"}});
    insert(database, "SysUserComp", {{"UserCode", user}, {"CO", co}, {"Branch", "001"}, {"ModCode", "POS"}});
    insert(database, "SysUserForms",
           {{"CO", co}, {"Branch", "001"}, {"UserCode", user}, {"TxTp", "INV"}, {"PrtCopies", "2"}});
    insert(database, "SysUserMenu", {{"CO", co}, {"Branch", "001"}, {"UserCode", user}, {"MenuKey", "K"}});
    insert(database, "SysUserParam",
           {{"CO", co}, {"Branch", "001"}, {"UserCode", user}, {"ParamNo", "5"}, {"ParamValue", name}});
  }
  // One group row plus one access row and one parameter row, which is why groups() shows "1|1" for
  // every seeded group.
  void addGroup(db::Connection& database, const std::string& co, const std::string& group,
                const std::string& desc) {
    insert(database, "SysUserGroup",
           {{"CO", co}, {"UserGroup", group}, {"GroupDesc", desc}, {"LimitCash", "99.5"}});
    insert(database, "SysGrpAccess",
           {{"CO", co}, {"UserGroup", group}, {"ModCode", "POS"}, {"AccessNo", "4"}});
    // This table spells the column "Usergroup", and the count in groups() uses that spelling.
    insert(database, "SysGrpParam", {{"CO", co}, {"Usergroup", group}, {"ModCode", "POS"}, {"Paramno", "8"}});
  }
  // Per user table, the user codes it holds.
  Rows userTables() {
    // Each line reads like "SysUserAccess: U1 U1 U2". Ordering by UserCode and then RecID keeps a
    // user's repeated rows in insert order.
    Rows out;
    for (const auto& table : kUserTables) {
      std::string line = table + ":";
      for (const auto& r : storeRows("SELECT UserCode FROM " + table + " ORDER BY UserCode, RecID"))
        line += " " + r;
      out.push_back(line);
    }
    return out;
  }
  // Each group comes with its access-row count and parameter-row count, ordered by company and
  // group, for example "01|G2|Cashiers' group|99.5|1|1".
  Rows groups() {
    return storeRows("SELECT g.CO, g.UserGroup, g.GroupDesc, g.LimitCash, "
                     "(SELECT COUNT(*) FROM SysGrpAccess a WHERE a.CO = g.CO AND a.UserGroup = g.UserGroup), "
                     "(SELECT COUNT(*) FROM SysGrpParam p WHERE p.CO = g.CO AND p.Usergroup = g.UserGroup) "
                     "FROM SysUserGroup g ORDER BY g.CO, g.UserGroup");
  }
  // The user tables exactly as SetUp leaves them. Tests compare against this to prove that nothing
  // changed.
  const Rows kStoreUsers = {"SysUser: U1 U2",     "SysUserAccess: U1 U2", "SysUserComp: U1 U2",
                            "SysUserForms: U1 U2", "SysUserMenu: U1 U2",   "SysUserParam: U1 U2"};
  // The store's groups as SetUp leaves them.
  const Rows kStoreGroups = {"01|G1|Store group|99.5|1|1", "02|G1|Other company|99.5|1|1"};
};

// ---- groups ----

TEST_F(UsersTest, TheCompanysGroupsBecomeHeadOfficesWithTheirRulesAndParameters) {
  setTrigger("SYSUSG");
  ASSERT_TRUE(sysusg_Process()) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  // Company 01's G1 is gone and head office's G2 and G3 are in, each with one access row and one
  // parameter row. G9 belongs to company 02 and is not copied, and the store's own 02|G1 stays.
  EXPECT_EQ(groups(), (Rows{"01|G2|Cashiers' group|99.5|1|1", "01|G3|Managers|99.5|1|1",
                            "02|G1|Other company|99.5|1|1"}));
  EXPECT_EQ(userTables(), kStoreUsers);  // the groups alone leave the users
}

TEST_F(UsersTest, NoGroupOrAFailedGroupReadChangesNothing) {
  // Only G9, of company 02, is left at head office, so company 01 has no group to copy.
  execSql(headOffice(), "DELETE FROM SysUserGroup WHERE CO = '01' ;");
  setTrigger("SYSUSG");
  EXPECT_FALSE(sysusg_Process());
  // The returned message and the logged message are different texts.
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "Source User Group Data NOT FOUND");
  EXPECT_TRUE(ui_->logged("[SYSUSG] - Source Data not Found for UserGroups"));
  EXPECT_EQ(groups(), kStoreGroups);

  struct Case {
    std::string table;
    std::string message;
  };
  // Each head-office table is renamed in turn and renamed back at the end of the loop, so every
  // case has only one table missing.
  for (const Case& c : {Case{"SYSUserGroup", "SQL Error Reading SysUserGroup"},
                        Case{"SYSGrpAccess", "SQL Error Reading SYSGrpAccess"},
                        Case{"SYSGrpParam", "SQL Error Reading SYSGrpParam"}}) {
    SCOPED_TRACE(c.table);
    addGroup(headOffice(), "01", "G5", "Five");
    execSql(headOffice(), "ALTER TABLE " + c.table + " RENAME TO Gone ;");
    setTrigger("SYSUSG");
    EXPECT_FALSE(sysusg_Process());
    // The returned message starts with the case's text and CR, and the reason follows.
    EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(c.message + CR, 0), 0u);
    EXPECT_TRUE(loggedStartingWith("SQL ERROR - Reading " + c.table + CR));
    EXPECT_EQ(groups(), kStoreGroups);
    execSql(headOffice(), "ALTER TABLE Gone RENAME TO " + c.table + " ;");
  }
}

TEST_F(UsersTest, AFailedGroupInsertKeepsTheEarlierGroups) {
  // Dropping ParamValue in the store makes the SysGrpParam insert fail after the group and access
  // inserts.
  execSql(store(), "ALTER TABLE SysGrpParam DROP COLUMN ParamValue ;");
  setTrigger("SYSUSG");
  EXPECT_FALSE(sysusg_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Writing Target UserGroups for Company: 01");
  // The store still has company 01's G1, so the deletes were undone with the failed insert.
  EXPECT_EQ(storeRows("SELECT CO, UserGroup FROM SysUserGroup ORDER BY CO"), (Rows{"01|G1", "02|G1"}));
  // Two access rows means only the seeded ones remain, with none of head office's.
  EXPECT_EQ(test::selectValue(store(), "SELECT COUNT(*) FROM SysGrpAccess"), "2");
  // The error file starts with the three deletes in this order, then the group insert. The access
  // and parameter inserts of G2 follow, with empty text for the Options and ParamValue columns
  // that head office left unset.
  EXPECT_EQ(storeErrorFile().rfind("DELETE FROM SYSUserGroup  WHERE CO = '01' ;\n"
                                   "DELETE FROM SYSGrpAccess  WHERE CO = '01' ;\n"
                                   "DELETE FROM SYSGrpParam  WHERE CO = '01' ;\n"
                                   "INSERT INTO SYSUserGroup ( [CO],[UserGroup],[GroupDesc],[GroupType],"
                                   "[AllowCash],",
                                   0),
            0u);
  EXPECT_TRUE(errorFileHolds("INSERT INTO SYSGrpAccess ( [CO],[UserGroup],[ModCode],[AccessNo],[Options] ) "
                             "VALUES ( '01','G2','POS','4','')"));
  EXPECT_TRUE(errorFileHolds("INSERT INTO SYSGRPPARAM ( [CO],[Usergroup],[ModCode],[Paramno],[ParamValue] ) "
                             "VALUES ( '01','G2','POS','8','')"));
}

// ---- users ----

TEST_F(UsersTest, ANamedUserIsReplacedWithTheProfilesOfEveryCompany) {
  setTrigger("SYSUSA", {.account = "U1"});
  ASSERT_TRUE(sysus_Process()) << HeadOfficeTrigger.ReturnMsg;
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  // U1's access rows are now two, one of company 01 and one of company 02, as at head office.
  // Every other table holds the single row head office has. U2 is untouched.
  EXPECT_EQ(userTables(), (Rows{"SysUser: U1 U2", "SysUserAccess: U1 U1 U2", "SysUserComp: U1 U2",
                                "SysUserForms: U1 U2", "SysUserMenu: U1 U2", "SysUserParam: U1 U2"}));
  // The name is head office's, and the password "pw" is the same in both databases.
  EXPECT_EQ(storeRows("SELECT UserName, UserPswd FROM SysUser WHERE UserCode = 'U1'"), Rows{"O'Reilly|pw"});
  EXPECT_EQ(storeRows("SELECT CO || Branch || ModCode || Accessno FROM SysUserAccess WHERE UserCode = 'U1' "
                      "ORDER BY CO"),
            (Rows{"01001POS3", "02009STK7"}));
  // addUser stores the name as ParamValue, so "O'Reilly" proves this parameter row is head
  // office's.
  EXPECT_EQ(storeRows("SELECT ParamValue FROM SysUserParam WHERE UserCode = 'U1'"), Rows{"O'Reilly"});

  // A user without profile rows at head office has none in the store.
  setTrigger("SYSUSA", {.account = "U3"});
  // U3 joins SysUser with its LimitCash. It gains no profile rows, and U1's profile rows stay as
  // they were.
  ASSERT_TRUE(sysus_Process());
  EXPECT_EQ(userTables()[0], "SysUser: U1 U2 U3");
  EXPECT_EQ(storeRows("SELECT LimitCash FROM SysUser WHERE UserCode = 'U3'"), Rows{"12.5"});
  EXPECT_EQ(userTables()[1], "SysUserAccess: U1 U1 U2");
}

TEST_F(UsersTest, AUserHeadOfficeLacksFailsAndDeletesNothing) {
  // U9 is not at head office, so the download fails before the store is touched.
  setTrigger("SYSUSA", {.account = "U9"});
  EXPECT_FALSE(sysus_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[SYSUSA] - Source Data not Found : UserCode - U9");
  EXPECT_TRUE(ui_->logged("[SYSUSA] - Source Data not Found : UserCode - U9"));
  EXPECT_EQ(userTables(), kStoreUsers);

  // Without head office's SysUser table the first read fails, and the message gives the user code,
  // then CR and the reason.
  execSql(headOffice(), "DROP TABLE SysUser ;");
  setTrigger("SYSUSA", {.account = "U1"});
  EXPECT_FALSE(sysus_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(std::string("SQL Error reading Source SYSUser: UserCode - U1") + CR, 0), 0u);
  EXPECT_TRUE(loggedStartingWith(std::string("SQL ERROR - Reading HQ Table : SYSUSER : U1") + CR));
  EXPECT_EQ(userTables(), kStoreUsers);
}

// Every head-office read comes before the store changes.
TEST_F(UsersTest, AFailedProfileReadChangesNothingAndGivesTheReason) {
  // Each profile table is renamed and then restored, so every case has only one missing table. The
  // returned message and the log both start with the table's name in capitals.
  for (const char* table : {"SYSUSERACCESS", "SYSUSERCOMP", "SYSUSERFORMS", "SYSUSERMENU", "SYSUSERPARAM"}) {
    SCOPED_TRACE(table);
    execSql(headOffice(), std::string("ALTER TABLE ") + table + " RENAME TO Gone ;");
    setTrigger("SYSUSA", {.account = "U1"});
    EXPECT_FALSE(sysus_Process());
    const std::string text = std::string("SQL Error Reading Remote : ") + table + CR;
    EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind(text, 0), 0u);
    EXPECT_TRUE(loggedStartingWith(text));
    EXPECT_EQ(userTables(), kStoreUsers);
    execSql(headOffice(), std::string("ALTER TABLE Gone RENAME TO ") + table + " ;");
  }
}

TEST_F(UsersTest, AFailedUserInsertKeepsTheEarlierRows) {
  // Dropping Options breaks the SysUserMenu insert. Everything done before it in the batch,
  // including the SysUser delete, is undone.
  execSql(store(), "ALTER TABLE SysUserMenu DROP COLUMN Options ;");
  setTrigger("SYSUSA", {.account = "U1"});
  EXPECT_FALSE(sysus_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg.rfind("SQL Error Writing SYSUser : ", 0), 0u);
  EXPECT_EQ(userTables(), kStoreUsers);
  // The batch starts by deleting the user from SYSUser and then from SYSUserAccess.
  EXPECT_EQ(storeErrorFile().rfind("DELETE FROM SYSUser   WHERE UserCode = 'U1' ;\n"
                                   "DELETE FROM SYSUserAccess  WHERE UserCode = 'U1' ;\n", 0),
            0u);
  // Columns that head office left unset go into the insert as empty text.
  EXPECT_TRUE(errorFileHolds("INSERT INTO SYSUSERFORMS ( [CO],[Branch],[UserCode],[Txtp],[FormCode],"
                             "[FormName],[PrinterName],[Prtcopies],[PrtmsgmodCode],[PrtmsgCode] ) "
                             "VALUES ( '01','001','U1','INV','','','','2','','')"));
  EXPECT_NE(storeErrorFile().find("INSERT INTO SYSUSER ( [UserCode],[Userpswd],[UserName],[Status],"
                                  "[Defco],"),
            std::string::npos);
  // The name is written with its quote doubled, O''Reilly.
  EXPECT_NE(storeErrorFile().find("[Defaultprinter] ) VALUES ( 'U1','pw','O''Reilly',"), std::string::npos);
}

TEST_F(UsersTest, ADeleteRemovesTheNamedUserOnlyAndABlankOneRemovesNobody) {
  // SYSUSD removes the named user from all six tables and leaves U2 alone.
  setTrigger("SYSUSD", {.account = "U1"});
  ASSERT_TRUE(sysus_Process());
  EXPECT_EQ(HeadOfficeTrigger.Status, "9");
  EXPECT_EQ(userTables(), (Rows{"SysUser: U2", "SysUserAccess: U2", "SysUserComp: U2", "SysUserForms: U2",
                                "SysUserMenu: U2", "SysUserParam: U2"}));

  // An account of only blanks counts as no user, so nothing is deleted.
  setTrigger("SYSUSD", {.account = "  "});
  EXPECT_FALSE(sysus_Process());
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "[SYSUSD] - No User Code to Delete");
  EXPECT_EQ(userTables()[0], "SysUser: U2");
}

TEST_F(UsersTest, AGroupRowReplacesTheGroupsAndThenEveryUser) {
  // The dispatch table must be filled before dispatchTrigger can route a SYSUSG row.
  registerDownloadModules();
  setTrigger("SYSUSG");
  // A dispatched SYSUSG row copies the groups and then every head-office user. The store ends with
  // exactly U1 and U3: U2 is gone because head office lacks it, and U1 has its two access rows.
  const DispatchResult result = dispatchTrigger(downloadDispatchTable, HeadOfficeTrigger);
  EXPECT_EQ(HeadOfficeTrigger.Status, "9") << result.message;
  EXPECT_EQ(groups(), (Rows{"01|G2|Cashiers' group|99.5|1|1", "01|G3|Managers|99.5|1|1",
                            "02|G1|Other company|99.5|1|1"}));
  EXPECT_EQ(userTables(), (Rows{"SysUser: U1 U3", "SysUserAccess: U1 U1", "SysUserComp: U1",
                                "SysUserForms: U1", "SysUserMenu: U1", "SysUserParam: U1"}));
}

}  // namespace
}  // namespace qvn
