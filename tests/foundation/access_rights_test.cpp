// Access rights: loading with group and user overrides, report levels, the check, and
// both supervisor over-ride dialogs driven as an operator would.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "foundation/access_rights.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/supervisor_override.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;
using test::ScriptedUi;

// Sets (or unsets) an environment variable for the life of the object.
class ScopedEnv {
 public:
  // Keeps any current value so that the destructor can restore it. An empty optional unsets the
  // variable.
  ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value->c_str(), 1);
    else
      ::unsetenv(name);
  }
  // Restores the earlier value, or unsets the variable if there was none, so one case's setting
  // does not carry into the next.
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_, old_->c_str(), 1);
    else
      ::unsetenv(name_);
  }

 private:
  // Only the pointer is kept, so the name it points to must outlive the object. Here it is
  // kUtilityAdminsVariable.
  const char* name_;
  std::optional<std::string> old_;
};

// The common database holds suite QUORVAN's rights SYS 1 to 6 and UTL 1 and 2, and the logged-in
// group is CLERKS. Group and user rows then override these rights in the store.
class AccessRightsTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    // Set before any load, so group rows for CLERKS apply to the loaded user.
    gUserGroup = "CLERKS";
    for (int no = 1; no <= 6; ++no) right("SYS", no);
    right("UTL", 1);
    right("UTL", 2);
  }
  // Each right is named after its module and number, for example "SYS right 3".
  void right(const std::string& mod, int no) {
    execSql(common(), "INSERT INTO vcSysAccess ( [Suite], [ModCode], [AccessNo], [AccessName] ) VALUES ( 'QUORVAN'," +
                          sqlQuote(mod) + "," + sqlQuote(no) + "," + sqlQuote(mod + " right " + std::to_string(no)) +
                          ") ;");
  }
  // The company defaults to 01, the one load() uses, so passing "02" makes a row that load
  // ignores.
  void groupRight(const std::string& group, const std::string& mod, int no, const std::string& options,
                  const std::string& co = "01") {
    execSql(store(), "INSERT INTO SYSGrpAccess ( [CO], [UserGroup], [ModCode], [AccessNo], [Options] ) VALUES ( " +
                         sqlQuote(co) + "," + sqlQuote(group) + "," + sqlQuote(mod) + "," + sqlQuote(no) + "," +
                         sqlQuote(options) + ") ;");
  }
  // The branch defaults to 001, the one load() uses.
  void userRight(const std::string& user, const std::string& mod, int no, const std::string& options,
                 const std::string& branch = "001") {
    execSql(store(),
            "INSERT INTO SYSUserAccess ( [CO], [Branch], [UserCode], [ModCode], [Accessno], [Options] ) VALUES ( "
            "'01'," +
                sqlQuote(branch) + "," + sqlQuote(user) + "," + sqlQuote(mod) + "," + sqlQuote(no) + "," +
                sqlQuote(options) + ") ;");
  }
  void user(const std::string& code, const std::string& password, const std::string& group,
            const std::string& supervisor) {
    execSql(store(), "INSERT INTO SysUser ( [UserCode], [UserPswd], [UserGroup], [Supervisor], [Status] ) VALUES ( " +
                         sqlQuote(code) + "," + sqlQuote(password) + "," + sqlQuote(group) + "," +
                         sqlQuote(supervisor) + ",'A') ;");
  }
  // Loads company 01, branch 001, user SYSTEM.
  bool load() { return acc_LoadAllAccess("01", "001", "SYSTEM"); }
};

// SYS 1 takes the group's Y. SYS 2 loses the group's Y to the user's N. SYS 4 (another group), SYS
// 5 (another company) and SYS 6 (another branch) fall back to N. POS 9 exists only as a user row.
// SYS 7 has no rule at all and gives "". So does "sys", because module codes are matched exactly.
TEST_F(AccessRightsTest, UserRowsOverrideGroupRows) {
  groupRight("CLERKS", "SYS", 1, "Y");
  groupRight("CLERKS", "SYS", 2, "Y");
  groupRight("CLERKS", "SYS", 3, "S");
  groupRight("OTHERS", "SYS", 4, "Y");
  groupRight("CLERKS", "SYS", 5, "Y", "02");
  userRight("SYSTEM", "SYS", 2, "N");           // takes away what the group grants
  userRight("SYSTEM", "SYS", 6, "Y", "002");    // another branch
  userRight("SYSTEM", "POS", 9, "Y");           // no suite row: a new rule
  ASSERT_TRUE(load());

  struct Case {
    const char* mod;
    int no;
    const char* value;
  } cases[] = {{"SYS", 1, "Y"}, {"SYS", 2, "N"}, {"SYS", 3, "S"}, {"SYS", 4, "N"}, {"SYS", 5, "N"},
               {"SYS", 6, "N"}, {"POS", 9, "Y"}, {"SYS", 7, ""},  {"sys", 1, ""}};
  for (const auto& c : cases) EXPECT_EQ(sfqvn_GetAccessValue(c.mod, c.no), c.value) << c.mod << " " << c.no;

  // The suite's rules come first in suite order, and the user-only POS rule is appended with no
  // name.
  EXPECT_EQ(gAccessRules.front().AccessName, "SYS right 1");
  EXPECT_EQ(gAccessRules.back().ModCode, "POS");
  EXPECT_EQ(gAccessRules.back().AccessName, "");

  // SYS 2 holds N, so the check fails, yet it records no security access. Only the unknown SYS 7
  // does, under "SYS [7]".
  EXPECT_TRUE(sfqvn_CheckUserAccess("SYS", 1, "Y"));
  EXPECT_FALSE(sfqvn_CheckUserAccess("SYS", 2, "N"));
  EXPECT_TRUE(ui_->securityAccess.empty());
  EXPECT_FALSE(sfqvn_CheckUserAccess("SYS", 7, "Y"));  // unknown right: denied
  ASSERT_EQ(ui_->securityAccess.size(), 1u);
  EXPECT_EQ(ui_->securityAccess[0].xErrorNo, "SYS [7]");
  EXPECT_EQ(ui_->securityAccess[0].xPrgName, "SysFuncQuorvan");
  EXPECT_EQ(ui_->securityAccess[0].xRoutine, "sfqvn_CheckUserAccess");
  EXPECT_EQ(ui_->securityAccess[0].offset, 0);
}

// When the variable is unset, only SYSTEM holds the UTL rights. When it is set, the comma list
// (spaces allowed) names the holders. When it is set but empty, nobody holds them. SYS 1 stays N
// throughout because CLERKS has no group row here.
TEST_F(AccessRightsTest, UtilityAdministratorsHoldEveryUtilityRightByDefault) {
  struct Case {
    std::optional<std::string> setting;
    const char* user;
    const char* value;
  } cases[] = {
      {std::nullopt, "SYSTEM", "Y"},   // unset: the service's own user
      {std::nullopt, "JOE", "N"},
      {"JOE, ANN", "ANN", "Y"},
      {"JOE, ANN", "SYSTEM", "N"},
      {"", "SYSTEM", "N"},             // set but empty: nobody
  };
  for (const auto& c : cases) {
    ScopedEnv env(kUtilityAdminsVariable, c.setting);
    // load() still passes SYSTEM, but JOE gets N when the variable is unset, so the administrator
    // check follows gUserCode.
    gUserCode = c.user;
    ASSERT_TRUE(load());
    EXPECT_EQ(sfqvn_GetAccessValue("UTL", 2), c.value) << c.setting.value_or("(unset)") << " " << c.user;
    EXPECT_EQ(sfqvn_GetAccessValue("SYS", 1), "N");
  }
}

// The levels come out ordered by number although they were inserted 3, 1, 2. Level 9 has no
// SysRepAccessLevel row, so it never appears. The user's level-2 row removes the group's grant,
// and the level-3 row adds one. The level-1 row is branch 002's, so the group's grant of level 1
// stands.
TEST_F(AccessRightsTest, ReportLevelsFromGroupAndUser) {
  execSql(store(),
          "INSERT INTO SysRepAccessLevel ( [AccessLevel], [Description] ) VALUES ( '3', 'Managers' ) ;\n"
          "INSERT INTO SysRepAccessLevel ( [AccessLevel], [Description] ) VALUES ( '1', 'Everyone' ) ;\n"
          "INSERT INTO SysRepAccessLevel ( [AccessLevel], [Description] ) VALUES ( '2', 'Clerks' ) ;\n"
          "INSERT INTO SYSGrpRepAccess ( [UserGroup], [AccessLevel] ) VALUES ( 'CLERKS', '1' ) ;\n"
          "INSERT INTO SYSGrpRepAccess ( [UserGroup], [AccessLevel] ) VALUES ( 'CLERKS', '2' ) ;\n"
          "INSERT INTO SYSGrpRepAccess ( [UserGroup], [AccessLevel] ) VALUES ( 'CLERKS', '9' ) ;\n"
          "INSERT INTO SYSUserRepAccess ( [CO], [Branch], [UserCode], [AccessLevel], [AllowAccess] ) "
          "VALUES ( '01', '001', 'SYSTEM', '2', '0' ) ;\n"
          "INSERT INTO SYSUserRepAccess ( [CO], [Branch], [UserCode], [AccessLevel], [AllowAccess] ) "
          "VALUES ( '01', '001', 'SYSTEM', '3', '1' ) ;\n"
          "INSERT INTO SYSUserRepAccess ( [CO], [Branch], [UserCode], [AccessLevel], [AllowAccess] ) "
          "VALUES ( '01', '002', 'SYSTEM', '1', '0' ) ;");
  ASSERT_TRUE(load());
  ASSERT_EQ(gRepAccessRules.size(), 3u);
  EXPECT_EQ(gRepAccessRules[0].AccessLevel, 1);
  EXPECT_EQ(gRepAccessRules[0].Description, "Everyone");
  EXPECT_TRUE(gRepAccessRules[0].Allowed);
  EXPECT_EQ(gRepAccessRules[1].AccessLevel, 2);
  EXPECT_FALSE(gRepAccessRules[1].Allowed);  // the user row takes the group's level away
  EXPECT_EQ(gRepAccessRules[2].AccessLevel, 3);
  EXPECT_TRUE(gRepAccessRules[2].Allowed);

  // A second level 2 row makes load fail with the report loader's message.
  execSql(store(), "INSERT INTO SysRepAccessLevel ( [AccessLevel], [Description] ) VALUES ( '2', 'Again' ) ;");
  EXPECT_FALSE(load());
  EXPECT_EQ(gErrorMessage.rfind("[SysLoadAccess.acc_Load_RepAccess] SQL Error on SysRepAccessLevel: ", 0), 0u)
      << gErrorMessage;
}

// The drops are never undone, so each case expects the message of the earliest read among the
// tables that are gone. The cases therefore run in the reverse of load's reading order:
// vcSysAccess, then the overrides, then SysRepAccessLevel, SYSGrpRepAccess and SYSUserRepAccess.
TEST_F(AccessRightsTest, ReadErrorsLeaveTheLoadersMessage) {
  struct Case {
    const char* drop;
    bool common;
    std::string prefix;
  } cases[] = {
      {"SYSUserRepAccess", false, "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SYSUserRepAccess: "},
      {"SYSGrpRepAccess", false, "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SYSGrpRepAccess: "},
      {"SysRepAccessLevel", false, "[SysLoadAccess.acc_Load_RepAccess] SQL Error on SysRepAccessLevel: "},
      {"SYSUserAccess", false,
       "[SysLoadAccess.acc_LoadAllAccess_Overrides] SQL Error loading access overrides. \""},
      {"vcSysAccess", true,
       std::string("[SysLoadAccess.acc_Load_AccessControl] SQL Error reading \"vcSysAccess\".") + CR + "\""},
  };
  for (const auto& c : cases) {
    execSql(c.common ? common() : store(), std::string("DROP TABLE ") + c.drop + " ;");
    gErrorMessage.clear();
    EXPECT_FALSE(load()) << c.drop;
    EXPECT_EQ(gErrorMessage.rfind(c.prefix, 0), 0u) << gErrorMessage;
    EXPECT_GT(gErrorMessage.size(), c.prefix.size()) << "the reason follows";
  }
  // Load failures come back as false and gErrorMessage, with no system-error dialog.
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// ---- single supervisor over-ride ----

class SupervisorOverrideTest : public AccessRightsTest {
 protected:
  // BOSS is a flagged supervisor in MANAGERS, and CLERK is not flagged. SYSTEM's own row gives SYS
  // 5 the value G and SYS 6 the value V, and load() picks these up before each test.
  void SetUp() override {
    AccessRightsTest::SetUp();
    user("BOSS", "secret", "MANAGERS", "Y");
    user("CLERK", "pw", "CLERKS", "N");
    userRight("SYSTEM", "SYS", 5, "G");  // the logged-in user needs a single over-ride
    userRight("SYSTEM", "SYS", 6, "V");  // ... or a double one
    ASSERT_TRUE(load());
  }
  // The operator types a code and a password and presses Proceed, then Cancel when the
  // dialog stays open.
  static std::function<void(ui::InteractiveDialog&)> proceedThenCancel(const std::string& code,
                                                                       const std::string& password) {
    // If Proceed is refused and the dialog stays open, Cancel closes it, so the dialog call
    // returns instead of waiting.
    return [code, password](ui::InteractiveDialog& dialog) {
      ScriptedUi::type(dialog, "edSuperCode", code);
      ScriptedUi::type(dialog, "edSuperPswd", password);
      ScriptedUi::click(dialog, "acProceed");
      if (!dialog.closeRequested()) ScriptedUi::click(dialog, "acCancel");
    };
  }
};

// The supervisor's group value G or Y grants, while V or N refuses. A supervisor's own row wins
// over the group: N with G grants, and Y with N refuses.
TEST_F(SupervisorOverrideTest, SupervisorsOwnValueDecides) {
  struct Case {
    const char* groupValue;  // the supervisor group's value for SYS 5
    const char* userValue;   // the supervisor's own row, "" for none
    bool granted;
  } cases[] = {{"G", "", true}, {"Y", "", true}, {"V", "", false}, {"N", "", false},
               {"N", "G", true}, {"Y", "N", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.groupValue) + "/" + c.userValue);
    // BOSS's rows are cleared every round, so only this case's values count.
    execSql(store(), "DELETE FROM SYSGrpAccess WHERE [UserGroup] = 'MANAGERS' ;");
    execSql(store(), "DELETE FROM SYSUserAccess WHERE [UserCode] = 'BOSS' ;");
    groupRight("MANAGERS", "SYS", 5, c.groupValue);
    if (*c.userValue) userRight("BOSS", "SYS", 5, c.userValue);
    ui_->systemErrors.clear();
    ui_->securityAccess.clear();

    // One operator drives the one dialog that SYSTEM's value G opens.
    ui_->dialogOperators = {proceedThenCancel("BOSS", "secret")};
    EXPECT_EQ(sfqvn_CheckUserAccess("SYS", 5, "Y"), c.granted);
    EXPECT_EQ(ui_->interactiveDialogs.back(), "Supervisor Over-Ride Code Required");
    // A refusal records one security access and one error 100414.
    EXPECT_EQ(ui_->securityAccess.size(), c.granted ? 0u : 1u);
    if (c.granted) {
      EXPECT_TRUE(ui_->systemErrors.empty());
    } else {
      ASSERT_EQ(ui_->systemErrors.size(), 1u);
      EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "100414");
      EXPECT_EQ(ui_->systemErrors[0].xMessage,
                std::string(CR) +
                    "The Supervisor User Code DOES NOT have sufficient rights to grant access for this Security Request");
      EXPECT_EQ(ui_->systemErrors[0].xPrgName, "CMN900");
      EXPECT_EQ(ui_->systemErrors[0].xRoutine, "btnProceed");
      EXPECT_EQ(ui_->systemErrors[0].xLogMsg, "Module [SYS] Access No. [5]");
      EXPECT_EQ(gPendingLogMsg, "");
    }
  }
}

// The form is driven directly. Enter in the password field moves focus to Proceed. A refusal keeps
// the form open with xReturn "START", an error status and focus on the field to correct.
TEST_F(SupervisorOverrideTest, ProceedChecksCodePasswordAndSupervisorFlag) {
  groupRight("MANAGERS", "SYS", 5, "Y");
  struct Case {
    const char* code;
    const char* password;
    const char* status;  // "" when granted
    const char* focus;
  } cases[] = {
      {"NOBODY", "x", "The Supervisor Code entered is INVALID", "edSuperCode"},
      {"BOSS", "wrong", "The password entered is INVALID", "edSuperPswd"},
      {"BOSS", "SECRET", "The password entered is INVALID", "edSuperPswd"},  // case counts
      {"CLERK", "pw", "The code entered is NOT a Supervisor", "edSuperCode"},
      {"BOSS", " secret ", "", ""},  // blanks around the password are ignored here
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.password);
    // A new form each case, so status and focus do not carry over.
    TfrmCMN900 form;
    form.xModCode = "SYS";
    form.xAccessNo = 5;
    form.FormShow();
    EXPECT_EQ(ScriptedUi::focusName(form), "edSuperCode");
    ScriptedUi::type(form, "edSuperCode", c.code);
    ScriptedUi::type(form, "edSuperPswd", c.password);
    ScriptedUi::enter(form, "edSuperPswd");
    EXPECT_EQ(ScriptedUi::focusName(form), "acProceed");
    ScriptedUi::click(form, "acProceed");
    if (*c.status) {
      EXPECT_FALSE(form.closeRequested());
      EXPECT_EQ(form.xReturn, "START");
      EXPECT_EQ(form.statusKind(), "Error");
      EXPECT_EQ(form.statusText(), c.status);
      EXPECT_EQ(ScriptedUi::focusName(form), c.focus);
    } else {
      EXPECT_TRUE(form.closeRequested());
      EXPECT_EQ(form.xReturn, "OK");
      EXPECT_EQ(form.statusText(), "");
    }
  }
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// The first call is cancelled. The second call finds no operator left, which counts as a closed
// window. Both calls return false, and both show the dialog.
TEST_F(SupervisorOverrideTest, CancelAndClosingTheWindowRefuse) {
  ui_->dialogOperators = {[](ui::InteractiveDialog& d) { ScriptedUi::click(d, "acCancel"); }};
  EXPECT_FALSE(sfqvn_SupervisorOverride("SYS", 5));
  EXPECT_FALSE(sfqvn_SupervisorOverride("SYS", 5));  // no operator: the window was closed
  EXPECT_EQ(ui_->interactiveDialogs.size(), 2u);
}

// Proceed is run directly, not through ScriptedUi. With SYSUserAccess gone the error is 100102
// from LoadSuperAccess. Once SysUser is also gone it is 100099 from btnProceedClick, so the user
// read comes before the access load.
TEST_F(SupervisorOverrideTest, ReadErrorsAreShownAndTheDialogStaysOpen) {
  TfrmCMN900 form;
  form.xModCode = "SYS";
  form.xAccessNo = 5;
  form.FormShow();
  form.edSuperCode = "BOSS";
  form.edSuperPswd = "secret";

  execSql(store(), "DROP TABLE SYSUserAccess ;");
  form.acProceedExecute();
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "100102");
  EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(std::string(CR) + "SQL Error on Table: SYSGrpAccess" + CR, 0), 0u);
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "LoadSuperAccess");

  execSql(store(), "DROP TABLE SysUser ;");
  form.acProceedExecute();
  ASSERT_EQ(ui_->systemErrors.size(), 2u);
  EXPECT_EQ(ui_->systemErrors[1].xErrorNo, "100099");
  EXPECT_EQ(ui_->systemErrors[1].xMessage.rfind(std::string(CR) + "Error Reading SYSUSER" + CR, 0), 0u);
  EXPECT_EQ(ui_->systemErrors[1].xRoutine, "btnProceedClick");
  EXPECT_EQ(ui_->systemErrors[1].xPrgName, "CMN900");

  // Neither error closes the form or grants.
  EXPECT_FALSE(form.closeRequested());
  EXPECT_EQ(form.xReturn, "START");
}

// ---- double supervisor over-ride ----

class DoubleOverrideTest : public SupervisorOverrideTest {
 protected:
  // CHIEF lacks the Supervisor flag. MANAGERS holds V for SYS 6, and the dialog is shown for SYS
  // 6.
  void SetUp() override {
    SupervisorOverrideTest::SetUp();
    user("CHIEF", "pw2", "MANAGERS", "N");  // no Supervisor flag needed here
    groupRight("MANAGERS", "SYS", 6, "V");
    form.xModCode = "SYS";
    form.xAccessNo = 6;
    form.FormShow();
  }
  void typeAll(const std::string& code1, const std::string& pswd1, const std::string& code2,
               const std::string& pswd2) {
    ScriptedUi::type(form, "edSuper1", code1);
    ScriptedUi::type(form, "edPswd1", pswd1);
    ScriptedUi::type(form, "edSuper2", code2);
    ScriptedUi::type(form, "edPswd2", pswd2);
  }
  // The form is built with the fixture, and SetUp shows it after setting its module and access
  // number.
  TfrmCMN901 form;
};

// SYSTEM's V for SYS 6 opens the double dialog. Success puts the two supervisor codes in
// gWorkStr[1] and gWorkStr[2], replacing "old".
TEST_F(DoubleOverrideTest, TwoDifferentSupervisorsGrantTheRight) {
  gWorkStr[1] = "old";
  ui_->dialogOperators = {[](ui::InteractiveDialog& d) {
    ScriptedUi::type(d, "edSuper1", "BOSS");
    ScriptedUi::type(d, "edPswd1", "secret");
    ScriptedUi::type(d, "edSuper2", "CHIEF");
    ScriptedUi::type(d, "edPswd2", "pw2");
    ScriptedUi::click(d, "btnOK");
  }};
  EXPECT_TRUE(sfqvn_CheckUserAccess("SYS", 6, "Y"));
  EXPECT_EQ(ui_->interactiveDialogs.back(), "Double Supervisor Over-Ride Required");
  EXPECT_EQ(gWorkStr[1], "BOSS");
  EXPECT_EQ(gWorkStr[2], "CHIEF");
  EXPECT_TRUE(ui_->securityAccess.empty());

  // Driven directly, the form keeps both codes and the second supervisor's group.
  typeAll("BOSS", "secret", "CHIEF", "pw2");
  form.btnOKClick();
  EXPECT_EQ(form.xReturn, "OK");
  EXPECT_EQ(form.xAuthUser1, "BOSS");
  EXPECT_EQ(form.xAuthUser2, "CHIEF");
  EXPECT_EQ(form.sUserGroup2, "MANAGERS");
  EXPECT_TRUE(form.closeRequested());
}

// Codes are compared after trimming, and "boss" finds BOSS's row, so both count as the same
// supervisor. Unlike the single dialog, a trailing blank makes a password invalid. Focus goes to
// the fields of the supervisor at fault.
TEST_F(DoubleOverrideTest, EachSupervisorIsChecked) {
  struct Case {
    const char *code1, *pswd1, *code2, *pswd2;
    const char* status;
    const char* focus;
  } cases[] = {
      {"BOSS", "secret", " BOSS ", "secret", "Both Supervisor Codes cannot be the same", "edSuper2"},
      // The database finds the same row for both: one supervisor, not two.
      {"BOSS", "secret", "boss", "secret", "Both Supervisor Codes cannot be the same", "edSuper2"},
      {"NOBODY", "x", "CHIEF", "pw2", "Supervisor 1 Code entered is Invalid", "edSuper1"},
      {"BOSS", "secret", "NOBODY", "x", "Supervisor 2 Code entered is Invalid", "edSuper2"},
      {"BOSS", "secret ", "CHIEF", "pw2", "Password for Supervisor 1 is INVALID", "edSuper1"},
      {"BOSS", "secret", "CHIEF", "pw2 ", "Password for Supervisor 2 is INVALID", "edSuper2"},
      {"CLERK", "pw", "CHIEF", "pw2", "Supervisor 1 is NOT ALLOWED to Grant Access here", "edSuper1"},
      {"BOSS", "secret", "CLERK", "pw", "Supervisor 2 is NOT ALLOWED to Grant Access Here", "edSuper2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.code1) + "/" + c.code2);
    typeAll(c.code1, c.pswd1, c.code2, c.pswd2);
    form.btnOKClick();
    EXPECT_EQ(form.xReturn, "START");
    EXPECT_FALSE(form.closeRequested());
    EXPECT_EQ(form.statusKind(), "Error");
    EXPECT_EQ(form.statusText(), c.status);
    EXPECT_EQ(ScriptedUi::focusName(form), c.focus);
  }
  // A value good for a single over-ride is not enough here.
  groupRight("CLERKS", "SYS", 6, "G");
  // ANN is a flagged supervisor, so the refusal comes from the value G alone.
  user("ANN", "a", "CLERKS", "Y");
  typeAll("BOSS", "secret", "ANN", "a");
  form.btnOKClick();
  EXPECT_EQ(form.statusText(), "Supervisor 2 is NOT ALLOWED to Grant Access Here");
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// Enter stays put on a blank code, a blank password or a wrong password, and the wrong one sets
// the status. A correct password clears the status and moves focus on. After the last field focus
// reaches btnOK.
TEST_F(DoubleOverrideTest, EnterMovesOnOnlyPastFilledAndVerifiedEdits) {
  EXPECT_EQ(ScriptedUi::focusName(form), "edSuper1");
  ScriptedUi::type(form, "edSuper1", "  ");
  ScriptedUi::enter(form, "edSuper1");
  EXPECT_EQ(ScriptedUi::focusName(form), "edSuper1");
  ScriptedUi::type(form, "edSuper1", "BOSS");
  ScriptedUi::enter(form, "edSuper1");
  EXPECT_EQ(ScriptedUi::focusName(form), "edPswd1");
  ScriptedUi::enter(form, "edPswd1");  // blank password
  EXPECT_EQ(ScriptedUi::focusName(form), "edPswd1");
  ScriptedUi::type(form, "edPswd1", "wrong");
  ScriptedUi::enter(form, "edPswd1");
  EXPECT_EQ(ScriptedUi::focusName(form), "edPswd1");
  EXPECT_EQ(form.statusText(), "Password for Supervisor 1 is INVALID");
  ScriptedUi::type(form, "edPswd1", "secret");
  ScriptedUi::enter(form, "edPswd1");
  EXPECT_EQ(ScriptedUi::focusName(form), "edSuper2");
  EXPECT_EQ(form.statusText(), "");
  ScriptedUi::type(form, "edSuper2", "CHIEF");
  ScriptedUi::enter(form, "edSuper2");
  ScriptedUi::type(form, "edPswd2", "pw2");
  ScriptedUi::enter(form, "edPswd2");
  EXPECT_EQ(ScriptedUi::focusName(form), "btnOK");
  EXPECT_EQ(form.xReturn, "START");  // only Proceed grants
}

// With access number 0, FormShow reports error 100412, and the dialog is never shown to an
// operator.
TEST_F(DoubleOverrideTest, NoAccessNumberClosesTheDialogAtOnce) {
  EXPECT_FALSE(sfqvn_DoubleSupervisorOverride("SYS", 0));
  EXPECT_TRUE(ui_->interactiveDialogs.empty());
  ASSERT_EQ(ui_->systemErrors.size(), 1u);
  EXPECT_EQ(ui_->systemErrors[0].xErrorNo, "100412");
  EXPECT_EQ(ui_->systemErrors[0].xMessage, std::string(CR) + "No Access ID was passed for Verification");
  EXPECT_EQ(ui_->systemErrors[0].xRoutine, "FormShow");
}

// The drops accumulate. SYSUserAccess alone gives 100414, adding SYSGrpAccess gives 100413, and
// adding SysUser gives 100411 from btnOKClick. So the SysUser read comes first and the group read
// precedes the user-access read.
TEST_F(DoubleOverrideTest, ReadErrorsAreShownAndTheStepFails) {
  struct Case {
    const char* drop;
    const char* number;
    std::string message;
    const char* routine;
  } cases[] = {
      {"SYSUserAccess", "100414", std::string("SQL Error on Table: SYSUSERACCESS") + CR, "Allowed_To_OverRide"},
      {"SYSGrpAccess", "100413", std::string("SQL Error on Table: SYSGrpAccess") + CR, "Allowed_To_OverRide"},
      {"SysUser", "100411", std::string("SQL Error on Table: SYSUSER") + CR, "btnOKClick"},
  };
  typeAll("BOSS", "secret", "CHIEF", "pw2");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.drop);
    execSql(store(), std::string("DROP TABLE ") + c.drop + " ;");
    ui_->systemErrors.clear();
    form.btnOKClick();
    ASSERT_EQ(ui_->systemErrors.size(), 1u);
    EXPECT_EQ(ui_->systemErrors[0].xErrorNo, c.number);
    EXPECT_EQ(ui_->systemErrors[0].xMessage.rfind(CR + c.message, 0), 0u);
    EXPECT_EQ(ui_->systemErrors[0].xRoutine, c.routine);
    EXPECT_EQ(ui_->systemErrors[0].xPrgName, "CMN901");
    EXPECT_EQ(form.xReturn, "START");
    EXPECT_FALSE(form.closeRequested());
  }
}

}  // namespace
}  // namespace qvn
