/*
 * Thin wrappers over read, write and isatty, plus ReadAll, which appends 64 KiB chunks until end
 * of file. Failures keep errno, which ReadAll wraps in IoStatus::Failure.
 */
#include "platform/file_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/owned_fd.h"

namespace FileIo {

long Read(int fd, char* buffer, std::size_t size) {
  // No EINTR retry here: an interrupted read returns -1 to the caller.
  return static_cast<long>(::read(fd, buffer, size));
}

long Write(int fd, const char* bytes, std::size_t size) {
  return static_cast<long>(::write(fd, bytes, size));
}

bool IsTerminal(int fd) {
  return ::isatty(fd) == 1;
}

IoStatus ReadAll(const std::filesystem::path& file, std::string& bytes) {
  bytes.clear();
  OwnedFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  if (!fd)
    return IoStatus::Failure(errno);
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    // Retried before the failure test, so an interrupted read does not end ReadAll.
    if (got < 0 && errno == EINTR)
      continue;
    if (got < 0)
      return IoStatus::Failure(errno);
    if (got == 0)
      return IoStatus::Success();
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

}  // namespace FileIo
