#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file_lock.h"

// The system side of the single-instance guard: a lock that one process of a user holds for a
// program folder, and the local socket where that process can be reached.
//
// Both live in the guard's folder under one name made of the guard's base name, the user id and
// a hash of the program folder, so each user and each program folder has a guard of its own.
// The guard's folder is $XDG_RUNTIME_DIR (the user's own), else a private folder
// "<base name>-<uid>" in /tmp, made 0700 and refused when it is a symbolic link, another user's
// or open to others (PrivateFolder): no other user can redirect the lock or answer the socket.
// The lock is an exclusive flock on "<name>.lock" (FileLock, never through a symbolic link),
// which the kernel drops when the holder dies, so a crashed program never blocks the next start.
// The holder listens on "<name>.socket"; the guard's messages there are single lines of decimal
// digits.
//
// A second lock is taken on ".instance.lock" inside the program folder itself (also never through
// a symbolic link), whoever runs the program: it holds where the guard's folder cannot be used
// (another user planted something there), so that two programs never write the same lists. Only
// those who may write the program folder can hold it (FileLock::TryTakeForWriters), so a user who
// may only read it cannot keep its owner's program from starting. Main thread only.
class InstanceGuard {
 public:
  enum class Acquired {
    First,   // this process now holds the lock
    Second,  // another process holds it
    Failed,  // the lock file cannot be used: run without a guard
  };

  // The guard of baseName for the given program folder; without $XDG_RUNTIME_DIR its folder is
  // made in `sharedFolder`.
  InstanceGuard(std::string_view baseName, const std::filesystem::path& programFolder,
                const std::filesystem::path& sharedFolder = "/tmp");
  ~InstanceGuard();
  InstanceGuard(const InstanceGuard&) = delete;
  InstanceGuard& operator=(const InstanceGuard&) = delete;

  // $XDG_RUNTIME_DIR when it names a folder, else none.
  static std::optional<std::filesystem::path> RuntimeFolder();

  // The folder of the lock and the socket.
  const std::filesystem::path& Folder() const { return folder_; }
  // Why the guard cannot be used: its folder was refused, or its lock file cannot be opened (a
  // symbolic link at its name, say); Acquire then answers Failed. Empty while it is usable.
  const std::string& FolderError() const { return folderError_; }

  const std::filesystem::path& LockFile() const { return lockFile_; }
  const std::filesystem::path& SocketFile() const { return socketFile_; }

  // Tries to take the lock without waiting; Failed when the folder was refused or the lock file
  // cannot be used.
  Acquired Acquire();
  bool Held() const { return lock_.has_value(); }

  // Sends message as one line to the holder's socket and waits for one answer line (without its
  // line end). Connecting is retried until the time is up, since the holder may still be
  // starting. Nothing when no answer came within timeoutMs.
  std::optional<std::string> Ask(std::string_view message, int timeoutMs) const;

  // Removes the socket file (when this process holds the lock) and gives the lock up. The
  // program folder's lock stays until the guard goes.
  void Release();

  // --- The program folder's own lock.
  enum class FolderLocked {
    Taken,     // this process now holds it
    Held,      // another process holds it: a program runs on this program folder
    ReadOnly,  // this process cannot write the program folder (no right to, a read-only or full
               // file system), so it cannot take the lock either (ProgramFolderError says why)
    Failed,    // the lock file cannot be used (ProgramFolderError says why)
  };
  // Takes it without waiting.
  FolderLocked LockProgramFolder();
  bool ProgramFolderLocked() const { return programLock_.has_value(); }
  const std::filesystem::path& ProgramFolderLockFile() const { return programLockFile_; }
  const std::string& ProgramFolderError() const { return programFolderError_; }

 private:
  std::filesystem::path folder_;
  std::string folderError_;
  std::filesystem::path lockFile_;
  std::filesystem::path socketFile_;
  std::optional<FileLock> lock_;
  std::filesystem::path programLockFile_;
  std::string programFolderError_;
  std::optional<FileLock> programLock_;
};
