// The real machine's facts on this platform.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/os/machine.h"

namespace qvn::os {
namespace {

// resetMachineFacts runs first so that a fact replaced by another test, as in
// ReplacedFactStaysUntilReset, cannot leak in here. The test is skipped when the adapter list
// could not be enumerated. Otherwise every listed name must not be "lo" and must yield a MAC that
// is not all zero bytes.
TEST(MachineFactsTest, AdaptersLeaveOutLoopbackAndAddresslessOnes) {
  resetMachineFacts();
  const AdapterList list = machineFacts().listAdapters();
  if (!list.enumerated) GTEST_SKIP() << "no adapter folder on this machine";
  for (const auto& name : list.adapters) {
    EXPECT_NE(name, "lo");
    const auto mac = machineFacts().adapterMac(name);
    ASSERT_TRUE(mac.has_value()) << name;
    EXPECT_FALSE(std::all_of(mac->begin(), mac->end(), [](std::uint8_t b) { return b == 0; }));
  }
}

// Each name is empty, a dot name or holds a slash. adapterMac must give no value for any of them,
// so a name can never step out of a single adapter's entry.
TEST(MachineFactsTest, AdapterNameIsNeverAPath) {
  resetMachineFacts();
  for (const char* name : {"", ".", "..", "../net/lo", "eth0/../lo"})
    EXPECT_FALSE(machineFacts().adapterMac(name).has_value()) << name;
}

TEST(MachineFactsTest, ProgramVersionComesFromTheBuild) {
  resetMachineFacts();
  const auto version = machineFacts().programFileVersion();
  ASSERT_TRUE(version.has_value());
  // The sum of the three parts is above zero only when at least one part is nonzero, so a build
  // that reports all parts as zero fails.
  EXPECT_GT(version->major + version->minor + version->release, 0);
}

// A fact is a callable member of the shared machineFacts object. An assignment to it lasts across
// calls until resetMachineFacts puts the default back.
TEST(MachineFactsTest, ReplacedFactStaysUntilReset) {
  machineFacts().computerName = [] { return std::string("REPLACED"); };
  EXPECT_EQ(machineFacts().computerName(), "REPLACED");
  resetMachineFacts();
  EXPECT_NE(machineFacts().computerName(), "REPLACED");
}

}  // namespace
}  // namespace qvn::os
