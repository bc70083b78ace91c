/*
 * Checks where readServicePassword gets the service password. The environment variable wins over
 * the settings file in the program folder, and a file with mode 0644 is refused. SetUp unsets the
 * variable and points the program folder at a temporary directory, so each test starts with no
 * password; TearDown unsets it again and clears the override. Every failure returns found as
 * false, with a problem text that gives the cause without revealing the password.
 */
#include "foundation/service_password.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/os/program.h"
#include "tests/support/test_env.h"

namespace qvn::test {
namespace {

class ServicePasswordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::unsetenv(kServicePasswordVariable);
    os::overrideProgramFolder(dir_.path());
    path_ = os::joinPath(os::programFolder(), kSecretsFileName);
  }
  void TearDown() override {
    ::unsetenv(kServicePasswordVariable);
    os::overrideProgramFolder("");
  }
  // The chmod runs after the write, so the file ends up with exactly the mode under test.
  void writeSettings(const std::string& text, mode_t mode) {
    ASSERT_TRUE(os::writePrivateFile(path_, text));
    ASSERT_EQ(::chmod(path_.c_str(), mode), 0);
  }

  TempDir dir_;
  std::string path_;
};

TEST_F(ServicePasswordTest, ReadsTheOwnerOnlySettingsFile) {
  writeSettings("[Service]\nPassword=Br@nch-2026\n", 0600);
  const auto setting = readServicePassword();
  EXPECT_TRUE(setting.found);
  EXPECT_EQ(setting.password, "Br@nch-2026");
  EXPECT_EQ(setting.problem, "");
}

TEST_F(ServicePasswordTest, TheEnvironmentVariableComesFirst) {
  writeSettings("[Service]\nPassword=from-file\n", 0600);
  ::setenv(kServicePasswordVariable, "from-env", 1);
  EXPECT_EQ(readServicePassword().password, "from-env");
}

TEST_F(ServicePasswordTest, RefusesAFileOthersCanReadAndSaysWhyWithoutThePassword) {
  writeSettings("[Service]\nPassword=Br@nch-2026\n", 0644);
  auto setting = readServicePassword();
  EXPECT_FALSE(setting.found);
  EXPECT_EQ(setting.password, "");
  EXPECT_NE(setting.problem.find("chmod 600"), std::string::npos);
  EXPECT_EQ(setting.problem.find("Br@nch"), std::string::npos);

  writeSettings("[Service]\nUser=x\n", 0600);
  setting = readServicePassword();
  EXPECT_FALSE(setting.found);
  EXPECT_NE(setting.problem.find("no [Service] Password"), std::string::npos);

  // With no file and no variable set, the problem text names the environment variable.
  ASSERT_EQ(std::remove(path_.c_str()), 0);
  setting = readServicePassword();
  EXPECT_FALSE(setting.found);
  EXPECT_NE(setting.problem.find(kServicePasswordVariable), std::string::npos);
}

}  // namespace
}  // namespace qvn::test
