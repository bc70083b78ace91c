// System parameters and VAT rates. Parameter values may hold gateway passwords, so
// nothing here writes a value to the run log or into a message.
#include "foundation/parameters.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_trim.h"
#include "platform/db/query.h"

namespace qvn {
namespace {

constexpr const char* kLoadParamsUnit = "SysLoadParams";

// Ties a parameter code to the global array that par_DistributeParams copies that code's values
// into.
struct ParamArray {
  const char* code;
  TParamArray* values;
};

// The fifteen codes with an array, in the suite's order.
const std::array<ParamArray, 15> kParamArrays{{
    {"CO", &gParamCO},   {"BRANCH", &gParamBranch}, {"CRD", &gParamCRD}, {"STK", &gParamSTK},
    {"DEB", &gParamDEB}, {"POS", &gParamPOS},       {"PUR", &gParamPUR}, {"REP", &gParamREP},
    {"GSM", &gParamGSM}, {"UTL", &gParamUTL},       {"GLG", &gParamGLG}, {"COF", &gParamCOF},
    {"SYS", &gParamSYS}, {"TIL", &gParamTIL},       {"VIP", &gParamVIP},
}};

// The effective overrides, lowest priority first, so that a later row wins.
constexpr const char* kOverridesSql =
    "SELECT 'CO' AS [ParamCode], [Paramno] AS [ParamNo], [ParamValue], 1 AS [Priority]"
    " FROM SYSParameter WITH (NOLOCK)"
    " WHERE [CO] = :CO AND [Branch] = '' AND [ModCode] = '' AND [UserCode] = ''"
    " UNION ALL"
    " SELECT 'BRANCH' AS [ParamCode], [Paramno] AS [ParamNo], [ParamValue], 2 AS [Priority]"
    " FROM SYSParameter WITH (NOLOCK)"
    " WHERE [CO] = :CO AND [Branch] = :Branch AND [ModCode] = '' AND [UserCode] = ''"
    " UNION ALL"
    " SELECT [ModCode] AS [ParamCode], [Paramno] AS [ParamNo], [ParamValue], 3 AS [Priority]"
    " FROM SYSParameter WITH (NOLOCK)"
    " WHERE [CO] = :CO AND [Branch] = '' AND [ModCode] IN ( 'CRD','GSM','GLG') AND [UserCode] = ''"
    " UNION ALL"
    " SELECT [ModCode] AS [ParamCode], [Paramno] AS [ParamNo], [ParamValue], 4 AS [Priority]"
    " FROM SYSParameter WITH (NOLOCK)"
    " WHERE [CO] = :CO AND [Branch] = :Branch AND [ModCode] NOT IN ( 'CRD','GSM','GLG') AND [UserCode] = ''"
    " UNION ALL"
    " SELECT 'USER' AS [ParamCode], [Paramno] AS [ParamNo], [ParamValue], 5 AS [Priority]"
    " FROM SYSGrpParam WITH (NOLOCK)"
    " WHERE [CO] = :CO AND [UserGroup] = :UserGroup"
    " ORDER BY [Priority]";

// Compares case-insensitively, byte by byte through toupper, once the lengths are equal, so "co"
// matches "CO".
bool sameText(const std::string& a, const std::string& b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
           return std::toupper(x) == std::toupper(y);
         });
}

// Builds the lookup-map key: code "STK" with number 12 gives "STK_12".
std::string paramKey(const std::string& code, int number) { return code + "_" + std::to_string(number); }

// Only the first letter of ParmType counts: "B", "C" and "U" map to BRANCH, CO and USER. Any other
// type, or an empty one, uses the trimmed module code, so module rows fall into the array named
// after their module.
std::string paramCodeOf(const std::string& parmType, const std::string& modCode) {
  switch (parmType.empty() ? '\0' : parmType.front()) {
    case 'B':
      return "BRANCH";
    case 'C':
      return "CO";
    case 'U':
      return "USER";
    default:
      return trimmedText(modCode);
  }
}

}  // namespace

// The order is required: defaults are loaded, overridden in place through the key map, copied into
// the code arrays, and then the VAT rates are read. The first failing step stops the rest and
// leaves its text in gErrorMessage.
bool par_LoadAllParams(const std::string& CO, const std::string& Branch) {
  if (!par_Load_ParamControl()) return false;
  TParamKeyMap map;
  for (std::size_t i = 0; i < gParameters.size(); ++i)
    map.emplace(paramKey(gParameters[i].ParamCode, gParameters[i].ParamNo), i);  // first one stays
  if (!par_LoadAllParam_Overrides(map, CO, Branch, gUserGroup, gUserCode)) return false;
  par_DistributeParams();
  return par_LoadVATRates();
}

bool par_Load_ParamControl() {
  // Cleared first, so a repeated load starts fresh and does not add to the earlier list.
  gParameters.clear();
  try {
    db::Query query(cData->QuorvanCommon, "par_Load_ParamControl");
    setReadOptions(query);
    query.addSql("SELECT * FROM vcSysParmControl WITH (NOLOCK)" + std::string(" WHERE [Suite] = ") +
                 sqlQuote(gSuite) + " ORDER BY [ParmType], [ModCode], [ParmNo]");
    query.open();
    for (; !query.eof(); query.next()) {
      TParameter parameter;
      parameter.ParamCode = paramCodeOf(query.fieldByName("ParmType").asString(),
                                        query.fieldByName("ModCode").asString());
      parameter.ParamNo = static_cast<int>(query.fieldByName("ParmNo").asInteger());
      parameter.ParamName = query.fieldByName("ParmName").asString();
      // The default value is the starting value; par_SetParamOverride later replaces it when an
      // override row exists.
      parameter.ParamValue = query.fieldByName("DefaultValue").asString();
      gParameters.push_back(std::move(parameter));
    }
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = "[" + std::string(kLoadParamsUnit) +
                    ".par_Load_ParamControl] SQL Error reading \"vcSysParmControl\"." + CR + "\"" +
                    e.what() + "\".";
    return false;
  }
}

bool par_LoadAllParam_Overrides(TParamKeyMap& Map, const std::string& CO, const std::string& Branch,
                                const std::string& UserGroup, const std::string& /*UserCode*/) {
  try {
    // Overrides and VAT rates are read through gData->Quorvan, while the control rows come from
    // cData->QuorvanCommon.
    db::Query query(gData->Quorvan, "par_LoadAllParam_Overrides");
    setReadOptions(query);
    // CRD, GSM and GLG values come from company-wide rows, and every other module's values come
    // from rows for the given branch; user-group values come from SYSGrpParam under the code USER.
    query.addSql(kOverridesSql);
    query.setParam("CO", CO);
    query.setParam("Branch", Branch);
    query.setParam("UserGroup", UserGroup);
    query.open();
    // Rows are applied in query order, so when two rows carry the same code and number, the one
    // read later wins.
    for (; !query.eof(); query.next())
      par_SetParamOverride(Map, query.fieldByName("ParamCode").asString(),
                           static_cast<int>(query.fieldByName("ParamNo").asInteger()),
                           query.fieldByName("ParamValue").asString());
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = "[" + std::string(kLoadParamsUnit) +
                    ".par_LoadAllParam_Overrides] SQL Error loading parameter overrides. \"" +
                    e.what() + "\".";
    return false;
  }
}

void par_SetParamOverride(TParamKeyMap& Map, const std::string& ParamCode, int ParamNo,
                          const std::string& ParamValue) {
  // A known key has its value replaced in place. An unknown key is appended with an empty name and
  // added to the map, so a later row for the same key updates it instead of adding another.
  const std::string key = paramKey(ParamCode, ParamNo);
  if (const auto found = Map.find(key); found != Map.end()) {
    gParameters[found->second].ParamValue = ParamValue;
    return;
  }
  gParameters.push_back(TParameter{ParamCode, ParamNo, "", ParamValue});
  Map.emplace(key, gParameters.size() - 1);
}

void par_DistributeParams() {
  for (const auto& parameter : gParameters) {
    // Numbers outside 1..kParamArrayMax are skipped, so slot 0 of each array is never written
    // here; codes that match no array, such as USER, stay only in gParameters.
    if (parameter.ParamNo < 1 || parameter.ParamNo > kParamArrayMax) continue;
    for (const auto& array : kParamArrays) {
      if (sameText(parameter.ParamCode, array.code)) {
        (*array.values)[parameter.ParamNo] = parameter.ParamValue;
        break;
      }
    }
  }
}

bool par_LoadVATRates() {
  // Cleared first; an empty SysTax table makes the load fail with "NO VAT Rates Found." and leaves
  // gVatRates empty.
  gVatRates.clear();
  try {
    db::Query query(gData->Quorvan, "par_LoadVATRates");
    setReadOptions(query);
    query.addSql("SELECT * FROM SysTax WITH (NOLOCK) ORDER BY [SeqNo]");
    query.open();
    if (query.eof()) {
      gErrorMessage = "NO VAT Rates Found.";
      return false;
    }
    // Rates keep SeqNo order, and their from and to dates are kept as text.
    for (; !query.eof(); query.next()) {
      TVatRate rate;
      rate.VATCode = query.fieldByName("TaxCode").asString();
      rate.Description = query.fieldByName("TaxDesc").asString();
      rate.VATRate = query.fieldByName("TaxRate").asFloat();
      rate.FromDate = query.fieldByName("FromDate").asString();
      rate.ToDate = query.fieldByName("ToDate").asString();
      gVatRates.push_back(std::move(rate));
    }
    return true;
  } catch (const std::exception& e) {
    gErrorMessage = "[" + std::string(kLoadParamsUnit) + ".par_LoadVATRates] SQL Error reading \"SysTax\"." +
                    CR + "\"" + e.what() + "\".";
    return false;
  }
}

std::string sfqvn_GetParam(const std::string& ParamCode, int ParamNo) {
  // Searches the whole list and returns the first match, comparing codes case-insensitively; an
  // unknown code or number gives empty text, which looks the same as an empty value.
  for (const auto& parameter : gParameters)
    if (parameter.ParamNo == ParamNo && sameText(parameter.ParamCode, ParamCode))
      return parameter.ParamValue;
  return {};
}

void sfqvn_CreateWorkGrids() {
  // Each entry pairs a grid name with its column titles; the assignment replaces any grids already
  // held.
  gWorkGrids = {
      {"sgTrigger",
       {"RecID", "Status", "CO", "Branch", "TxTp", "StockCode", "LinkCode", "Description1",
        "PriceCode", "Account", "SubAccount", "DocNo", "Text1", "Text2", "Text3"}},
      {"sgLedger", {"Account", "Description", "Date", "Reference", "Debit", "Credit", "Balance"}},
      {"sgAllocation", {"DocNo", "Date", "Reference", "Amount", "Allocated", "Outstanding"}},
      {"sgAgeing", {"Account", "Current", "30 Days", "60 Days", "90 Days", "120 Days", "Total"}},
      {"sgTillTxan", {"TillNo", "TxTp", "DocNo", "Date", "Time", "Amount"}},
      {"sgRun", {"Step", "Description", "Started", "Ended"}},
      {"sgStatus", {"Code", "Status", "Message"}},
  };
}

void resetParameters() {
  // Empties every slot of the fifteen arrays and the work grids; gParameters and gVatRates are
  // left as they are.
  for (const auto& array : kParamArrays) array.values->fill(std::string());
  gWorkGrids.clear();
}

}  // namespace qvn
