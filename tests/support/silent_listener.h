#pragma once
// A database server that takes the connection and never says a word, and the FreeTDS
// driver to reach it with.
#include <string>

namespace qvn::test {

// A socket on 127.0.0.1 whose backlog completes every handshake; nothing is read or
// written.
class SilentListener {
 public:
  SilentListener();
  ~SilentListener();
  SilentListener(const SilentListener&) = delete;
  SilentListener& operator=(const SilentListener&) = delete;
  int port() const { return port_; }
  int fd() const { return fd_; }
  // True once a caller's connection waits to be accepted (it is never accepted, so it
  // stays true).
  bool hasCaller() const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// The FreeTDS driver by its library file, so that the tests need no registration with
// the driver manager; empty when it is not installed.
std::string freeTdsDriver();

}  // namespace qvn::test
