#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/child_process.h"

// kestrum-rectifier on a port of the folder (COM1 unless named), as a process of its own, until
// the benchmark ends. The constructor returns once the port is served.
class EmulatorChild {
 public:
  EmulatorChild(const std::filesystem::path& home, const std::vector<std::string>& options,
                const std::string& port = "COM1")
      : process_(Arguments(home, options, port)) {
    const std::optional<std::string> ready = process_.ReadLine();
    if (!ready || ready->rfind("ready " + port + " ", 0) != 0)
      throw std::runtime_error("the emulator did not start");
    terminal_ = ready->substr(ready->rfind(' ') + 1);
  }

  // The pseudo-terminal it serves, "/dev/pts/N".
  const std::string& TerminalPath() const { return terminal_; }

 private:
  static std::vector<std::string> Arguments(const std::filesystem::path& home,
                                            const std::vector<std::string>& options,
                                            const std::string& port) {
    std::vector<std::string> arguments = {KESTRUM_RECTIFIER_PATH, "--port", port, "--home",
                                          home.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    return arguments;
  }

  ChildProcess process_;
  std::string terminal_;
};
