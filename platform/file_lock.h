#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

#include "platform/owned_fd.h"

// An exclusive advisory lock (flock) on a lock file, held as long as the object lives. The lock
// belongs to the open file, so a second open of the same file - in this process or another -
// cannot take it, and the kernel drops it when the holder dies. Main thread.
class FileLock {
 public:
  // Takes the lock on the file at the path (created when missing) without waiting; none when a
  // live holder has it. Throws std::system_error when the file cannot be opened (also when the
  // path names a symbolic link: ELOOP).
  static std::optional<FileLock> TryTake(const std::filesystem::path& path);
  // Takes the lock as TryTake does, such that only those who may write the file's folder can
  // hold it: the file is opened for writing, and is readable and writable by those alone (the
  // folder's group when the group may write it). A file it makes goes to the folder's owner where
  // this process may give it so (root), so that the owner can take the lock once this process is
  // gone. A file open to others (an earlier version's, mode 0644) that may therefore be held by
  // someone who may only read the folder is replaced by one that is not, whether it is held or
  // not; one a writer holds stays. Throws as TryTake does, also when the file is there but not for
  // this process to write (EACCES).
  static std::optional<FileLock> TryTakeForWriters(const std::filesystem::path& path);
  // Takes the lock as TryTake does, waiting up to `patience` for a holder to give it up: for
  // locks that are held only for a moment. None when it is still held then.
  static std::optional<FileLock> Take(const std::filesystem::path& path,
                                      std::chrono::milliseconds patience);

  // Whether some live process holds the lock on the file at the path now. A missing file is not
  // held.
  static bool IsHeld(const std::filesystem::path& path);

  const std::filesystem::path& path() const { return path_; }

  // Deletes the lock file (when its name still names it) and gives the lock up.
  void RemoveAndRelease();

 private:
  FileLock(OwnedFd fd, std::filesystem::path path) : fd_(std::move(fd)), path_(std::move(path)) {}

  OwnedFd fd_;
  std::filesystem::path path_;
};
