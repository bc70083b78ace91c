// Connection's own rules, on a scripted backend: auto-connect and the failover retries.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qvn::db {
namespace {

// Records every call; throws the queued failure of a step when one is queued.
struct Script {
  // One entry per logged backend call, in call order, such as "open db" or "execute X ;". close is
  // not logged.
  std::vector<std::string> calls;
  // Each executeBatch pops one entry. "timeout" is also understood, and an empty queue or an empty
  // entry lets the call succeed.
  std::deque<std::string> failExecute;  // "lost" or "error" per executeBatch call, "" = ok
  // Popped once per query call, using the same words as failExecute.
  std::deque<std::string> failQuery;
  // Popped once per commit. The commit is logged before it fails.
  std::deque<std::string> failCommit;
  // Counts every open, so a value of 2 means exactly one reconnect.
  int opens = 0;
};

// Holds the Script by reference, so the test still sees the log after a backend is gone. The
// Script must outlive every backend the factory makes.
class ScriptedBackend : public Backend {
 public:
  explicit ScriptedBackend(Script& s) : s_(s) {}
  void open(const ConnectParams& p) override {
    ++s_.opens;
    s_.calls.push_back("open " + p.database);
    open_ = true;
  }
  void close() noexcept override { open_ = false; }
  bool isOpen() const override { return open_; }
  void begin() override { s_.calls.push_back("begin"); }
  void commit() override {
    s_.calls.push_back("commit");
    fail(s_.failCommit);
  }
  void rollback() override { s_.calls.push_back("rollback"); }
  void executeBatch(const std::string& text, const Params&) override {
    s_.calls.push_back("execute " + text);
    fail(s_.failExecute);
  }
  ResultSet query(const std::string& text, const Params&) override {
    s_.calls.push_back("query " + text);
    fail(s_.failQuery);
    return {{"A"}, {{Value("x")}}};
  }

 private:
  // "lost" also marks the backend closed before throwing, as a dropped link would, while "error"
  // and "timeout" leave it open. The three throw SqlError with different flag arguments, and the
  // tests below require Connection to retry only the "lost" kind.
  void fail(std::deque<std::string>& queue) {
    if (queue.empty()) return;
    const std::string what = queue.front();
    queue.pop_front();
    if (what == "lost") {
      open_ = false;
      throw SqlError("link lost", true);
    }
    if (what == "error") throw SqlError("refused");
    if (what == "timeout") throw SqlError("Timeout expired", true, true);
  }
  Script& s_;
  bool open_ = false;
};

// SetUp routes every backend that Connection makes to the fixture's script, and stores settings
// without connecting. TearDown removes the override so later tests use the normal factory.
class ConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    overrideBackendFactory([this](const std::string&) { return std::make_unique<ScriptedBackend>(script); });
    connection.setParams({"server", "db", "user", "secret", 15});
  }
  void TearDown() override { overrideBackendFactory(nullptr); }
  Script script;
  Connection connection{"test"};
};

// The first Query open connects once. After disconnect, executeInTransaction connects again, so
// opens reaches 2. Field "a" matches column "A" because names match without regard to case.
TEST_F(ConnectionTest, ClosedConnectionConnectsWithItsLastSettingsFirst) {
  EXPECT_FALSE(connection.connected());
  Query query(connection);
  query.addSql("SELECT 1");
  query.open();
  EXPECT_EQ(script.opens, 1);
  EXPECT_EQ(query.fieldByName("a").asString(), "x");
  connection.disconnect();
  connection.executeInTransaction("DELETE FROM T ;");
  EXPECT_EQ(script.opens, 2);
}

// The log runs: open, begin, execute lost, then a reconnect, a second execute that succeeds, and
// one commit. The batch appears twice in the log but is committed once.
TEST_F(ConnectionTest, FailoverRerunsABatchWhoseLinkWasLostBeforeCommit) {
  connection.setLocalFailover(true);
  script.failExecute = {"lost"};
  connection.executeInTransaction("UPDATE T SET A = '1' ;");
  EXPECT_EQ(script.opens, 2);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "execute UPDATE T SET A = '1' ;"), 2);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "commit"), 1);
}

// The second attempt loses the link too. opens stays at 2 because only one reconnect is tried
// before the error surfaces.
TEST_F(ConnectionTest, FailoverRetriesOnlyOnce) {
  connection.setLocalFailover(true);
  script.failExecute = {"lost", "lost"};
  EXPECT_THROW(connection.executeInTransaction("X ;"), SqlError);
  EXPECT_EQ(script.opens, 2);
}

// Each case gets its own Script and Connection, with the factory rebound to the local s. conn is
// declared after s, so it is destroyed first. In every case the batch is sent once and no
// transaction stays open.
TEST_F(ConnectionTest, NoRetryWithoutFailoverOrForRefusedStatementsOrLostCommits) {
  struct Case {
    bool failover;
    std::deque<std::string> execute, commit;
  };
  const Case cases[] = {
      {false, {"lost"}, {}},   // store and head office: a lost link fails at once
      {true, {"error"}, {}},   // a refused statement is not a lost link
      {true, {}, {"lost"}},    // the commit may have been applied: never run twice
      {true, {"timeout"}, {}}, // the server may still be running it: never sent again
  };
  for (const auto& c : cases) {
    Script s;
    overrideBackendFactory([&s](const std::string&) { return std::make_unique<ScriptedBackend>(s); });
    Connection conn("case");
    conn.setParams({"server", "db", "", "", 15});
    conn.setLocalFailover(c.failover);
    s.failExecute = c.execute;
    s.failCommit = c.commit;
    EXPECT_THROW(conn.executeInTransaction("X ;"), SqlError);
    EXPECT_EQ(std::count(s.calls.begin(), s.calls.end(), "execute X ;"), 1);
    EXPECT_FALSE(conn.inTransaction());
  }
}

// The last logged call is rollback, so nothing after the failed execute reached the backend.
TEST_F(ConnectionTest, ARefusedBatchIsRolledBack) {
  script.failExecute = {"error"};
  EXPECT_THROW(connection.executeInTransaction("X ;"), SqlError);
  EXPECT_EQ(script.calls.back(), "rollback");
}

// With failover, the lost read is reissued on a second link and returns its one row.
TEST_F(ConnectionTest, ReadsAreRetriedOnceOnANewLinkWithFailover) {
  connection.setLocalFailover(true);
  script.failQuery = {"lost"};
  EXPECT_EQ(connection.select("SELECT 1").rows.size(), 1u);
  EXPECT_EQ(script.opens, 2);

  // plain has no failover, so the same lost read throws at once. It shares the fixture's factory
  // and script.
  Connection plain("plain");
  plain.setParams({"server", "db", "", "", 15});
  script.failQuery = {"lost"};
  EXPECT_THROW(plain.select("SELECT 1"), SqlError);
}

// With no fixture TearDown, this test installs its own factory and removes it itself at the end.
// The scripted result has one row, so a missing name throws even while on a row. After next, at
// eof, field A reads as empty and zero.
TEST(QueryTest, MissingFieldThrowsAndNullReadsEmptyOrZero) {
  Script s;
  overrideBackendFactory([&s](const std::string&) { return std::make_unique<ScriptedBackend>(s); });
  Connection conn("q");
  conn.setParams({"server", "db", "", "", 15});
  Query query(conn, "qry");
  query.addSql("SELECT");
  query.open();
  EXPECT_THROW(query.fieldByName("Missing"), std::out_of_range);
  query.next();
  EXPECT_TRUE(query.eof());
  EXPECT_EQ(query.fieldByName("A").asString(), "");
  EXPECT_EQ(query.fieldByName("A").asFloat(), 0.0);
  overrideBackendFactory(nullptr);
}

// Values round to 15 significant digits, so 0.1 + 0.2 reads "0.3" and 1/3 gives fifteen threes.
// Exponent form, with "E", no plus sign and no padding, starts at 1E15 and below 0.00001. Negative
// zero reads "0".
TEST(ValueTest, GeneralDecimalForm) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {12.50, "12.5"},         {0, "0"},
      {-3.25, "-3.25"},        {100, "100"},
      {0.1 + 0.2, "0.3"},      {1.0 / 3, "0.333333333333333"},
      {0.00001, "0.00001"},    {0.000001, "1E-6"},
      {123456789012345.0, "123456789012345"}, {1e15, "1E15"},
      {2.5e-7, "2.5E-7"},      {-0.0, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatGeneral(c.value), c.text) << c.value;
}

// A default Value reads as empty and zero. Text parses when surrounded by blanks, but a thousands
// separator or letters throw ConversionError.
TEST(ValueTest, ReadingValuesByKind) {
  EXPECT_EQ(Value().asString(), "");
  EXPECT_EQ(Value().asInteger(), 0);
  EXPECT_EQ(Value(12.5).asString(), "12.5");
  EXPECT_EQ(Value(std::int64_t{17}).asString(), "17");
  EXPECT_EQ(Value(" 2.5 ").asFloat(), 2.5);
  EXPECT_EQ(Value("42").asInteger(), 42);
  EXPECT_THROW(Value("1,000").asFloat(), ConversionError);
  EXPECT_THROW(Value("abc").asInteger(), ConversionError);
}

}  // namespace
}  // namespace qvn::db

namespace qvn::db {
namespace {

// Unlike a lost link, a time-out is sent only once even with failover. The link is dropped, so the
// next call has to connect afresh.
TEST_F(ConnectionTest, ATimedOutReadIsNotSentAgainAndTheLinkIsDropped) {
  connection.setLocalFailover(true);
  script.failQuery = {"timeout"};
  EXPECT_THROW(connection.select("SELECT 1"), SqlError);
  EXPECT_EQ(std::count(script.calls.begin(), script.calls.end(), "query SELECT 1"), 1);
  EXPECT_FALSE(connection.connected());
}

}  // namespace
}  // namespace qvn::db
