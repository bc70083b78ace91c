/*
 * Replaces the store's stock categories of each level, 0 to 4, with head office's rows for the
 * trigger's company. kLevels gives each level's table and columns, and category builds the level's
 * RowReplacement. QVN_CATEGORY_LEVEL defines that level's stkcN_Process, _GetSourceData,
 * _DeleteTarget and _AddTarget over it, so every step rebuilds the description from the current
 * trigger.
 */
#include "download/stkc.h"

#include <array>
#include <string_view>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr std::array<SqlColumn, 7> kLevel0{{{"CO"}, {"Category0"}, {"Description"}, {"DTODate"},
                                            {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};
constexpr std::array<SqlColumn, 9> kLevel1{{{"CO"}, {"Category1"}, {"Description"}, {"FoodLink"},
                                            {"DeptCode"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
                                            {"DTOMacID"}}};
// Levels 2 to 4 name their parent category of the level above.
constexpr std::array<SqlColumn, 8> kLevel2{{{"CO"}, {"Category2"}, {"Description"}, {"Category1"},
                                            {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};
constexpr std::array<SqlColumn, 8> kLevel3{{{"CO"}, {"Category3"}, {"Description"}, {"Category2"},
                                            {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};
constexpr std::array<SqlColumn, 8> kLevel4{{{"CO"}, {"Category4"}, {"Description"}, {"Category3"},
                                            {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}}};

struct CategoryLevel {
  std::string_view table;
  SqlColumns columns;
};

// Indexed by level, so its order must match the level numbers. category reads it without a bounds
// check, and only levels 0 to 4 are passed.
constexpr std::array<CategoryLevel, 5> kLevels{{{"STKCategory0", kLevel0},
                                                {"STKCategory1", kLevel1},
                                                {"STKCategory2", kLevel2},
                                                {"STKCategory3", kLevel3},
                                                {"STKCategory4", kLevel4}}};

// The company's categories of one level, replaced whole.
RowReplacement category(int level) {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const std::string name(kLevels[level].table);
  // Both the log and ReturnMsg get this text when head office has no category for the company; it
  // names the trigger's StockCode.
  const std::string notFound = "[" + t.TxTp + "] - Source Data not Found : " + t.StockCode;
  ReplacedTable table = keyedRows(gData->remQuery1, name, {{"CO", t.CO}}, kLevels[level].columns);
  // Swaps the bracketed list that keyedRows gives for sqlPlainColumnList's spelling.
  table.columnList = sqlPlainColumnList(kLevels[level].columns, ",");
  // readErrorMessage is left empty, so a failed read logs its reason and then reports the
  // not-found texts.
  table.texts = {.notFoundLog = notFound,
                 .notFoundMessage = notFound,
                 .readErrorLog = "SQL Error Reading : " + name + CR};
  return {.tables = {table},
          .writeFailedMessage = "[" + t.TxTp + "] - Failed to add data",
          .logWriteFailure = true};
}

}  // namespace

// The named routines of each level, over the level's description.
#define QVN_CATEGORY_LEVEL(n)                              \
  static RowReplacement category##n() { return category(n); } \
  QVN_REPLACING_MODULE(stkc##n, category##n)

// Each line expands into categoryN and the four routines that stkc.h declares for that level.
QVN_CATEGORY_LEVEL(0)
QVN_CATEGORY_LEVEL(1)
QVN_CATEGORY_LEVEL(2)
QVN_CATEGORY_LEVEL(3)
QVN_CATEGORY_LEVEL(4)

#undef QVN_CATEGORY_LEVEL

}  // namespace qvn
