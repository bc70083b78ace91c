/*
 * Describes debtor accounts to the shared master-upload routines. It covers the 108 columns sent,
 * the columns an update leaves alone, and the keys for reading, matching and marking, all under
 * the shared debtor branch. A delete does not remove the head-office row: the delete statement is
 * an UPDATE that sets Status to 'D'. Each sbr_DEBMST entry hands kDebtors to the matching upload
 * step.
 */
#include "upload/debtors.h"

#include <array>
#include <string_view>

#include "foundation/run_log.h"
#include "upload/master_upload.h"

namespace qvn {
namespace {

// These are short names for the numeric column kinds used in the debtor column list.
constexpr auto F = ColumnKind::Float;
constexpr auto I = ColumnKind::Integer;

// The debtor row as head office receives it, in statement order.
constexpr std::array<SqlColumn, 108> kDebtorColumns{{
    {"CO"}, {"Branch"}, {"Account"}, {"DebtorType"}, {"Name"}, {"TradeName"}, {"BusAddress1"},
    {"BusAddress2"}, {"BusAddress3"}, {"BusAddress4"}, {"BuspostCode"}, {"PostAddress1"},
    {"PostAddress2"}, {"PostAddress3"}, {"PostAddress4"}, {"PostCode"}, {"TelePhone2"}, {"Fax"},
    {"Email"}, {"CellPhone"}, {"Idno"}, {"Contact"}, {"AccountType"}, {"SaleType"},
    {"VATIndicator"}, {"Interest"}, {"Status"}, {"MainAccount"}, {"Reason"}, {"CreditLimit", F},
    {"Limitchk"}, {"TermCode"}, {"Area"}, {"Region"}, {"Route"}, {"Salesrep"}, {"Category2"},
    {"Balance", F}, {"Pricecat"}, {"Costplus", F}, {"Costplusf", F}, {"Allowpromo"},
    {"Sellplus", F}, {"Sellpluspromo"}, {"Sellminus", F}, {"Sellminuspromo"}, {"DeptPrice"},
    {"LastPrice"}, {"AltCode"}, {"CgsLimit", F}, {"Cgsexpdt"}, {"Cgsfile"}, {"CreateDate"},
    {"CreateTime"}, {"CreateUser"}, {"CreateMacID"}, {"DTODate"}, {"DTOTime"}, {"DTOUser"},
    {"DTOMacID"}, {"Notepad"}, {"TelePhone"}, {"VATnumber"}, {"GroupType"}, {"Paymthd"},
    {"Currency"}, {"Category"}, {"GroupCode"}, {"PartialOrders"}, {"BankName"}, {"BankBranchName"},
    {"BankBranchCode"}, {"BankAccNo"}, {"BankAccName"}, {"Commsmthd"}, {"BankcheqLimit", F},
    {"Inhouse"}, {"Vip"}, {"TermfromValue", I}, {"TermfromType"}, {"Termfrom"},
    {"TermDiscount", F}, {"Monthend", I}, {"DefBranch"}, {"PDCs", F}, {"RentalIncl", F},
    {"Website"}, {"Destco"}, {"DestBranch"}, {"CrdAccount"}, {"Intercomp"}, {"Version"},
    {"ConsoliDate"}, {"ItemPrice"}, {"CrmCode"}, {"Mailind"}, {"Vendorno"}, {"Cgslimgranted"},
    {"Coregno"}, {"Debdeal"}, {"Smsind"}, {"BlockReturns"}, {"Ecommind"}, {"Stokvelind"},
    {"Stokvelpswd", I}, {"Distribution"}, {"Longitude"}, {"Latitude"}}};

// Head office keeps its own balance of a debtor it already holds.
constexpr std::array<std::string_view, 4> kNotUpdated{"CO", "Branch", "Account", "Balance"};

// Debtors live under the shared debtor branch.
constexpr KeyTerm kReadKeys[] = {{" WHERE CO = ", TriggerKey::CO},
                                 {" AND Branch = ", TriggerKey::SharedDebtorBranch},
                                 {" AND Account = ", TriggerKey::Account}};
// These keys bracket the column names and are meant to follow updateHead, so an update touches
// only this one debtor at head office.
constexpr KeyTerm kMatchKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                  {" AND [Branch] = ", TriggerKey::SharedDebtorBranch},
                                  {" AND [Account] = ", TriggerKey::Account}};
// These keys complete the marking UPDATE in deleteHead. They use the same three trigger values as
// the match keys.
constexpr KeyTerm kMarkKeys[] = {{" WHERE [CO] = ", TriggerKey::CO},
                                 {" AND [Branch]  = ", TriggerKey::SharedDebtorBranch},
                                 {" AND [Account] = ", TriggerKey::Account}};

// The message names the trigger's own Branch and account, not the shared debtor branch the read
// keys use.
std::string debtorNotFound() {
  const TTriggerRecord& t = BranchTrigger;
  return sourceNotFound("DEBTOR", t.Branch, t.Account);
}

// The deleteCode DEBMSD is the trigger code whose rows take the delete path. On that path
// deleteHead and kMarkKeys build an UPDATE that sets Status to 'D' on the matched debtor.
constexpr MasterUpload kDebtors{
    .table = "DEBMaster",
    .columns = kDebtorColumns,
    .notUpdated = kNotUpdated,
    .readKeys = kReadKeys,
    .matchKeys = kMatchKeys,
    .updateHead = "UPDATE DEBMaster SET ",
    .insertTable = "DEBMaster",
    .deleteCode = "DEBMSD",
    // A deleted debtor stays at head office, marked.
    .deleteHead = "UPDATE DEBMaster SET  [Status] = 'D'",
    .deleteKeys = kMarkKeys,
    .readStep = "sbr_DEBMST_ReadSourceData",
    .readName = "DEBMaster",
    .notFound = debtorNotFound,
    .writes = "Debtor",
};

}  // namespace

// This is the entry for a debtor row. The steps after it are the shared routines, each bound to
// kDebtors.
bool sbr_DEBMST_Process() { return uploadEntry(kDebtors); }
bool sbr_DEBMST_ReadSourceData() { return uploadReadSource(kDebtors); }
bool sbr_DEBMST_AddTarget() { return uploadAddTarget(kDebtors); }
// The update step sends every listed column except CO, Branch, Account and Balance.
bool sbr_DEBMST_UpdateTarget() { return uploadTargetStatements(kDebtors); }
// This step goes through the shared delete path. Because deleteHead here is an UPDATE, it marks
// the debtor instead of removing it.
bool sbr_DEBMST_MarkDeleted() { return uploadDeletePath(kDebtors); }
// The trigger row goes through the common writer and does not need kDebtors.
bool sbr_DEBMST_AddHQSvrTrig() { return addUploadHQSvrTrig(); }

}  // namespace qvn
