// The ODBC backend: its attribute string, its parameter markers and batch splitting,
// and its behaviour against a real driver (the SQLite ODBC driver, "SQLite3").
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/odbc/odbc_backend.h"
#include "platform/db/odbc/odbc_connect_string.h"
#include "platform/db/odbc/odbc_sql_text.h"
#include "platform/db/sql_error.h"
#include "tests/platform/backend_contract.h"
#include "tests/support/silent_listener.h"
#include "tests/support/test_env.h"

namespace qvn::db {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
 public:
  // The old value is read before anything is changed. A null value unsets the variable, so a test
  // can run with the setting absent.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  // The variable ends in the state it had before: unset if it was unset, otherwise set back to the
  // saved text.
  ~ScopedEnv() {
    if (old_) {
      ::setenv(name_, old_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // Copying is deleted so that exactly one object restores the variable, exactly once.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  // Only the caller's pointer is kept, so the name must outlive this object; the string literals
  // used in this file do.
  const char* name_;
  // An empty optional means the variable was unset. A variable set to "" is kept as an engaged
  // empty string, because getenv returns non-null for it.
  std::optional<std::string> old_;
};

// Reads an attribute string back the way an ODBC driver does: key=value pairs split
// at ";", a value in braces running to its closing brace with "}}" standing for "}".
std::vector<std::pair<std::string, std::string>> parseAttributes(const std::string& text) {
  std::vector<std::pair<std::string, std::string>> out;
  std::size_t i = 0;
  while (i < text.size()) {
    // Trailing text with no "=" ends the parse and is dropped.
    std::size_t eq = text.find('=', i);
    if (eq == std::string::npos) break;
    std::string key = text.substr(i, eq - i);
    std::string value;
    i = eq + 1;
    // A braced value runs to the first single "}". If the text ends first, the value runs to the
    // end of the text.
    if (i < text.size() && text[i] == '{') {
      for (++i; i < text.size(); ++i) {
        if (text[i] == '}') {
          // A doubled brace stands for one "}". For example, PWD={a}}b}; gives the value a}b.
          if (i + 1 < text.size() && text[i + 1] == '}') {
            value.push_back('}');
            ++i;
            continue;
          }
          // This steps past the closing brace. The ";" after it is skipped further down.
          ++i;
          break;
        }
        value.push_back(text[i]);
      }
    } else {
      // An unbraced value runs to the next ";" or to the end, so it can never contain ";".
      std::size_t end = text.find(';', i);
      if (end == std::string::npos) end = text.size();
      value = text.substr(i, end - i);
      i = end;
    }
    out.emplace_back(key, value);
    // The separator after each pair is optional, which lets a final pair without ";" parse too.
    if (i < text.size() && text[i] == ';') ++i;
  }
  return out;
}

// The host carries a backslash instance part. Only the password varies between the tests that use
// these parameters.
ConnectParams sqlServerParams(const std::string& password) {
  ConnectParams p;
  p.host = "HQ-SQL01\\QVN";
  p.database = "QVNSTORE";
  p.user = "qvn";
  p.password = password;
  return p;
}

// Every value, the driver's included, is wrapped in braces. Each "}" inside is doubled: "a}b}}"
// becomes { a }} b }}}} }. An empty value still gets its braces.
TEST(OdbcConnectString, EachValueIsBraceQuoted) {
  EXPECT_EQ(buildOdbcConnectString("SQL Server", sqlServerParams("secret")),
            "DRIVER={SQL Server};SERVER={HQ-SQL01\\QVN};DATABASE={QVNSTORE};UID={qvn};PWD={secret};");
  EXPECT_EQ(odbcBraceQuote("a}b}}"), "{a}}b}}}}}");
  EXPECT_EQ(odbcBraceQuote(""), "{}");
}

TEST(OdbcConnectString, HostileValuesStayInsideTheirAttribute) {
  // Each password tries to close its brace early or to start a new attribute. Parsing the result
  // back must still yield exactly the five pairs, in order, with the value unchanged.
  const std::vector<std::string> passwords = {
      "p;w}d",
      "x};DATABASE={master",
      "x;SERVER=evil.example;",
      "}}};Trusted_Connection=yes;PWD={",
      "{braced}",
      "",
  };
  for (const std::string& password : passwords) {
    SCOPED_TRACE(password);
    ConnectParams params = sqlServerParams(password);
    // The user name also holds ";" and a second attribute, so escaping is checked on a field other
    // than the password.
    params.user = "sa;DATABASE=master";
    const auto attributes = parseAttributes(buildOdbcConnectString("SQL Server", params));
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"DRIVER", "SQL Server"},  {"SERVER", params.host}, {"DATABASE", "QVNSTORE"},
        {"UID", "sa;DATABASE=master"}, {"PWD", password}};
    EXPECT_EQ(attributes, expected);
  }
}

// For FreeTDS the host form decides SERVER and PORT. A bare name gets port 1433. "name,port" is
// split in two. "name\instance" is kept whole with no PORT. "name\instance,port" drops the
// instance and uses the port. The fixed FreeTDS attributes follow PWD.
TEST(OdbcConnectString, FreeTdsGetsServerPortProtocolVersionAndUtf8ForEachHostForm) {
  using Attributes = std::vector<std::pair<std::string, std::string>>;
  struct Case {
    std::string host;
    Attributes server;
  };
  const Case cases[] = {
      {"HQ-SQL01", {{"SERVER", "HQ-SQL01"}, {"PORT", "1433"}}},
      {"10.0.0.5,14330", {{"SERVER", "10.0.0.5"}, {"PORT", "14330"}}},
      {"HQ-SQL01\\QVN", {{"SERVER", "HQ-SQL01\\QVN"}}},
      {"HQ-SQL01\\QVN,1500", {{"SERVER", "HQ-SQL01"}, {"PORT", "1500"}}},
  };
  // Unsetting the timeout setting makes Timeout its default, 120.
  ScopedEnv queryTimeout("QVN_ODBC_QUERY_TIMEOUT", nullptr);
  // The driver is given both by name and as a path to its library. Both forms must get the same
  // FreeTDS attributes.
  for (const std::string driver : {"FreeTDS", "/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(driver + " " + c.host);
      ConnectParams params = sqlServerParams("pw");
      params.host = c.host;
      Attributes expected = {{"DRIVER", driver}};
      expected.insert(expected.end(), c.server.begin(), c.server.end());
      expected.insert(expected.end(), {{"DATABASE", "QVNSTORE"}, {"UID", "qvn"}, {"PWD", "pw"},
                                       {"TDS_Version", "7.4"}, {"Timeout", "120"},
                                       {"ClientCharset", "UTF-8"}});
      EXPECT_EQ(parseAttributes(buildOdbcConnectString(driver, params)), expected);
    }
  }
  {
    // QVN_TDS_VERSION replaces the 7.4 default; the value is still brace-quoted.
    ScopedEnv version("QVN_TDS_VERSION", "7.3");
    EXPECT_NE(buildOdbcConnectString("FreeTDS", sqlServerParams("pw")).find("TDS_Version={7.3};"),
              std::string::npos);
  }
  // Other drivers read the host forms themselves.
  ConnectParams params = sqlServerParams("pw");
  params.host = "10.0.0.5,14330";
  // This driver gets the "name,port" host in SERVER unchanged and no PORT attribute.
  EXPECT_EQ(buildOdbcConnectString("ODBC Driver 18 for SQL Server", params).find("PORT"),
            std::string::npos);
  // An empty port, a non-number, zero and a number above 65535 must each throw SqlError rather
  // than pass through.
  for (const std::string bad : {"host,", "host,port", "host,0", "host,70000"}) {
    params.host = bad;
    EXPECT_THROW(buildOdbcConnectString("FreeTDS", params), SqlError) << bad;
  }
}

// The order of precedence is the connection's own value, then QVN_ODBC_QUERY_TIMEOUT, then 120.
TEST(OdbcConnectString, QueryTimeOutComesFromTheConnectionThenTheSettingThen120) {
  ConnectParams params;
  {
    ScopedEnv env("QVN_ODBC_QUERY_TIMEOUT", nullptr);
    EXPECT_EQ(odbcQueryTimeoutSeconds(params), 120);
  }
  // An empty text, a non-number, zero, a negative number and a number with trailing text all fall
  // back to 120.
  for (const char* unusable : {"", "abc", "0", "-5", "30s"}) {
    ScopedEnv env("QVN_ODBC_QUERY_TIMEOUT", unusable);
    EXPECT_EQ(odbcQueryTimeoutSeconds(params), 120) << unusable;
  }
  ScopedEnv env("QVN_ODBC_QUERY_TIMEOUT", "45");
  EXPECT_EQ(odbcQueryTimeoutSeconds(params), 45);
  // The connection's 2 beats the setting's 45, which is still set at this point.
  params.queryTimeoutSeconds = 2;
  EXPECT_EQ(odbcQueryTimeoutSeconds(params), 2);
}

// This driver name gets unbraced values, and an empty user and password become "UID=;PWD=;". A
// value holding ";" or "}" or starting with "{" could not be read back, so it is refused. The
// error names PWD but never quotes the value.
TEST(OdbcConnectString, PlainDriverRefusesValuesItCannotReadBack) {
  ConnectParams params;
  params.host = "localhost";
  params.database = "/tmp/store.db";
  EXPECT_EQ(buildOdbcConnectString("SQLite3", params),
            "DRIVER={SQLite3};SERVER=localhost;DATABASE=/tmp/store.db;UID=;PWD=;");
  for (const std::string password : {"a;b", "a}b", "{ab"}) {
    params.password = password;
    try {
      buildOdbcConnectString("SQLite3", params);
      ADD_FAILURE() << "accepted " << password;
    } catch (const SqlError& e) {
      EXPECT_NE(std::string(e.what()).find("PWD"), std::string::npos);
      EXPECT_EQ(std::string(e.what()).find(password), std::string::npos);
    }
  }
  // The length argument keeps the embedded NUL, which a plain C string would cut off. Even the
  // brace-quoting driver refuses it.
  params.password = std::string("a\0b", 3);
  EXPECT_THROW(buildOdbcConnectString("SQL Server", params), SqlError);
}

// With the setting unset the driver name is FreeTDS; otherwise the setting is used verbatim.
TEST(OdbcConnectString, DriverNameComesFromTheSetting) {
  {
    ScopedEnv env("QVN_ODBC_DRIVER", nullptr);
    EXPECT_EQ(odbcDriverName(), "FreeTDS");
  }
  {
    ScopedEnv env("QVN_ODBC_DRIVER", "ODBC Driver 18 for SQL Server");
    EXPECT_EQ(odbcDriverName(), "ODBC Driver 18 for SQL Server");
  }
}

// A ":name" outside literals, brackets, double quotes and comments becomes "?". Names are
// collected in order of use, with case and repeats kept. "::", ":1", time literals, "@@" and text
// after an unclosed quote are left as they are. Block comments nest.
TEST(OdbcSqlText, NamedParametersBecomeMarkersOutsideQuotedText) {
  struct Case {
    const char* sql;
    const char* text;
    std::vector<std::string> names;
  };
  const std::vector<Case> cases = {
      {"SELECT * FROM SvrTrig WHERE [CO] = :CO AND [Branch]=:Branch",
       "SELECT * FROM SvrTrig WHERE [CO] = ? AND [Branch]=?", {"CO", "Branch"}},
      {"SELECT ':CO', [a:b], \"c:d\" FROM T WHERE x = :p", "SELECT ':CO', [a:b], \"c:d\" FROM T WHERE x = ?",
       {"p"}},
      {"SELECT 'it''s :x' , :y", "SELECT 'it''s :x' , ?", {"y"}},
      {"SELECT [a]]:b] , :c", "SELECT [a]]:b] , ?", {"c"}},
      {"-- owner :x\nSELECT :y", "-- owner :x\nSELECT ?", {"y"}},
      {"/* :x /* :z */ :w */ SELECT :y", "/* :x /* :z */ :w */ SELECT ?", {"y"}},
      {"UPDATE T SET [Time] = '09:05:03' WHERE [Date] = :d_1", "UPDATE T SET [Time] = '09:05:03' WHERE [Date] = ?",
       {"d_1"}},
      {"GRANT SELECT ON SCHEMA::dbo TO qvn", "GRANT SELECT ON SCHEMA::dbo TO qvn", {}},
      {"SELECT :a, :A, :a", "SELECT ?, ?, ?", {"a", "A", "a"}},
      {"SELECT 1 WHERE x = :1 OR y = 'unclosed :z", "SELECT 1 WHERE x = :1 OR y = 'unclosed :z", {}},
      {"SELECT @@SPID AS SPID", "SELECT @@SPID AS SPID", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    const OdbcStatementText converted = toOdbcMarkers(c.sql);
    EXPECT_EQ(converted.text, c.text);
    EXPECT_EQ(converted.parameterNames, c.names);
  }
}

// Batches split at ";" only outside literals, brackets and comments. The ";" is dropped, the
// whitespace around a piece is kept, and pieces holding only blanks or comments are left out.
TEST(OdbcSqlText, BatchSplitsOnlyAtRealSemicolons) {
  struct Case {
    const char* sql;
    std::vector<std::string> statements;
  };
  const std::vector<Case> cases = {
      {"INSERT INTO T VALUES ('a;b') ;\nUPDATE T SET [x;y] = '1' ;",
       {"INSERT INTO T VALUES ('a;b') ", "\nUPDATE T SET [x;y] = '1' "}},
      {"DELETE FROM T -- gone; really\n ;", {"DELETE FROM T -- gone; really\n "}},
      {"/* a ; b */ ; ; \n -- c ; \n", {}},
      {"SELECT 1", {"SELECT 1"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sql);
    EXPECT_EQ(splitOdbcBatch(c.sql), c.statements);
  }
  EXPECT_FALSE(hasOdbcStatement(" ; -- nothing\n"));
  // An empty literal is still content, so "''" counts as a statement.
  EXPECT_TRUE(hasOdbcStatement("''"));
}

// Through the SQLite ODBC driver on a file in a temporary folder.
class OdbcBackendTest : public ::testing::Test {
 protected:
  // The backend factory override is cleared before and after each test, so Connection("odbc")
  // builds the real backend and no override outlives the test.
  void SetUp() override { overrideBackendFactory(nullptr); }
  void TearDown() override { overrideBackendFactory(nullptr); }

  ConnectParams params() const {
    ConnectParams p;
    p.host = "127.0.0.1";  // any host but "sqlite:..." picks the ODBC backend
    p.database = dir_.path() + "/odbc.db";
    return p;
  }

  // Each call opens a new backend on the same file, so two calls give two independent connections
  // to one database.
  std::unique_ptr<OdbcBackend> openBackend() {
    auto backend = std::make_unique<OdbcBackend>();
    backend->open(params());
    return backend;
  }

  // .at() throws when the result has no row, so a malformed count fails loudly.
  std::int64_t count(OdbcBackend& backend, const std::string& table) {
    return backend.query("SELECT COUNT(*) AS N FROM " + table, {}).rows.at(0).at(0).asInteger();
  }

  // Members are built in declaration order, so the driver setting is in place before any backend
  // opens. It is restored when the fixture is destroyed.
  ScopedEnv driver_{"QVN_ODBC_DRIVER", "SQLite3"};
  test::TempDir dir_;
};

// Parameter names match without regard to case: :QTY is bound from "qty" and :min from "MIN". A
// null Value binds SQL NULL. The ":" and ";" inside the third statement's literals stay literal.
TEST_F(OdbcBackendTest, ReadsTypedValuesAndBindsParameters) {
  auto backend = openBackend();
  ASSERT_TRUE(backend->isOpen());
  backend->executeBatch(
      "CREATE TABLE Stock ([Code] TEXT, [Qty] INTEGER, [Price] REAL, [Note] TEXT) ;\n"
      "INSERT INTO Stock VALUES (:code, :QTY, :price, :note) ;\n"
      "INSERT INTO Stock VALUES ('B:2', 7, 0.5, 'x;y') ;",
      {{"Code", "A1"}, {"qty", 12}, {"price", 12.5}, {"note", Value::null()}});

  const ResultSet result =
      backend->query("SELECT [Code], [Qty], [Price], [Note] FROM Stock WHERE [Qty] > :min ORDER BY [Code]",
                     {{"MIN", 0}});
  EXPECT_EQ(result.columns, (std::vector<std::string>{"Code", "Qty", "Price", "Note"}));
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0], (std::vector<Value>{Value("A1"), Value(12), Value(12.5), Value::null()}));
  EXPECT_EQ(result.rows[1], (std::vector<Value>{Value("B:2"), Value(7), Value(0.5), Value("x;y")}));
  // These checks make sure the integer and real columns come back as their own types, not as text.
  EXPECT_TRUE(result.rows[0][1].isInteger());
  EXPECT_TRUE(result.rows[0][2].isReal());

  // A query with no rows still reports its column names.
  const ResultSet empty = backend->query("SELECT [Code] FROM Stock WHERE [Code] = :c", {{"c", "none"}});
  EXPECT_EQ(empty.columns, std::vector<std::string>{"Code"});
  EXPECT_TRUE(empty.rows.empty());
}

// A text of more than 20000 bytes and a multi-byte UTF-8 text must both come back byte for byte.
TEST_F(OdbcBackendTest, LongAndNonAsciiTextsComeBackWhole) {
  auto backend = openBackend();
  backend->executeBatch("CREATE TABLE Notes ([Id] INTEGER, [Body] TEXT) ;", {});
  std::string longText;
  for (int i = 0; longText.size() < 20000; ++i) longText += std::to_string(i) + ",";
  const std::string accented = "Caf\xC3\xA9 M\xC3\xBCller \xE2\x82\xAC";
  backend->executeBatch("INSERT INTO Notes VALUES (1, :body) ; INSERT INTO Notes VALUES (2, :other) ;",
                        {{"body", longText}, {"other", accented}});
  const ResultSet result = backend->query("SELECT [Body] FROM Notes ORDER BY [Id]", {});
  ASSERT_EQ(result.rows.size(), 2u);
  EXPECT_EQ(result.rows[0][0].asString(), longText);
  EXPECT_EQ(result.rows[1][0].asString(), accented);
}

// The error must name the missing parameter and must not be flagged as a lost connection.
TEST_F(OdbcBackendTest, MissingParameterIsAnError) {
  auto backend = openBackend();
  try {
    backend->query("SELECT :known AS A, :unknown AS B", {{"known", 1}});
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_NE(std::string(e.what()).find("unknown"), std::string::npos) << e.what();
    EXPECT_FALSE(e.connectionLost());
  }
}

// Inside begin, the first insert succeeds and the second fails on a missing table. rollback must
// undo the first insert, leaving a count of 0.
TEST_F(OdbcBackendTest, FailingSecondStatementRollsBackTheFirst) {
  auto backend = openBackend();
  backend->executeBatch("CREATE TABLE T ([A] INTEGER) ;", {});

  backend->begin();
  try {
    backend->executeBatch("INSERT INTO T VALUES (1) ;\nINSERT INTO Missing VALUES (2) ;", {});
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_NE(std::string(e.what()).find("Missing"), std::string::npos) << e.what();
    EXPECT_FALSE(e.connectionLost());
  }
  backend->rollback();
  EXPECT_EQ(count(*backend, "T"), 0);

  // The same through Connection, which rolls back by itself.
  Connection connection("odbc");
  connection.connect(params());
  // The second insert gives two values to a one-column table. executeInTransaction fails and
  // undoes the first insert by itself.
  EXPECT_THROW(connection.executeInTransaction("INSERT INTO T VALUES (1) ;\nINSERT INTO T VALUES ('x', 'y') ;"),
               SqlError);
  EXPECT_EQ(connection.select("SELECT COUNT(*) FROM T").rows.at(0).at(0).asInteger(), 0);
  // An UPDATE that matches no rows is not an error, so the insert is kept and the count becomes 1.
  connection.executeInTransaction("INSERT INTO T VALUES (1) ;\nUPDATE T SET [A] = 2 WHERE [A] = 99 ;");
  EXPECT_EQ(connection.select("SELECT COUNT(*) FROM T").rows.at(0).at(0).asInteger(), 1);
}

// The reader is a separate connection, so it sees only committed rows.
TEST_F(OdbcBackendTest, CommitPublishesAndAutocommitOutsideTransactions) {
  auto writer = openBackend();
  writer->executeBatch("CREATE TABLE T ([A] INTEGER) ; INSERT INTO T VALUES (1) ;", {});
  auto reader = openBackend();
  EXPECT_EQ(count(*reader, "T"), 1);  // committed by itself

  writer->begin();
  writer->executeBatch("INSERT INTO T VALUES (2) ;", {});
  writer->commit();
  EXPECT_EQ(count(*reader, "T"), 2);

  // After the commit the connection is back in autocommit.
  writer->executeBatch("INSERT INTO T VALUES (3) ;", {});
  EXPECT_EQ(count(*reader, "T"), 3);

  // A commit with no open transaction throws.
  EXPECT_THROW(writer->commit(), SqlError);
  // An empty batch and a batch with only a separator and a comment both run as no-ops.
  writer->executeBatch("", {});
  writer->executeBatch("  ; -- nothing to do\n", {});
  EXPECT_EQ(count(*reader, "T"), 3);
}

// A close during an open transaction turns later calls into errors flagged as a lost connection,
// not as plain SQL failures.
TEST_F(OdbcBackendTest, ClosedBackendReportsALostLink) {
  auto backend = openBackend();
  backend->begin();
  backend->close();
  EXPECT_FALSE(backend->isOpen());
  try {
    backend->query("SELECT 1", {});
    FAIL() << "no error";
  } catch (const SqlError& e) {
    EXPECT_TRUE(e.connectionLost());
  }
  backend->open(params());  // reopening after a close is fine
  EXPECT_TRUE(backend->isOpen());
}

// The error must name both the unknown driver and the setting to change, and the backend stays
// closed.
TEST_F(OdbcBackendTest, MissingDriverNamesTheDriverAndTheSetting) {
  ScopedEnv env("QVN_ODBC_DRIVER", "No Such Driver 42");
  OdbcBackend backend;
  try {
    backend.open(params());
    FAIL() << "connected";
  } catch (const SqlError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("No Such Driver 42"), std::string::npos) << what;
    EXPECT_NE(what.find("QVN_ODBC_DRIVER"), std::string::npos) << what;
  }
  EXPECT_FALSE(backend.isOpen());
}

// The test is skipped when the FreeTDS library is absent. The host uses the "name,port" form
// pointing at the listener. With a 1-second login time-out the open must fail in under 4 seconds,
// with a reason that starts with "Server <host>: ".
TEST_F(OdbcBackendTest, ASilentServerFailsTheLoginWithinItsTimeOutAndTheReasonNamesTheHost) {
  const std::string driver = test::freeTdsDriver();
  if (driver.empty()) GTEST_SKIP() << "FreeTDS not installed";
  ScopedEnv env("QVN_ODBC_DRIVER", driver.c_str());
  test::SilentListener server;
  ConnectParams p;
  p.host = "127.0.0.1," + std::to_string(server.port());
  p.database = "QVNSTORE";
  p.user = "qvn";
  p.password = "pw";
  p.loginTimeoutSeconds = 1;
  p.queryTimeoutSeconds = 1;
  OdbcBackend backend;
  const auto start = std::chrono::steady_clock::now();
  try {
    backend.open(p);
    FAIL() << "connected";
  } catch (const SqlError& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("Server " + p.host + ": "), std::string::npos) << what;
  }
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_LT(waited, std::chrono::seconds(4));
  EXPECT_FALSE(backend.isOpen());
}

// The password holds ";" and "}", so it is brace-quoted in the attribute string. Neither the
// password nor "PWD" may appear in the failure text.
TEST_F(OdbcBackendTest, ConnectFailureTextHoldsNoPassword) {
  // A SQL Server driver on a port of this machine where nothing listens: the login
  // fails fast, and its reason must not carry the password or the attribute string.
  const std::string driver = test::freeTdsDriver();
  if (driver.empty()) GTEST_SKIP() << "FreeTDS not installed";
  ScopedEnv env("QVN_ODBC_DRIVER", driver.c_str());
  ConnectParams p;
  p.host = "127.0.0.1,1";
  p.database = "QVNSTORE";
  p.user = "qvn";
  p.password = "Sup3r;Secret}";
  p.loginTimeoutSeconds = 2;
  OdbcBackend backend;
  try {
    backend.open(p);
    FAIL() << "connected";
  } catch (const SqlError& e) {
    const std::string what = e.what();
    // A driver that cannot be loaded fails with "is not installed"; that case is skipped rather
    // than failed.
    if (what.find("is not installed") != std::string::npos) GTEST_SKIP() << "FreeTDS not installed";
    EXPECT_EQ(what.find("Sup3r"), std::string::npos) << what;
    EXPECT_EQ(what.find("PWD"), std::string::npos) << what;
    EXPECT_FALSE(what.empty());
  }
  EXPECT_FALSE(backend.isOpen());
}

// The backend contract through the SQLite ODBC driver: a fresh file per test, the
// driver setting held for as long as the test runs.
struct OdbcContractDatabase {
  // The setting lives inside the shared object, so it lasts as long as any copy of the database
  // below.
  ScopedEnv driver{"QVN_ODBC_DRIVER", "SQLite3"};
  test::TempDir dir;
};

// The shared object sits in keepAlive, which keeps the temporary folder and the driver setting
// alive as long as the contract holds the database. unreachable points into a subfolder that is
// never created.
test::ContractDatabase makeOdbcContractDatabase() {
  auto keep = std::make_shared<OdbcContractDatabase>();
  test::ContractDatabase database;
  database.params.host = "127.0.0.1";
  database.params.database = keep->dir.path() + "/contract.db";
  database.unreachable = database.params;
  database.unreachable.database = keep->dir.path() + "/no-such-folder/contract.db";
  database.keepAlive = keep;
  return database;
}

using test::BackendContract;
// The shared backend contract tests run against the SQLite ODBC driver under the name
// "OdbcSQLite3".
INSTANTIATE_TEST_SUITE_P(Odbc, BackendContract,
                         ::testing::Values(test::BackendContractParam{"OdbcSQLite3",
                                                                      makeOdbcContractDatabase}),
                         test::backendContractName);

}  // namespace
}  // namespace qvn::db

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

namespace qvn::db {
namespace {

// A server that completes the TDS log-in (pre-login without encryption, then a login
// acknowledgement) and then never answers again: a server that stopped mid-session.
class StallingTdsServer {
 public:
  // The listener is already built by the time this body runs, so serve can accept on it at once.
  StallingTdsServer() {
    thread_ = std::thread([this] { serve(); });
  }
  // The listener is shut down to wake accept, and the client socket to wake the drain loop.
  // client_ is copied first because serve may set it concurrently. The descriptor is closed only
  // after join, so serve never uses a closed socket.
  ~StallingTdsServer() {
    ::shutdown(listener_.fd(), SHUT_RDWR);
    if (const int client = client_; client >= 0) ::shutdown(client, SHUT_RDWR);
    thread_.join();
    if (client_ >= 0) ::close(client_);
  }
  int port() const { return listener_.port(); }

 private:
  // recv returns 0 when the peer closes and a negative value on error; both end the read as a
  // failure.
  static bool readAll(int fd, unsigned char* data, std::size_t size) {
    while (size > 0) {
      const ssize_t n = ::recv(fd, data, size, 0);
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }
  // Reads one whole message (every packet up to the one marked last).
  static bool readMessage(int fd) {
    for (;;) {
      unsigned char header[8];
      if (!readAll(fd, header, sizeof header)) return false;
      // Bytes 2 and 3 hold the packet length, high byte first, and the length includes the 8-byte
      // header. For example, 0x00 0x20 is 32, which leaves 24 body bytes; a length under 8 is
      // malformed.
      const std::size_t length = (header[2] << 8) | header[3];
      if (length < 8) return false;
      std::vector<unsigned char> body(length - 8);
      if (!readAll(fd, body.data(), body.size())) return false;
      // Packets are read until one has bit 0x01 set in byte 1.
      if (header[1] & 0x01) return true;
    }
  }
  // The payload is framed in one packet whose length is header plus payload. MSG_NOSIGNAL keeps a
  // gone client from raising SIGPIPE.
  static void sendReply(int fd, const std::vector<unsigned char>& payload) {
    std::vector<unsigned char> packet = {0x04, 0x01, 0, 0, 0, 0, 1, 0};
    const std::size_t length = payload.size() + 8;
    packet[2] = static_cast<unsigned char>(length >> 8);
    packet[3] = static_cast<unsigned char>(length & 0xFF);
    packet.insert(packet.end(), payload.begin(), payload.end());
    ::send(fd, packet.data(), packet.size(), MSG_NOSIGNAL);
  }

  // One client is accepted. The pre-login message is answered, then the login message. Any failed
  // read ends serve early.
  void serve() {
    client_ = ::accept(listener_.fd(), nullptr, nullptr);
    if (client_ < 0 || !readMessage(client_)) return;
    // Pre-login: version, then "encryption not supported".
    sendReply(client_, {0x00, 0x00, 0x0B, 0x00, 0x06, 0x01, 0x00, 0x11, 0x00, 0x01, 0xFF,
                        0x0F, 0x00, 0x07, 0xD0, 0x00, 0x00, 0x02});
    if (!readMessage(client_)) return;
    // LOGINACK (TDS 7.4, program "S") and DONE.
    std::vector<unsigned char> ack = {0x01, 0x74, 0x00, 0x00, 0x04, 0x01, 'S', 0x00, 0x0F, 0x00, 0x07, 0xD0};
    // ack.size() is cast to one byte; the 12-byte ack fits.
    std::vector<unsigned char> reply = {0xAD, static_cast<unsigned char>(ack.size()), 0x00};
    reply.insert(reply.end(), ack.begin(), ack.end());
    const std::vector<unsigned char> done = {0xFD, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    reply.insert(reply.end(), done.begin(), done.end());
    sendReply(client_, reply);
    // From here on nothing is read or written until the test ends.
    unsigned char sink[4096];
    // The drain loop ends only when the destructor shuts the socket down or the peer closes.
    while (::recv(client_, sink, sizeof sink, 0) > 0) {
    }
  }

  test::SilentListener listener_;
  // The field is atomic because the destructor reads it from the test thread while serve writes
  // it.
  std::atomic<int> client_{-1};
  std::thread thread_;
};

// Local failover is turned on, yet the statement must fail as timedOut within 6 seconds, and the
// connection must end disconnected.
TEST_F(OdbcBackendTest, AStatementOnAServerThatStoppedAnsweringTimesOutAndIsNotRetried) {
  const std::string driver = test::freeTdsDriver();
  if (driver.empty()) GTEST_SKIP() << "FreeTDS not installed";
  ScopedEnv env("QVN_ODBC_DRIVER", driver.c_str());
  StallingTdsServer server;
  ConnectParams p;
  p.host = "127.0.0.1," + std::to_string(server.port());
  p.database = "QVNSTORE";
  p.user = "qvn";
  p.password = "pw";
  p.loginTimeoutSeconds = 2;
  p.queryTimeoutSeconds = 1;
  // The server answers nothing after the log-in: not even the switch into a
  // transaction, which is what times out here.
  Connection connection("stalled");
  connection.setLocalFailover(true);
  connection.connect(p);
  const auto start = std::chrono::steady_clock::now();
  try {
    connection.executeInTransaction("UPDATE T SET A = '1' ;");
    FAIL() << "the statement ended";
  } catch (const SqlError& e) {
    EXPECT_TRUE(e.timedOut()) << e.what();
  }
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(6));
  EXPECT_FALSE(connection.connected());
}

}  // namespace
}  // namespace qvn::db
