#include "platform/port_registration.h"

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Why an existing entry may not be replaced; empty when it may.
std::string Refusal(const fs::path& link) {
  std::error_code error;
  fs::file_status status = fs::symlink_status(link, error);
  if (error || !fs::exists(status))
    return {};
  if (!fs::is_symlink(status))
    return link.string() + " is not a link; it is left alone";
  fs::path target = fs::read_symlink(link, error);
  if (error || !fs::exists(link, error))
    return {};  // dangles: the device is gone
  if (target.string().rfind("/dev/pts/", 0) == 0)
    return {};  // a pseudo-terminal, and its lock is ours now: no one serves it
  return link.string() + " points at " + target.string() + ", which is not an emulator's";
}

// Takes a lock, turning the system's failure into a message for the user.
template <class Take>
std::optional<FileLock> Locked(Take take) {
  try {
    return take();
  } catch (const std::system_error& failure) {
    throw PortRegistration::Error(failure.what());
  }
}

}  // namespace

PortRegistration::FolderLock::FolderLock(fs::path portsFolder, std::chrono::milliseconds patience)
    : folder_(std::move(portsFolder)) {
  std::error_code error;
  fs::create_directories(folder_, error);
  if (error)
    throw Error("cannot create " + folder_.string() + ": " + error.message());
  const fs::path path = folder_ / ".lock";
  lock_ = Locked([&] { return FileLock::Take(path, patience); });
  if (!lock_)
    throw Error(folder_.string() + " is locked by another process (" + path.string() + ")");
}

PortRegistration::FolderLock::~FolderLock() {
  lock_->RemoveAndRelease();
}

std::error_code PortRegistration::FolderLock::Link(const std::string& name, const fs::path& target,
                                                   bool replace) const {
  std::error_code error;
  const fs::path entry = folder_ / name;
  if (!replace) {
    fs::create_symlink(target, entry, error);
    return error;
  }
  // Made aside and renamed into place, so the name never points nowhere.
  const fs::path temporary = folder_ / ("." + name + "." + std::to_string(::getpid()) + ".tmp");
  fs::remove(temporary, error);
  fs::create_symlink(target, temporary, error);
  if (!error)
    fs::rename(temporary, entry, error);
  if (error) {
    std::error_code ignored;
    fs::remove(temporary, ignored);
  }
  return error;
}

PortRegistration PortRegistration::Register(const fs::path& portsFolder, const std::string& name,
                                            const std::string& device) {
  FolderLock folder(portsFolder);
  const fs::path lockPath = portsFolder / ("." + name + ".lock");
  std::optional<FileLock> lock = Locked([&] { return FileLock::TryTake(lockPath); });
  if (!lock)
    throw Error(name + " is served by another emulator (" + lockPath.string() + " is locked)");

  const fs::path link = portsFolder / name;
  if (std::string refusal = Refusal(link); !refusal.empty()) {
    lock->RemoveAndRelease();
    throw Error(refusal);
  }
  // What is there now can only be a stale link: one its process left when it was killed.
  std::error_code ignored;
  std::string stale;
  if (fs::is_symlink(fs::symlink_status(link, ignored)))
    stale = fs::read_symlink(link, ignored).string();
  if (std::error_code error = folder.Link(name, device, true)) {
    lock->RemoveAndRelease();
    throw Error("cannot link " + link.string() + ": " + error.message());
  }
  PortRegistration registration(std::move(*lock), link, device);
  registration.replacedLink_ = std::move(stale);
  return registration;
}

PortRegistration::~PortRegistration() {
  Remove();
}

void PortRegistration::Remove() {
  if (!lock_)
    return;
  std::error_code error;
  if (fs::read_symlink(link_, error) == device_ && !error)
    fs::remove(link_, error);
  lock_->RemoveAndRelease();
  lock_.reset();
}
