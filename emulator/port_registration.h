#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/file_lock.h"

// The emulator's entry in the port map: ports/<name> is a symbolic link to its pseudo-terminal,
// and ports/.<name>.lock, locked while the emulator lives, says the link is an emulator's. An
// existing link is replaced only when it dangles or points at a pseudo-terminal whose lock no
// live emulator holds; anything else belongs to someone else and is left alone. Owned by the
// program; main thread.
class PortRegistration {
 public:
  // Refusals and failures, with a message for the user.
  class Error : public std::runtime_error {
    using std::runtime_error::runtime_error;
  };

  // Links the port to the device. Throws Error, leaving nothing of its own behind.
  static PortRegistration Register(const std::filesystem::path& portsFolder,
                                   const std::string& name, const std::string& device);

  PortRegistration(PortRegistration&& other) noexcept
      : lock_(std::exchange(other.lock_, std::nullopt)),
        link_(std::move(other.link_)),
        device_(std::move(other.device_)) {}
  PortRegistration& operator=(PortRegistration&&) = delete;
  ~PortRegistration();

  const std::filesystem::path& link() const { return link_; }

  // Removes the link (when it is still ours) and the lock.
  void Remove();

 private:
  PortRegistration(FileLock lock, std::filesystem::path link, std::string device)
      : lock_(std::move(lock)), link_(std::move(link)), device_(std::move(device)) {}

  std::optional<FileLock> lock_;
  std::filesystem::path link_;
  std::string device_;
};
