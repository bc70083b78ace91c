// Machine facts as the suite writes them, from replaced facts.
#include <gtest/gtest.h>

#include "foundation/machine_info.h"
#include "platform/os/machine.h"
#include "tests/support/scripted_ui.h"

namespace qvn {
namespace {

// Tests replace facts through os::machineFacts(), and TearDown restores them with
// os::resetMachineFacts so that stubs do not carry over into other tests.
class MachineInfoTest : public ::testing::Test {
 protected:
  void TearDown() override { os::resetMachineFacts(); }
  os::MachineFacts& facts() { return os::machineFacts(); }
  test::ScriptedUi ui_;
};

TEST_F(MachineInfoTest, MacOfTheFirstAdapterInUpperCaseHex) {
  std::vector<std::string> asked;
  // Two adapters are listed; only the first one is asked for its MAC.
  facts().listAdapters = [] { return os::AdapterList{true, {"eth1", "eth0"}}; };
  facts().adapterMac = [&](const std::string& adapter) -> std::optional<os::MacAddress> {
    asked.push_back(adapter);
    return os::MacAddress{0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
  };
  // Each byte is printed as two upper-case hex digits, joined by dashes.
  EXPECT_EQ(smc_GetMACAddress(), "00-1A-2B-3C-4D-5E");
  EXPECT_EQ(asked, std::vector<std::string>{"eth1"});
}

TEST_F(MachineInfoTest, MacNotFoundTexts) {
  facts().adapterMac = [](const std::string&) -> std::optional<os::MacAddress> {
    return std::nullopt;
  };
  // An empty or failed adapter listing gives one text, while a listed adapter without a MAC gives
  // the other.
  facts().listAdapters = [] { return os::AdapterList{true, {}}; };
  EXPECT_EQ(smc_GetMACAddress(), "MACAddress Not Found");
  facts().listAdapters = [] { return os::AdapterList{false, {"eth0"}}; };
  EXPECT_EQ(smc_GetMACAddress(), "MACAddress Not Found");
  facts().listAdapters = [] { return os::AdapterList{true, {"eth0"}}; };
  EXPECT_EQ(smc_GetMACAddress(), "Mac NOT Found");
  EXPECT_EQ(smc_GetAdapterMAC("eth9"), "Mac NOT Found");
  // A failing fact never escapes.
  facts().listAdapters = []() -> os::AdapterList { throw std::runtime_error("no netlink"); };
  EXPECT_EQ(smc_GetMACAddress(), "MACAddress Not Found");
}

TEST_F(MachineInfoTest, ComputerNameIsCutToTwentyCharacters) {
  facts().computerName = [] { return std::string("STORE-0042-BACKOFFICE"); };  // 21
  // Only the first twenty characters are kept; a shorter name comes back unchanged.
  EXPECT_EQ(smc_GetComputerName(), "STORE-0042-BACKOFFIC");
  facts().computerName = [] { return std::string("ABCDEFGHIJKLMNOPQRSTUVWXY"); };  // 25
  EXPECT_EQ(smc_GetComputerName(), "ABCDEFGHIJKLMNOPQRST");
  facts().computerName = [] { return std::string("TILL01"); };
  EXPECT_EQ(smc_GetComputerName(), "TILL01");
}

TEST_F(MachineInfoTest, VolumeSerialUserAndAddress) {
  facts().systemVolumeSerial = [] { return std::optional<std::uint32_t>(0x000A12BCu); };
  // The serial is printed as eight upper-case hex digits with leading zeros; a missing serial
  // gives an empty string.
  EXPECT_EQ(smc_GetVolumeSerial(), "000A12BC");
  facts().systemVolumeSerial = [] { return std::optional<std::uint32_t>(); };
  EXPECT_EQ(smc_GetVolumeSerial(), "");

  facts().userName = [] { return std::optional<std::string>(); };
  EXPECT_EQ(smc_GetWindowsUser(), "");
  facts().userName = [] { return std::optional<std::string>("clerk"); };
  EXPECT_EQ(smc_GetWindowsUser(), "clerk");

  std::string looked;
  facts().hostName = [] { return std::string("shop01"); };
  // Records the name passed to the lookup, which must be the stubbed host name.
  facts().lookUpIPv4 = [&](const std::string& host) {
    looked = host;
    return std::vector<std::string>{"10.0.0.7", "192.168.1.20"};
  };
  EXPECT_EQ(smc_GetIPAddress(), "192.168.1.20");  // the last of the list
  EXPECT_EQ(looked, "shop01");
  // An empty lookup result gives an empty address.
  facts().lookUpIPv4 = [](const std::string&) { return std::vector<std::string>{}; };
  EXPECT_EQ(smc_GetIPAddress(), "");
}

TEST_F(MachineInfoTest, ProgramVersionLeavesTheBuildOut) {
  facts().programFileVersion = [] { return std::optional<os::FileVersion>({3, 7, 5, 120}); };
  // Major, minor and release are joined by dots, with minor and release padded to two digits, so
  // 3, 7, 5, 120 gives 3.07.05.
  EXPECT_EQ(smc_GetProgramVersion(), "3.07.05");
  facts().programFileVersion = [] { return std::optional<os::FileVersion>({12, 10, 0, 0}); };
  EXPECT_EQ(smc_GetProgramVersion(), "12.10.00");
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(MachineInfoTest, UnreadableVersionShowsTheBoxEachTime) {
  facts().programFileVersion = [] { return std::optional<os::FileVersion>(); };
  // An unreadable version returns 0.0.0 and shows the error box again on each call.
  EXPECT_EQ(smc_GetProgramVersion(), "0.0.0");
  EXPECT_EQ(smc_GetProgramVersion(), "0.0.0");
  ASSERT_EQ(ui_.messages.size(), 2u);
  EXPECT_EQ(ui_.messages[0].text, "Get Program Version FAILED");
  EXPECT_EQ(ui_.messages[0].buttons, ui::MessageButtons::Ok);
  EXPECT_EQ(ui_.messages[0].icon, ui::MessageIcon::Error);
}

}  // namespace
}  // namespace qvn
