// The shared shape of the replacing downloads: its statements, its one batch, and the
// texts a missing source, a read error or a failed batch leave.
#include "download/replace_rows.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "tests/download/stock_download_fixture.h"

namespace qvn {
namespace {

using test::execSql;

// Defgp is a Float column, so the source's 12.50 is written as '12.5'; the other columns are
// written as quoted text.
constexpr std::array<SqlColumn, 4> kColumns{{{"CO"}, {"DeptCode"}, {"Description"}, {"Defgp", ColumnKind::Float}}};

class ReplaceRowsTest : public test::StockDownloadTest {
 protected:
  // Departments of the trigger's company, by code; the description's first row names "HQ".
  RowReplacement departments() {
    // The select and keys go to head office through remQuery1; the delete and insert parts are
    // built for the store, and fixedValues replaces the source's Description on each inserted row.
    ReplacedTable table;
    table.source = &gData->remQuery1;
    table.select = "SELECT * FROM STKDept WITH (NOLOCK) ";
    table.keys = {{"CO", HeadOfficeTrigger.CO}};
    table.orderBy = " ORDER BY DeptCode ";
    table.remove = "DELETE FROM STKDept ";
    table.deleteKeys = {{"CO", HeadOfficeTrigger.CO}};
    table.insertTable = "STKDEPT";
    table.columnList = sqlColumnList(kColumns, ", ");
    table.columns = kColumns;
    table.fixedValues = {{"Description", "HQ"}};
    // These texts are what the tests check when the source has no rows or cannot be read.
    table.texts = {.notFoundLog = "none logged", .notFoundMessage = "none", .readErrorLog = "read: "};
    table.name = "STKDept";
    return {.tables = {table}};
  }
  // Each department gets description x and Defgp 12.50.
  void addDept(db::Connection& database, const std::string& co, const std::string& code) {
    execSql(database, "INSERT INTO STKDept ( [CO], [DeptCode], [Description], [Defgp] ) VALUES ( " +
                          sqlQuote(co) + "," + sqlQuote(code) + ",'x',12.50) ;");
  }
  std::string codes(db::Connection& database) {
    return test::selectValue(database,
                             "SELECT group_concat(CO || ':' || DeptCode || ':' || Description, ' ') "
                             "FROM (SELECT * FROM STKDept ORDER BY CO, DeptCode)");
  }
};

TEST_F(ReplaceRowsTest, DeletesAndInsertsAsOneBatchInTheOrderRead) {
  addDept(headOffice(), "01", "D2");
  addDept(headOffice(), "01", "D1");
  addDept(store(), "01", "OLD");
  addDept(store(), "02", "KEEP");
  setTrigger("TEST");
  const RowReplacement replacement = departments();

  ASSERT_TRUE(readReplacedSources(replacement));
  addReplacedDeletes(replacement);
  addReplacedInserts(replacement.tables[0]);
  // One delete for the company plus two inserts; the first insert is D1 although D2 went in first,
  // so rows follow orderBy, and the delete has two spaces because remove ends with one before
  // WHERE is added.
  ASSERT_EQ(gSQLMemo1.count(), 3u);
  EXPECT_EQ(gSQLMemo1[0], "DELETE FROM STKDept  WHERE CO = '01' ;");
  EXPECT_EQ(gSQLMemo1[1],
            "INSERT INTO STKDEPT ( [CO], [DeptCode], [Description], [Defgp] ) VALUES ( "
            "'01','D1','HQ','12.5') ;");
  // Company 02's KEEP survives because the delete is keyed by the trigger's company.
  ASSERT_TRUE(runReplaceBatch(replacement));

  EXPECT_EQ(codes(store()), "01:D1:HQ 01:D2:HQ 02:KEEP:x");
}

TEST_F(ReplaceRowsTest, AFailedBatchKeepsTheEarlierRowsAndNamesTheTable) {
  addDept(headOffice(), "01", "D1");
  addDept(store(), "01", "OLD");
  execSql(store(), "ALTER TABLE STKDept DROP COLUMN Defgp ;");  // the insert fails
  setTrigger("TEST");
  const RowReplacement replacement = departments();

  // replaceProcess runs the steps in the order given; once the batch fails the trigger keeps
  // status 5, the message names the table with the database's error, no store row changes and
  // remQuery1 is left closed.
  EXPECT_FALSE(replaceProcess(replacement, {[&] { return readReplacedSources(replacement); },
                                            [&] { return addReplacedDeletes(replacement); },
                                            [&] { return writeReplacedRows(replacement); }}));

  EXPECT_EQ(HeadOfficeTrigger.Status, "5");
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "SQL Error Writing STKDept : " + gErrorMessage);
  EXPECT_NE(gErrorMessage, "");
  EXPECT_EQ(codes(store()), "01:OLD:x");
  EXPECT_FALSE(gData->remQuery1.active());
}

TEST_F(ReplaceRowsTest, NoSourceRowOrAReadErrorGivesTheTextsAndTouchesNothing) {
  addDept(store(), "01", "OLD");
  setTrigger("TEST");
  // No head-office department at all: both the not-found log and the not-found message are used.
  EXPECT_FALSE(readReplacedSources(departments()));
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "none");
  EXPECT_TRUE(ui_->logged("none logged"));

  execSql(headOffice(), "DROP TABLE STKDept ;");
  // Clearing the message makes the check below show the second read set it again.
  HeadOfficeTrigger.ReturnMsg.clear();
  EXPECT_FALSE(readReplacedSources(departments()));
  EXPECT_TRUE(loggedStartingWith("read: "));
  EXPECT_EQ(HeadOfficeTrigger.ReturnMsg, "none");  // no read-error message: the not-found texts follow
  // Neither failure touched the store.
  EXPECT_EQ(codes(store()), "01:OLD:x");
}

}  // namespace
}  // namespace qvn
