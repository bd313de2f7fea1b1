#include "platform/temporary_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <string>

std::optional<TemporaryFile> TemporaryFile::Beside(const std::filesystem::path& target,
                                                   int& error) {
  std::filesystem::path folder = target.parent_path();
  if (folder.empty())
    folder = ".";
  // Hidden, beside the target, so the rename never crosses file systems.
  std::string name = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  OwnedFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd) {
    error = errno;
    return std::nullopt;
  }
  error = 0;
  return TemporaryFile(std::move(fd), std::move(name));
}

std::optional<std::string_view> TemporaryFile::TargetOf(std::string_view name) {
  constexpr std::size_t SuffixLength = 7;  // "." and mkostemp's six letters or digits
  if (name.size() < 1 + 1 + SuffixLength || name.front() != '.')
    return std::nullopt;
  const std::string_view suffix = name.substr(name.size() - SuffixLength);
  if (suffix.front() != '.' || !std::all_of(suffix.begin() + 1, suffix.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
      }))
    return std::nullopt;
  return name.substr(1, name.size() - 1 - SuffixLength);
}

std::optional<TemporaryFile> TemporaryFile::ForNewFile(const std::filesystem::path& target) {
  int error = 0;
  return ForNewFile(target, error);
}

std::optional<TemporaryFile> TemporaryFile::ForNewFile(const std::filesystem::path& target,
                                                       int& error) {
  std::optional<TemporaryFile> file = Beside(target, error);
  if (file && ::fchmod(file->Fd(), UsualMode()) != 0) {
    error = errno;
    file.reset();
  }
  return file;
}

TemporaryFile::~TemporaryFile() {
  Remove();
}

TemporaryFile::TemporaryFile(TemporaryFile&& other) noexcept
    : fd_(std::move(other.fd_)), path_(std::exchange(other.path_, {})) {}

TemporaryFile& TemporaryFile::operator=(TemporaryFile&& other) noexcept {
  if (this != &other) {
    Remove();
    fd_ = std::move(other.fd_);
    path_ = std::exchange(other.path_, {});
  }
  return *this;
}

void TemporaryFile::Remove() {
  if (!path_.empty())
    ::unlink(path_.c_str());
  path_.clear();
  fd_.Reset();
}

mode_t TemporaryFile::UsualMode() {
  // Read without changing it (umask() would, for a moment).
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return 0666 & ~static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8) & 0777);
  return 0644;
}

std::filesystem::path TemporaryFile::OpenName() const {
  return "/proc/self/fd/" + std::to_string(fd_.get());
}

int TemporaryFile::RenameOver(const std::filesystem::path& target) {
  // Someone who may write the folder could have put something else under the name meanwhile.
  struct stat held {};
  struct stat named {};
  if (::fstat(fd_.get(), &held) != 0 || ::lstat(path_.c_str(), &named) != 0)
    return errno;
  if (held.st_dev != named.st_dev || held.st_ino != named.st_ino)
    return EEXIST;
  // A file whose closing fails may not hold all that was written: it takes no one's place.
  if (const int failure = fd_.Close(); failure != 0)
    return failure;
  if (::rename(path_.c_str(), target.c_str()) != 0)
    return errno;
  path_.clear();
  return 0;
}

int TemporaryFile::LinkAs(const std::filesystem::path& target) const {
  // Through the descriptor: the file linked is the one written, whatever its name holds now.
  if (::linkat(AT_FDCWD, OpenName().c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) != 0)
    return errno;
  return 0;
}
