// INI files read and written with the Windows profile rules.
#include <gtest/gtest.h>

#include "platform/os/ini_file.h"
#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn::os {
namespace {

// file() places a name inside the fixture's temporary folder. write stores text there and asserts
// that the write succeeded.
class IniFileTest : public ::testing::Test {
 protected:
  std::string file(const std::string& name = "test.ini") const {
    return joinPath(dir_.path(), name);
  }
  void write(const std::string& text, const std::string& name = "test.ini") const {
    ASSERT_TRUE(writePrivateFile(file(name), text));
  }
  test::TempDir dir_;
};

// The second "[ common ]" section also sets Host, but the expected answer is still the first
// section's value.
TEST_F(IniFileTest, ReadsWithWindowsRules) {
  write(
      "orphan=before any section\r\n"
      "[Common]\r\n"
      "Host = db-server \r\n"
      "  DBName=QVN Common\r\n"
      "Pswd=a=b;c\r\n"
      "Empty=\r\n"
      "[ common ]\r\n"
      "Host=second section of the same name\r\n"
      "[HelpDevice]\r\n"
      "BDActive =Y\r\n"
      "[Till]\r\n"
      "company=01\r\n");
  const IniFile ini(file());
  struct Case {
    const char* section;
    const char* key;
    const char* expected;
  };
  const Case cases[] = {
      {"Common", "Host", "db-server"},           // blanks around the value dropped
      {"COMMON", "host", "db-server"},           // section and key without regard to case
      {"Common", "DBName", "QVN Common"},        // blanks inside kept
      {"Common", "Pswd", "a=b;c"},               // the value runs from the first "="
      {"Common", "Empty", ""},                   // an empty value is a value, not the default
      {"Common", "Missing", "dflt"},             // missing key
      {"Local", "Host", "dflt"},                 // missing section
      {"Common", "orphan", "dflt"},              // lines before any section belong to none
      {"HelpDevice", "BDActive ", "Y"},          // the key name as the suite spells it
      {"HelpDevice", "BDActive", "Y"},           // key names are trimmed on both sides
      {"Till", "Company", "01"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ini.readString(c.section, c.key, "dflt"), c.expected) << c.section << "/" << c.key;
}

// The file's key has no trailing blank while the request has one, so the requested name is trimmed
// as well.
TEST_F(IniFileTest, KeyWithoutTrailingBlankInFileAnswersTheBlankName) {
  write("[HelpDevice]\nBDActive=Y\n");
  EXPECT_EQ(IniFile(file()).readString("HelpDevice", "BDActive ", "N"), "Y");
}

// A missing file is neither created nor required; it answers every read with the default.
TEST_F(IniFileTest, MissingFileGivesTheDefault) {
  EXPECT_EQ(IniFile(file("none.ini")).readString("System", "Format", "A"), "A");
}

// A new file gets the section and key with CR LF line ends. The value then reads back with the
// section and key given in another case.
TEST_F(IniFileTest, WriteCreatesFileAndSection) {
  IniFile ini(file("new.ini"));
  ASSERT_TRUE(ini.writeString("qvnSYS", "DBDisplayName", "Main Store"));
  EXPECT_EQ(readFile(file("new.ini")), "[qvnSYS]\r\nDBDisplayName=Main Store\r\n");
  EXPECT_EQ(ini.readString("QVNsys", "dbdisplayname", ""), "Main Store");
}

// Replacing a key keeps its own spelling, dbDisplayName, but drops the blanks around "=". A new
// key goes after the section's last entry and before its blank line. A new section is added after
// a blank line at the end. The comment line and the other sections stay as they were.
TEST_F(IniFileTest, WriteReplacesTheKeyAndKeepsEveryOtherLine) {
  write(
      "; written by the till\r\n"
      "[qvnPOS]\r\n"
      "DBDisplayName=Till\r\n"
      "\r\n"
      "[qvnSYS]\r\n"
      "dbDisplayName = Old Name\r\n"
      "Other=1\r\n"
      "\r\n"
      "[Last]\r\n"
      "X=9\r\n");
  IniFile ini(file());
  ASSERT_TRUE(ini.writeString("QVNSYS", "DBDisplayName", "New Name"));
  ASSERT_TRUE(ini.writeString("qvnSYS", "Added", "2"));
  ASSERT_TRUE(ini.writeString("Fresh", "K", "v"));
  EXPECT_EQ(readFile(file()),
            "; written by the till\r\n"
            "[qvnPOS]\r\n"
            "DBDisplayName=Till\r\n"
            "\r\n"
            "[qvnSYS]\r\n"
            "dbDisplayName=New Name\r\n"
            "Other=1\r\n"
            "Added=2\r\n"
            "\r\n"
            "[Last]\r\n"
            "X=9\r\n"
            "\r\n"
            "[Fresh]\r\n"
            "K=v\r\n");
}

// A file written with bare LF keeps LF when rewritten.
TEST_F(IniFileTest, WriteKeepsTheFilesLineEnds) {
  write("[A]\nK=1\n");
  IniFile ini(file());
  ASSERT_TRUE(ini.writeString("A", "K", "2"));
  EXPECT_EQ(readFile(file()), "[A]\nK=2\n");
}

// Each of CR and LF in the value becomes a blank, which gives the two blanks in "Store
// Injected=1", so no separate Injected entry appears.
TEST_F(IniFileTest, ValueWithLineBreakStaysOneEntry) {
  IniFile ini(file());
  ASSERT_TRUE(ini.writeString("qvnSYS", "DBDisplayName", "Store\r\nInjected=1"));
  EXPECT_EQ(ini.readString("qvnSYS", "DBDisplayName", ""), "Store  Injected=1");
  EXPECT_EQ(ini.readString("qvnSYS", "Injected", "none"), "none");
}

// A missing folder, a key holding "=", an empty key, and a section holding "]" each make
// writeString return false. The last check shows that none of them created the file.
TEST_F(IniFileTest, WriteFailsWithoutTouchingAnything) {
  IniFile inMissingFolder(joinPath(joinPath(dir_.path(), "no-such-folder"), "x.ini"));
  EXPECT_FALSE(inMissingFolder.writeString("A", "K", "v"));
  IniFile ini(file());
  EXPECT_FALSE(ini.writeString("A", "K=2", "v"));
  EXPECT_FALSE(ini.writeString("A", "", "v"));
  EXPECT_FALSE(ini.writeString("A]", "K", "v"));
  EXPECT_FALSE(fileExists(file()));
}

}  // namespace
}  // namespace qvn::os
