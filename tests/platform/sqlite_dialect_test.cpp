// The embedded engine: the T-SQL forms the suite writes, run with SQL Server's meaning.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <exception>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/sql_text.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_backend.h"
#include "platform/db/sqlite/text_collation.h"
#include "platform/os/clock.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

using db::Connection;
using db::Query;
using db::SqlError;
using db::Value;

// The text columns use the QVNTEXT collation that the collation tests below check. AUTOINCREMENT
// on RecID keeps a deleted id from being handed out again.
constexpr const char* kSchema =
    "CREATE TABLE Stock (\n"
    "  [RecID] INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  [CO] TEXT COLLATE QVNTEXT DEFAULT '',\n"
    "  [StockCode] TEXT COLLATE QVNTEXT DEFAULT '',\n"
    "  [Description] TEXT COLLATE QVNTEXT DEFAULT '',\n"
    "  [Price] REAL DEFAULT 0,\n"
    "  [Units] INTEGER DEFAULT 0,\n"
    "  [DTODate] TEXT COLLATE QVNTEXT DEFAULT ''\n"
    ") ;\n"
    "CREATE TABLE Txans (\n"
    "  [RecID] INTEGER PRIMARY KEY AUTOINCREMENT,\n"
    "  [CO] TEXT COLLATE QVNTEXT DEFAULT '',\n"
    "  [StockCode] TEXT COLLATE QVNTEXT DEFAULT '',\n"
    "  [TxTp] TEXT COLLATE QVNTEXT DEFAULT ''\n"
    ") ;";

class SqliteDialect : public ::testing::Test {
 protected:
  // The clock is fixed before anything runs, so CURRENT_TIMESTAMP reads a known time. The schema
  // is created in a single transaction.
  void SetUp() override {
    fixClock();
    db::createEmbeddedDatabase(dir_.path(), "DIALECT");
    connection.connect(params());
    connection.executeInTransaction(kSchema);
  }
  // The connection is closed before the system clock comes back.
  void TearDown() override {
    connection.disconnect();
    os::useSystemClock();
  }

  // A host starting with "sqlite:" picks the embedded backend, with the temporary folder as its
  // location.
  db::ConnectParams params() const { return {"sqlite:" + dir_.path(), "DIALECT", "", "", 15}; }

  // Rows A..E of company 01, Units 1..5; C's description looks like a table hint.
  void seedStock() {
    // Units are given as quoted text; the INTEGER column stores them as numbers, which the numeric
    // comparisons below rely on.
    connection.executeInTransaction(
        "INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'A', 'one', '1' ) ;\n"
        "INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'B', 'two', '2' ) ;\n"
        "INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'C', 'WITH (NOLOCK)', '3' ) ;\n"
        "INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'D', 'four', '4' ) ;\n"
        "INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'E', 'five', '5' ) ;");
  }

  // The named column of every row, joined by ",".
  std::string column(const std::string& sql, const std::string& name = "StockCode", const db::Params& p = {}) {
    // The first column whose name matches exactly, with case, is used. An unknown name throws.
    const auto rows = connection.select(sql, p);
    std::size_t index = 0;
    while (index < rows.columns.size() && rows.columns[index] != name) ++index;
    if (index == rows.columns.size()) throw std::runtime_error("no column " + name);
    std::string out;
    // Values are joined with ",", and a result with no rows gives "".
    for (const auto& row : rows.rows) out += (out.empty() ? "" : ",") + row[index].asString();
    return out;
  }

  TempDir dir_;
  Connection connection{"dialect"};
};

TEST_F(SqliteDialect, TableHintsAndRowLimits) {
  seedStock();
  struct Case {
    const char* sql;
    const char* codes;
  };
  // Table hints are dropped in any case and spacing, but the same words inside a literal stay. TOP
  // n and TOP(n) limit the rows after ORDER BY; TOP 200 over five rows returns all five. TOP
  // inside a subquery limits only the subquery.
  const std::vector<Case> cases = {
      {"SELECT * FROM Stock WITH (NOLOCK) ORDER BY RecID", "A,B,C,D,E"},
      {"select StockCode from Stock with(nolock) where Units > 3 order by RecID", "D,E"},
      {"SELECT s.[StockCode] FROM Stock s WITH ( NOLOCK )  WHERE s.Units < 3 ORDER BY s.RecID", "A,B"},
      {"SELECT StockCode FROM Stock WITH (NOLOCK) WHERE Description = 'WITH (NOLOCK)'", "C"},
      {"SELECT TOP(2) * FROM Stock WITH (NOLOCK) \n WHERE CO = '01'\n ORDER BY RecID DESC ", "E,D"},
      {"SELECT TOP 3 StockCode FROM Stock ORDER BY Units", "A,B,C"},
      {"SELECT top ( 1 ) StockCode FROM Stock ORDER BY Units DESC -- newest", "E"},
      {"SELECT TOP(200) * FROM Stock WITH (NOLOCK) \n WHERE CO = '01'\n ORDER BY RecID ", "A,B,C,D,E"},
      {"SELECT StockCode FROM Stock WHERE RecID IN ( SELECT TOP (2) RecID FROM Stock WITH (NOLOCK) "
       "ORDER BY Units DESC ) ORDER BY StockCode",
       "D,E"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(column(c.sql), c.codes);
  }
  EXPECT_EQ(column("SELECT Description FROM Stock WHERE StockCode = 'C'", "Description"), "WITH (NOLOCK)");
}

// TOP on one member of a UNION is refused rather than applied to the whole union. A non-numeric
// TOP is refused too.
TEST_F(SqliteDialect, RowLimitOnOneMemberOfAUnionIsRefused) {
  EXPECT_THROW(connection.select("SELECT TOP 1 StockCode FROM Stock UNION ALL SELECT StockCode FROM Stock"),
               SqlError);
  EXPECT_THROW(connection.select("SELECT TOP(x) StockCode FROM Stock"), SqlError);
}

// Case is ignored, for accented UTF-8 letters as well. Trailing blanks are ignored, but a leading
// blank or a trailing tab counts. In these cases, invalid or cut-off byte sequences sort after the
// letters they meet.
TEST(TextCollation, ComparesWithoutCaseAndTrailingBlanks) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  };
  const std::vector<Case> cases = {
      {"abc", "ABC", 0},     {"abc  ", "ABC", 0},       {"", "   ", 0},          {" abc", "abc", -1},
      {"a\t", "a", -1},       {"abc", "abd", -1},        {"B", "a", 1},          {"ab", "abc", -1},
      {"\xC3\x84pfel", "\xC3\xA4PFEL", 0},              {"\xC3\xA9", "\xC3\x89", 0},  // Ä/ä, é/É
      {"\xFF", "z", 1},      {"\xC3", "\xC3", 0},       {"\xC3", "\xC3\x84", 1}, {"\xE2\x82", "a", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " | " + c.b);
    const int r = db::sqlite::compareText(c.a, c.b);
    // Only the sign is part of the contract. Each pair is also checked reversed, which proves the
    // comparison is antisymmetric.
    EXPECT_EQ((r > 0) - (r < 0), c.sign);
    const int back = db::sqlite::compareText(c.b, c.a);
    EXPECT_EQ((back > 0) - (back < 0), -c.sign);
  }
}

TEST_F(SqliteDialect, TextColumnsCompareWithoutCaseAndTrailingBlanks) {
  // The invalid and the cut-off texts are bound as parameters, so their raw bytes reach the table
  // unchanged.
  db::Params p = {{"bad", Value(std::string("\xFF\xFE"))}, {"cut", Value(std::string("x\xC3"))}};
  connection.executeInTransaction(
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( 'abc', 1 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( 'ABC  ', 2 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( 'Abd', 3 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( ' abc', 4 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( '\xC3\x84pfel', 5 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( :bad, 6 ) ;\n"
      "INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( :cut, 7 ) ;",
      p);
  struct Case {
    const char* sql;
    const char* units;
  };
  // 'abc' and 'ABC  ' are equal under the collation, and ' abc' is not. ' abc' sorts first, the
  // blank being before letters. Descending order puts the invalid bytes of row 6 first. GROUP BY
  // merges rows 1 and 2 into a single count of 2.
  const std::vector<Case> cases = {
      {"SELECT Units FROM Stock WHERE StockCode = 'ABC' ORDER BY Units", "1,2"},
      {"SELECT Units FROM Stock WHERE StockCode = 'abc   ' ORDER BY Units", "1,2"},
      {"SELECT Units FROM Stock WHERE StockCode IN ( 'aBc', 'q' ) ORDER BY Units", "1,2"},
      {"SELECT Units FROM Stock WHERE StockCode NOT IN ( 'abc', 'abd' ) AND Units < 6 ORDER BY Units", "4,5"},
      {"SELECT Units FROM Stock WHERE StockCode = '\xC3\xA4PFEL'", "5"},
      {"SELECT Units FROM Stock WHERE StockCode < 'B' ORDER BY StockCode, Units", "4,1,2,3"},
      {"SELECT Units FROM Stock ORDER BY StockCode DESC, Units LIMIT 3", "6,5,7"},
      {"SELECT COUNT(*) AS Units FROM Stock GROUP BY StockCode ORDER BY StockCode", "1,2,1,1,1,1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(column(c.sql, "Units"), c.units);
  }
  // Even a text of invalid bytes still finds its own stored row by equality.
  EXPECT_EQ(column("SELECT Units FROM Stock WHERE StockCode = :bad", "Units", p), "6");
}

// The first run finds no X1 row and inserts it; the second finds it and runs the UPDATE.
TEST_F(SqliteDialect, IfExistsUpdatesAFoundRowAndInsertsAMissingOne) {
  const std::string upsert =
      "IF EXISTS ( SELECT RECID FROM Stock WHERE CO = '01' AND StockCode = 'X1' ) "
      "UPDATE Stock SET [Description] = 'updated',[Units] = '2' WHERE CO = '01' AND StockCode = 'X1' "
      "ELSE INSERT INTO Stock ( [CO], [StockCode], [Description], [Units] ) VALUES ( '01', 'X1', 'inserted', '1') ;";
  connection.executeInTransaction(upsert);
  EXPECT_EQ(column("SELECT * FROM Stock", "Description"), "inserted");
  connection.executeInTransaction(upsert);
  EXPECT_EQ(column("SELECT * FROM Stock", "Description"), "updated");
  EXPECT_EQ(column("SELECT * FROM Stock", "Units"), "2");

  // Without ELSE nothing runs when the row is missing; NOT turns the test round.
  connection.executeInTransaction(
      "IF EXISTS ( SELECT RecID FROM Stock WHERE StockCode = 'none' ) DELETE FROM Stock ;\n"
      "if not exists(select RecID from Stock where StockCode = :Code) insert into Stock ( StockCode ) values ( :code ) ;",
      {{"CODE", Value("X2")}});
  EXPECT_EQ(column("SELECT StockCode FROM Stock ORDER BY RecID"), "X1,X2");
}

TEST_F(SqliteDialect, IfExistsIsNotFooledByLiteralsOrNestedParentheses) {
  // Both texts hold keywords, parentheses, ";", "--" and ":p". Parsing IF EXISTS must step over
  // them as literals, and ":p" must not be taken for a parameter even though no parameters are
  // given.
  const std::string trapCode = "a) ELSE (";
  const std::string trapText = "x ELSE INSERT ; -- :p ) ( IF EXISTS (";
  auto statement = [&](const std::string& units) {
    return "IF EXISTS ( SELECT RECID FROM Stock WHERE ((CO = '01') AND (StockCode IN ('q', " + sqlQuote(trapCode) +
           "))) )\n UPDATE Stock SET [Description] = " + sqlQuote(trapText + " upd") +
           ", [Units] = CASE WHEN Units > 5 THEN 0 ELSE Units + " + units + " END" +
           " WHERE CO = '01' AND StockCode = " + sqlQuote(trapCode) + "\n ELSE\n INSERT INTO Stock ( [CO], "
           "[StockCode], [Description], [Units] ) VALUES ( '01', " + sqlQuote(trapCode) + ", " + sqlQuote(trapText) +
           ", '" + units + "') ;\n";
  };
  // The first run inserts the trap row with 3 units, then the 'after' row, whose empty Description
  // yields the trailing ",".
  connection.executeInTransaction(statement("3") + "INSERT INTO Stock ( [StockCode] ) VALUES ( 'after' ) ;");
  EXPECT_EQ(column("SELECT * FROM Stock ORDER BY RecID", "Description"), trapText + ",");
  // The second run finds the row and updates it: Units is 3, not over 5, so it becomes 3 + 2 = 5.
  connection.executeInTransaction(statement("2"));
  const auto rows = connection.select("SELECT StockCode, Description, Units FROM Stock ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[0][0].asString(), trapCode);
  EXPECT_EQ(rows.rows[0][1].asString(), trapText + " upd");
  EXPECT_EQ(rows.rows[0][2].asInteger(), 5);
}

TEST_F(SqliteDialect, MalformedIfIsAnSqlError) {
  // The cases are an unclosed condition, a condition with no statement, ELSE with no statement
  // before it, a test other than EXISTS, and ELSE with nothing after it.
  for (const char* sql : {"IF EXISTS ( SELECT 1 ", "IF EXISTS ( SELECT 1 ) ", "IF EXISTS ( SELECT 1 ) ELSE DELETE FROM Stock",
                          "IF 1 = 1 DELETE FROM Stock", "IF EXISTS ( SELECT 1 ) DELETE FROM Stock ELSE "}) {
    SCOPED_TRACE(sql);
    EXPECT_THROW(connection.executeBatch(sql), SqlError);
  }
}

// CURRENT_TIMESTAMP yields the fixed process clock, formatted with "/" and ":".
TEST_F(SqliteDialect, CurrentTimestampIsTheProcessClock) {
  EXPECT_EQ(column("SELECT current_timestamp as SDate", "SDate"), "2026/12/14 09:05:03");
  // 60'000 is one minute in milliseconds, so the stamp's minute moves from 05 to 06.
  os::advanceFixedNow(60'000);
  connection.executeInTransaction(
      "INSERT INTO Stock ( [StockCode], [DTODate] ) VALUES ( 'current_timestamp', CURRENT_TIMESTAMP ) ;");
  EXPECT_EQ(column("SELECT StockCode, DTODate FROM Stock", "DTODate"), "2026/12/14 09:06:03");
  // The same word inside a literal stays text.
  EXPECT_EQ(column("SELECT StockCode, DTODate FROM Stock"), "current_timestamp");
}

// Every open connection gets its own integer of at least 51, and it stays the same across reads on
// that connection.
TEST_F(SqliteDialect, SpidIsANumberOfItsOwnForEachOpenConnection) {
  Connection second("second");
  second.connect(params());
  const auto first = connection.select("SELECT @@SPID AS SPID");
  ASSERT_EQ(first.rows.size(), 1u);
  ASSERT_TRUE(first.rows[0][0].isInteger());
  const std::int64_t a = first.rows[0][0].asInteger();
  const std::int64_t b = second.select("SELECT @@spid AS SPID").rows[0][0].asInteger();
  EXPECT_GE(a, 51);
  EXPECT_GE(b, 51);
  EXPECT_NE(a, b);
  EXPECT_EQ(column("SELECT @@SPID AS SPID", "SPID"), std::to_string(a));
  second.disconnect();
  second.connect(params());
  // The first connection still holds its number, so the reconnected second connection must get
  // another one.
  EXPECT_NE(second.select("SELECT @@SPID AS SPID").rows[0][0].asInteger(), a);
}

// Names bind without regard to case, and :code and :CODE both take "Code". The ":co" inside the
// literal '12:30 :co' is text, not a parameter.
TEST_F(SqliteDialect, ParametersBindByNameAndAMissingOneFails) {
  connection.executeInTransaction(
      "INSERT INTO Stock ( [CO], [StockCode], [Description], [Price], [Units] ) "
      "VALUES ( :co, :Code, :DESC, :price, :units ) ;",
      {{"CO", Value("01")}, {"code", Value("P1")}, {"Desc", Value("12:30 :co")}, {"PRICE", Value(2.5)},
       {"Units", Value(3)}});
  const auto rows = connection.select(
      "SELECT * FROM Stock WHERE [CO] = :CO AND ( StockCode = :code OR StockCode = :CODE ) AND "
      "Description = '12:30 :co'",
      {{"co", Value("01")}, {"Code", Value("P1")}});
  ASSERT_EQ(rows.rows.size(), 1u);
  // Columns follow the schema order, RecID, CO, StockCode, Description, Price, Units, so index 4
  // is Price and index 5 is Units.
  EXPECT_EQ(rows.rows[0][4].asFloat(), 2.5);
  EXPECT_EQ(rows.rows[0][5].asInteger(), 3);

  connection.executeInTransaction("UPDATE Stock SET Description = :d ;", {{"d", Value::null()}});
  EXPECT_TRUE(connection.select("SELECT Description FROM Stock").rows[0][0].isNull());

  try {
    connection.select("SELECT * FROM Stock WHERE [CO] = :CO AND [StockCode] = :Branch", {{"CO", Value("01")}});
    FAIL() << "a missing parameter must fail";
  } catch (const SqlError& e) {
    EXPECT_NE(std::string(e.what()).find("Branch"), std::string::npos) << e.what();
  }
  // Positional "?" and "@name" markers are refused; only ":name" binds.
  EXPECT_THROW(connection.select("SELECT * FROM Stock WHERE CO = ?"), SqlError);
  EXPECT_THROW(connection.select("SELECT * FROM Stock WHERE CO = @co", {{"co", Value("01")}}), SqlError);
}

// Quoted numbers follow the column type. In TEXT, '0012' stays '0012'; in REAL, '12.50' becomes
// 12.5; in INTEGER, '17' becomes 17. Ids 1, 2 and 3 are used and 3 is deleted, so the next row
// gets 4, not 3.
TEST_F(SqliteDialect, QuotedNumbersAreStoredByColumnTypeAndRecIdNeverComesBack) {
  connection.executeInTransaction(
      "INSERT INTO Stock ( [StockCode], [Price], [Units] ) VALUES ( '0012', '12.50', '17' ) ;\n"
      "INSERT INTO Stock ( [StockCode] ) VALUES ( 'two' ) ;\n"
      "INSERT INTO Stock ( [StockCode] ) VALUES ( 'three' ) ;\n"
      "DELETE FROM Stock WHERE [RecID] = '3' ;\n"
      "INSERT INTO Stock ( [StockCode] ) VALUES ( 'four' ) ;");
  const auto rows = connection.select("SELECT RecID, StockCode, Price, Units FROM Stock ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), 3u);
  const auto& first = rows.rows[0];
  EXPECT_EQ(first[1], Value("0012"));
  EXPECT_EQ(first[2], Value(12.5));
  EXPECT_EQ(first[3], Value(std::int64_t{17}));
  EXPECT_EQ(rows.rows[2][0], Value(std::int64_t{4}));
  // Quoted comparands are converted by the column type too, so '17.0' matches the integer 17.
  EXPECT_EQ(column("SELECT StockCode FROM Stock WHERE Price = '12.5' AND Units = '17.0'"), "0012");
}

TEST_F(SqliteDialect, ValuesComeBackTyped) {
  // The blob literal comes back as a text Value holding its bytes.
  const auto rows = connection.select("SELECT 7 AS I, 2.5 AS R, 'text' AS T, NULL AS N, x'414243' AS B");
  ASSERT_EQ(rows.columns, (std::vector<std::string>{"I", "R", "T", "N", "B"}));
  EXPECT_EQ(rows.rows[0][0], Value(std::int64_t{7}));
  EXPECT_EQ(rows.rows[0][1], Value(2.5));
  EXPECT_EQ(rows.rows[0][2], Value("text"));
  EXPECT_TRUE(rows.rows[0][3].isNull());
  EXPECT_EQ(rows.rows[0][4], Value("ABC"));
}

TEST_F(SqliteDialect, BatchSplitsOnlyOutsideLiteralsNamesAndComments) {
  // A leading byte-order mark is skipped. A ";" inside brackets, double quotes, literals or
  // comments does not split. Empty pieces between separators are skipped, and 'it''s' stores it's.
  connection.executeInTransaction(
      "\xEF\xBB\xBF-- a file saved with a byte-order mark\n"
      "CREATE TABLE Odd ( [a;b] TEXT, \"c;d\" TEXT ) ;\n"
      "-- it's; a comment ;\n"
      "INSERT INTO Odd ( [a;b], \"c;d\" ) VALUES ( 'x;y', 'it''s' ) ; ;  ;\n"
      "/* ; ' */ INSERT INTO Odd ( [a;b] )\n VALUES (\n 'z' ) ;\n"
      "   \n ;");
  EXPECT_EQ(column("SELECT [a;b] FROM Odd ORDER BY 1", "a;b"), "x;y,z");
  EXPECT_EQ(column("SELECT \"c;d\" AS C FROM Odd WHERE [a;b] = 'x;y'", "C"), "it's");

  // An unclosed literal fails the batch before anything in it runs.
  EXPECT_THROW(connection.executeBatch("DELETE FROM Odd ;\nINSERT INTO Odd ( [a;b] ) VALUES ( 'open ) ;"),
               SqlError);
  EXPECT_EQ(column("SELECT COUNT(*) AS N FROM Odd", "N"), "2");
}

// The engine's own message text is kept in the error, and none of these errors is flagged as a
// lost connection.
TEST_F(SqliteDialect, ErrorsCarryTheEngineMessage) {
  struct Case {
    const char* sql;
    const char* reason;
  };
  for (const Case& c : std::vector<Case>{{"SELEC 1", "syntax error"},
                                         {"SELECT * FROM Missing WITH (NOLOCK)", "no such table: Missing"},
                                         {"SELECT Nope FROM Stock", "no such column: Nope"}}) {
    SCOPED_TRACE(c.sql);
    try {
      connection.select(c.sql);
      FAIL();
    } catch (const SqlError& e) {
      EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
      EXPECT_FALSE(e.connectionLost());
    }
  }
}

// executeBatch inside begin does not roll back on failure. The transaction stays open with the
// first insert visible until the caller rolls it back.
TEST_F(SqliteDialect, AnErrorInsideATransactionLeavesTheRollbackToTheCaller) {
  connection.begin();
  EXPECT_THROW(connection.executeBatch("INSERT INTO Stock ( [StockCode] ) VALUES ( 'in' ) ;\n"
                                       "INSERT INTO Missing ( X ) VALUES ( 1 ) ;"),
               SqlError);
  EXPECT_TRUE(connection.inTransaction());
  EXPECT_EQ(column("SELECT StockCode FROM Stock"), "in");
  connection.rollback();
  EXPECT_EQ(column("SELECT StockCode FROM Stock"), "");
}

// True when the thread of this process with task id `task` is asleep (Linux shows a
// thread's state in its stat file, after the name in parentheses).
bool taskAsleep(pid_t task) {
  // An unreadable stat file leaves text empty, which reads as not asleep.
  std::ifstream stat("/proc/self/task/" + std::to_string(task) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The last ")" is used because a thread name may itself contain ")". The state letter follows
  // it; "S" means asleep.
  const auto name = text.rfind(')');
  return name != std::string::npos && text.compare(name, 3, ") S") == 0;
}

// The first connection holds an open write transaction, so the second must wait and write only
// after the commit. The writer's exception is carried back through failure and rethrown on the
// test thread.
TEST_F(SqliteDialect, TwoConnectionsOnOneFileWriteInTurn) {
  Connection second("second");
  second.connect(params());
  connection.begin();
  connection.executeBatch("INSERT INTO Stock ( [StockCode] ) VALUES ( 'first' ) ;");
  std::exception_ptr failure;
  std::atomic<pid_t> writerTask{0};
  std::atomic<bool> written{false};
  std::thread writer([&] {
    // The kernel thread id is needed because /proc/self/task is indexed by it, not by std::thread
    // ids.
    writerTask = static_cast<pid_t>(::syscall(SYS_gettid));
    try {
      // Waits on the busy timeout for the first transaction to end.
      second.executeInTransaction("INSERT INTO Stock ( [StockCode] ) VALUES ( 'second' ) ;");
    } catch (...) {
      failure = std::current_exception();
    }
    written = true;
  });
  // The writer asleep shows it waiting for the first transaction; a writer that did not
  // wait has written already.
  EXPECT_TRUE(waitUntil(std::chrono::seconds(60),
                        [&] { return written || (writerTask != 0 && taskAsleep(writerTask)); }));
  // Being asleep without having written shows the writer was blocked rather than finished.
  EXPECT_FALSE(written);
  connection.commit();
  writer.join();
  if (failure) std::rethrow_exception(failure);
  EXPECT_EQ(column("SELECT StockCode FROM Stock ORDER BY RecID"), "first,second");
}

TEST_F(SqliteDialect, CommitsAreDurableAndTheFileIsJournaled) {
  // WAL journaling and synchronous FULL make a committed row survive a disconnect; the reopened
  // connection must read it.
  EXPECT_EQ(column("PRAGMA journal_mode", "journal_mode"), "wal");
  EXPECT_EQ(column("PRAGMA synchronous", "synchronous"), "2");  // FULL
  connection.executeInTransaction("INSERT INTO Stock ( [StockCode] ) VALUES ( 'kept' ) ;");
  connection.disconnect();
  Connection reopened("reopened");
  reopened.connect(params());
  EXPECT_EQ(reopened.select("SELECT StockCode FROM Stock").rows.at(0).at(0).asString(), "kept");
}

// A missing database's error names the database and never quotes the password. Creating a database
// that already exists is refused.
TEST_F(SqliteDialect, MissingOrDuplicateDatabaseFilesAreRefused) {
  Connection missing("missing");
  try {
    missing.connect({"sqlite:" + dir_.path(), "NOPE", "sa", "Secret-123", 15});
    FAIL();
  } catch (const SqlError& e) {
    const std::string reason = e.what();
    EXPECT_NE(reason.find("NOPE"), std::string::npos) << reason;
    EXPECT_EQ(reason.find("Secret-123"), std::string::npos) << reason;
  }
  EXPECT_THROW(db::createEmbeddedDatabase(dir_.path(), "DIALECT"), SqlError);
}

// The read shapes the modules write: joins with aliases and hints, SUBSTRING on date
// texts, GROUP BY with COUNT, UNION ALL of parameterised parts, IN and NOT IN.
TEST_F(SqliteDialect, TheSuitesReadShapesRun) {
  seedStock();
  // 'a' and 'b' match A and B under the collation, so only those rows get the DTODate. The Txans
  // row 'a ' matches A for the same reason.
  connection.executeInTransaction(
      "UPDATE Stock SET [DTODate] = '1990/12/14' WHERE StockCode IN ( 'a', 'b' ) ;\n"
      "INSERT INTO Txans ( [CO], [StockCode], [TxTp] ) VALUES ( '01', 'A', 'POSEMP' ) ;\n"
      "INSERT INTO Txans ( [CO], [StockCode], [TxTp] ) VALUES ( '01', 'a ', 'POSEMP' ) ;\n"
      "INSERT INTO Txans ( [CO], [StockCode], [TxTp] ) VALUES ( '01', 'B', 'OTHER' ) ;");
  const std::string today = "2026/12/14";
  // SUBSTRING from position 6 for 5 characters compares only the month-and-day part, so A and B
  // match. A has two POSEMP rows; B's only row is OTHER, which is filtered out in the ON clause,
  // so the counts read "2,0".
  EXPECT_EQ(column("SELECT T0.[StockCode], T0.[DTODate],  COUNT(T1.StockCode) AS [Sent] FROM Stock T0 WITH (NOLOCK)"
                   " LEFT OUTER JOIN Txans T1 ON T1.[CO] = T0.[CO] AND T1.[StockCode] = T0.[StockCode]"
                   " AND T1.[TxTp] = 'posemp' WHERE T0.[CO] = '01' AND SUBSTRING(T0.[DTODate], 6, 5) = SUBSTRING(" +
                       sqlQuote(today) + ", 6, 5) GROUP BY T0.[StockCode], T0.[DTODate] ORDER BY T0.[StockCode]",
                   "Sent"),
            "2,0");
  // All three Txans rows join a Stock row under the collation, and they are ordered by Txans
  // RecID.
  EXPECT_EQ(column("SELECT T0.*, T1.[TxTp] FROM Stock T0 WITH (NOLOCK)  INNER JOIN Txans T1 WITH (NOLOCK) "
                   " ON T0.[StockCode] = T1.[StockCode]  WHERE T1.[TxTp] <> '' ORDER BY T1.RecID",
                   "TxTp"),
            "POSEMP,POSEMP,OTHER");
  // The first part takes A and B (Units 1 and 2) at priority 1. The second part drops a, b, c and
  // 'FIVE', which equals 'five', so only D remains. :CO is used twice and bound once.
  EXPECT_EQ(column("SELECT [StockCode], 1 AS [Priority] FROM Stock WITH (NOLOCK)  WHERE [CO] = :CO AND [Units] "
                   "IN ( '1','2')  UNION ALL SELECT [StockCode], 2 AS [Priority] FROM Stock WITH (NOLOCK)  WHERE "
                   "[CO] = :CO AND [StockCode] NOT IN ( 'a','b','c') AND [Description] <> :Skip  ORDER BY [Priority], "
                   "[StockCode]",
                   "StockCode", {{"CO", Value("01")}, {"skip", Value("FIVE")}}),
            "A,B,D");
}

// Statements of one shape share one prepared form with their texts bound as values:
// each row still gets its own values, whatever characters they hold.
TEST_F(SqliteDialect, StatementsOfOneShapeKeepTheirOwnValues) {
  // These texts are pasted straight into the SQL. 'it''s' is already doubled and stores it's. The
  // "?1 :co @x" inside a literal must not be taken as parameters.
  const std::vector<std::string> descriptions = {"plain", "it''s", "two\nlines", "", "caf\xC3\xA9 ;", "?1 :co @x"};
  for (std::size_t i = 0; i < descriptions.size(); ++i)
    connection.executeInTransaction("INSERT INTO Stock ( [CO], [StockCode], [Description], [Price], [Units] ) "
                                    "VALUES ( '01', N'S" + std::to_string(i) + "', '" + descriptions[i] + "', '" +
                                    std::to_string(i) + ".5', '" + std::to_string(i) + "' ) ;");
  const auto rows = connection.select("SELECT StockCode, Description, Price, Units FROM Stock ORDER BY RecID");
  ASSERT_EQ(rows.rows.size(), descriptions.size());
  EXPECT_EQ(rows.rows[1][1], Value("it's"));
  EXPECT_EQ(rows.rows[2][1], Value("two\nlines"));
  EXPECT_EQ(rows.rows[3][1], Value(""));
  EXPECT_EQ(rows.rows[4][1], Value("caf\xC3\xA9 ;"));
  EXPECT_EQ(rows.rows[5][1], Value("?1 :co @x"));
  // The N prefix on a literal is accepted, and the stored code is plain "S5".
  EXPECT_EQ(rows.rows[5][0], Value("S5"));
  EXPECT_EQ(rows.rows[5][2], Value(5.5));
  EXPECT_EQ(rows.rows[5][3], Value(std::int64_t{5}));

  // Updates, deletes, IF EXISTS tests and reads of one shape, one after the other.
  for (const char* code : {"S1", "s2 ", "S9"})
    connection.executeInTransaction(std::string("IF EXISTS ( SELECT RecID FROM Stock WHERE StockCode = '") + code +
                                    "' ) UPDATE Stock SET Units = Units + '10' WHERE StockCode = '" + code +
                                    "' ELSE INSERT INTO Stock ( [StockCode], [Units] ) VALUES ( '" + code +
                                    "', '99' ) ;");
  connection.executeInTransaction("DELETE FROM Stock WHERE StockCode = 'S0' ;\nDELETE FROM Stock WHERE StockCode = 'S3' ;");
  for (const char* code : {"S1", "S2", "S9", "S0"})
    EXPECT_EQ(column(std::string("SELECT Units FROM Stock WHERE StockCode = '") + code + "'", "Units"),
              std::string(code) == "S1" ? "11" : std::string(code) == "S2" ? "12" : std::string(code) == "S9" ? "99" : "");
  // S0 and S3 are gone, and S4 holds 4 units, so the rows left are S1, S2, S5 and S9.
  EXPECT_EQ(column("SELECT StockCode FROM Stock WHERE Units <> :u ORDER BY RecID", "StockCode", {{"u", Value(4)}}),
            "S1,S2,S5,S9");
}

// A literal that names something (a result column, a table, an alias) or is part of
// a blob stays in the text.
TEST_F(SqliteDialect, LiteralsThatNameThingsStayInTheText) {
  // A quoted table name and a blob literal must stay as they are in the text.
  connection.executeInTransaction("INSERT INTO 'Stock' ( [StockCode], [Description] ) VALUES ( x'41', 'one' ) ;\n"
                                  "INSERT INTO Stock ( [StockCode], [Description] ) SELECT 'B', 'two' ;");
  // An unaliased literal column is named with its quotes, "'abc'". AS 'Code' names the column
  // Code, and the subquery's literal column becomes "'lit'".
  const auto rows = connection.select("SELECT 'abc', 'x' AS [Named], StockCode AS 'Code', * FROM (SELECT 'lit') "
                                      "JOIN Stock WHERE Description = 'one'");
  ASSERT_EQ(rows.rows.size(), 1u);
  EXPECT_EQ(rows.columns[0], "'abc'");
  EXPECT_EQ(rows.columns[1], "Named");
  EXPECT_EQ(rows.columns[2], "Code");
  EXPECT_EQ(rows.columns[3], "'lit'");
  EXPECT_EQ(rows.rows[0][2], Value("A"));
  EXPECT_EQ(column("SELECT StockCode FROM Stock WHERE StockCode = ( SELECT 'b' FROM Stock WHERE Description = 'two' )"),
            "B");
}

// A kept statement follows changes of its table, and a failed one leaves nothing behind.
TEST_F(SqliteDialect, KeptStatementsFollowTheSchema) {
  const std::string insert = "INSERT INTO Txans ( [CO], [StockCode] ) VALUES ( '01', 'A' ) ;";
  // The same insert text is run again after each change to Txans, so a reused statement must
  // follow the new table layout.
  connection.executeInTransaction(insert);
  connection.executeInTransaction("ALTER TABLE Txans ADD [Extra] TEXT COLLATE QVNTEXT DEFAULT 'new' ;");
  connection.executeInTransaction(insert);
  // The row inserted before the ALTER also reads the new column's default.
  EXPECT_EQ(column("SELECT Extra FROM Txans ORDER BY RecID", "Extra"), "new,new");
  connection.executeInTransaction(
      "DROP TABLE Txans ;\nCREATE TABLE Txans ( [RecID] INTEGER PRIMARY KEY, [CO] TEXT, [StockCode] INTEGER ) ;");
  // Txans has been recreated with an INTEGER StockCode. 'A' is not numeric, so it is stored and
  // read back as text.
  connection.executeInTransaction(insert);
  EXPECT_EQ(column("SELECT StockCode FROM Txans"), "A");
  connection.executeInTransaction("DROP TABLE Txans ;");
  // With the table gone the insert fails, and the later run on a recreated table must still
  // succeed.
  EXPECT_THROW(connection.executeInTransaction(insert), SqlError);
  connection.executeInTransaction("CREATE TABLE Txans ( [CO] TEXT, [StockCode] TEXT ) ;");
  connection.executeInTransaction(insert);
  EXPECT_EQ(column("SELECT StockCode FROM Txans"), "A");
}

// More texts than SQLite takes parameters: the rest stay literals in the text.
TEST_F(SqliteDialect, AStatementWithVeryManyLiteralsRuns) {
  // 500 rows of 3 literals each put 1500 texts in one statement.
  std::string insert = "INSERT INTO Txans ( [CO], [StockCode], [TxTp] ) VALUES ";
  for (int i = 0; i < 500; ++i)
    insert += std::string(i ? "," : "") + "( '01', 'S" + std::to_string(i) + "', 'T' )";
  connection.executeInTransaction(insert + " ;");
  EXPECT_EQ(column("SELECT COUNT(*) AS N FROM Txans WHERE TxTp = 't'", "N"), "500");
  // RecIDs start at 1 while i starts at 0, so RecID 333 holds S332. 't' matches every 'T' under
  // the collation.
  EXPECT_EQ(column("SELECT StockCode FROM Txans WHERE RecID IN ( 1, 333, 500 ) ORDER BY RecID"), "S0,S332,S499");
}

// Plain ASCII is compared without decoding: a common ASCII start, in any case, must
// not change how the rest compares, and blanks at the end never count.
TEST(TextCollation, AnAsciiStartLeavesTheRestToCompare) {
  // For each pair, a common prefix in mixed case, trailing blanks and reversed order must each
  // leave the sign as the bare comparison gives it, or exactly inverted for the reversal.
  const std::vector<std::string> texts = {"", "a", "B", "[", "\x01", "\xC3\xA9", "\xC3\x89x", "\xFF", "ab"};
  const auto sign = [](int r) { return (r > 0) - (r < 0); };
  for (const auto& x : texts)
    for (const auto& y : texts) {
      SCOPED_TRACE(x + " | " + y);
      const int plain = sign(db::sqlite::compareText(x, y));
      EXPECT_EQ(sign(db::sqlite::compareText("Stock" + x, "sTOCK" + y)), plain);
      EXPECT_EQ(sign(db::sqlite::compareText(x + "  ", y)), plain);
      EXPECT_EQ(sign(db::sqlite::compareText(y, x)), -plain);
    }
  EXPECT_LT(db::sqlite::compareText("abc", "abc\xC3\xA9"), 0);
  // A longer text is not always the greater one: an ending before "\x01" sorts above it, while an
  // ending before "é" sorts below it.
  EXPECT_GT(db::sqlite::compareText("ab", "AB\x01"), 0);
}

// A query's field positions, asked in the result's order or not: with a name held
// twice, the first column of that name, as fieldByName reads it.
TEST_F(SqliteDialect, QueryPositionsAreThoseOfTheFirstColumnOfEachName) {
  // position ignores case and gives the first column of a repeated name, so "a" finds 0, not 2. An
  // unknown name gives -1.
  Query query(connection, "positions");
  query.setSql("SELECT 1 AS A, 2 AS B, 3 AS a, 4 AS C");
  query.open();
  EXPECT_EQ(query.position("A"), 0);
  EXPECT_EQ(query.position("B"), 1);
  EXPECT_EQ(query.position("a"), 0);
  EXPECT_EQ(query.position("C"), 3);
  EXPECT_EQ(query.position("Nope"), -1);
  // After reopening, positions follow the new result in any order of asking.
  query.setSql("SELECT 1 AS A, 2 AS B, 3 AS C");
  query.open();
  std::vector<int> found;
  for (const char* name : {"a", "B", "C", "b", "A", "C"}) found.push_back(query.position(name));
  EXPECT_EQ(found, (std::vector<int>{0, 1, 2, 1, 0, 2}));
  EXPECT_EQ(query.valueAt(2), Value(std::int64_t{3}));
  // After close, every position is -1 and valueAt returns null.
  query.close();
  EXPECT_EQ(query.position("A"), -1);
  EXPECT_TRUE(query.valueAt(0).isNull());
}

TEST_F(SqliteDialect, TheSuitesSchemaLoads) {
  // Databases are built from the listed schema files, and the HO database must hold at least one
  // table.
  makeDatabase(dir_.path(), "CMN", {"common.sql"});
  makeDatabase(dir_.path(), "HO", {"store.sql", "headoffice.sql"});
  Connection ho("ho");
  ho.connect({"sqlite:" + dir_.path(), "HO", "", "", 15});
  EXPECT_NE(selectValue(ho, "SELECT COUNT(*) FROM sqlite_master WHERE type = 'table'"), "0");
}

}  // namespace
}  // namespace qvn::test
