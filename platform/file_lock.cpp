#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/temporary_file.h"

namespace {

std::system_error LockFileFailure(int error, const std::filesystem::path& path) {
  return std::system_error(error, std::generic_category(), "lock file " + path.string());
}

// Never through a symbolic link: a link planted under the lock's name must not make us create or
// lock a file somewhere else. Reading is all a lock needs, so another user may take one on a
// file that is not theirs.
OwnedFd OpenLockFile(const std::filesystem::path& path, int flags) {
  OwnedFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | flags, 0644));
  if (!fd && !(errno == ENOENT && !(flags & O_CREAT)))
    throw LockFileFailure(errno, path);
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

// --- Lock files of those who may write their folder

// Read and write for each class of users that may write the folder, nothing for the others.
mode_t WritersMode(const struct stat& folder) {
  mode_t mode = S_IRUSR | S_IWUSR;
  if ((folder.st_mode & S_IWGRP) != 0)
    mode |= S_IRGRP | S_IWGRP;
  if ((folder.st_mode & S_IWOTH) != 0)
    mode |= S_IROTH | S_IWOTH;
  return mode;
}

// Someone who may not write the folder may open the file: its group or the others have a right
// the folder does not give them, or its group's rights go to another group than the folder's.
bool OpenToOthers(const struct stat& file, const struct stat& folder) {
  const mode_t beyond = file.st_mode & (S_IRWXG | S_IRWXO) & ~WritersMode(folder);
  return beyond != 0 || ((file.st_mode & S_IRWXG) != 0 && file.st_gid != folder.st_gid);
}

bool ForWriters(const struct stat& file, const struct stat& folder) {
  return (file.st_mode & 0777) == WritersMode(folder) && !OpenToOthers(file, folder);
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives a file of this process's user the writers' rights. A process that may (root) gives it to
// the folder's owner and group: a file of root's own, left by a crash, would keep the folder's
// owner from taking the lock for good. Any other gives it the folder's group when the group may
// write the folder and the user may give the file that group, else keeps it to the user alone.
bool MakeForWriters(int fd, const struct stat& folder) {
  mode_t mode = WritersMode(folder);
  const bool givenToOwner =
      folder.st_uid != ::geteuid() && ::fchown(fd, folder.st_uid, folder.st_gid) == 0;
  if (!givenToOwner && (mode & S_IRWXG) != 0 &&
      ::fchown(fd, static_cast<uid_t>(-1), folder.st_gid) != 0)
    mode &= ~S_IRWXG;
  return ::fchmod(fd, mode) == 0;
}

// A new lock file beside the lock's name, with the writers' rights and locked, not yet known to
// anyone: its temporary name, and the lock's own descriptor that outlives that name.
std::pair<TemporaryFile, OwnedFd> LockedNewFile(const std::filesystem::path& path,
                                                const struct stat& folder) {
  int error = 0;
  std::optional<TemporaryFile> file = TemporaryFile::Beside(path, error);
  if (!file)
    throw LockFileFailure(error, path);
  if (!MakeForWriters(file->Fd(), folder) || ::flock(file->Fd(), LOCK_EX | LOCK_NB) != 0)
    throw LockFileFailure(errno, path);
  OwnedFd lock(::fcntl(file->Fd(), F_DUPFD_CLOEXEC, 0));
  if (!lock)
    throw LockFileFailure(errno, path);
  return {std::move(*file), std::move(lock)};
}

// A new lock file under the lock's name, where there is none: its lock, or none when another
// process put one there first.
std::optional<OwnedFd> MakeLockFile(const std::filesystem::path& path, const struct stat& folder) {
  auto [file, lock] = LockedNewFile(path, folder);
  if (const int linked = file.LinkAs(path); linked != 0) {
    if (linked == EEXIST)
      return std::nullopt;
    throw LockFileFailure(linked, path);
  }
  return std::move(lock);
}

enum class Replaced {
  Taken,       // the new file is in its place
  LookAgain,   // the name changed meanwhile
  NotPossible  // the file system cannot exchange two names at once
};

// Puts a new lock file of the writers, locked, in the place of `examined`, the file found under
// the lock's name: the two names are exchanged at once, so of several processes replacing the
// same file one wins, and one that moved out any other file (a lock put there meanwhile) puts it
// back. Unless `heldHere`, the file is replaced only while it is open to others. What it replaced
// is deleted; whoever holds it holds a lock nobody looks at any more.
std::pair<Replaced, OwnedFd> ReplaceLockFile(const std::filesystem::path& path,
                                             const struct stat& examined, const struct stat& folder,
                                             bool heldHere) {
  auto [file, lock] = LockedNewFile(path, folder);
  const std::filesystem::path& fresh = file.Path();
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT)
      return {Replaced::LookAgain, OwnedFd()};
    if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)
      return {Replaced::NotPossible, OwnedFd()};
    throw LockFileFailure(errno, path);
  }
  // What was at the name is now under the new file's name, and goes with it.
  struct stat out {};
  if (::lstat(fresh.c_str(), &out) == 0 && SameFile(out, examined) &&
      (heldHere || OpenToOthers(out, folder)))
    return {Replaced::Taken, std::move(lock)};
  if (::renameat2(AT_FDCWD, fresh.c_str(), AT_FDCWD, path.c_str(), RENAME_EXCHANGE) != 0)
    ::rename(fresh.c_str(), path.c_str());
  return {Replaced::LookAgain, OwnedFd()};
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

std::optional<FileLock> FileLock::TryTakeForWriters(const std::filesystem::path& path) {
  const std::filesystem::path folderPath = path.has_parent_path() ? path.parent_path() : ".";
  // Each round ends in a lock, or sees the file change under it; so many changes at once are
  // other programs taking it now.
  constexpr int Rounds = 64;
  for (int round = 0; round < Rounds; ++round) {
    struct stat folder {};
    if (::stat(folderPath.c_str(), &folder) != 0)
      throw LockFileFailure(errno, path);
    // For writing: only those who may write it can open the file so.
    OwnedFd fd(::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
    if (!fd) {
      const int error = errno;
      if (error == ENOENT) {
        if (std::optional<OwnedFd> made = MakeLockFile(path, folder))
          return FileLock(std::move(*made), path);
        continue;
      }
      struct stat named {};
      if (error != EACCES || ::lstat(path.c_str(), &named) != 0 || !S_ISREG(named.st_mode) ||
          !OpenToOthers(named, folder))
        throw LockFileFailure(error, path);
      // Not ours to write, but open to readers, who might hold it.
      auto [replaced, lock] = ReplaceLockFile(path, named, folder, false);
      if (replaced == Replaced::Taken)
        return FileLock(std::move(lock), path);
      if (replaced == Replaced::NotPossible)
        throw LockFileFailure(error, path);
      continue;
    }
    struct stat held {};
    if (::fstat(fd.get(), &held) != 0)
      throw LockFileFailure(errno, path);
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
      if (errno != EWOULDBLOCK)
        throw LockFileFailure(errno, path);
      // A writer holds it; a file open to others may be held by someone who may only read.
      if (!OpenToOthers(held, folder))
        return std::nullopt;
      auto [replaced, lock] = ReplaceLockFile(path, held, folder, false);
      if (replaced == Replaced::Taken)
        return FileLock(std::move(lock), path);
      if (replaced == Replaced::NotPossible)
        return std::nullopt;
      continue;
    }
    if (!StillNamedBy(fd.get(), path))
      continue;
    if (ForWriters(held, folder))
      return FileLock(std::move(fd), path);
    // As an earlier version left it, or the folder's rights changed since: the writers' own, in
    // place when it is this user's file, else by a new file in its place.
    struct stat fixed {};
    if (held.st_uid == ::geteuid() && MakeForWriters(fd.get(), folder) &&
        ::fstat(fd.get(), &fixed) == 0 && !OpenToOthers(fixed, folder)) {
      if (StillNamedBy(fd.get(), path))
        return FileLock(std::move(fd), path);
      continue;
    }
    auto [replaced, lock] = ReplaceLockFile(path, held, folder, true);
    if (replaced == Replaced::Taken)
      return FileLock(std::move(lock), path);
    if (replaced == Replaced::NotPossible)
      return FileLock(std::move(fd), path);
  }
  return std::nullopt;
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
  // A lock file that took its place meanwhile is another's.
  if (StillNamedBy(fd_.get(), path_))
    ::unlink(path_.c_str());
  fd_.Reset();
}
