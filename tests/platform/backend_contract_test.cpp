// The backend contract, and its instantiation for the embedded engine.
#include "tests/platform/backend_contract.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/sql_text.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

using db::Query;
using db::SqlError;

// Returns the count as text, as selectValue hands it back, so callers compare against "1" rather
// than 1.
std::string countItems(db::Connection& c) { return selectValue(c, "SELECT COUNT(*) AS N FROM Items"); }

// The unreachable settings come from the backend's own factory, and a separate Connection is made
// to fail while the fixture's connection is left alone. A distinctive password makes any echo of
// it in the error text easy to spot. The final check requires a failed connect to leave no
// half-open link behind.
TEST_P(BackendContract, ConnectFailureIsAnSqlErrorThatKeepsThePasswordOut) {
  db::ConnectParams bad = database().unreachable;
  bad.password = "Pw-Never-Shown-4711";
  db::Connection failing("failing");
  try {
    failing.connect(bad);
    FAIL() << "connect should fail";
  } catch (const SqlError& e) {
    const std::string reason = e.what();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(reason.find(bad.password), std::string::npos) << reason;
  }
  EXPECT_FALSE(failing.connected());
}

// Parameter names match without regard to case: setParam("KEY") binds both :Key and :key, and
// "minqty" binds :MinQty. RecID 1 matches on Code with Qty 5. RecID 2 matches neither Code nor
// Name. RecID 3 matches on Name with Qty 9. So rows 1 and 3 come back, in that order.
TEST_P(BackendContract, SelectBindsNamedParametersWithoutRegardToCase) {
  connection.executeInTransaction(
      "INSERT INTO Items ( RecID, Code, Name, Qty ) VALUES ( 1, 'A1', 'Apple', 5 ) ;\n"
      "INSERT INTO Items ( RecID, Code, Name, Qty ) VALUES ( 2, 'B2', 'Pear', 1 ) ;\n"
      "INSERT INTO Items ( RecID, Code, Name, Qty ) VALUES ( 3, 'C3', 'A1', 9 ) ;");
  Query q(connection);
  q.addSql("SELECT RecID, Name FROM Items");
  q.addSql(" WHERE ( Code = :Key OR Name = :key ) AND Qty >= :MinQty");
  q.addSql(" ORDER BY RecID");
  q.setParam("KEY", "A1");
  q.setParam("minqty", 2);
  q.open();
  ASSERT_EQ(q.recordCount(), 2u);
  EXPECT_EQ(q.fieldByName("Name").asString(), "Apple");
  q.next();
  EXPECT_EQ(q.fieldByName("RecID").asInteger(), 3);
  q.next();
  EXPECT_TRUE(q.eof());
}

// Only RecID is set, so Code, Price and Qty are NULL. Each must report isNull, yet still read as
// empty text and zero rather than throw.
TEST_P(BackendContract, NullReadsAsEmptyTextAndZero) {
  connection.executeInTransaction("INSERT INTO Items ( RecID ) VALUES ( 1 ) ;");
  Query q(connection);
  q.setSql("SELECT Code, Price, Qty FROM Items");
  q.open();
  ASSERT_FALSE(q.eof());
  for (const char* name : {"Code", "Price", "Qty"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(q.fieldByName(name).isNull());
    EXPECT_EQ(q.fieldByName(name).asString(), "");
    EXPECT_EQ(q.fieldByName(name).asFloat(), 0.0);
    EXPECT_EQ(q.fieldByName(name).asInteger(), 0);
  }
}

// Each case is inserted once as a bare literal or as quoted text, then read back both as text and
// as a float. The text form drops trailing zeros and switches to exponent notation for very small
// values: 12.50 reads "12.5", 100.0 reads "100" and 0.000001 reads "1E-6". Quoted '12.50' in the
// REAL column reads the same as the bare literal.
TEST_P(BackendContract, NumbersReadAsTextInTheGeneralDecimalForm) {
  struct Case {
    const char* written;
    const char* readAsText;
    double readAsFloat;
  };
  const std::vector<Case> cases = {
      {"12.50", "12.5", 12.5},           {"'12.50'", "12.5", 12.5},
      {"100.0", "100", 100.0},           {"-3.25", "-3.25", -3.25},
      {"1234567.891", "1234567.891", 1234567.891}, {"0.1", "0.1", 0.1},
      {"0.000001", "1E-6", 0.000001},    {"'7'", "7", 7.0},
  };
  // RecID is the case index, so ORDER BY RecID returns the rows in the order of cases for the loop
  // below.
  std::string batch;
  for (std::size_t i = 0; i < cases.size(); ++i)
    batch += "INSERT INTO Items ( RecID, Price ) VALUES ( " + std::to_string(i) + ", " + cases[i].written + " ) ;\n";
  connection.executeInTransaction(batch);
  Query q(connection);
  q.setSql("SELECT RecID, Price FROM Items ORDER BY RecID");
  q.open();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.written);
    // ASSERT_FALSE stops the loop at the first missing row instead of reading past the end.
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName("Price").asString(), c.readAsText);
    EXPECT_DOUBLE_EQ(q.fieldByName("Price").asFloat(), c.readAsFloat);
    q.next();
  }
}

// The value 17 written as text must read back as an integer. 9007199254740993 is 2^53 + 1, which a
// double cannot hold exactly, so a backend that passes integers through floating point fails the
// last two checks.
TEST_P(BackendContract, IntegersReadExactly) {
  connection.executeInTransaction(
      "INSERT INTO Items ( RecID, Qty ) VALUES ( 1, 17 ) ;\n"
      "INSERT INTO Items ( RecID, Qty ) VALUES ( 2, '17' ) ;\n"
      "INSERT INTO Items ( RecID, Qty ) VALUES ( 3, -42 ) ;\n"
      "INSERT INTO Items ( RecID, Qty ) VALUES ( 4, 9007199254740993 ) ;");
  const auto rows = connection.select("SELECT Qty FROM Items ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), 4u);
  EXPECT_EQ(rows.rows[0][0].asInteger(), 17);
  EXPECT_EQ(rows.rows[1][0].asString(), "17");
  EXPECT_EQ(rows.rows[2][0].asString(), "-42");
  EXPECT_EQ(rows.rows[3][0].asInteger(), 9007199254740993LL);
  EXPECT_EQ(rows.rows[3][0].asString(), "9007199254740993");
}

// The three statements, one of them broken across lines, run as one transaction. Reading through
// the second connection proves they were committed, and the UPDATE finding RecID 1 proves they ran
// in order.
TEST_P(BackendContract, BatchIsCommittedTogether) {
  connection.executeInTransaction(
      "INSERT INTO Items ( RecID, Code ) VALUES ( 1, 'A' ) ;\n"
      "INSERT INTO Items ( RecID, Code, Name )\n VALUES ( 2, 'B',\n 'spans lines' ) ;\n"
      "UPDATE Items SET Name = 'first' WHERE RecID = 1 ;");
  other.connect(database().params);
  const auto rows = other.select("SELECT Name FROM Items ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[0][0].asString(), "first");
  EXPECT_EQ(rows.rows[1][0].asString(), "spans lines");
}

// The third statement names a missing table. The insert of RecID 2 and the update before the
// failure must both be undone, so only the row with Code 'kept' remains, and the connection must
// not be left inside a transaction.
TEST_P(BackendContract, FailingStatementRollsBackTheWholeBatch) {
  connection.executeInTransaction("INSERT INTO Items ( RecID, Code ) VALUES ( 1, 'kept' ) ;");
  EXPECT_THROW(connection.executeInTransaction("INSERT INTO Items ( RecID, Code ) VALUES ( 2, 'A' ) ;\n"
                                               "UPDATE Items SET Code = 'changed' WHERE RecID = 1 ;\n"
                                               "INSERT INTO NoSuchTable ( X ) VALUES ( 1 ) ;\n"
                                               "INSERT INTO Items ( RecID, Code ) VALUES ( 3, 'B' ) ;"),
               SqlError);
  EXPECT_FALSE(connection.inTransaction());
  other.connect(database().params);
  // Checked on both connections: the one that ran the batch, and a fresh one that can only see
  // committed data.
  for (db::Connection* c : {&connection, &other}) {
    EXPECT_EQ(countItems(*c), "1");
    EXPECT_EQ(selectValue(*c, "SELECT Code FROM Items"), "kept");
  }
  // The connection stays usable.
  connection.executeInTransaction("INSERT INTO Items ( RecID ) VALUES ( 2 ) ;");
  // Counting on other shows that the new insert was committed, not merely visible inside
  // connection.
  EXPECT_EQ(countItems(other), "2");
}

// Without a transaction, what succeeded before the failure is kept: the first insert stays
// although the second statement throws.
TEST_P(BackendContract, WithoutTransactionEachStatementCommitsByItself) {
  EXPECT_THROW(connection.executeBatch("INSERT INTO Items ( RecID ) VALUES ( 1 ) ;\n"
                                       "INSERT INTO NoSuchTable ( X ) VALUES ( 1 ) ;"),
               SqlError);
  other.connect(database().params);
  EXPECT_EQ(countItems(other), "1");
}

// Each value holds a character that a naive statement splitter or parameter scanner might act on,
// such as ";", a quote, comment markers or ":Code". sqlQuote turns each into a literal, and every
// one must come back byte for byte at its own RecID.
TEST_P(BackendContract, LiteralsHoldingSyntaxCharactersArriveUnchanged) {
  const std::vector<std::string> values = {
      "a ; b",          "O'Brien",           "''",         "line1\nline2",  "line1\r\nline2 ;",
      "-- not a comment", "/* not a comment */", ":Code",    "x ) ELSE y ;",  "[bracket] \"dq\"",
      "'; DELETE FROM Items ; --",
  };
  std::string batch;
  for (std::size_t i = 0; i < values.size(); ++i)
    batch += "INSERT INTO Items ( RecID, Name ) VALUES ( " + std::to_string(i) + ", " + sqlQuote(values[i]) + " ) ;\n";
  connection.executeInTransaction(batch);
  const auto rows = connection.select("SELECT RecID, Name FROM Items ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), values.size());
  for (std::size_t i = 0; i < values.size(); ++i) EXPECT_EQ(rows.rows[i][1].asString(), values[i]);

  // As a parameter value, and compared inside a literal in a condition.
  Query q(connection);
  // The literal is values[4], which contains " ;", and the parameter gets values[6]. Rows 4 and 6
  // match, so a mis-split of the statement would change the count of 2.
  q.setSql("SELECT RecID FROM Items WHERE Name = :Name OR Name = " + sqlQuote(values[4]));
  q.setParam("Name", values[6]);
  q.open();
  ASSERT_EQ(q.recordCount(), 2u);
}

// The alias is the only name the result column has. ItemCode matches in any case, while the source
// column name Code throws std::out_of_range like an unknown name.
TEST_P(BackendContract, FieldByNameIgnoresCaseAndAMissingFieldThrows) {
  connection.executeInTransaction("INSERT INTO Items ( RecID, Code ) VALUES ( 1, 'X' ) ;");
  Query q(connection);
  q.setSql("SELECT RecID, Code AS ItemCode FROM Items");
  q.open();
  EXPECT_EQ(q.fieldByName("itemcode").asString(), "X");
  EXPECT_EQ(q.fieldByName("ITEMCODE").asString(), "X");
  EXPECT_EQ(q.fieldByName("recid").asInteger(), 1);
  EXPECT_THROW(q.fieldByName("Code"), std::out_of_range);
  EXPECT_THROW(q.fieldByName("Nothing"), std::out_of_range);
}

// After disconnect, both executeBatch and Query::open must reconnect with the settings from SetUp.
// The count of 1 shows the second reconnect reached the same database the first one wrote to.
TEST_P(BackendContract, ClosedConnectionConnectsAgainWithItsLastSettings) {
  connection.disconnect();
  EXPECT_FALSE(connection.connected());
  connection.executeBatch("INSERT INTO Items ( RecID ) VALUES ( 1 ) ;");
  EXPECT_TRUE(connection.connected());

  connection.disconnect();
  Query q(connection);
  q.setSql("SELECT COUNT(*) AS N FROM Items");
  q.open();
  EXPECT_TRUE(connection.connected());
  EXPECT_EQ(q.fieldByName("N").asInteger(), 1);
}

// Inside the open transaction the insert stays invisible to other. After commit, the new row and
// its Code appear.
TEST_P(BackendContract, CommittedDataIsVisibleFromASecondConnection) {
  other.connect(database().params);
  connection.begin();
  connection.executeBatch("INSERT INTO Items ( RecID, Code ) VALUES ( 1, 'new' ) ;");
  EXPECT_EQ(countItems(other), "0");
  connection.commit();
  EXPECT_EQ(selectValue(other, "SELECT Code FROM Items"), "new");
}

// The TempDir lives in a shared_ptr held by keepAlive, so the database folder outlasts this
// function and stays until the test's ContractDatabase is destroyed. The unreachable settings copy
// the working ones and change only the database name, to one that was never created.
ContractDatabase makeEmbeddedDatabase() {
  auto dir = std::make_shared<TempDir>();
  db::createEmbeddedDatabase(dir->path(), "CONTRACT");
  ContractDatabase d;
  d.params = {"sqlite:" + dir->path(), "CONTRACT", "user", "secret", 15};
  d.unreachable = d.params;
  d.unreachable.database = "NOSUCHDB";
  d.keepAlive = dir;
  return d;
}

// The first "Embedded" prefixes every test name, and backendContractName turns the parameter's
// name into the suffix, giving names such as Embedded/BackendContract.Test/Embedded.
INSTANTIATE_TEST_SUITE_P(Embedded, BackendContract,
                         ::testing::Values(BackendContractParam{"Embedded", makeEmbeddedDatabase}),
                         backendContractName);

}  // namespace
}  // namespace qvn::test
