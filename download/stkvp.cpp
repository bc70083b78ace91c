/*
 * Replaces one variant promotion of the branch, header and lines, in the store with head office's
 * copy, or deletes it for "STKVPD". promotion() describes both tables with one shared key.
 * stkvp_Process reads head office and queues the store's deletes. It then either runs the deletes
 * alone or lets stkvp_AddTarget add the inserts and run the batch. Status "9" is set only after
 * the batch succeeds.
 */
#include "download/stkvp.h"

#include <array>
#include <string>

#include "download/replace_rows.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

constexpr std::array<SqlColumn, 10> kHeaderColumns{{{"CO"}, {"Branch"}, {"VarPromNo", I},
                                                    {"Description"}, {"FromDate"}, {"ToDate"},
                                                    {"DTODate"}, {"DTOTime"}, {"DTOUser"},
                                                    {"DTOMacID"}}};
// The line table's key column is spelled "Varpromno", unlike the header's "VarPromNo".
constexpr std::array<SqlColumn, 9> kLineColumns{{{"CO"}, {"Branch"}, {"Varpromno", I},
                                                 {"VariantCode"}, {"FromQty", F}, {"ToQty", F},
                                                 {"PriceCode"}, {"Excl", F}, {"Incl", F}}};

// The promotion's header (one insert, from the first row) and its lines.
RowReplacement promotion() {
  const TTriggerRecord& t = HeadOfficeTrigger;
  const KeyValues key = {{"CO", t.CO}, {"Branch", t.Branch}, {"VarPromNo", t.DocNo}};
  // Both tables share the key. Their texts are built from the table name and the promotion number,
  // for example "SQL Error Reading STKVarPromDet" followed by CR.
  auto table = [&](db::Query& source, const std::string& name, SqlColumns columns,
                   const std::string& notFound) {
    ReplacedTable out = keyedRows(source, name, key, columns);
    const std::string readError = "SQL Error Reading " + name + CR;
    out.texts = {.notFoundLog = notFound + t.DocNo,
                 .notFoundMessage = notFound + t.DocNo,
                 .readErrorLog = readError,
                 .readErrorMessage = readError};
    return out;
  };
  // The header and the lines are read on separate queries, so both results are held at once.
  RowReplacement replacement{
      .tables = {table(gData->remQuery1, "STKVarPromHdr", kHeaderColumns,
                       "Source Variant Promotion Header NOT FOUND : "),
                 table(gData->remQuery2, "STKVarPromDet", kLineColumns,
                       "Source Variant Promotion Details NOT FOUND : ")},
      .writeFailedMessage = "Error Adding New Variant Promotion Data : " + t.DocNo};
  replacement.tables[0].firstRowOnly = true;
  return replacement;
}

}  // namespace

bool stkvp_Process() {
  const RowReplacement replacement = promotion();
  QueryCloser closeQueries(replacement);
  // The head-office read comes first even for a delete, so a failed read stops the run before any
  // store delete is queued.
  if (!stkvp_GetSourceData() || !stkvp_DeleteTarget()) return false;
  if (HeadOfficeTrigger.TxTp == "STKVPD") {
    // A copy of the description with its own failure message runs the queued deletes without
    // inserts.
    RowReplacement deletion = replacement;
    deletion.writeFailedMessage = "Error Deleting Old Source Variant Promotion : " + HeadOfficeTrigger.DocNo;
    if (!runReplaceBatch(deletion)) return false;
  } else if (!stkvp_AddTarget()) {
    return false;
  }
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stkvp_GetSourceData() { return readReplacedSources(promotion()); }

// Opens the batch that the inserts complete: the promotion is replaced in one
// transaction ("STKVPD" runs the deletes alone).
bool stkvp_DeleteTarget() { return addReplacedDeletes(promotion()); }

bool stkvp_AddTarget() { return writeReplacedRows(promotion()); }

}  // namespace qvn
