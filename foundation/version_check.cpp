// The program version check against the suite's version table, and the logic of the
// version mismatch dialog.
#include <algorithm>
#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "foundation/common_dialogs.h"
#include "foundation/data_modules.h"
#include "foundation/run_log.h"
#include "foundation/session.h"
#include "foundation/sql_text.h"
#include "foundation/text_date.h"
#include "foundation/text_trim.h"
#include "platform/db/query.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

// The numbers of a version text, each as its digits without leading zeros (so that
// any length compares safely); nothing when a part is not a whole number.
std::optional<std::vector<std::string>> versionParts(const std::string& text) {
  // Blanks around the text are ignored, but one inside a part fails it, as do "3..1", a trailing
  // dot or a sign.
  const std::string version = trimmedText(text);
  if (version.empty()) return std::nullopt;
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = version.find('.', start);
    std::string part = version.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
    if (part.empty() || !std::all_of(part.begin(), part.end(),
                                     [](unsigned char c) { return std::isdigit(c) != 0; }))
      return std::nullopt;
    // Leading zeros are removed but the last digit always stays: "007" becomes "7" and "000"
    // becomes "0".
    part.erase(0, std::min(part.find_first_not_of('0'), part.size() - 1));
    parts.push_back(std::move(part));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

int compareNumber(const std::string& a, const std::string& b) {
  // Without leading zeros, a longer run of digits is the larger number, and runs of equal length
  // compare as text, so "10" is above "9".
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

// Major, then minor, then release (and any further part); a missing part counts as 0.
int compareVersions(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  // The shorter list is padded with "0", so "3.1" equals "3.1.0".
  const std::size_t count = std::max(a.size(), b.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::string x = i < a.size() ? a[i] : "0";
    const std::string y = i < b.size() ? b[i] : "0";
    if (const int c = compareNumber(x, y)) return c;
  }
  return 0;
}

}  // namespace

bool programVersionIsNewer(const std::string& ProgramVersion, const std::string& SystemVersion) {
  const auto program = versionParts(ProgramVersion);
  // A program version that does not parse is never newer, and a system version that does not parse
  // counts as 0.0.0.
  if (!program) return false;
  const auto system = versionParts(SystemVersion).value_or(std::vector<std::string>{"0", "0", "0"});
  return compareVersions(*program, system) > 0;
}

bool versionsAreEqual(const std::string& A, const std::string& B) {
  const auto a = versionParts(A);
  const auto b = versionParts(B);
  // Both texts must parse, so "3.10.5" and "3.10.05" are equal while two texts that do not parse
  // are not.
  return a && b && compareVersions(*a, *b) == 0;
}

void TfrmCMN010::FormShow() {
  xReturn = "START";
  // Drops the last four characters of the executable name, so "prog.exe" gives "prog"; a name of
  // four characters or fewer gives an empty name.
  sEXEName = gExeName.size() > 4 ? gExeName.substr(0, gExeName.size() - 4) : std::string();
}

void TfrmCMN010::btnCloseClick() {
  // xReturn stays "START" unless AcceptNewVersion writes the record and sets "OK".
  xReturn = "START";
  AcceptNewVersion();
}

void TfrmCMN010::IgnoreMismatch() {
  xReturn = "OK";
  sys_LogMsg("Program Version Mismatch ignored with Ctrl+F12 : Program Version " + xEXEVersion +
             " - System Version " + xSystemVersion);
}

void TfrmCMN010::AcceptNewVersion() {
  // Only a newer program may write its version over the suite's record.
  if (!programVersionIsNewer(xEXEVersion, xSystemVersion)) return;
  // xReturn becomes "OK" only when the update reports success.
  if (UpdateVersionRecord(sEXEName, xEXEVersion)) xReturn = "OK";
}

bool TfrmCMN010::UpdateVersionRecord(const std::string& PgmName, const std::string& Version) {
  // Every value goes through sqlQuote, the row is chosen by suite and program name, and the date
  // comes from the server clock through sg_GetDate.
  sg_AddSQL("UPDATE vcVersions SET " + std::string("[Version] = ") + sqlQuote(Version) + "," +
                "[LastPCName] = " + sqlQuote(gComputerName) + "," + "[Lastupd] = " +
                sqlQuote(sg_GetDate(0)) + " WHERE [Suite] = " + sqlQuote(gSuite) +
                " AND [PgmName] = " + sqlQuote(PgmName),
            "NEW");
  return cData->cmn_ExecSQL();
}

bool sg_CheckEXEVersion() {
  bool result = true;
  const auto dot = gExeName.find('.');
  // Here the name is cut at the first dot, not by four characters as in FormShow.
  const std::string programName = dot == std::string::npos ? gExeName : gExeName.substr(0, dot);

  db::Query query(cData->QuorvanCommon, "sg_CheckEXEVersion");
  setReadOptions(query);
  query.addSql("SELECT [Version], [Description] ");
  query.addSql(" FROM vcVersions WITH (NOLOCK)");
  query.addSql(" WHERE [Suite] = " + sqlQuote(gSuite));
  query.addSql(" AND [PgmName] = " + sqlQuote(programName));

  std::string systemVersion = "0.0.0";
  bool found = false;
  try {
    query.open();
    found = !query.eof();
    if (found) {
      // The stored description fills the program title only when no title is set yet.
      if (trimmedText(gProgramTitle).empty()) gProgramTitle = query.fieldByName("Description").asString();
      systemVersion = query.fieldByName("Version").asString();
    }
  } catch (const std::exception& e) {
    // The error is shown and rethrown, so the caller never gets a result from a failed read.
    sg_ShowSystemError("900004", "SQL Error on Table: vcVersions :-" + std::string(CR) + e.what(),
                       "SysFuncGlobal", "sg_CheckEXEVersion");
    throw;
  }

  if (!found) {
    // First start of this program: the suite learns its version.
    sg_AddSQL("INSERT INTO vcVersions ( " +
                  std::string("[Suite], [PgmName], [Description], [Version], [LastUpd], [LastPCName]   ") +
                  " ) VALUES ( " + sqlQuote(gSuite) + "," + sqlQuote(programName) + "," +
                  sqlQuote(gProgramTitle) + "," + sqlQuote(gExeVersion) + "," +
                  sqlQuote(sg_GetDate(0)) + "," + sqlQuote(gComputerName) + ")",
              "NEW");
    cData->cmn_ExecSQL();
    // Returns true whatever cmn_ExecSQL reports, and leaves gSystemVersion unchanged.
    return true;
  }
  gSystemVersion = systemVersion;

  // The same numbers written differently (3.10.5 and 3.10.05) are no mismatch.
  if (upperText(gSystemVersion) != upperText(gExeVersion) &&
      !versionsAreEqual(gSystemVersion, gExeVersion)) {
    // A false answer from the mismatch dialog processes pending UI events once and fails the
    // check.
    if (!sg_ShowVersionMismatch()) {
      ui::port().processEvents();
      return false;
    }
  }
  return result;
}

}  // namespace qvn
