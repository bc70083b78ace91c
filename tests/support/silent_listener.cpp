/*
 * Opens a loopback TCP socket that listens but never accepts, so a client's connect completes in
 * the backlog and then hears nothing. hasCaller checks for such a waiting connection without
 * blocking. freeTdsDriver returns the first FreeTDS ODBC library found in a fixed list of paths.
 */
#include "tests/support/silent_listener.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace qvn::test {

SilentListener::SilentListener() {
  // The zeroed address has port 0, so the kernel picks the port that getsockname reads back. A
  // failure at any step closes the socket and throws.
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(fd_, 16) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    if (fd_ >= 0) ::close(fd_);
    throw std::runtime_error("Could not open a listening socket on 127.0.0.1");
  }
  port_ = ntohs(address.sin_port);
}

SilentListener::~SilentListener() { ::close(fd_); }

bool SilentListener::hasCaller() const {
  pollfd waiting{fd_, POLLIN, 0};
  // A zero timeout makes poll return at once. A readable listening socket means a connection is
  // waiting in the backlog.
  return ::poll(&waiting, 1, 0) > 0;
}

std::string freeTdsDriver() {
  // The first path that exists wins; when none exists the result is "".
  for (const char* path : {"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so", "/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so",
                           "/usr/lib/odbc/libtdsodbc.so", "/usr/local/lib/libtdsodbc.so"}) {
    if (std::filesystem::exists(path)) return path;
  }
  return {};
}

}  // namespace qvn::test
