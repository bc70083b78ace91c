// System parameters: defaults, the priorities of the overrides, the case rules of
// codes and keys, the module arrays; VAT rates; the work grids.
#include <gtest/gtest.h>

#include <string>

#include "foundation/parameters.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

using test::execSql;

// Control rows go into vcSysParmControl in the common database; overrides, group values and VAT
// rates go into the store database. The CLERKS group set in SetUp decides which group rows apply.
// The VAT rates are inserted with the higher sequence number first, so a correct result proves
// that the load sorts them.
class ParametersTest : public test::ServiceTest {
 protected:
  void SetUp() override {
    ServiceTest::SetUp();
    gUserGroup = "CLERKS";
    vatRate(2, "E", "Exempt", "0");
    vatRate(1, "S", "Standard", "15.5");
  }
  void control(const std::string& type, const std::string& mod, int no, const std::string& name,
               const std::string& value, const std::string& suite = "QUORVAN") {
    execSql(common(),
            "INSERT INTO vcSysParmControl ( [Suite], [ParmType], [ModCode], [ParmNo], [ParmName], "
            "[DefaultValue] ) VALUES ( " +
                sqlQuote(suite) + "," + sqlQuote(type) + "," + sqlQuote(mod) + "," + sqlQuote(no) + "," +
                sqlQuote(name) + "," + sqlQuote(value) + ") ;");
  }
  // An empty branch makes a company-level row, and an empty user is the row's default.
  void storeParam(const std::string& co, const std::string& branch, const std::string& mod, int no,
                  const std::string& value, const std::string& user = "") {
    execSql(store(),
            "INSERT INTO SYSParameter ( [CO], [Branch], [ModCode], [UserCode], [Paramno], [ParamValue] ) "
            "VALUES ( " +
                sqlQuote(co) + "," + sqlQuote(branch) + "," + sqlQuote(mod) + "," + sqlQuote(user) + "," +
                sqlQuote(no) + "," + sqlQuote(value) + ") ;");
  }
  // Group rows are always for company 01 and module SYS; their values are looked up under the code
  // USER.
  void groupParam(const std::string& group, int no, const std::string& value) {
    execSql(store(),
            "INSERT INTO SYSGrpParam ( [CO], [Usergroup], [ModCode], [Paramno], [ParamValue] ) VALUES ( '01'," +
                sqlQuote(group) + ",'SYS'," + sqlQuote(no) + "," + sqlQuote(value) + ") ;");
  }
  // Every rate is given the same validity range.
  void vatRate(int seq, const std::string& code, const std::string& desc, const std::string& rate) {
    execSql(store(),
            "INSERT INTO SysTax ( [SeqNo], [TaxCode], [TaxDesc], [TaxRate], [FromDate], [ToDate] ) VALUES ( " +
                sqlQuote(seq) + "," + sqlQuote(code) + "," + sqlQuote(desc) + "," + sqlQuote(rate) +
                ",'2026/01/01','2099/12/31') ;");
  }
  // Compares codes with case, so "SYS" and "sys" are counted separately.
  int countOf(const std::string& code, int no) {
    int n = 0;
    for (const auto& p : gParameters) n += p.ParamCode == code && p.ParamNo == no;
    return n;
  }
};

// The type maps to the lookup code: B gives BRANCH, C gives CO, and User gives USER. S or an empty
// type gives the module code with its spaces trimmed. Rows of another suite are not loaded. The
// parameter takes its ParamName from the control row.
TEST_F(ParametersTest, ParameterTypeDecidesTheCodeOfADefault) {
  control("B", "SYS", 149, "Branch details", "N");
  control("C", "", 32, "Currency", "ZAR");
  control("User", "SYS", 5, "Group value", "u");
  control("S", " GLG ", 28, "Ledger", "L");
  control("", "SMS", 7, "No type", "s");
  control("C", "", 99, "Other suite", "x", "OTHER");
  ASSERT_TRUE(par_LoadAllParams("01", "001"));

  EXPECT_EQ(sfqvn_GetParam("BRANCH", 149), "N");
  EXPECT_EQ(sfqvn_GetParam("CO", 32), "ZAR");
  EXPECT_EQ(sfqvn_GetParam("USER", 5), "u");
  EXPECT_EQ(sfqvn_GetParam("GLG", 28), "L");  // the module code trimmed
  EXPECT_EQ(sfqvn_GetParam("SMS", 7), "s");
  EXPECT_EQ(sfqvn_GetParam("CO", 99), "");  // another suite's row
  EXPECT_EQ(sfqvn_GetParam("glg", 28), "L");  // codes are looked up without regard to case
  EXPECT_EQ(sfqvn_GetParam("GLG", 29), "");
  const auto glg = std::find_if(gParameters.begin(), gParameters.end(),
                                [](const TParameter& p) { return p.ParamCode == "GLG"; });
  ASSERT_NE(glg, gParameters.end());
  EXPECT_EQ(glg->ParamName, "Ledger");
}

// Each level fills its own code. Company 40 lands in CO and branch 40 in BRANCH. For GLG, only the
// company row counts, so the branch row is ignored. The company-level SYS row is skipped, so 238
// keeps its default H. For SYS 99, only company 01, branch 001 and an empty user match. Group
// values come only from the current group, CLERKS.
TEST_F(ParametersTest, OverridesApplyInPriorityOrder) {
  control("C", "", 40, "Company value", "default");
  control("B", "", 40, "Branch value", "default");
  control("S", "GLG", 28, "Ledger", "default");
  control("S", "SYS", 238, "Gateway kind", "H");
  control("S", "SYS", 99, "Sender", "default");

  storeParam("01", "", "", 40, "company");       // priority 1
  storeParam("01", "001", "", 40, "branch");     // priority 2
  storeParam("01", "", "GLG", 28, "co-level");   // priority 3
  storeParam("01", "001", "GLG", 28, "branch-level");  // CRD, GSM, GLG: company level only
  storeParam("01", "", "SYS", 238, "C");         // company-level SYS: not read at all
  storeParam("01", "001", "SYS", 99, "Shop");    // priority 4
  storeParam("01", "002", "SYS", 99, "Other branch");
  storeParam("02", "001", "SYS", 99, "Other company");
  storeParam("01", "001", "SYS", 99, "Per user", "JOE");  // user rows are not read
  groupParam("CLERKS", 12, "clerk");             // priority 5
  groupParam("BOSSES", 12, "boss");

  ASSERT_TRUE(par_LoadAllParams("01", "001"));
  EXPECT_EQ(sfqvn_GetParam("CO", 40), "company");
  EXPECT_EQ(sfqvn_GetParam("BRANCH", 40), "branch");
  EXPECT_EQ(sfqvn_GetParam("GLG", 28), "co-level");
  EXPECT_EQ(sfqvn_GetParam("SYS", 238), "H");
  EXPECT_EQ(sfqvn_GetParam("SYS", 99), "Shop");
  EXPECT_EQ(sfqvn_GetParam("USER", 12), "clerk");
  // The branch row with an empty module code also lands under an empty code.
  EXPECT_EQ(sfqvn_GetParam("", 40), "branch");

  // The module arrays are indexed by parameter number and hold the same final values as the
  // lookups.
  EXPECT_EQ(gParamCO[40], "company");
  EXPECT_EQ(gParamBranch[40], "branch");
  EXPECT_EQ(gParamGLG[28], "co-level");
  EXPECT_EQ(gParamSYS[238], "H");
  EXPECT_EQ(gParamSYS[99], "Shop");
}

// Override keys are matched to control rows with case, so a "sys" row adds a second parameter;
// lookups ignore case and return the first parameter in list order. An override without a control
// row is added with an empty name. Number 0 is found by lookup but is not written to the array.
TEST_F(ParametersTest, KeysCompareWithCaseAndUnknownKeysAddParameters) {
  control("S", "SYS", 10, "Control row", "control");
  storeParam("01", "001", "sys", 10, "lower case");  // another key: a second parameter
  storeParam("01", "001", "POS", 20, "no control row");
  storeParam("01", "001", "POS", 0, "zero");
  storeParam("01", "001", "POS", 301, "beyond");
  ASSERT_TRUE(par_LoadAllParams("01", "001"));

  EXPECT_EQ(countOf("SYS", 10), 1);
  EXPECT_EQ(countOf("sys", 10), 1);
  EXPECT_EQ(sfqvn_GetParam("SYS", 10), "control");  // the first in list order
  EXPECT_EQ(sfqvn_GetParam("sys", 10), "control");

  EXPECT_EQ(sfqvn_GetParam("POS", 20), "no control row");
  const auto added = std::find_if(gParameters.begin(), gParameters.end(),
                                  [](const TParameter& p) { return p.ParamCode == "POS" && p.ParamNo == 20; });
  ASSERT_NE(added, gParameters.end());
  EXPECT_EQ(added->ParamName, "");
  EXPECT_EQ(gParamPOS[20], "no control row");

  EXPECT_EQ(sfqvn_GetParam("POS", 0), "zero");
  EXPECT_EQ(sfqvn_GetParam("POS", 301), "beyond");
  EXPECT_EQ(gParamPOS[0], "");
  // The array of "SYS" took the value of the "sys" parameter too: codes match without case.
  EXPECT_EQ(gParamSYS[10], "lower case");
}

// The rate text is converted to a number, and entries are ordered by SeqNo rather than by
// insertion order.
TEST_F(ParametersTest, VatRatesLoadInSequenceOrder) {
  ASSERT_TRUE(par_LoadAllParams("01", "001"));
  ASSERT_EQ(gVatRates.size(), 2u);
  EXPECT_EQ(gVatRates[0].VATCode, "S");
  EXPECT_EQ(gVatRates[0].Description, "Standard");
  EXPECT_DOUBLE_EQ(gVatRates[0].VATRate, 15.5);
  EXPECT_EQ(gVatRates[0].FromDate, "2026/01/01");
  EXPECT_EQ(gVatRates[0].ToDate, "2099/12/31");
  EXPECT_EQ(gVatRates[1].VATCode, "E");
}

// Parameters are distributed to the arrays before the VAT rates load. An empty tax table therefore
// fails the whole load while gParamCO is already filled, and gErrorMessage gives the reason.
TEST_F(ParametersTest, NoVatRatesFailsTheLoadAfterTheParametersWereDistributed) {
  control("C", "", 32, "Currency", "ZAR");
  execSql(store(), "DELETE FROM SysTax ;");
  EXPECT_FALSE(par_LoadAllParams("01", "001"));
  EXPECT_EQ(gErrorMessage, "NO VAT Rates Found.");
  EXPECT_EQ(gParamCO[32], "ZAR");
  EXPECT_TRUE(gVatRates.empty());
}

// Each loader starts its message with the unit and routine in brackets and puts the database's
// text in quotes; none of them shows a system error in the UI. A failed override read stops before
// distribution and before the VAT reload, so the old rate stays. The control rows loaded earlier
// still answer lookups.
TEST_F(ParametersTest, ReadErrorsLeaveTheLoadersMessage) {
  const std::string unit = "[SysLoadParams.";
  control("C", "", 32, "Currency", "ZAR");
  gVatRates.push_back(TVatRate{"OLD", "", 0, "", ""});

  execSql(store(), "DROP TABLE SYSGrpParam ;");
  EXPECT_FALSE(par_LoadAllParams("01", "001"));
  EXPECT_EQ(gErrorMessage.rfind(unit + "par_LoadAllParam_Overrides] SQL Error loading parameter overrides. \"", 0), 0u)
      << gErrorMessage;
  EXPECT_EQ(gErrorMessage.substr(gErrorMessage.size() - 2), "\".");
  EXPECT_EQ(gParamCO[32], "") << "no distribution after a failed override read";
  EXPECT_EQ(gVatRates.size(), 1u) << "VAT rates not reloaded";
  EXPECT_EQ(sfqvn_GetParam("CO", 32), "ZAR");

  // Reading control rows empties the parameter list first, so a failed read leaves no parameters
  // to look up.
  execSql(common(), "DROP TABLE vcSysParmControl ;");
  EXPECT_FALSE(par_Load_ParamControl());
  EXPECT_EQ(gErrorMessage.rfind(unit + "par_Load_ParamControl] SQL Error reading \"vcSysParmControl\"." + CR + "\"", 0),
            0u)
      << gErrorMessage;
  EXPECT_TRUE(gParameters.empty());
  EXPECT_EQ(sfqvn_GetParam("CO", 32), "");

  execSql(store(), "DROP TABLE SysTax ;");
  EXPECT_FALSE(par_LoadVATRates());
  EXPECT_EQ(gErrorMessage.rfind(unit + "par_LoadVATRates] SQL Error reading \"SysTax\"." + CR + "\"", 0), 0u)
      << gErrorMessage;
  EXPECT_TRUE(ui_->systemErrors.empty());
}

// A reload rebuilds the parameter list but does not clear the arrays, so a value removed from the
// control table still sits in gParamCO.
TEST_F(ParametersTest, ArraysAreNotEmptiedByALaterLoad) {
  control("C", "", 32, "Currency", "ZAR");
  ASSERT_TRUE(par_LoadAllParams("01", "001"));
  execSql(common(), "DELETE FROM vcSysParmControl ;");
  ASSERT_TRUE(par_LoadAllParams("01", "001"));
  EXPECT_EQ(sfqvn_GetParam("CO", 32), "");
  EXPECT_EQ(gParamCO[32], "ZAR");
}

// This is a plain TEST with no fixture reset. Each of the seven grids has one fixed header row, no
// fixed columns and two rows. resetParameters clears gWorkGrids.
TEST(WorkGridsTest, SevenGridsTheFirstWithTheTriggerColumns) {
  sfqvn_CreateWorkGrids();
  ASSERT_EQ(gWorkGrids.size(), 7u);
  const std::vector<std::string> trigger{"RecID", "Status", "CO", "Branch", "TxTp", "StockCode", "LinkCode",
                                         "Description1", "PriceCode", "Account", "SubAccount", "DocNo",
                                         "Text1", "Text2", "Text3"};
  EXPECT_EQ(gWorkGrids[0].headers, trigger);
  for (const auto& grid : gWorkGrids) {
    EXPECT_EQ(grid.fixedRows, 1);
    EXPECT_EQ(grid.fixedCols, 0);
    EXPECT_EQ(grid.rowCount, 2);
    EXPECT_FALSE(grid.headers.empty());
  }
  resetParameters();
  EXPECT_TRUE(gWorkGrids.empty());
}

}  // namespace
}  // namespace qvn
