/*
 * Claims a name in the ports folder for an emulator. Register takes the lock file first, then
 * judges any existing entry, then makes a symbolic link to the device beside the name and renames
 * it over the name. Because the lock is held before the check, a pseudo-terminal link found then
 * is judged free. Remove, which the destructor also runs, drops the link and the lock; a
 * moved-from object holds no lock and does nothing.
 */
#include "emulator/port_registration.h"

#include <unistd.h>

#include <system_error>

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
    return {};  // a pseudo-terminal, and its lock is ours now: no emulator serves it
  return link.string() + " points at " + target.string() + ", which is not an emulator's";
}

}  // namespace

PortRegistration PortRegistration::Register(const fs::path& portsFolder, const std::string& name,
                                            const std::string& device) {
  std::error_code error;
  fs::create_directories(portsFolder, error);
  if (error)
    throw Error("cannot create " + portsFolder.string() + ": " + error.message());

  // Taken before the link is judged; on every failure after this point the lock file is removed
  // and released again, so a refused start leaves only what was already there.
  fs::path lockPath = portsFolder / ("." + name + ".lock");
  std::optional<FileLock> lock;
  try {
    lock = FileLock::TryTake(lockPath);
  } catch (const std::system_error& failure) {
    throw Error(failure.what());
  }
  if (!lock)
    throw Error(name + " is served by another emulator (" + lockPath.string() + " is locked)");

  fs::path link = portsFolder / name;
  if (std::string refusal = Refusal(link); !refusal.empty()) {
    lock->RemoveAndRelease();
    throw Error(refusal);
  }

  // Made aside and renamed into place, so the name never points nowhere.
  fs::path temporary = portsFolder / ("." + name + "." + std::to_string(::getpid()) + ".tmp");
  // The temporary name carries the process id, so two emulators racing for one name never share
  // it; a leftover from an earlier run with the same id is cleared first.
  fs::remove(temporary, error);
  fs::create_symlink(device, temporary, error);
  if (!error)
    fs::rename(temporary, link, error);
  if (error) {
    fs::remove(temporary);
    lock->RemoveAndRelease();
    throw Error("cannot link " + link.string() + ": " + error.message());
  }
  return PortRegistration(std::move(*lock), link, device);
}

PortRegistration::~PortRegistration() {
  Remove();
}

void PortRegistration::Remove() {
  // Already removed, or moved from: nothing to undo, so Remove may run twice.
  if (!lock_)
    return;
  std::error_code error;
  // The link is removed only while it still points at this device, so a link another emulator has
  // put in its place survives.
  if (fs::read_symlink(link_, error) == device_ && !error)
    fs::remove(link_, error);
  lock_->RemoveAndRelease();
  lock_.reset();
}
