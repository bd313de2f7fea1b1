#pragma once

#include <poll.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/owned_fd.h"

// The control channel's socket: any number of clients, one command per line, each answered with
// one line. Owned by the program; main thread, driven by its poll loop.
class ControlServer {
 public:
  using Handler = std::function<std::string(const std::string& command)>;

  // Listens at the path; throws std::system_error when it cannot.
  explicit ControlServer(std::filesystem::path path);
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // The descriptors to watch, appended to the poll set.
  void Watch(std::vector<pollfd>& fds) const;
  // Serves whatever the poll found ready among the watched descriptors.
  void Serve(const std::vector<pollfd>& fds, const Handler& handler);

 private:
  struct Client {
    OwnedFd fd;
    std::string input;
  };

  std::filesystem::path path_;
  OwnedFd listener_;
  std::vector<Client> clients_;
};
