/*
 * Upserts one head-office stock item into the store. stkms_GetSourceData opens the item in
 * remQuery1, stkms_GetWarehouses opens the store's warehouses in vQuery12, and stkms_UpdateTarget
 * fills one batch with the STKMaster upsert and an STKBalance upsert per warehouse and runs it, so
 * the item and its balances commit together. The column list, statement builder and batch runner
 * are shared with the full download. All of them read whichever rows remQuery1 and vQuery12 are
 * positioned on.
 */
#include "download/stkms.h"

#include <array>
#include <vector>

#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"

namespace qvn {
namespace {

// Short aliases that keep the column table below readable.
constexpr ColumnKind I = ColumnKind::Integer;
constexpr ColumnKind F = ColumnKind::Float;

// The stock master row as both stock master downloads write it; the update part
// leaves out the first five.
constexpr std::array<SqlColumn, 152> kStockMasterColumns{{
    {"CO"}, {"Branch"}, {"StockType"}, {"StockCode"}, {"LinkCode"}, {"Description1"},
    {"Description2"}, {"VATCode"}, {"DeptCode"}, {"Subdept"}, {"Category1"}, {"Category2"},
    {"Category3"}, {"Category4"}, {"Supplier"}, {"SuppCode"}, {"BarCode"}, {"Variant"},
    {"Units", I}, {"Singles", I}, {"Packcase", I}, {"Casepall", I}, {"Weight", F},
    {"Binlocation"}, {"Itemlength", F}, {"Itembreadth", F}, {"Itemheight", F}, {"Serialtrack"},
    {"Linkedserial"}, {"Kitfunction"}, {"NegativeQty"}, {"Purchaseitem"}, {"Saleitem"},
    {"Inventoryitem"}, {"Printlabel"}, {"Miscgp", F}, {"QtyDecimal", I}, {"CostDecimal", I},
    {"SellDecimal", I}, {"Sqmbox", F}, {"TileSize"}, {"Tilegrade"}, {"Sctemplate"},
    {"Lengthcolor", I}, {"LengthSize", I}, {"Descriptions"}, {"Food"}, {"Kvi"}, {"DivertCode"},
    {"ScaleType"}, {"Status"}, {"Wtcasestart", I}, {"Wtcaselength", I}, {"Wtcasefactor", I},
    {"LastCostExcl", F}, {"LastCostIncl", F}, {"AvgCostExcl", F}, {"AvgCostIncl", F},
    {"BuyCostExcl", F}, {"BuyCostIncl", F}, {"RebateavgExcl", F}, {"RebatelastExcl", F},
    {"CostCode"}, {"Property01"}, {"Property02"}, {"Property03"}, {"Property04"},
    {"Property05"}, {"Property06"}, {"Property07"}, {"Property08"}, {"Property09"},
    {"Property10"}, {"PromfDate"}, {"PromtDate"}, {"Promftime"}, {"Promttime"},
    {"PrommaxQty", F}, {"PromQtysold", F}, {"Prommcust", F}, {"Promperm"}, {"Sugsell", F},
    {"MinQty", F}, {"MaxQty", F}, {"ReOrderType"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}, {"CreateDate"}, {"CreateTime"}, {"CreateUser"}, {"CreateMacID"},
    {"Customsgroup"}, {"CustomsRate", F}, {"Defaultwh"}, {"ForeignbuyCost", F}, {"Foreignccy"},
    {"Manufacturer"}, {"LastcountedDate"}, {"LastsaleDate"}, {"Leadtimedays", I},
    {"GlSalesacc"}, {"Glexpenseacc"}, {"PackSize"}, {"Purcardprty", I}, {"Averagestk", I},
    {"CostplusExcl", F}, {"CostplusIncl", F}, {"Dcitem"}, {"Tdss"}, {"SeasonCode"},
    {"ChangeSelling"}, {"Purcardrule"}, {"Kitprint"}, {"Kitbuildper", I}, {"Itemid", I},
    {"Frequency"}, {"StocktakeDate"}, {"Ordcase"}, {"Express"}, {"Ignorepallet"}, {"Template"},
    {"SellbelowCost"}, {"Exclgrvdisc"}, {"Version"}, {"Expressitem"}, {"Scaleitem"},
    {"Bcadjfactor", F}, {"Bcadjfrom"}, {"Bcadjto"}, {"BcPriceincr"}, {"BaseCostExcl", F},
    {"BaseCostIncl", F}, {"Bcadjfactorperc", F}, {"Bcadjfactorval", F}, {"Description3"},
    {"Outsesnord"}, {"Defaultgp", F}, {"AllowReturns"}, {"Virtualcard"}, {"KitCostdesc1"},
    {"KitCostdesc2"}, {"KitCostdesc3"}, {"KitCost1", F}, {"KitCost2", F}, {"KitCost3", F},
    {"Kitwasteperc", F}, {"Binlocmax", F}, {"BinlocRate", F}, {"Reportingitem"}, {"Salegroup"}
}};

// The balance row made for each store warehouse (values in stkms_AddBalance).
constexpr std::array<SqlColumn, 60> kBalanceColumns{{
    {"CO"}, {"Branch"}, {"StockCode"}, {"LinkCode"}, {"AP"}, {"Wh"}, {"OnHand"}, {"SalesOrder"},
    {"PurOrder"}, {"Laybye"}, {"Dispatch"}, {"Consignment"}, {"Unpacked"}, {"Intransit"},
    {"Lastsupplier"}, {"LastQuantity"}, {"LastCostExcl"}, {"Lastinvoiceno"}, {"LastGRVNo"},
    {"Binloc1"}, {"Binloc2"}, {"Binloc3"}, {"Binloc4"}, {"Binloc5"}, {"DTODate"}, {"DTOTime"},
    {"DTOUser"}, {"DTOMacID"}, {"OnHand01"}, {"OnHand02"}, {"OnHand03"}, {"OnHand04"},
    {"OnHand05"}, {"OnHand06"}, {"OnHand07"}, {"OnHand08"}, {"OnHand09"}, {"OnHand10"},
    {"OnHand11"}, {"OnHand12"}, {"OnHand13"}, {"OnHand14"}, {"OnHand15"}, {"OnHand16"},
    {"OnHand17"}, {"OnHand18"}, {"OnHand19"}, {"OnHand20"}, {"OnHand21"}, {"OnHand22"},
    {"OnHand23"}, {"OnHand24"}, {"OnHand25"}, {"OnHand26"}, {"OnHand27"}, {"OnHand28"},
    {"OnHand29"}, {"OnHand30"}, {"OnHand31"}, {"Damaged"}}};

// The shared queries are left closed whichever way the module ends.
struct CloseModuleQueries {
  // Runs on every exit, including the exception stkms_GetWarehouses rethrows, so neither shared
  // query stays open.
  ~CloseModuleQueries() {
    gData->remQuery1.close();
    gData->vQuery12.close();
  }
};

}  // namespace

// The full download appends six columns after these, so this order is also the start of its
// statement.
SqlColumns stockMasterColumns() { return kStockMasterColumns; }

bool stkms_Process() {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  sys_ClearAudit();
  // Only the single-item download stamps a StockCode on its audit row.
  AuditRecord.StockCode = trigger.StockCode;
  AuditRecord.ModCode = "STK";
  AuditRecord.FormCode = "STKMST";
  AuditRecord.DTODate = sg_GetDate(0);
  AuditRecord.DTOTime = sg_GetTime();
  AuditRecord.DTOUser = gUserCode;
  AuditRecord.DTOMacID = gComputerName;

  CloseModuleQueries closeQueries;
  // A deletion reads and writes nothing; the trigger is only marked done.
  if (trigger.TxTp == "STKMSD") {
    HeadOfficeTrigger.Status = "9";
    return true;
  }
  // A failed read and an item not found both come back as false here, so both get this log line
  // and message.
  if (!stkms_GetSourceData()) {
    sys_LogMsg("[" + trigger.TxTp + "] - Source Data not Found : " + trigger.StockCode + "/" +
                   trigger.LinkCode,
               0, 0);
    HeadOfficeTrigger.ReturnMsg = "Source Data NOT FOUND";
    return false;
  }
  // The result is not used: with no warehouses the item is still written, only without balance
  // rows.
  stkms_GetWarehouses();
  if (!stkms_UpdateTarget()) return false;
  HeadOfficeTrigger.Status = "9";
  return true;
}

bool stkms_GetSourceData() {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  db::Query& query = gData->remQuery1;
  prepareRead(query);
  // Only the row the query opens on, the first by StockType descending, is written by
  // stkms_UpdateTarget.
  query.addSql("SELECT * FROM STKMaster WITH (NOLOCK) " + std::string(" WHERE CO = ") +
               sqlQuote(trigger.CO) + " AND Branch = " + sqlQuote(trigger.Branch) +
               " AND StockCode = " + sqlQuote(trigger.StockCode) + " ORDER BY StockType DESC");
  try {
    query.open();
  } catch (const std::exception&) {
    sys_LogMsg("[stkms_GetSourceData] - ERROR Reading STKMaster - [" + trigger.StockCode +
                   "] Link[" + trigger.LinkCode + "]",
               0, 0);
    return false;
  }
  return !query.isEmpty();
}

bool stkms_GetWarehouses() {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  db::Query& query = gData->vQuery12;
  prepareRead(query);
  // The store's warehouses of the trigger's company and branch, in WH order, which is also the
  // order of the balance statements for each item.
  query.addSql("SELECT WH FROM SysWH WITH (NOLOCK)");
  query.addSql(" WHERE CO = " + sqlQuote(trigger.CO));
  query.addSql(" AND Branch = " + sqlQuote(trigger.Branch));
  query.addSql(" ORDER BY WH ");
  try {
    query.open();
  } catch (const std::exception& e) {
    // Without the warehouses no batch can be built: the error leaves the module.
    sys_LogMsg("SQL Error reading SysWH " + std::string(CR) + e.what(), 0, 0);
    throw;
  }
  return !query.isEmpty();
}

std::string stockMasterStatement(SqlColumns columns) {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  const db::Query& source = gData->remQuery1;
  // CO and Branch come from the trigger, but StockCode and LinkCode come from the current source
  // row, so each row of the full download is keyed on its own item.
  const std::string condition =
      " WHERE CO = " + sqlQuote(trigger.CO) + " AND Branch = " + sqlQuote(trigger.Branch) +
      " AND StockCode = " + sqlQuote(source.fieldByName("StockCode").asString()) +
      " AND LinkCode = " + sqlQuote(source.fieldByName("LinkCode").asString());
  // The UPDATE and the INSERT both take their values from the same source row; only the column
  // lists differ, so the full download's extra columns reach both.
  return sqlIfExists(
      "SELECT RECID FROM STKMaster" + condition,
      "UPDATE STKMaster SET " +
          sqlUpdateList(columns, source, ",", {"CO", "Branch", "StockType", "StockCode", "LinkCode"}) +
          condition,
      sqlInsert("STKMaster", sqlColumnList(columns, ","), sqlValueList(columns, source, ",")));
}

bool stkms_UpdateTarget() {
  // Emptying the batch first keeps statements from an earlier call out of this transaction.
  sg_ClearSQL();
  sg_AddSQL(stockMasterStatement(stockMasterColumns()), "");
  db::Query& warehouses = gData->vQuery12;
  // One balance statement per warehouse: a store with three warehouses adds three.
  for (warehouses.first(); !warehouses.eof(); warehouses.next()) stkms_AddBalance();
  AuditRecord.FieldName = "INSERT/UPDATE";
  AuditRecord.FieldDesc = "INSERT/UPDATE STOCK ITEM";
  // The audit row names the action only; the item's StockCode was set in stkms_Process.
  sys_WriteAudit();
  return stockMasterWriteBatch();
}

bool stockMasterWriteBatch() {
  if (gData->qvn_ExecSQL(1)) return true;
  HeadOfficeTrigger.ReturnMsg = "SQL Error Writing STKMaster : " + gErrorMessage;
  return false;
}

// Builds the balance statement for the current item in remQuery1 and the current warehouse in
// vQuery12, stamped with the date and time read at this call.
void stkms_AddBalance() {
  const TTriggerRecord& trigger = HeadOfficeTrigger;
  const std::string stockCode = gData->remQuery1.fieldByName("StockCode").asString();
  const std::string warehouse = gData->vQuery12.fieldByName("WH").asString();
  const std::string date = sg_GetDate(0);
  const std::string time = sg_GetTime();

  // The first six values: CO, Branch, StockCode, an empty LinkCode, AP "0" and the warehouse.
  std::vector<std::string> values{trigger.CO, trigger.Branch, stockCode, "", "0", warehouse};
  values.insert(values.end(), 8, "0");  // OnHand to Intransit
  values.insert(values.end(), {" ", "0", "0", " ", "0"});  // Lastsupplier to LastGRVNo
  values.insert(values.end(), 5, " ");  // Binloc1 to Binloc5
  values.insert(values.end(), {date, time, gUserCode, gComputerName});
  // 6 + 8 + 5 + 5 + 4 + 32 gives 60 values, matched by position with kBalanceColumns, so a column
  // added to one list must be added to the other in the same place.
  values.insert(values.end(), 32, "0");  // OnHand01 to OnHand31, Damaged

  // Balance rows are keyed with an empty LinkCode, whatever the item's own LinkCode is.
  const std::string condition = " WHERE CO = " + sqlQuote(trigger.CO) +
                                " AND Branch = " + sqlQuote(trigger.Branch) +
                                " AND StockCode = " + sqlQuote(stockCode) +
                                " AND LinkCode = " + sqlQuote("") + " AND Wh = " + sqlQuote(warehouse);
  // An existing balance keeps its quantities and only its four DTO stamps change; a new one starts
  // with every quantity at zero.
  sg_AddSQL(sqlIfExists("SELECT RECID FROM STKBalance" + condition,
                        "UPDATE STKBalance SET " + std::string("[DTODate] = ") + sqlQuote(date) + "," +
                            "[DTOTime] = " + sqlQuote(time) + "," + "[DTOUser] = " + sqlQuote(gUserCode) +
                            "," + "[DTOMacID] = " + sqlQuote(gComputerName) + condition,
                        sqlInsert("STKBalance", sqlColumnList(kBalanceColumns, ","),
                                  sqlQuotedList(values, ","))),
            "");
}

}  // namespace qvn
