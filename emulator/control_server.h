#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/owned_fd.h"
#include "platform/poll_set.h"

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

  // The descriptors to watch, added to the loop's wait.
  void Watch(PollSet& waits) const;
  // Serves whatever the wait found ready among the watched descriptors.
  void Serve(const PollSet& waits, const Handler& handler);

 private:
  struct Client {
    OwnedFd fd;
    std::string input;
  };

  std::filesystem::path path_;
  OwnedFd listener_;
  std::vector<Client> clients_;
};
