// The machine configuration file (found under a temporary system root) and the
// session file.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "foundation/machine_config.h"
#include "foundation/session.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn {
namespace {

// Points QVN_SYSTEM_ROOT at a temporary folder, under which place() builds the Program Files
// trees. TearDown restores the variable and the process state.
class MachineConfigTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    resetMachineConfig();
    // The earlier value is kept so that TearDown can put it back, or unset the variable if there
    // was none.
    if (const char* old = std::getenv("QVN_SYSTEM_ROOT")) oldRoot_ = old;
    ::setenv("QVN_SYSTEM_ROOT", root_.path().c_str(), 1);
    gDefConnector = "SQLOLEDB.1";  // as the session starts
    // A known key, so a test can see whether a read replaced it.
    gSessionKey = "Default";
  }
  void TearDown() override {
    if (oldRoot_)
      ::setenv("QVN_SYSTEM_ROOT", oldRoot_->c_str(), 1);
    else
      ::unsetenv("QVN_SYSTEM_ROOT");
    resetMachineConfig();
    test::resetProcessState();
  }

  // Makes the folders down to <base>/Common Files/Microsoft Shared/MSHelp16 (as far as
  // `depth` says) and, when `text` is given, the file.
  std::string place(const std::string& base, int depth = 3,
                    const std::optional<std::string>& text = std::nullopt) {
    std::string folder = os::joinPath(root_.path(), base);
    const char* parts[] = {"Common Files", "Microsoft Shared", "MSHelp16"};
    // With depth 0, only the base folder is made.
    for (int i = 0; i < depth; ++i) folder = os::joinPath(folder, parts[i]);
    EXPECT_TRUE(os::createDirectory(folder));
    // Returns an empty path when only folders were made.
    if (!text) return {};
    const std::string file = os::joinPath(folder, "MSHelp16.cnf");
    EXPECT_TRUE(os::writePrivateFile(file, *text));
    return file;
  }

  test::TempDir root_;
  std::optional<std::string> oldRoot_;
  test::ScriptedUi ui_;
};

TEST_F(MachineConfigTest, LocationRules) {
  EXPECT_EQ(sg_MachineConfigPath(), "");  // no Program Files at all

  // The finder returns an empty path at every incomplete step: base folder, Common Files,
  // Microsoft Shared, MSHelp16, and finally the file itself.
  place("Program Files", 1);
  EXPECT_EQ(sg_MachineConfigPath(), "");  // Common Files only
  place("Program Files", 2);
  EXPECT_EQ(sg_MachineConfigPath(), "");  // no MSHelp16
  place("Program Files", 3);
  EXPECT_EQ(sg_MachineConfigPath(), "");  // no file
  const std::string plain = place("Program Files", 3, "[Till]\nCompany=01\n");
  EXPECT_EQ(sg_MachineConfigPath(), plain);

  // Once "(x86)" exists only that tree counts, even without the file.
  place("Program Files (x86)", 0);
  EXPECT_EQ(sg_MachineConfigPath(), "");
  // The read then fails and changes neither gSessionKey nor gCO.
  EXPECT_FALSE(sg_ReadMachineConfig());
  EXPECT_EQ(gSessionKey, "Default");  // nothing read
  EXPECT_EQ(gCO, "");

  const std::string x86 = place("Program Files (x86)", 3, "[Till]\nCompany=02\n");
  EXPECT_EQ(sg_MachineConfigPath(), x86);
  EXPECT_TRUE(sg_ReadMachineConfig());
  EXPECT_EQ(gCO, "02");
}

TEST_F(MachineConfigTest, EmptyFileGivesEveryDefault) {
  place("Program Files", 3, "");
  ASSERT_TRUE(sg_ReadMachineConfig());
  const TMachineConfig& m = MachineConfig;
  // The fields are held by reference, so each case checks the live value in MachineConfig.
  struct Case {
    const char* name;
    const std::string& value;
    const char* expected;
  };
  // Every missing key takes the value listed here; the three connectors take SQLOLEDB.1, which is
  // also the gDefConnector value set in SetUp.
  const Case cases[] = {
      {"Format", m.Format, "A"},
      {"Common.Connector", m.Common.Connector, "SQLOLEDB.1"},
      {"Common.Host", m.Common.Host, ""},
      {"Common.OnAzure", m.Common.OnAzure, "N"},
      {"Common.SvrCat", m.CommonSvrCat, ""},
      {"Local.Connector", m.Local.Connector, "SQLOLEDB.1"},
      {"Local.StandAloneTill", m.LocalStandAloneTill, "Y"},
      {"Local.OnAzure", m.Local.OnAzure, "N"},
      {"Till.Connector", m.Till.Connector, "SQLOLEDB.1"},
      {"Till.AllowDBConnect", m.TillAllowDBConnect, "N"},
      {"Till.OnAzure", m.Till.OnAzure, "N"},
      {"Till.Company", m.TillCompany, ""},
      {"Till.FixIP", m.TillFixIP, "N"},
      {"Till.ScaleAttached", m.TillScaleAttached, "N"},
      {"Till.ScaleBaudRate", m.TillScaleBaudRate, "9600"},
      {"Till.ScaleDataBits", m.TillScaleDataBits, "8"},
      {"Till.ScaleStopBits", m.TillScaleStopBits, "1"},
      {"Till.ScaleParity", m.TillScaleParity, "None"},
      {"Till.ScaleMachine", m.TillScaleMachine, "Others"},
      {"Till.SignPad", m.TillSignPad, "N"},
      {"Till.CardDeviceType", m.TillCardDeviceType, "M"},
      {"Till.AltPrinter3", m.TillAltPrinter3, ""},
      {"HelpDevice.DeviceActive", m.DeviceActive, "N"},
      {"HelpDevice.RevmaxActive", m.RevmaxActive, "N"},
      {"HelpDevice.BDActive", m.BDActive, "N"},
      {"HelpDevice.BDDeviceName", m.BDDeviceName, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value, c.expected) << c.name;
  EXPECT_EQ(gFormat, "A");
  // Company and Branch are both blank, so the key is two empty values joined by a dash.
  EXPECT_EQ(gSessionKey, "-");
  for (const auto* connector : {&gCommonConnector, &gLocalConnector, &gTillConnector})
    EXPECT_EQ(*connector, "SQLOLEDB.1");
}

TEST_F(MachineConfigTest, ReadsEverySectionIntoTheSession) {
  // The file uses CRLF line ends, a blank Local connector, a padded Till company and a blank
  // before the equals sign after BDActive.
  place("Program Files", 3,
        "[System]\r\nFormat=B\r\n"
        "[Common]\r\nConnector=MSOLEDBSQL\r\nHost=hq-sql\r\nUser=qvn\r\nPswd=s3cret\r\n"
        "DBName=QVNCMN\r\nOnAzure=Y\r\nSvrCat=EAST\r\n"
        "[Local]\r\nConnector=   \r\nHost=till-sql\r\nStandAloneTill=N\r\n"
        "[Till]\r\nCompany=  01  \r\nBranch=001\r\nScaleBaudRate=4800\r\nAltPrinter2=LPT2\r\n"
        "[HelpDevice]\r\nBDActive =Y\r\nBDDeviceCode=BD7\r\n");
  ASSERT_TRUE(sg_ReadMachineConfig());
  const TMachineConfig& m = MachineConfig;
  EXPECT_EQ(gFormat, "B");
  EXPECT_EQ(m.Common.Host, "hq-sql");
  EXPECT_EQ(m.Common.User, "qvn");
  EXPECT_EQ(m.Common.Pswd, "s3cret");
  EXPECT_EQ(m.Common.DBName, "QVNCMN");
  EXPECT_EQ(m.Common.OnAzure, "Y");
  EXPECT_EQ(gSvrCat, "EAST");
  EXPECT_EQ(gCommonConnector, "MSOLEDBSQL");
  EXPECT_EQ(gLocalConnector, "SQLOLEDB.1");  // blank takes the default connector
  EXPECT_EQ(m.Local.Host, "till-sql");
  EXPECT_EQ(m.LocalStandAloneTill, "N");
  EXPECT_EQ(m.TillScaleBaudRate, "4800");
  EXPECT_EQ(m.TillAltPrinter2, "LPT2");
  // The key written with a trailing blank is still matched.
  EXPECT_EQ(m.BDActive, "Y");
  EXPECT_EQ(m.BDDeviceCode, "BD7");
  // The padded Company value is trimmed.
  EXPECT_EQ(gCO, "01");
  EXPECT_EQ(gBranch, "001");
  // The key becomes company and branch joined by a dash.
  EXPECT_EQ(gSessionKey, "01-001");
}

TEST_F(MachineConfigTest, OnlyAllInCapitalsMeansEveryCategory) {
  struct Case {
    const char* stored;
    const char* kept;
  };
  // Only ALL in capitals, after trimming, is stored as an empty value; any other text, lower case
  // included, is kept as written.
  const Case cases[] = {{"ALL", ""}, {"  ALL ", ""}, {"all", "all"}, {"ALLX", "ALLX"}, {"", ""}};
  const std::string file = place("Program Files", 3, "");
  for (const auto& c : cases) {
    // The same file is rewritten for each case and then read again.
    ASSERT_TRUE(os::writePrivateFile(file, std::string("[Common]\nSvrCat=") + c.stored + "\n"));
    ASSERT_TRUE(sg_ReadMachineConfig());
    EXPECT_EQ(gSvrCat, c.kept) << c.stored;
    EXPECT_EQ(MachineConfig.CommonSvrCat, c.kept) << c.stored;
  }
}

TEST_F(MachineConfigTest, ConnectStringTakesTheValuesAsTheyAre) {
  // The connector argument does not appear in the result, and the semicolon in the password is
  // neither quoted nor escaped.
  EXPECT_EQ(sg_BuildConnectString("hq-sql\\SQL2019", "QVN Store", "sa", "p;w", "SQLOLEDB.1", "Y"),
            "Provider Name=SQL Server;Server=hq-sql\\SQL2019;Database=QVN Store;User ID=sa;"
            "Password=p;w;Login Prompt=False;Connect Timeout=0;");
}

// Runs with gExePath at a temporary folder holding a Session subfolder, and with a module code
// padded with blanks.
class SessionFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::resetProcessState();
    gExePath = dir_.path() + os::kPathSeparator;
    EXPECT_TRUE(os::createDirectory(os::joinPath(dir_.path(), "Session")));
    // The padding shows that the module is trimmed into the section name qvnSYS.
    gModCode = " SYS ";
  }
  void TearDown() override { test::resetProcessState(); }
  std::string sessionFile(const std::string& name) const {
    return os::joinPath(os::joinPath(dir_.path(), "Session"), name);
  }
  test::TempDir dir_;
  test::ScriptedUi ui_;
};

TEST_F(SessionFileTest, WritesUnderTheTrimmedKeyAndModule) {
  gSessionKey = " 01-001 ";
  // The file name is qvnSSN-, then the trimmed key, then .ini, inside Session.
  EXPECT_EQ(sg_SessionFilePath(), sessionFile("qvnSSN-01-001.ini"));
  sg_WriteSessionValue("DBDisplayName", "Main Store");
  // The second write replaces the value, leaving one section and one key with CRLF line ends.
  sg_WriteSessionValue("DBDisplayName", "Main Store 2");
  EXPECT_EQ(os::readFile(sessionFile("qvnSSN-01-001.ini")),
            "[qvnSYS]\r\nDBDisplayName=Main Store 2\r\n");
}

TEST_F(SessionFileTest, KeyThatIsNotAFileNameWritesNothing) {
  // Keys with path separators or a parent reference are refused, and each refusal leaves one log
  // entry.
  for (const char* key : {"../01-001", "01/001", "01\\001", ".."}) {
    ui_.log.clear();
    gSessionKey = key;
    sg_WriteSessionValue("DBDisplayName", "Main Store");
    ASSERT_EQ(ui_.logTexts().size(), 1u) << key;
    EXPECT_NE(ui_.logTexts()[0].find("Session file not written"), std::string::npos) << key;
  }
  // No file was made in Session, none named after an empty key in the base folder, and nothing but
  // Session exists there.
  EXPECT_TRUE(std::filesystem::is_empty(os::joinPath(dir_.path(), "Session")));
  EXPECT_FALSE(os::fileExists(os::joinPath(dir_.path(), "qvnSSN-.ini")));
  for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
    EXPECT_EQ(entry.path().filename(), "Session");
}

}  // namespace
}  // namespace qvn
