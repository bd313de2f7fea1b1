#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>

#include "platform/file_lock.h"

// Entries of the port map (ports/<name>, a symbolic link to a device) as the processes that make
// them share the folder: the program linking serial adapters at start-up, rectifier emulators and
// test peers. Every entry is made under the folder's lock, ports/.lock, held only while a process
// looks at the entries and changes them, so two processes linking at once never give one device
// two names or two devices one name; and every entry appears whole, in one step.
//
// A registration is one process serving a device under a name for as long as it lives:
// ports/.<name>.lock, locked meanwhile, says the link is served. An existing link is replaced
// only when it dangles or points at a pseudo-terminal whose lock no live process holds; anything
// else belongs to someone else and is left alone. At its end the link (when it is still ours) and
// the lock go. Owned by its creator; one thread.
class PortRegistration {
 public:
  // Refusals and failures, with a message for the user.
  class Error : public std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // The ports folder's lock. Held for a moment; another process waits for it.
  class FolderLock {
   public:
    // Creates the folder when missing and takes its lock, waiting up to `patience` for another
    // holder. Throws Error when the folder cannot be made or the lock cannot be had.
    explicit FolderLock(std::filesystem::path portsFolder,
                        std::chrono::milliseconds patience = std::chrono::seconds(10));
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    const std::filesystem::path& folder() const { return folder_; }

    // Links `name` to `target` in one step: a new entry, or with `replace` one put in place of
    // whatever entry has the name. The system's error when it cannot (EEXIST: the name is taken).
    std::error_code Link(const std::string& name, const std::filesystem::path& target,
                         bool replace) const;

   private:
    std::filesystem::path folder_;
    std::optional<FileLock> lock_;
  };

  // Links the port to the device and holds it. Throws Error, leaving nothing of its own behind.
  static PortRegistration Register(const std::filesystem::path& portsFolder,
                                   const std::string& name, const std::string& device);

  PortRegistration(PortRegistration&& other) noexcept
      : lock_(std::exchange(other.lock_, std::nullopt)),
        link_(std::move(other.link_)),
        device_(std::move(other.device_)),
        replacedLink_(std::move(other.replacedLink_)) {}
  PortRegistration& operator=(PortRegistration&&) = delete;
  ~PortRegistration();

  const std::filesystem::path& link() const { return link_; }
  // Where the stale link this registration replaced pointed (a process killed before it could
  // remove its link leaves one); empty when the name was free.
  const std::string& replacedLink() const { return replacedLink_; }

  // Removes the link (when it is still ours) and the lock.
  void Remove();

 private:
  PortRegistration(FileLock lock, std::filesystem::path link, std::string device)
      : lock_(std::move(lock)), link_(std::move(link)), device_(std::move(device)) {}

  std::optional<FileLock> lock_;
  std::filesystem::path link_;
  std::string device_;
  std::string replacedLink_;
};
