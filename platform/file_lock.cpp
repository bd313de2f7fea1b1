#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <system_error>
#include <thread>

namespace {

// Never through a symbolic link: a link planted under the lock's name must not make us create or
// lock a file somewhere else. Reading is all a lock needs, so another user may take one on a
// file that is not theirs.
OwnedFd OpenLockFile(const std::filesystem::path& path, int flags) {
  OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | flags, 0644));
  if (!fd && !(errno == ENOENT && !(flags & O_CREAT)))
    throw std::system_error(errno, std::generic_category(), "lock file " + path.string());
  return fd;
}

// The lock protects the file the path names now: a holder that deleted it between our open and
// our lock leaves us holding a lock on a file nobody else can find.
bool StillNamedBy(int fd, const std::filesystem::path& path) {
  struct stat held {};
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

std::optional<FileLock> FileLock::TryTake(const std::filesystem::path& path) {
  for (;;) {
    OwnedFd fd = OpenLockFile(path, O_CREAT);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno == EWOULDBLOCK)
        return std::nullopt;
      throw std::system_error(errno, std::generic_category(), "flock " + path.string());
    }
    if (StillNamedBy(fd.get(), path))
      return FileLock(std::move(fd), path);
  }
}

std::optional<FileLock> FileLock::Take(const std::filesystem::path& path,
                                       std::chrono::milliseconds patience) {
  // flock cannot wait with a limit; a holder keeps such a lock for a few milliseconds at most, so
  // asking again every few milliseconds costs nothing.
  const auto end = std::chrono::steady_clock::now() + patience;
  for (;;) {
    if (std::optional<FileLock> lock = TryTake(path))
      return lock;
    if (std::chrono::steady_clock::now() >= end)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool FileLock::IsHeld(const std::filesystem::path& path) {
  OwnedFd fd = OpenLockFile(path, 0);
  if (!fd)
    return false;
  if (::flock(fd.get(), LOCK_SH | LOCK_NB) != 0)
    return errno == EWOULDBLOCK;
  return false;
}

void FileLock::RemoveAndRelease() {
  if (!fd_)
    return;
  ::unlink(path_.c_str());
  fd_.Reset();
}
