/*
 * Uploads one PurComp document together with its ComNo's master and price rows. Four store reads
 * fill vQuery1 to vQuery4 (header, lines, master, prices), keyed by CO and the trigger's DocNo as
 * ComNo; the header and lines are also keyed by Text1 as PmCode. When head office holds the
 * header, deletes of its header and lines are queued. The master and each price row are then
 * upserted and the header and lines inserted, all in the one batch that is cleared before the
 * reads. Status becomes "9" only when that batch runs.
 */
#include "upload/pur_comp.h"

#include <array>
#include <exception>
#include <string>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/sql_text.h"
#include "upload/upload_steps.h"

namespace qvn {
namespace {

constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

constexpr std::array<SqlColumn, 10> kHeadColumns{{
    {"CO"}, {"ComNo"}, {"PmCode"}, {"Description"}, {"FromDate"}, {"ToDate"}, {"DTODate"},
    {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}
}};

constexpr std::array<SqlColumn, 22> kLineColumns{{
    {"CO"}, {"ComNo"}, {"PmCode"}, {"StockCode"}, {"LinkCode"}, {"Description1"}, {"Description2"},
    {"SellExcl", F}, {"SellIncl", F}, {"FromQty", F}, {"ToQty", F}, {"AvgCostExcl", F},
    {"AvgCostIncl", F}, {"LastCostExcl", F}, {"LastCostIncl", F}, {"BuyCostExcl", F},
    {"BuyCostIncl", F}, {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"Units", I}
}};

constexpr std::array<SqlColumn, 15> kMasterColumns{{
    {"CO"}, {"ComNo"}, {"Name"}, {"Address1"}, {"Address2"}, {"Address3"}, {"Address4"},
    {"TelePhone"}, {"Fax"}, {"Email"}, {"Contact"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}
}};

constexpr std::array<SqlColumn, 13> kPriceColumns{{
    {"CO"}, {"Comno"}, {"StockCode"}, {"LinkCode"}, {"Description1"}, {"Description2"},
    {"SellExcl", F}, {"SellIncl", F}, {"PriceDate"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}
}};

// The four source reads, in order, with their texts.
struct PurCompRead {
  db::Query TgData::*query;
  std::string_view table;        // as the select line writes it
  bool byPmCode;                 // a document table: keyed by PmCode too
  std::string_view noRow;        // empty: the table may hold no row
  std::string_view errorReturn;  // the error's message follows directly
  std::string_view errorLog;     // a carriage return and the error's message follow
};

// Read in this order, so a missing header stops before the lines are read; the price read is the
// one with no not-found text and may return no row.
constexpr std::array<PurCompRead, 4> kReads{{
    {&TgData::vQuery1, "PurCompHdr", true,
     "[SysPurComp - sbr_PURCMP_ReadSourceDoc]: Source PurCompHdr Record NOT Found",
     "[sbr_PURCMP_ReadSourceDoc]: SQL Error Reading PurCompHdr: ",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PurCompHdr"},
    {&TgData::vQuery2, "PURCOMPDET", true,
     "[SysPurComp - sbr_PURCMP_ReadSourceDoc]: Source PURCOMPDET Records NOT Found",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMPDET",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMPDET"},
    {&TgData::vQuery3, "PURCOMMST", false, "[sbr_PURCMP_ReadSourceDoc]: Source PURCOMMST Record NOT Found",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMMST",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMMST"},
    {&TgData::vQuery4, "PURCOMSTPR", false, "", "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMSTPR",
     "[sbr_PURCMP_ReadSourceDoc] Error Reading PURCOMSTPR"},
}};

// The trigger's DocNo holds the ComNo and its Text1 the document's PmCode; its
// Branch is not used.
KeyValues comKey() { return {{"CO", BranchTrigger.CO}, {"ComNo", BranchTrigger.DocNo}}; }
// Adds PmCode to the ComNo key: CO, DocNo and Text1 give the three pairs CO, ComNo and PmCode.
KeyValues documentKey() {
  KeyValues key = comKey();
  key.push_back({"PmCode", BranchTrigger.Text1});
  return key;
}

// One statement that updates head office's row when the select finds it and inserts
// it otherwise; the update never changes the company.
std::string upsert(std::string_view table, std::string_view existsSelect, const std::string& condition,
                   SqlColumns columns, const db::Query& source) {
  // The existence select and the update share the condition. The update's column list leaves out
  // CO, and the insert is handed every column of the source's current row.
  return sqlIfExists(std::string(existsSelect) + condition,
                     "UPDATE " + std::string(table) + " SET " +
                         sqlUpdateList(columns, source, ",", {"CO"}) + condition,
                     rowInsert(table, columns, source));
}

}  // namespace

bool sbr_PURCMP_Process() {
  ModuleCallScope scope{&gData->vQuery1, &gData->vQuery2, &gData->vQuery3, &gData->vQuery4};
  // The deletes of the earlier document go to head office in the batch that writes
  // the new one.
  sg_ClearSQL();
  if (!sbr_PURCMP_ReadSourceDoc()) return false;
  if (!sbr_PURCMP_Validation()) return false;
  if (!sbr_PURCMP_AddTarget()) return false;
  BranchTrigger.Status = "9";
  return true;
}

bool sbr_PURCMP_ReadSourceDoc() {
  for (const PurCompRead& read : kReads) {
    db::Query& query = (*gData).*read.query;
    try {
      // Header and lines are selected by CO, ComNo and PmCode, the master and prices by CO and
      // ComNo only.
      openKeyedRead(query, "SELECT * FROM " + std::string(read.table) + " WITH (NOLOCK) ",
                    read.byPmCode ? documentKey() : comKey());
    } catch (const std::exception& e) {
      sys_LogMsg(std::string(read.errorLog) + CR + e.what(), 0, 0);
      BranchTrigger.ReturnMsg = std::string(read.errorReturn) + e.what();
      return false;
    }
    // An empty result fails only where noRow holds a message, so an empty price read passes.
    if (query.isEmpty() && !read.noRow.empty()) {
      BranchTrigger.ReturnMsg = std::string(read.noRow);
      return false;
    }
  }
  return true;
}

bool sbr_PURCMP_Validation() {
  db::Query& q = gData->remLoadQuery1;
  try {
    // Looks at head office for the same CO, ComNo and PmCode as the document being uploaded.
    openKeyedRead(q, "SELECT RECID FROM PURCOMPHDR WITH (NOLOCK) ", documentKey());
  } catch (const std::exception& e) {
    // remLoadQuery1 is not among the queries given to the module's scope, so it is closed here and
    // after the check.
    q.close();
    sys_LogMsg(std::string("[sbr_PURCMP_Validation] Error Reading PURCOMPHDR") + CR + e.what(), 0, 0);
    BranchTrigger.ReturnMsg = std::string("[sbr_PURCMP_Validation] Error Reading PURCOMPHDR") + e.what();
    return false;
  }
  const bool held = !q.isEmpty();
  q.close();
  // Held: the deletes are queued and their result is returned; not held: true with nothing queued.
  return !held || sbr_PURCMP_DeleteTarget();
}

bool sbr_PURCMP_DeleteTarget() {
  // One condition serves both tables, so every head-office line of the document is deleted with
  // its header, whatever the new line count.
  const std::string condition = keyCondition(documentKey());
  sg_AddSQL("DELETE FROM PURCOMPHDR " + condition);
  sg_AddSQL("DELETE FROM PURCOMPDET " + condition);
  return true;
}

bool sbr_PURCMP_AddTarget() {
  // The steps' results are not checked, and each returns true. Their order puts the master and
  // price upserts after any queued deletes and before the header and line inserts in the batch.
  sbr_PURCMP_UpdateMaster();
  sbr_PURCMP_UpdatePrices();
  sbr_PURCMP_AddHead();
  sbr_PURCMP_AddDetails();
  return writeHeadOffice("PURCOMPHDR");
}

bool sbr_PURCMP_UpdateMaster() {
  sg_AddSQL(upsert("PURCOMMST", "SELECT RECID FROM PURCOMMST", keyCondition(comKey()),
                   kMasterColumns, gData->vQuery3));
  return true;
}

// Each price row of the ComNo keeps a head-office row of its own.
bool sbr_PURCMP_UpdatePrices() {
  db::Query& q = gData->vQuery4;
  for (q.first(); !q.eof(); q.next()) {
    KeyValues key = comKey();
    // Each price is matched by the ComNo key plus the row's StockCode and LinkCode; its existence
    // select reads ComNo rather than RECID.
    key.push_back({"StockCode", q.fieldByName("StockCode").asString()});
    key.push_back({"LinkCode", q.fieldByName("LinkCode").asString()});
    sg_AddSQL(upsert("PURCOMSTPR", "SELECT ComNo FROM PURCOMSTPR", keyCondition(key),
                     kPriceColumns, q));
  }
  return true;
}

bool sbr_PURCMP_AddHead() {
  sg_AddSQL(rowInsert("PURCOMPHDR", kHeadColumns, gData->vQuery1));
  return true;
}

bool sbr_PURCMP_AddDetails() {
  addRowInserts("PURCOMPDET", kLineColumns, gData->vQuery2);
  return true;
}

}  // namespace qvn
