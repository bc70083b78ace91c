// The company's accounting periods (store database) and the program's display title
// (common database).
#include "foundation/periods.h"

#include <exception>
#include <stdexcept>
#include <string>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "platform/db/query.h"

namespace qvn {
namespace {

// The unit name goes in front of the routine in each read error's text, e.g.
// "[SysLoadData.sld_GetPrevAP] SQL Error reading object "SysAP"." followed by the driver's
// message.
constexpr const char* kLoadDataUnit = "SysLoadData";

// Marked noreturn so that the catch blocks of the two period readers can end without returning a
// value.
[[noreturn]] void raiseReadError(const std::string& routine, const std::exception& e) {
  throw std::runtime_error("[" + std::string(kLoadDataUnit) + "." + routine +
                           "] SQL Error reading object \"SysAP\".\n" + e.what());
}

}  // namespace

int sld_GetPeriod(const std::string& Date) {
  // Every kind of work variable is cleared first, so when no period holds Date the work strings
  // read as empty rather than keeping an earlier call's values.
  sg_ClearWorkVars("");
  db::Query query(gData->Quorvan, "sld_GetPeriod");
  setReadOptions(query);
  query.addSql("SELECT * FROM SysAP");
  query.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  query.addSql("   AND [FromDate] <= " + sqlQuote(Date));
  query.addSql("   AND [ToDate] >= " + sqlQuote(Date));
  try {
    query.open();
    // No row means Date lies in no period of gCO. If periods overlap, only the first row returned
    // is used.
    if (query.eof()) return 0;
    gWorkStr[1] = query.fieldByName("FromDate").asString();
    gWorkStr[2] = query.fieldByName("ToDate").asString();
    gWorkStr[3] = query.fieldByName("APActive").asString();
    gWorkStr[4] = query.fieldByName("APOpen").asString();
    return static_cast<int>(query.fieldByName("AP").asInteger());
  } catch (const std::exception& e) {
    raiseReadError("sld_GetPeriod", e);
  }
}

int sld_GetPrevAP(int AP, int Back) {
  // Unlike sld_GetPeriod, this does not clear the work variables, so a 0 result leaves earlier
  // values in them.
  db::Query query(gData->Quorvan, "sld_GetPrevAP");
  setReadOptions(query);
  query.addSql("SELECT [AP], [FromDate], [ToDate]");
  query.addSql("  FROM SysAP WITH (NOLOCK)");
  query.addSql(" WHERE [CO] = " + sqlQuote(gCO));
  query.addSql("   AND [AP] <= " + sqlQuote(AP));
  query.addSql(" ORDER BY [AP] DESC");
  try {
    query.open();
    // Rows come highest number first and step counts them: for periods 10, 11 and 12 with AP 12
    // and Back 1, step 0 is 12 and step 1 is 11. A negative Back never matches and gives 0.
    for (int step = 0; !query.eof(); ++step, query.next()) {
      if (step != Back) continue;
      const int found = static_cast<int>(query.fieldByName("AP").asInteger());
      gWorkInt[1] = found;
      gWorkStr[1] = query.fieldByName("FromDate").asString();
      gWorkStr[2] = query.fieldByName("ToDate").asString();
      gWorkStr[3] = gWorkStr[1] + " - " + gWorkStr[2];
      return found;
    }
    return 0;
  } catch (const std::exception& e) {
    raiseReadError("sld_GetPrevAP", e);
  }
}

std::string slc_GetEXETitle(const std::string& ExeName) {
  // Only the text before the first dot counts, so "menu.app.exe" looks up "menu".
  const auto dot = ExeName.find('.');
  // A name without an extension gives an empty program name, which no menu row has.
  if (dot == std::string::npos) return {};
  const std::string programName = ExeName.substr(0, dot);

  // This query is shared through cData, so any earlier statement, parameters and open result are
  // dropped before use, and it is closed again before returning.
  db::Query& query = cData->vcLoadQuery1;
  try {
    query.close();
    query.clearSql();
    query.clearParams();
    setReadOptions(query);
    query.addSql("SELECT * FROM vcMainMenu WITH (NOLOCK)");
    query.addSql(" WHERE [PgmName] = " + sqlQuote(programName));
    query.open();
    std::string title = query.eof() ? std::string() : query.fieldByName("DisplayName").asString();
    query.close();
    return title;
  } catch (const std::exception&) {
    query.close();
    sg_ShowSystemError("SLC-004", "SQL Error on : vcMainMenu", kQueryUnitName, "slc_GetEXETitle");
    return {};
  }
}

}  // namespace qvn
