/*
 * Gathers facts about the machine and the program: network adapters and their MAC addresses, a
 * system volume serial, the computer, user and host names, IPv4 lookups and the program's version.
 * Each fact has one Windows and one POSIX implementation. realFacts packs the real functions into
 * a MachineFacts table. machineFacts returns one process-wide table that callers may change, and
 * resetMachineFacts puts the real functions back. Lookups report failure as an empty value,
 * nullopt or enumerated = false.
 */
#include "platform/os/machine.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/os/program.h"

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
#include <windows.h>
#include <nb30.h>
#include <lmcons.h>
#else
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace qvn::os {
namespace {

#ifndef _WIN32
std::string firstLineOf(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  return line;
}

// "aa:bb:cc:dd:ee:ff" as /sys/class/net writes it.
std::optional<MacAddress> parseMac(const std::string& text) {
  MacAddress mac{};
  unsigned int b[6];
  char tail = 0;
  // The trailing %c makes sscanf return 7 when anything follows the sixth byte, so only an exact
  // six-part address is accepted; getline has already removed the line end.
  if (std::sscanf(text.c_str(), "%2x:%2x:%2x:%2x:%2x:%2x%c", &b[0], &b[1], &b[2], &b[3], &b[4],
                  &b[5], &tail) != 6)
    return std::nullopt;
  for (int i = 0; i < 6; ++i) mac[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(b[i]);
  return mac;
}

// An adapter name is one entry of the adapter folder, never a path.
bool plainName(const std::string& name) {
  // Keeps a caller's adapter text from leaving /sys/class/net, since it is joined into a path
  // below.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}
#endif

AdapterList realListAdapters() {
  AdapterList list;
#ifdef _WIN32
  // NetBIOS numbers its adapters (LANA numbers); the first one answers for the machine.
  NCB ncb{};
  LANA_ENUM lanas{};
  ncb.ncb_command = NCBENUM;
  ncb.ncb_buffer = reinterpret_cast<UCHAR*>(&lanas);
  ncb.ncb_length = sizeof lanas;
  if (Netbios(&ncb) != NRC_GOODRET) {
    list.enumerated = false;
    return list;
  }
  // Each LANA number becomes its decimal text, which realAdapterMac parses back.
  for (int i = 0; i < lanas.length; ++i) list.adapters.push_back(std::to_string(lanas.lana[i]));
#else
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::directory_iterator it("/sys/class/net", ec);
  if (ec) {
    list.enumerated = false;
    return list;
  }
  std::vector<std::pair<long, std::string>> found;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    // The loopback adapter and any adapter without a readable, non-zero MAC are left out.
    if (name == "lo") continue;
    const auto mac = parseMac(firstLineOf(entry.path().string() + "/address"));
    if (!mac || std::all_of(mac->begin(), mac->end(), [](std::uint8_t b) { return b == 0; }))
      continue;
    long index = 0;
    try {
      index = std::stol(firstLineOf(entry.path().string() + "/ifindex"));
    } catch (...) {
      index = 0;
    }
    found.emplace_back(index, name);
  }
  // Pairs sort by interface index and then by name, so the order does not depend on directory
  // order; an unreadable index counts as 0.
  std::sort(found.begin(), found.end());
  for (auto& f : found) list.adapters.push_back(std::move(f.second));
#endif
  return list;
}

std::optional<MacAddress> realAdapterMac(const std::string& adapter) {
#ifdef _WIN32
  struct AdapterStatus {
    ADAPTER_STATUS status;
    NAME_BUFFER names[30];
  };
  UCHAR lana = 0;
  try {
    lana = static_cast<UCHAR>(std::stoi(adapter));
  } catch (...) {
    return std::nullopt;
  }
  NCB ncb{};
  ncb.ncb_command = NCBRESET;
  ncb.ncb_lana_num = lana;
  if (Netbios(&ncb) != NRC_GOODRET) return std::nullopt;
  AdapterStatus status{};
  ncb = NCB{};
  ncb.ncb_command = NCBASTAT;
  ncb.ncb_lana_num = lana;
  // The status query uses the call name "*" padded with blanks to ask the local adapter about
  // itself; the buffer leaves room for up to 30 name entries after the header.
  std::fill(std::begin(ncb.ncb_callname), std::end(ncb.ncb_callname), ' ');
  ncb.ncb_callname[0] = '*';
  ncb.ncb_buffer = reinterpret_cast<UCHAR*>(&status);
  ncb.ncb_length = sizeof status;
  if (Netbios(&ncb) != NRC_GOODRET) return std::nullopt;
  MacAddress mac{};
  std::copy(status.status.adapter_address, status.status.adapter_address + 6, mac.begin());
  return mac;
#else
  if (!plainName(adapter)) return std::nullopt;
  return parseMac(firstLineOf("/sys/class/net/" + adapter + "/address"));
#endif
}

std::optional<std::uint32_t> realVolumeSerial() {
#ifdef _WIN32
  DWORD serial = 0;
  if (!GetVolumeInformationA("C:\\", nullptr, 0, &serial, nullptr, nullptr, nullptr, 0))
    return std::nullopt;
  return static_cast<std::uint32_t>(serial);
#else
  // The file-system id of the folder that stands for the system drive.
  struct statvfs st {};
  if (::statvfs(systemRoot().c_str(), &st) != 0) return std::nullopt;
  const auto fsid = static_cast<unsigned long long>(st.f_fsid);
  // Folds the 64-bit id into 32 bits: an fsid of 0x0000000100000002 gives 3. A zero result is
  // reported as no serial.
  const auto serial = static_cast<std::uint32_t>(fsid ^ (fsid >> 32));
  if (serial == 0) return std::nullopt;
  return serial;
#endif
}

std::string realComputerName() {
#ifdef _WIN32
  char buf[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof buf;
  if (!GetComputerNameA(buf, &size)) return {};
  return std::string(buf, size);
#else
  char buf[256] = {};
  // Passing one byte less than the zeroed buffer leaves a terminating zero even when the name
  // fills the space.
  if (::gethostname(buf, sizeof buf - 1) != 0) return {};
  return buf;
#endif
}

std::optional<std::string> realUserName() {
#ifdef _WIN32
  char buf[UNLEN + 1];
  DWORD size = sizeof buf;
  if (!GetUserNameA(buf, &size) || size == 0) return std::nullopt;
  // On success the returned size counts the terminating zero, hence size - 1.
  return std::string(buf, size - 1);
#else
  long bufSize = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may give -1 when there is no fixed limit, and 16384 bytes is used then.
  std::vector<char> buf(static_cast<std::size_t>(bufSize > 0 ? bufSize : 16384));
  struct passwd pwd {};
  struct passwd* result = nullptr;
  if (::getpwuid_r(::geteuid(), &pwd, buf.data(), buf.size(), &result) != 0 || !result ||
      !result->pw_name)
    return std::nullopt;
  return std::string(result->pw_name);
#endif
}

std::string realHostName() {
  // The suite takes at most 64 characters of it.
  char buf[65] = {};
#ifdef _WIN32
  WSADATA data;
  // Winsock must be started before gethostname on Windows, and it is cleaned up again right after
  // the call.
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return {};
  const bool ok = ::gethostname(buf, 64) == 0;
  WSACleanup();
  if (!ok) return {};
#else
  // At most 64 bytes are written into the 65-byte zeroed buffer, so the last byte stays zero.
  if (::gethostname(buf, 64) != 0) return {};
#endif
  return buf;
}

std::vector<std::string> realLookUpIPv4(const std::string& host) {
  std::vector<std::string> result;
  if (host.empty()) return result;
#ifdef _WIN32
  WSADATA data;
  if (WSAStartup(MAKEWORD(1, 1), &data) != 0) return result;
#endif
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* answer = nullptr;
  // Only AF_INET stream results are asked for, and each answer is written in dotted decimal; a
  // failed lookup returns the empty list.
  if (::getaddrinfo(host.c_str(), nullptr, &hints, &answer) == 0) {
    for (addrinfo* a = answer; a; a = a->ai_next) {
      if (a->ai_family != AF_INET || !a->ai_addr) continue;
      char text[INET_ADDRSTRLEN] = {};
      const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
      if (::inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) result.emplace_back(text);
    }
    ::freeaddrinfo(answer);
  }
#ifdef _WIN32
  WSACleanup();
#endif
  return result;
}

std::optional<FileVersion> realProgramFileVersion() {
#ifdef _WIN32
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // A result equal to MAX_PATH means the path was cut short.
  if (n == 0 || n == MAX_PATH) return std::nullopt;
  DWORD handle = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &handle);
  if (size == 0) return std::nullopt;
  std::vector<char> data(size);
  if (!GetFileVersionInfoA(path, 0, size, data.data())) return std::nullopt;
  VS_FIXEDFILEINFO* info = nullptr;
  UINT len = 0;
  if (!VerQueryValueA(data.data(), "\\", reinterpret_cast<void**>(&info), &len) || !info)
    return std::nullopt;
  FileVersion v;
  v.major = HIWORD(info->dwFileVersionMS);
  v.minor = LOWORD(info->dwFileVersionMS);
  v.release = HIWORD(info->dwFileVersionLS);
  v.build = LOWORD(info->dwFileVersionLS);
  return v;
#else
  // The version the build gives the program ("3.07.05"); there is no version resource here.
#ifdef QVN_PROGRAM_VERSION
  const char* text = QVN_PROGRAM_VERSION;
#else
  const char* text = "";
#endif
  FileVersion v;
  char tail = 0;
  // "3.07.05" gives 3, 7 and 5, because %d reads leading zeros as decimal; build is not set here.
  // Extra text after the third part fills tail and makes n 4, and an empty text makes sscanf
  // return EOF; both are refused.
  const int n = std::sscanf(text, "%d.%d.%d%c", &v.major, &v.minor, &v.release, &tail);
  if (n != 3 || v.major < 0 || v.minor < 0 || v.release < 0) return std::nullopt;
  return v;
#endif
}

MachineFacts realFacts() {
  MachineFacts f;
  f.listAdapters = realListAdapters;
  f.adapterMac = realAdapterMac;
  f.systemVolumeSerial = realVolumeSerial;
  f.computerName = realComputerName;
  f.userName = realUserName;
  f.hostName = realHostName;
  f.lookUpIPv4 = realLookUpIPv4;
  f.programFileVersion = realProgramFileVersion;
  return f;
}

}  // namespace

MachineFacts& machineFacts() {
  // Built from the real functions on first use and kept for the life of the process.
  static MachineFacts facts = realFacts();
  return facts;
}

void resetMachineFacts() { machineFacts() = realFacts(); }

}  // namespace qvn::os
