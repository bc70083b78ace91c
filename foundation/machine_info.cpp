/*
 * Reads machine facts and formats them as text: the first adapter's MAC, the system volume serial,
 * the computer name, the OS user, an IPv4 address and the program version. Each routine asks
 * os::machineFacts() for one fact. The MAC and version routines fall back to fixed marker texts,
 * and the others fall back to empty text. Only a missing version also shows an error box.
 */
#include "foundation/machine_info.h"

#include <cstdio>

#include "platform/os/machine.h"
#include "platform/ui/ui_port.h"

namespace qvn {
namespace {

constexpr std::size_t kMachineIdChars = 20;

// The first `count` characters of a UTF-8 text, never cutting one in half.
std::string leftChars(const std::string& text, std::size_t count) {
  // Counts only bytes that start a character, that is, bytes not of the form 10xxxxxx; at the lead
  // byte after the count it cuts just before it, so count 2 on "aéb" gives "aé".
  std::size_t chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (chars == count) return text.substr(0, i);
      ++chars;
    }
  }
  // Text of at most count characters comes back whole.
  return text;
}

}  // namespace

// Each routine answers a text and never raises: a fact that fails gives the fallback.

std::string smc_GetMACAddress() {
  os::AdapterList list;
  try {
    list = os::machineFacts().listAdapters();
  } catch (...) {
    list.enumerated = false;
  }
  // Only the first listed adapter is asked; a failed enumeration and an empty list give the same
  // marker.
  if (!list.enumerated || list.adapters.empty()) return "MACAddress Not Found";
  return smc_GetAdapterMAC(list.adapters.front());
}

std::string smc_GetAdapterMAC(const std::string& Adapter) {
  std::optional<os::MacAddress> mac;
  try {
    mac = os::machineFacts().adapterMac(Adapter);
  } catch (...) {
    mac.reset();
  }
  if (!mac) return "Mac NOT Found";
  char buf[18];
  const auto& b = *mac;
  // Six bytes as upper-case hex pairs joined by dashes fill exactly 17 characters plus the
  // terminator, for example "00-1A-2B-3C-4D-5E".
  std::snprintf(buf, sizeof buf, "%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4],
                b[5]);
  return buf;
}

std::string smc_GetVolumeSerial() {
  std::optional<std::uint32_t> serial;
  try {
    serial = os::machineFacts().systemVolumeSerial();
  } catch (...) {
    serial.reset();
  }
  if (!serial) return {};
  char buf[9];
  // Prints the high and low 16-bit halves as four hex digits each, so 0x1234ABCD gives "1234ABCD"
  // and 0xAB gives "000000AB".
  std::snprintf(buf, sizeof buf, "%04X%04X", static_cast<unsigned>(*serial >> 16),
                static_cast<unsigned>(*serial & 0xFFFFu));
  return buf;
}

std::string smc_GetComputerName() {
  try {
    // At most 20 characters are kept, counted as characters and not bytes.
    return leftChars(os::machineFacts().computerName(), kMachineIdChars);
  } catch (...) {
    return {};
  }
}

std::string smc_GetWindowsUser() {
  try {
    return os::machineFacts().userName().value_or(std::string());
  } catch (...) {
    return {};
  }
}

std::string smc_GetIPAddress() {
  try {
    const std::string host = os::machineFacts().hostName();
    if (host.empty()) return {};
    const auto addresses = os::machineFacts().lookUpIPv4(host);
    // When the host has several IPv4 addresses, the last one listed is returned.
    return addresses.empty() ? std::string() : addresses.back();
  } catch (...) {
    return {};
  }
}

std::string smc_GetProgramVersion() {
  std::optional<os::FileVersion> version;
  try {
    version = os::machineFacts().programFileVersion();
  } catch (...) {
    version.reset();
  }
  if (!version) {
    ui::MessageBox box;
    box.title = "Error";
    box.text = "Get Program Version FAILED";
    box.icon = ui::MessageIcon::Error;
    box.buttons = ui::MessageButtons::Ok;
    ui::port().showMessage(box);
    return "0.0.0";
  }
  char buf[40];
  // Minor and release are zero-padded to two digits, so 5, 3 and 7 give "5.03.07".
  std::snprintf(buf, sizeof buf, "%d.%02d.%02d", version->major, version->minor, version->release);
  return buf;
}

}  // namespace qvn
