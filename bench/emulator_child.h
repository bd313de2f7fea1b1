#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

// kestrum-rectifier on a port of the folder (COM1 unless named), as a process of its own, until
// the benchmark ends. The constructor returns once the port is served.
class EmulatorChild {
 public:
  EmulatorChild(const std::filesystem::path& home, const std::vector<std::string>& options,
                const std::string& port = "COM1") {
    std::vector<std::string> arguments = {KESTRUM_RECTIFIER_PATH, "--port", port, "--home",
                                          home.string()};
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    std::string ready;
    for (char c; read(output[0], &c, 1) == 1 && c != '\n';)
      ready += c;
    close(output[0]);
    if (failed != 0 || ready.rfind("ready " + port + " ", 0) != 0)
      throw std::runtime_error("the emulator did not start");
  }
  ~EmulatorChild() {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  EmulatorChild(const EmulatorChild&) = delete;
  EmulatorChild& operator=(const EmulatorChild&) = delete;

 private:
  pid_t pid_ = -1;
};
