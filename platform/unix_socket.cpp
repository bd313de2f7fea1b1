/*
 * Wraps local stream sockets named by a path. AddressOf builds the address and NewSocket makes a
 * close-on-exec descriptor; Listen, Connect and the Answers probe all build on these two. Listen
 * binds, and on EADDRINUSE probes the path with a blocking connect: only when nothing answers does
 * it remove the old file and bind again. Send loops over partial writes, and every failure except
 * Send's throws through Fail.
 */
#include "platform/unix_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace UnixSocket {
namespace {

[[noreturn]] void Fail(const std::string& what, int error) {
  throw std::system_error(error, std::generic_category(), what);
}

sockaddr_un AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The path and its terminating zero must fit sun_path, so the longest accepted path is one byte
  // shorter than the array; an empty path is refused with ENAMETOOLONG too.
  if (text.empty() || text.size() >= sizeof address.sun_path)
    Fail("socket path " + text, ENAMETOOLONG);
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

OwnedFd NewSocket(const std::filesystem::path& path, int flags) {
  OwnedFd fd(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | flags, 0));
  if (!fd)
    Fail("socket for " + path.string(), errno);
  return fd;
}

bool Answers(const std::filesystem::path& path) {
  sockaddr_un address = AddressOf(path);
  OwnedFd probe = NewSocket(path, 0);
  // Only a successful connect counts as a live listener; any refusal, such as that of a file whose
  // process is gone, counts as no answer.
  return ::connect(probe.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
}

}  // namespace

OwnedFd Listen(const std::filesystem::path& path) {
  sockaddr_un address = AddressOf(path);
  OwnedFd fd = NewSocket(path, SOCK_NONBLOCK);
  auto bindIt = [&] {
    return ::bind(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  };
  if (!bindIt()) {
    // Kept before Answers, whose own socket calls may overwrite errno.
    int error = errno;
    if (error != EADDRINUSE || Answers(path))
      Fail("listen at " + path.string(), error);
    // Left behind by a process that is gone.
    ::unlink(path.c_str());
    if (!bindIt())
      Fail("listen at " + path.string(), errno);
  }
  if (::listen(fd.get(), 8) != 0)
    Fail("listen at " + path.string(), errno);
  return fd;
}

OwnedFd Accept(int listener) {
  return OwnedFd(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK));
}

OwnedFd Connect(const std::filesystem::path& path) {
  sockaddr_un address = AddressOf(path);
  OwnedFd fd = NewSocket(path, 0);
  if (::connect(fd.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    Fail("connect to " + path.string(), errno);
  return fd;
}

long Send(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // With MSG_NOSIGNAL a peer that has closed gives EPIPE and a return of -1, not a SIGPIPE.
    ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EINTR)
        continue;
      // A full buffer on a non-blocking descriptor ends the loop early: of 100 bytes, if 60 fit,
      // 60 is returned.
      if (errno == EAGAIN || errno == EWOULDBLOCK)
        break;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<long>(done);
}

}  // namespace UnixSocket
