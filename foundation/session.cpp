/*
 * Sets up and clears the process-wide session values declared in session.h. sg_Initialise reads
 * the machine's identity and gives all four connectors one default. It then derives the folder
 * paths from the program folder, empties the memos and lists, and makes any missing subfolders.
 * resetSession puts the same values back to empty and zero, and two helpers clear work variables
 * by kind and set the screen cursor.
 */
#include "foundation/session.h"

#include <algorithm>
#include <cctype>

#include "foundation/machine_info.h"
#include "platform/os/program.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

constexpr const char* kDefaultConnector = "SQLOLEDB.1";

// The folders under the program folder that the suite's programs write to.
constexpr const char* kProgramSubfolders[] = {"TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session"};

// The name is appended straight to gExePath and followed by the path separator, so
// subfolder("SQL") gives the program folder, then SQL, then a separator.
std::string subfolder(const std::string& name) { return gExePath + name + os::kPathSeparator; }

void emptyMemosAndLists() {
  gSQLMemo1.clear();
  gSQLMemo2.clear();
  gLogMemo.clear();
  gVisibleProgs.clear();
  gParameters.clear();
  gVatRates.clear();
  gAccessRules.clear();
  gRepAccessRules.clear();
}

}  // namespace

void sg_Initialise() {
  gExePath = os::programFolder();
  gExeName = os::kProgramFileName;

  gMACAddress = smc_GetMACAddress();
  gVolumeSerial = smc_GetVolumeSerial();
  gComputerName = smc_GetComputerName();
  gWindowsUser = smc_GetWindowsUser();
  gIPAddress = smc_GetIPAddress();
  gExeVersion = smc_GetProgramVersion();

  gDefConnector = kDefaultConnector;
  gTillConnector = kDefaultConnector;
  gCommonConnector = kDefaultConnector;
  gLocalConnector = kDefaultConnector;

  gFormat = "0";
  gSvrCat.clear();
  gPendingLogMsg.clear();
  gSessionKey = "Default";

  // One spelling per folder: the value names the folder that is created below.
  gTempDir = subfolder("TEMP");
  gSQLDir = subfolder("SQL");
  gLogDir = subfolder("LOGS");
  gPDFDir = subfolder("PDF");

  gModAccessNo = 1;

  // Emptied on every call so that a second initialisation starts without rows left from the first.
  emptyMemosAndLists();

  // The program runs on without a folder it cannot make; the writer into it reports.
  for (const char* name : kProgramSubfolders) {
    // Upgrades and Session are made too, though no session value names them.
    const std::string folder = gExePath + name;
    if (!os::directoryExists(folder)) os::createDirectory(folder);
  }
}

void sg_ClearWorkVars(const std::string& Kind) {
  // Kind is compared with case and must be a single letter, so "s" or "X" clears nothing.
  const bool all = Kind.empty();
  if (all || Kind == "S") std::fill(gWorkStr.begin(), gWorkStr.end(), std::string());
  if (all || Kind == "I") gWorkInt.fill(0);
  if (all || Kind == "D") gWorkDbl.fill(0.0);
  if (all || Kind == "B") gWorkBool.fill(false);
}

void sg_SetCursor(const std::string& Word) {
  std::string word = Word;
  std::transform(word.begin(), word.end(), word.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // An unknown word leaves the cursor as it was, but pending events still run.
  if (word == "RESET")
    ui::port().setCursor(ui::Cursor::Default);
  else if (word == "BUSY")
    ui::port().setCursor(ui::Cursor::Busy);
  else if (word == "HAND")
    ui::port().setCursor(ui::Cursor::Hand);
  else if (word == "SQL")
    ui::port().setCursor(ui::Cursor::Sql);
  ui::port().processEvents();
}

void resetSession() {
  // The parameter arrays and work grids are not touched here; resetParameters puts those back.
  for (std::string* text :
       {&gSuite, &gUserCode, &gModCode, &gCO, &gBranch, &gBranchName, &gExePath, &gExeName,
        &gTempDir, &gSQLDir, &gLogDir, &gPDFDir, &gExeVersion, &gSystemVersion, &gProgramTitle,
        &gMACAddress, &gComputerName, &gVolumeSerial, &gIPAddress, &gWindowsUser, &gSessionKey,
        &gFormat, &gDefConnector, &gCommonConnector, &gLocalConnector, &gTillConnector, &gSvrCat,
        &gErrorMessage, &gErrorComment, &gPendingLogMsg, &gUserGroup, &gDBDisplayName, &gSHSTK,
        &gSHCRD, &gSHDEB, &gSHGLG, &gSHPUR, &gSHVIP, &gAPFromDate, &gAPToDate})
    text->clear();
  gModAccessNo = 0;
  gCurrentAP = 0;
  sg_ClearWorkVars("");
  emptyMemosAndLists();
}

}  // namespace qvn
