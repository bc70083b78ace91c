#pragma once
// A lock that one process at a time holds on a file: taken without waiting, held for
// as long as the object lives, and released by the system when the process dies.
#include <memory>
#include <string>

namespace qvn::os {

class InstanceLock {
 public:
  // The lock on `path` (created owner-only when missing), or nullptr when another
  // process holds it or the file cannot be opened.
  static std::unique_ptr<InstanceLock> tryAcquire(const std::string& path);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

 private:
  explicit InstanceLock(int fd) : fd_(fd) {}
  int fd_;
};

// A text that can stand in a file name: letters and digits kept, every other byte
// written as "%XX", so no value can reach another folder and "_" can join parts.
std::string fileNamePart(const std::string& text);

}  // namespace qvn::os
