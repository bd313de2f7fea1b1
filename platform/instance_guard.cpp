/*
 * Builds the guard's names and paths once in the constructor, then takes the per-user lock and the
 * program folder's lock through FileLock and reaches the holder through UnixSocket. The lock file
 * and the socket file share one name made of the base name, the user id and a 16-digit hex hash of
 * the resolved program folder, so every run on the same folder under the same user finds the same
 * pair. Ask carries a single Deadline across connecting, sending and reading the answer line.
 * Release removes the socket before giving up the lock.
 */
#include "platform/instance_guard.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "platform/private_folder.h"
#include "platform/program_folder.h"
#include "platform/unix_socket.h"

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits: a stable short name for a folder path.
std::uint64_t Hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  // Each byte is mixed in by xor and then multiply, so the result depends on the order of the
  // bytes and is the same in every run.
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char Digits[] = "0123456789abcdef";
  // Sixteen digits, lowest nibble last and zero-padded: 0x1f gives "000000000000001f".
  std::string text(16, '0');
  for (int i = 15; i >= 0; --i, value >>= 4)
    text[i] = Digits[value & 0xF];
  return text;
}

class Deadline {
 public:
  explicit Deadline(int ms)
      : end_(std::chrono::steady_clock::now() + std::chrono::milliseconds(ms)) {}
  int RemainingMs() const {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        end_ - std::chrono::steady_clock::now());
    // Clamped to 0 once past the end, so poll then returns at once instead of waiting without
    // limit on a negative timeout.
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

// One line from fd (without its line end) before the deadline.
std::optional<std::string> ReadLine(int fd, const Deadline& deadline) {
  std::string line;
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, deadline.RemainingMs());
    // A signal interrupting poll is not a timeout: wait again with the time that is left.
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return std::nullopt;
    char buffer[64];
    // MSG_DONTWAIT keeps a spurious wake-up from blocking past the deadline; EAGAIN then loops
    // back to poll.
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
      continue;
    if (got <= 0)
      return std::nullopt;  // closed without a whole line
    line.append(buffer, static_cast<std::size_t>(got));
    // Bytes after the first line end in the same read are dropped, since Ask takes a single answer
    // line.
    const std::size_t end = line.find('\n');
    if (end != std::string::npos) {
      line.resize(end);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      return line;
    }
    // A peer that sends more than 1024 bytes without a line end gets no answer, rather than the
    // buffer growing without bound.
    if (line.size() > 1024)
      return std::nullopt;
  }
}

// Why a lock file cannot be used, in the user's words.
std::string LockFileError(const fs::path& file, const std::system_error& error) {
  // ELOOP is what opening the lock file gives for a symbolic link at its name, so it gets its own
  // plain wording.
  if (error.code().value() == ELOOP)
    return file.string() + " is a symbolic link";
  return "cannot use " + file.string() + ": " + error.code().message();
}

}  // namespace

InstanceGuard::InstanceGuard(std::string_view baseName, const fs::path& programFolder,
                             const fs::path& sharedFolder) {
  std::error_code error;
  // Resolved so that two spellings of the same folder hash alike; when resolving fails the path is
  // used as given.
  fs::path folder = fs::weakly_canonical(programFolder, error);
  if (error)
    folder = programFolder;
  const std::string user = std::to_string(getuid());
  // For base "app" and uid 1000, the name is "app-1000-" followed by the hash's 16 hex digits.
  const std::string name =
      std::string(baseName) + "-" + user + "-" + Hex(Hash(folder.lexically_normal().string()));
  if (std::optional<fs::path> runtime = RuntimeFolder()) {
    folder_ = *runtime;
  } else {
    folder_ = sharedFolder / (std::string(baseName) + "-" + user);
    // A refused folder is remembered here, and Acquire then answers Failed without touching the
    // lock file.
    folderError_ = PrivateFolder::Ensure(folder_).error;
  }
  lockFile_ = folder_ / (name + ".lock");
  socketFile_ = folder_ / (name + ".socket");
  // Taken from the program folder as given, not from the resolved one.
  programLockFile_ = programFolder / ".instance.lock";
}

InstanceGuard::~InstanceGuard() {
  // The user's lock and its socket go first; the program folder's lock file is then removed and
  // released.
  Release();
  if (programLock_)
    programLock_->RemoveAndRelease();
}

std::optional<fs::path> InstanceGuard::RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtime != nullptr && *runtime != '\0' && fs::is_directory(runtime, error))
    return fs::path(runtime);
  return std::nullopt;
}

InstanceGuard::Acquired InstanceGuard::Acquire() {
  // Asking again while holding the lock answers First; after Second, a later call simply tries
  // again.
  if (lock_)
    return Acquired::First;
  if (!folderError_.empty())
    return Acquired::Failed;
  try {
    lock_ = FileLock::TryTake(lockFile_);
  } catch (const std::system_error& failure) {
    // Kept in folderError_, so every later Acquire answers Failed at once.
    folderError_ = LockFileError(lockFile_, failure);
    return Acquired::Failed;
  }
  return lock_ ? Acquired::First : Acquired::Second;
}

InstanceGuard::FolderLocked InstanceGuard::LockProgramFolder() {
  if (programLock_)
    return FolderLocked::Taken;
  try {
    programLock_ = FileLock::TryTakeForWriters(programLockFile_);
  } catch (const std::system_error& failure) {
    programFolderError_ = LockFileError(programLockFile_, failure);
    // A lock file that cannot be made in a folder this process may not write, or on a full disk,
    // guards nothing this process could write there.
    const int code = failure.code().value();
    const bool full = code == ENOSPC || code == EDQUOT;
    // ReadOnly when the disk is full or WhyNotWritable gives a reason; any other error, a symbolic
    // link at the name say, is Failed.
    return full || !ProgramFolder::WhyNotWritable(programLockFile_.parent_path()).empty()
               ? FolderLocked::ReadOnly
               : FolderLocked::Failed;
  }
  // Held leaves programLock_ empty, so a later call tries again.
  return programLock_ ? FolderLocked::Taken : FolderLocked::Held;
}

std::optional<std::string> InstanceGuard::Ask(std::string_view message, int timeoutMs) const {
  // One deadline covers connecting, sending and the answer, so timeoutMs bounds the whole
  // exchange.
  const Deadline deadline(timeoutMs);
  OwnedFd socket;
  while (!socket) {
    try {
      socket = UnixSocket::Connect(socketFile_);
    } catch (const std::system_error&) {
      // Nobody listens yet: the holder may still be starting.
      const int left = deadline.RemainingMs();
      if (left <= 0)
        return std::nullopt;
      // Waits at most 50 ms between tries: with timeoutMs 120 it sleeps 50, 50 and 20, then gives
      // up after one more failed connect.
      std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 50)));
    }
  }
  // The message gets its line end here; the answer is then read against what is left of the same
  // deadline.
  if (UnixSocket::Send(socket.get(), std::string(message) + "\n") < 0)
    return std::nullopt;
  return ReadLine(socket.get(), deadline);
}

void InstanceGuard::Release() {
  if (!lock_)
    return;
  // The socket goes while the lock is still held, so it can never be a successor's.
  std::error_code ignored;
  fs::remove(socketFile_, ignored);
  lock_->RemoveAndRelease();
  // Emptied so that Held answers false and Acquire may take the lock again.
  lock_.reset();
}
