/*
 * Describes debtor deals to the shared master-upload routines. The description covers the columns
 * sent, the columns an update leaves alone, and three key sets built from the trigger for reading,
 * matching and deleting. Each sbr_DEBDLA entry hands kDeals to the matching upload step. A deal is
 * found by company, the shared debtor branch, account, stock code and link code.
 */
#include "upload/debtor_deals.h"

#include <array>
#include <string_view>

#include "foundation/run_log.h"
#include "foundation/session.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// These are short names for the numeric column kinds used in the list below.
constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The deal row as head office receives it, in statement order.
constexpr std::array<SqlColumn, 28> kDealColumns{{
    {"CO"}, {"Branch"}, {"Dealno", I}, {"DebtorType"}, {"Account"}, {"Name"}, {"StockCode"},
    {"LinkCode"}, {"Description1"}, {"PriceExcl", F}, {"PriceIncl", F}, {"FromDate"}, {"ToDate"},
    {"Minimumbuy", F}, {"LastCostExcl", F}, {"LastCostIncl", F}, {"AvgCostExcl", F},
    {"AvgCostIncl", F}, {"CreatedDate"}, {"Createdtime"}, {"Createduser"}, {"CreatedMacID"},
    {"DTODate"}, {"DTOTime"}, {"DTOUser"}, {"DTOMacID"}, {"RebAmnt", F}, {"Rebavgamnt", F}}};

// CO and Branch are kept out of an update's SET list. Account, StockCode and LinkCode are not
// listed here, although they are part of the match keys.
constexpr std::array<std::string_view, 2> kNotUpdated{"CO", "Branch"};

// Deals belong to the debtor ledger: kept under the shared debtor branch.
constexpr KeyTerm kReadKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                 {" AND Account = ", TriggerKey::Account},
                                 {" AND StockCode = ", TriggerKey::StockCode},
                                 {" AND LinkCode = ", TriggerKey::LinkCode}};
// These keys bracket the column names and are meant to follow updateHead in the UPDATE statement.
// They use the same five trigger values as the read keys.
constexpr KeyTerm kMatchKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                  {" AND [Branch] = ", TriggerKey::SharedDebtorBranch},
                                  {" AND [Account] = ", TriggerKey::Account},
                                  {" AND [StockCode] = ", TriggerKey::StockCode},
                                  {" AND [LinkCode] = ", TriggerKey::LinkCode}};
// The extra spaces in some of these fragments do not change the SQL.
constexpr KeyTerm kDeleteKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                   {" AND Branch  = ", TriggerKey::SharedDebtorBranch},
                                   {" AND Account = ", TriggerKey::Account},
                                   {" AND StockCode = ", TriggerKey::StockCode},
                                   {" AND LinkCode  = ", TriggerKey::LinkCode}};

// The message names gSHDEB and the trigger's account, not the trigger's own branch.
std::string dealNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return sourceNotFound("DEBDEALS", gSHDEB, t.Account);
}

// No form is given, so the shared default applies. The deleteCode DEBDLD is the trigger code whose
// rows take the delete path through deleteHead and deleteKeys.
constexpr MasterUpload kDeals{
    .table = "DEBDEALS",
    .columns = kDealColumns,
    .notUpdated = kNotUpdated,
    .readKeys = kReadKeys,
    .matchKeys = kMatchKeys,
    .updateHead = "UPDATE DEBDEALS SET ",
    .insertTable = "DEBDEALS",
    .deleteCode = "DEBDLD",
    .deleteHead = "DELETE FROM DEBDEALS",
    .deleteKeys = kDeleteKeys,
    .readStep = "sbr_DEBDLA_ReadSourceData",
    .readName = "DEBDEALS",
    .notFound = dealNotFound,
    .writes = "Debtor Deal",
};

}  // namespace

// This is the entry for a deal row. The steps after it are the shared routines, each bound to
// kDeals.
bool sbr_DEBDLA_Process() { return uploadEntry(kDeals); }
bool sbr_DEBDLA_ReadSourceData() { return uploadReadSource(kDeals); }
bool sbr_DEBDLA_AddTarget() { return uploadAddTarget(kDeals); }
// The update step builds its statements through the shared target-statement routine, using
// kNotUpdated and kMatchKeys.
bool sbr_DEBDLA_UpdateTarget() { return uploadTargetStatements(kDeals); }
// The delete step builds a DELETE FROM DEBDEALS with kDeleteKeys.
bool sbr_DEBDLA_DeleteTarget() { return uploadDeletePath(kDeals); }
bool sbr_DEBDLA_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
