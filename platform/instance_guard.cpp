#include "platform/instance_guard.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {

// FNV-1a, 64 bits: a stable short name for a folder path.
std::uint64_t Hash(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : text) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

std::string Hex(std::uint64_t value) {
  static constexpr char Digits[] = "0123456789abcdef";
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
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
  }

 private:
  std::chrono::steady_clock::time_point end_;
};

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0)
      close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A connected stream socket to path, or -1 when nobody listens there yet.
int Connect(const fs::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string name = path.string();
  if (name.size() >= sizeof address.sun_path)
    return -1;
  std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0)
    return -1;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

bool WriteAll(int fd, std::string_view bytes, const Deadline& deadline) {
  while (!bytes.empty()) {
    const ssize_t written = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd wait{fd, POLLOUT, 0};
      if (poll(&wait, 1, deadline.RemainingMs()) <= 0)
        return false;
      continue;
    }
    return false;
  }
  return true;
}

// One line from fd (without its line end) before the deadline.
std::optional<std::string> ReadLine(int fd, const Deadline& deadline) {
  std::string line;
  for (;;) {
    pollfd wait{fd, POLLIN, 0};
    const int ready = poll(&wait, 1, deadline.RemainingMs());
    if (ready < 0 && errno == EINTR)
      continue;
    if (ready <= 0)
      return std::nullopt;
    char buffer[64];
    const ssize_t got = recv(fd, buffer, sizeof buffer, MSG_DONTWAIT);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK))
      continue;
    if (got <= 0)
      return std::nullopt;  // closed without a whole line
    line.append(buffer, static_cast<std::size_t>(got));
    const std::size_t end = line.find('\n');
    if (end != std::string::npos) {
      line.resize(end);
      if (!line.empty() && line.back() == '\r')
        line.pop_back();
      return line;
    }
    if (line.size() > 1024)
      return std::nullopt;
  }
}

}  // namespace

InstanceGuard::InstanceGuard(std::string_view baseName, const fs::path& programFolder) {
  std::error_code error;
  fs::path folder = fs::weakly_canonical(programFolder, error);
  if (error)
    folder = programFolder;
  const std::string name = std::string(baseName) + "-" + std::to_string(getuid()) + "-" +
                           Hex(Hash(folder.lexically_normal().string()));
  lockFile_ = RuntimeFolder() / (name + ".lock");
  socketFile_ = RuntimeFolder() / (name + ".socket");
}

InstanceGuard::~InstanceGuard() {
  Release();
}

fs::path InstanceGuard::RuntimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code error;
  if (runtime != nullptr && *runtime != '\0' && fs::is_directory(runtime, error))
    return runtime;
  return "/tmp";
}

InstanceGuard::Acquired InstanceGuard::Acquire() {
  if (lockFd_ >= 0)
    return Acquired::First;
  // O_NOFOLLOW: in a shared /tmp nobody can point the lock file somewhere else.
  const int fd = open(lockFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0)
    return Acquired::Failed;
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    lockFd_ = fd;
    return Acquired::First;
  }
  const int error = errno;
  close(fd);
  return error == EWOULDBLOCK ? Acquired::Second : Acquired::Failed;
}

std::optional<std::string> InstanceGuard::Ask(std::string_view message, int timeoutMs) const {
  const Deadline deadline(timeoutMs);
  int fd = -1;
  while ((fd = Connect(socketFile_)) < 0) {
    const int left = deadline.RemainingMs();
    if (left <= 0)
      return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(std::min(left, 50)));
  }
  const FileDescriptor socket(fd);
  if (!WriteAll(socket.get(), std::string(message) + "\n", deadline))
    return std::nullopt;
  return ReadLine(socket.get(), deadline);
}

void InstanceGuard::Release() {
  if (lockFd_ < 0)
    return;
  // The socket goes while the lock is still held, so it can never be a successor's.
  std::error_code ignored;
  fs::remove(socketFile_, ignored);
  flock(lockFd_, LOCK_UN);
  close(lockFd_);
  lockFd_ = -1;
}
