// The session's start values, work variables, cursor and program folders.
#include <gtest/gtest.h>

#include "foundation/session.h"
#include "platform/os/machine.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

// Every test starts from reset process state, scripted machine facts and a fresh temporary program
// folder, so each value sg_Initialise reads from the machine is known before the call.
class SessionTest : public ::testing::Test {
 protected:
  // The machine facts are replaced one by one after resetProcessState, so each query sg_Initialise
  // makes returns these fixed answers instead of asking the real machine.
  void SetUp() override {
    test::resetProcessState();
    auto& f = os::machineFacts();
    f.listAdapters = [] { return os::AdapterList{true, {"eth0"}}; };
    f.adapterMac = [](const std::string&) {
      return std::optional<os::MacAddress>({0x02, 0xfc, 0, 0, 0, 1});
    };
    f.systemVolumeSerial = [] { return std::optional<std::uint32_t>(0x1234ABCDu); };
    f.computerName = [] { return std::string("BACKOFFICE-STORE-0001"); };
    f.userName = [] { return std::optional<std::string>("clerk"); };
    f.hostName = [] { return std::string("backoffice"); };
    f.lookUpIPv4 = [](const std::string&) { return std::vector<std::string>{"10.1.1.5"}; };
    f.programFileVersion = [] { return std::optional<os::FileVersion>({3, 7, 5, 0}); };
    os::overrideProgramFolder(dir_.path());
  }
  void TearDown() override { test::resetProcessState(); }

  std::string under(const std::string& name) const { return os::joinPath(dir_.path(), name); }

  test::TempDir dir_;
  test::ScriptedUi ui_;
};

// The globals are made dirty before the call, so the test shows that sg_Initialise clears them
// rather than just finding them empty.
TEST_F(SessionTest, InitialiseFillsItsValuesAndMakesTheFolders) {
  const char sep = os::kPathSeparator;
  gSvrCat = "stale";
  gPendingLogMsg = "stale";
  gSQLMemo1.add("INSERT 1");
  gSQLMemo2.add("INSERT 2");
  gVisibleProgs.push_back("Stock");
  gParameters.push_back({});
  gAccessRules.push_back({});

  sg_Initialise();

  const std::string exePath = dir_.path() + sep;
  EXPECT_EQ(gExePath, exePath);
  EXPECT_EQ(gExeName, "qvnBRServer.exe");
  // The six MAC bytes are expected back as upper-case hex pairs joined by hyphens, and the volume
  // serial as eight hex digits.
  EXPECT_EQ(gMACAddress, "02-FC-00-00-00-01");
  EXPECT_EQ(gVolumeSerial, "1234ABCD");
  // The scripted computer name has 21 characters, and the test expects only its first 20 to be
  // kept.
  EXPECT_EQ(gComputerName, "BACKOFFICE-STORE-000");
  EXPECT_EQ(gWindowsUser, "clerk");
  EXPECT_EQ(gIPAddress, "10.1.1.5");
  // The file version {3, 7, 5, 0} is expected as "3.07.05": the major part as is, the next two
  // parts padded to two digits, and the last part dropped.
  EXPECT_EQ(gExeVersion, "3.07.05");
  for (const auto* connector : {&gDefConnector, &gTillConnector, &gCommonConnector, &gLocalConnector})
    EXPECT_EQ(*connector, "SQLOLEDB.1");
  EXPECT_EQ(gFormat, "0");
  EXPECT_EQ(gSvrCat, "");
  EXPECT_EQ(gPendingLogMsg, "");
  EXPECT_EQ(gModAccessNo, 1);
  // Nothing of the machine configuration yet.
  EXPECT_EQ(gSessionKey, "Default");
  EXPECT_EQ(gCO, "");
  EXPECT_EQ(gBranch, "");

  // Only four of the six folders have a global path, and each of those paths ends with the
  // separator; Upgrades and Session are only checked on disk.
  EXPECT_EQ(gTempDir, exePath + "TEMP" + sep);
  EXPECT_EQ(gSQLDir, exePath + "SQL" + sep);
  EXPECT_EQ(gLogDir, exePath + "LOGS" + sep);
  EXPECT_EQ(gPDFDir, exePath + "PDF" + sep);
  for (const char* folder : {"TEMP", "SQL", "LOGS", "PDF", "Upgrades", "Session"})
    EXPECT_TRUE(os::directoryExists(under(folder))) << folder;
  EXPECT_TRUE(os::directoryExists(gTempDir));

  EXPECT_TRUE(gSQLMemo1.empty());
  EXPECT_TRUE(gSQLMemo2.empty());
  EXPECT_TRUE(gVisibleProgs.empty());
  EXPECT_TRUE(gParameters.empty());
  EXPECT_TRUE(gAccessRules.empty());
}

// A folder that already exists is not recreated or emptied, so a file already inside it keeps its
// content.
TEST_F(SessionTest, ExistingFolderIsLeftAsItIs) {
  ASSERT_TRUE(os::createDirectory(under("SQL")));
  ASSERT_TRUE(os::writePrivateFile(os::joinPath(under("SQL"), "SQLError.TXT"), "kept"));
  sg_Initialise();
  EXPECT_EQ(os::readFile(os::joinPath(under("SQL"), "SQLError.TXT")), "kept");
}

// A folder that fails to be made is skipped and the start goes on, so later folders such as
// Session are still made.
TEST_F(SessionTest, FoldersThatCannotBeMadeDoNotStopTheStart) {
  // A file where a folder should be: that folder cannot be made, the others are.
  ASSERT_TRUE(os::writePrivateFile(under("LOGS"), "not a folder"));
  EXPECT_NO_THROW(sg_Initialise());
  EXPECT_FALSE(os::directoryExists(under("LOGS")));
  EXPECT_TRUE(os::directoryExists(under("Session")));

  // A program folder that is a file: nothing can be made under it.
  const std::string file = under("program");
  ASSERT_TRUE(os::writePrivateFile(file, ""));
  // With the program folder pointing at a file, no folder can be made under it, yet the plain
  // start values are still set.
  os::overrideProgramFolder(file);
  EXPECT_NO_THROW(sg_Initialise());
  EXPECT_EQ(gSessionKey, "Default");
  EXPECT_EQ(gModAccessNo, 1);
}

TEST_F(SessionTest, ClearWorkVarsByKind) {
  struct Case {
    const char* kind;
    // Each flag tells whether that kind of work variable is expected to be cleared by the case's
    // kind word.
    bool strings, ints, doubles, bools;  // cleared?
  };
  // A single capital letter clears its own kind and an empty word clears all four kinds; a
  // lower-case letter, two letters or an unknown letter clears nothing.
  const Case cases[] = {
      {"S", true, false, false, false}, {"I", false, true, false, false},
      {"D", false, false, true, false}, {"B", false, false, false, true},
      {"", true, true, true, true},     {"s", false, false, false, false},
      {"SI", false, false, false, false}, {"X", false, false, false, false},
  };
  // All slots are refilled before each case, so one case's clearing can't make the next case pass.
  for (const auto& c : cases) {
    gWorkStr.fill("x");
    gWorkInt.fill(7);
    gWorkDbl.fill(1.5);
    gWorkBool.fill(true);
    sg_ClearWorkVars(c.kind);
    // Every slot of the kind, 1 to 15, 1 to 12, 1 to 12, 1 to 6.
    for (std::size_t i = 1; i <= 15; ++i) EXPECT_EQ(gWorkStr[i], c.strings ? "" : "x") << c.kind;
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(gWorkInt[i], c.ints ? 0 : 7) << c.kind;
    for (std::size_t i = 1; i <= 12; ++i) EXPECT_EQ(gWorkDbl[i], c.doubles ? 0.0 : 1.5) << c.kind;
    // A cleared flag becomes false and an untouched one stays true, which is why the expected
    // value is !c.bools.
    for (std::size_t i = 1; i <= 6; ++i) EXPECT_EQ(gWorkBool[i], !c.bools) << c.kind;
  }
}

TEST_F(SessionTest, SetCursorByWordAnyCaseThenLetsEventsRun) {
  struct Case {
    const char* word;
    std::optional<ui::Cursor> cursor;
  };
  // Words are matched in any case; "WAIT" and the empty word are not known, so no cursor is set
  // for them.
  const Case cases[] = {
      {"RESET", ui::Cursor::Default}, {"busy", ui::Cursor::Busy}, {"Hand", ui::Cursor::Hand},
      {"sQl", ui::Cursor::Sql},       {"WAIT", std::nullopt},     {"", std::nullopt},
  };
  for (const auto& c : cases) {
    ui_.cursors.clear();
    const int pumps = ui_.eventPumps;
    sg_SetCursor(c.word);
    if (c.cursor) {
      ASSERT_EQ(ui_.cursors.size(), 1u) << c.word;
      EXPECT_EQ(ui_.cursors[0], *c.cursor) << c.word;
    } else {
      EXPECT_TRUE(ui_.cursors.empty()) << c.word;
    }
    // The event pump runs once on every call, even when the word sets no cursor.
    EXPECT_EQ(ui_.eventPumps, pumps + 1) << c.word;
  }
}

// resetSession takes every value back to empty or zero, even those sg_Initialise filled;
// gModAccessNo becomes 0, not the start value of 1.
TEST_F(SessionTest, ResetPutsEveryValueBack) {
  sg_Initialise();
  gCO = "01";
  gCurrentAP = 12;
  gErrorMessage = "x";
  gWorkStr[3] = "y";
  gWorkBool[6] = true;
  gLogMemo.add("line");
  gVatRates.push_back({});
  gRepAccessRules.push_back({});
  resetSession();
  for (const auto* text : {&gExePath, &gTempDir, &gMACAddress, &gSessionKey, &gFormat,
                           &gDefConnector, &gCO, &gErrorMessage})
    EXPECT_EQ(*text, "");
  EXPECT_EQ(gModAccessNo, 0);
  EXPECT_EQ(gCurrentAP, 0);
  EXPECT_EQ(gWorkStr[3], "");
  EXPECT_FALSE(gWorkBool[6]);
  EXPECT_TRUE(gLogMemo.empty());
  EXPECT_TRUE(gVatRates.empty());
  EXPECT_TRUE(gRepAccessRules.empty());
}

}  // namespace
}  // namespace qvn
