#pragma once
// The session: process-wide values that every part of the service reads.
#include <array>
#include <string>
#include <vector>

#include "foundation/sys_data_model.h"
#include "foundation/text_lines.h"

namespace qvn {

inline constexpr std::size_t kLogMemoMaxLines = 10000;

inline std::string gSuite;
inline std::string gUserCode;
inline std::string gModCode;
inline int gModAccessNo = 0;
inline std::string gCO;
inline std::string gBranch;
inline std::string gBranchName;
inline std::string gExePath;
inline std::string gExeName;
inline std::string gTempDir;
inline std::string gSQLDir;
inline std::string gLogDir;
inline std::string gPDFDir;
inline std::string gExeVersion;
inline std::string gSystemVersion;
inline std::string gProgramTitle;
inline std::string gMACAddress;
inline std::string gComputerName;
inline std::string gVolumeSerial;
inline std::string gIPAddress;
inline std::string gWindowsUser;
inline std::string gSessionKey;
inline std::string gFormat;
inline std::string gDefConnector;
inline std::string gCommonConnector;
inline std::string gLocalConnector;
inline std::string gTillConnector;
inline std::string gSvrCat;
inline std::string gErrorMessage;
inline std::string gErrorComment;
inline std::string gPendingLogMsg;
// The logged-in user's group, the store database's display name and the shared
// branches: the branch whose stock, creditor, debtor, ledger, purchase and VIP rows
// this branch uses (its own unless SysBRShare names another).
inline std::string gUserGroup;
inline std::string gDBDisplayName;
inline std::string gSHSTK;
inline std::string gSHCRD;
inline std::string gSHDEB;
inline std::string gSHGLG;
inline std::string gSHPUR;
inline std::string gSHVIP;
inline int gCurrentAP = 0;
inline std::string gAPFromDate;
inline std::string gAPToDate;

// Work variables, numbered from 1 (index 0 is unused).
inline std::array<std::string, 16> gWorkStr;
inline std::array<int, 13> gWorkInt{};
inline std::array<double, 13> gWorkDbl{};
inline std::array<bool, 7> gWorkBool{};

// Hidden memos: SQL batches no. 1 and 2, and the copy of the run log.
inline TextLines gSQLMemo1;
inline TextLines gSQLMemo2;
inline TextLines gLogMemo{TextLines::Breaks::Split, kLogMemoMaxLines};

inline std::vector<std::string> gVisibleProgs;
inline std::vector<TParameter> gParameters;
inline std::vector<TVatRate> gVatRates;
inline std::vector<TAccessRule> gAccessRules;
inline std::vector<TRepAccessRule> gRepAccessRules;

// Fills the session values it owns, empties the memos and lists, and makes the
// folders under the program folder.
void sg_Initialise();

// "S", "I", "D", "B" clear one kind of work variable; "" clears all four.
void sg_ClearWorkVars(const std::string& Kind);

// "RESET", "BUSY", "HAND", "SQL" (any case); then lets pending events run.
void sg_SetCursor(const std::string& Word);

// Puts every session value of this unit back to its start value (program start, tests).
void resetSession();

}  // namespace qvn
