#include "platform/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <string>

#include "platform/temporary_file.h"

namespace AtomicSave {
namespace {

// The file the save really replaces: the end of a chain of symbolic links, else the target.
std::filesystem::path RealTarget(const std::filesystem::path& target) {
  std::error_code error;
  if (!std::filesystem::is_symlink(target, error))
    return target;
  std::filesystem::path real = std::filesystem::weakly_canonical(target, error);
  return error ? target : real;
}

bool WriteAll(int fd, std::string_view contents) {
  while (!contents.empty()) {
    ssize_t written = ::write(fd, contents.data(), contents.size());
    if (written < 0) {
      if (errno == EINTR)
        continue;
      return false;
    }
    contents.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced changes nothing for the caller.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

}  // namespace

IoStatus Save(const std::filesystem::path& target, std::string_view contents) {
  const std::filesystem::path real = RealTarget(target);
  std::filesystem::path folder = real.parent_path();
  if (folder.empty())
    folder = ".";

  int error = 0;
  std::optional<TemporaryFile> temporary = TemporaryFile::Beside(real, error);
  if (!temporary)
    return IoStatus::Failure(error);
  const int fd = temporary->Fd();

  // Permissions (and owner) of the file being replaced; those of a new file otherwise.
  struct stat old;
  if (::stat(real.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
    if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
      // Only the superuser may give a file away; the file stays ours.
    }
  } else {
    ::fchmod(fd, TemporaryFile::UsualMode());
  }

  if (!WriteAll(fd, contents) || ::fsync(fd) != 0)
    return IoStatus::Failure(errno);
  if (const int failure = temporary->RenameOver(real); failure != 0)
    return IoStatus::Failure(failure);
  SyncFolder(folder);
  return IoStatus::Success();
}

int RemoveLeftovers(const std::filesystem::path& folder,
                    const std::function<bool(std::string_view target)>& isOurs) {
  return RemoveFilesNamed(folder, [&](std::string_view name) {
    const std::optional<std::string_view> target = TemporaryFile::TargetOf(name);
    return target && isOurs(*target);
  });
}

int RemoveFilesNamed(const std::filesystem::path& folder,
                     const std::function<bool(std::string_view name)>& isLeftover) {
  int removed = 0;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code statusError;
    if (!isLeftover(name) || !entry.is_regular_file(statusError) || entry.is_symlink(statusError))
      continue;
    if (std::filesystem::remove(entry.path(), statusError))
      ++removed;
  }
  return removed;
}

}  // namespace AtomicSave
