#pragma once
// Facts about this machine and the program file. On Windows they come from the
// system's own calls; elsewhere from the nearest equivalents.
#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qvn::os {

using MacAddress = std::array<std::uint8_t, 6>;

struct AdapterList {
  bool enumerated = true;            // false when the adapters could not be listed
  std::vector<std::string> adapters; // in the system's order
};

struct FileVersion {
  int major = 0, minor = 0, release = 0, build = 0;
};

// Each fact can be replaced for tests; a replaced fact stays until resetMachineFacts().
struct MachineFacts {
  std::function<AdapterList()> listAdapters;
  std::function<std::optional<MacAddress>(const std::string& adapter)> adapterMac;
  std::function<std::optional<std::uint32_t>()> systemVolumeSerial;
  std::function<std::string()> computerName;
  std::function<std::optional<std::string>()> userName;
  std::function<std::string()> hostName;
  std::function<std::vector<std::string>(const std::string& host)> lookUpIPv4;
  std::function<std::optional<FileVersion>()> programFileVersion;
};

MachineFacts& machineFacts();     // the facts in use
void resetMachineFacts();         // back to the real machine's

}  // namespace qvn::os
