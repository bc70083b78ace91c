// The statement pieces built from a column table and a source row.
#include "core/sql_columns.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "platform/db/backend.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"

namespace qvn {
namespace {

// A database that answers every read with one fixed result.
class FixedRows : public db::Backend {
 public:
  // Every read returns a copy of the one stored result, whatever the SQL text or parameters;
  // transactions and batches do nothing, so the tests only see what is read from that row.
  explicit FixedRows(db::ResultSet rows) : rows_(std::move(rows)) {}
  void open(const db::ConnectParams&) override { open_ = true; }
  void close() noexcept override { open_ = false; }
  bool isOpen() const override { return open_; }
  void begin() override {}
  void commit() override {}
  void rollback() override {}
  void executeBatch(const std::string&, const db::Params&) override {}
  db::ResultSet query(const std::string&, const db::Params&) override { return rows_; }

 private:
  db::ResultSet rows_;
  // Only open() and close() change this flag, so isOpen() follows the connection's own calls.
  bool open_ = false;
};

class SqlColumnsTest : public ::testing::Test {
 protected:
  // The single row covers a quote inside a name, an integer, a float and two nulls, so each column
  // kind can be checked against a null.
  void SetUp() override {
    db::ResultSet rows;
    rows.columns = {"CO", "Name", "Qty", "Price", "Note", "Count"};
    rows.rows = {{db::Value("01"), db::Value("O'Brien"), db::Value(std::int64_t{12}), db::Value(12.50),
                  db::Value::null(), db::Value::null()}};
    // The factory is installed before connect() so the connection gets a FixedRows backend; the
    // lambda copies rows, so each backend it makes holds its own copy.
    db::overrideBackendFactory([rows](const std::string&) { return std::make_unique<FixedRows>(rows); });
    connection_.connect({.host = "fixed", .database = "rows"});
    source_.addSql("SELECT *");
    source_.open();
  }
  // Clearing the factory keeps the fixed backend out of later tests.
  void TearDown() override { db::overrideBackendFactory(nullptr); }

  // Members are built in declaration order, so connection_ exists before source_ is built on it.
  db::Connection connection_{"fixed"};
  db::Query source_{connection_, "source"};
};

// A column with no kind is read as text; Count is Float over a null to show a null float reads as
// "0", not "".
constexpr SqlColumn kColumns[] = {{"CO"},
                                  {"Name"},
                                  {"Qty", ColumnKind::Integer},
                                  {"Price", ColumnKind::Float},
                                  {"Note"},
                                  {"Count", ColumnKind::Float}};

// A null reads as "" for text and "0" for Integer or Float; 12.50 prints as "12.5"; the lookup
// ignores case ("qty" finds Qty); an unknown name throws std::out_of_range.
TEST_F(SqlColumnsTest, ValuesAreReadByKindWithNullAsEmptyOrZero) {
  EXPECT_EQ(columnText(source_, {"Name"}), "O'Brien");
  EXPECT_EQ(columnText(source_, {"Qty", ColumnKind::Integer}), "12");
  EXPECT_EQ(columnText(source_, {"Price", ColumnKind::Float}), "12.5");
  EXPECT_EQ(columnText(source_, {"Note"}), "");
  EXPECT_EQ(columnText(source_, {"Note", ColumnKind::Integer}), "0");
  EXPECT_EQ(columnText(source_, {"Count", ColumnKind::Float}), "0");
  EXPECT_EQ(columnText(source_, {"qty", ColumnKind::Integer}), "12");  // names as the row spells them or not
  EXPECT_THROW(columnText(source_, {"Missing"}), std::out_of_range);
}

TEST_F(SqlColumnsTest, ListsUseTheCallersSeparator) {
  // Each name is bracketed and the separator goes only between items, never at the ends.
  EXPECT_EQ(sqlColumnList(kColumns, ","), "[CO],[Name],[Qty],[Price],[Note],[Count]");
  EXPECT_EQ(sqlColumnList(SqlColumns(kColumns).first(2), ", "), "[CO], [Name]");
  EXPECT_EQ(sqlPlainColumnList(SqlColumns(kColumns).first(3), ","), "CO,Name,Qty");
  // Every value is quoted, whatever its kind, and an embedded quote is doubled: O'Brien becomes
  // 'O''Brien', null Note gives '' and null Count gives '0'.
  EXPECT_EQ(sqlValueList(kColumns, source_, ","), "'01','O''Brien','12','12.5','','0'");
  EXPECT_EQ(sqlQuotedList({"a", "", "it's"}, ", "), "'a', '', 'it''s'");
  // An empty list gives an empty string.
  EXPECT_EQ(sqlQuotedList({}, ","), "");
}

TEST_F(SqlColumnsTest, UpdateAssignmentsLeaveOutTheNamedColumns) {
  // Each assignment has the form [Name] = 'value', in table order, with every listed name skipped.
  EXPECT_EQ(sqlUpdateList(kColumns, source_, ",", {"CO", "Note"}),
            "[Name] = 'O''Brien',[Qty] = '12',[Price] = '12.5',[Count] = '0'");
  // Names are compared exactly as written.
  EXPECT_EQ(sqlUpdateList(SqlColumns(kColumns).first(2), source_, ", ", {"co"}),
            "[CO] = '01', [Name] = 'O''Brien'");
}

TEST(SqlShapesTest, ConditionalAndInsertKeepEveryFragmentAsGiven) {
  // The existence query goes inside "( ... )" and the three fragments are joined with single
  // spaces and otherwise pasted unchanged.
  EXPECT_EQ(sqlIfExists("SELECT RECID FROM T WHERE A = '1'", "UPDATE T SET [B] = '2' WHERE A = '1'",
                        "INSERT INTO T ( [A] ) VALUES ( '1')"),
            "IF EXISTS ( SELECT RECID FROM T WHERE A = '1' ) UPDATE T SET [B] = '2' WHERE A = '1' "
            "ELSE INSERT INTO T ( [A] ) VALUES ( '1')");
  // The column and value fragments are pasted as given; a space follows each opening parenthesis,
  // but none comes before the closing one after VALUES.
  EXPECT_EQ(sqlInsert("STKMaster", "[A], [B]", "'1','2'"),
            "INSERT INTO STKMaster ( [A], [B] ) VALUES ( '1','2')");
}

TEST(SqlShapesTest, JoinedTablesKeepBothOrders) {
  constexpr SqlColumn first[] = {{"A"}, {"B", ColumnKind::Integer}};
  constexpr SqlColumn second[] = {{"C", ColumnKind::Float}};
  // The second table's columns follow the first's, each keeping its own kind.
  const auto joined = joinColumns(first, second);
  ASSERT_EQ(joined.size(), 3u);
  EXPECT_EQ(sqlColumnList(joined, ","), "[A],[B],[C]");
  EXPECT_EQ(joined[2].kind, ColumnKind::Float);
}

}  // namespace
}  // namespace qvn
