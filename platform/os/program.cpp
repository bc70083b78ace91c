/*
 * Finds where the program and the system root live and wraps a few file operations. Each operation
 * reports failure by its return value, not by an exception. The program folder comes from a test
 * override when one is set, otherwise from the running executable's path. Every folder handed out
 * ends in exactly one separator, so joinPath or plain concatenation can follow it.
 */
#include "platform/os/program.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace qvn::os {
namespace fs = std::filesystem;
namespace {

// Kept in a function-local static so it is set up on first use; an empty value means no override
// is in force.
std::string& folderOverride() {
  static std::string value;
  return value;
}

std::string withSeparator(std::string folder) {
  if (folder.empty() || folder.back() != kPathSeparator) folder += kPathSeparator;
  return folder;
}

std::string executableFolder() {
#ifdef _WIN32
  wchar_t buf[MAX_PATH];
  const DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
  return fs::path(std::wstring(buf, n)).parent_path().string();
#else
  std::error_code ec;
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  // When the link cannot be read, the working folder stands in for the executable's folder.
  return ec ? fs::current_path().string() : exe.parent_path().string();
#endif
}

}  // namespace

std::string programFolder() {
  return withSeparator(folderOverride().empty() ? executableFolder() : folderOverride());
}

void overrideProgramFolder(const std::string& folder) { folderOverride() = folder; }

std::string systemRoot() {
  const char* value = std::getenv("QVN_SYSTEM_ROOT");
  if (value && *value) return withSeparator(value);
#ifdef _WIN32
  return "C:\\";
#else
  return "/";
#endif
}

std::string joinPath(const std::string& a, const std::string& b) {
  // An empty left side returns b untouched. Otherwise separators are trimmed from both joining
  // ends, so joinPath("/a//", "/b") gives "/a/b", and an empty b leaves a trailing separator.
  if (a.empty()) return b;
  std::string left = a;
  while (!left.empty() && left.back() == kPathSeparator) left.pop_back();
  std::string right = b;
  while (!right.empty() && right.front() == kPathSeparator) right.erase(0, 1);
  return left + kPathSeparator + right;
}

bool directoryExists(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

bool fileExists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool createDirectory(const std::string& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  // Success is judged by the final state, so a folder that already existed counts as created.
  return fs::is_directory(path, ec);
}

bool writePrivateFile(const std::string& path, const std::string& text) {
#ifdef _WIN32
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
#else
  // Mode 0600 only applies when the file is new; the fchmod below narrows an existing one.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  // An older file may have been made with wider rights.
  ::fchmod(fd, 0600);
  std::size_t written = 0;
  // write may store fewer bytes than asked, so the loop resumes from the offset it reached; a zero
  // or failed write closes the file and returns false.
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n <= 0) {
      ::close(fd);
      return false;
    }
    written += static_cast<std::size_t>(n);
  }
  // The result includes close, so an error that is reported only at close still counts as a
  // failure.
  return ::close(fd) == 0;
#endif
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace qvn::os
