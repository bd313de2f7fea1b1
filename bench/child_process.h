#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

extern char** environ;

// A program the benchmarks run as a process of their own (the rectifier emulator, the echo peer,
// the program itself at start): started with the benchmark's environment plus a few variables,
// its standard output on a pipe the benchmark reads, its standard error where the benchmark's
// goes (or nowhere). Ended by SIGTERM when the object goes, unless it ended before. Owned by the
// benchmark; one thread.
class ChildProcess {
 public:
  struct Options {
    std::vector<std::string> environment;  // "NAME=value", added to (or replacing) the inherited
    bool quiet = false;                    // standard error to /dev/null
  };

  explicit ChildProcess(std::vector<std::string> arguments) : ChildProcess(arguments, {}) {}
  ChildProcess(std::vector<std::string> arguments, const Options& options) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
      argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> variables = Environment(options.environment);
    std::vector<char*> envp;
    for (std::string& variable : variables)
      envp.push_back(variable.data());
    envp.push_back(nullptr);

    int output[2];
    if (pipe2(output, O_CLOEXEC) != 0)
      throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
    if (options.quiet)
      posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const int failed = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(output[1]);
    output_ = output[0];
    if (failed != 0) {
      close(output_);
      throw std::runtime_error("cannot start " + arguments.front());
    }
  }
  ~ChildProcess() {
    Terminate();
    close(output_);
  }
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // The next line of its standard output without the line end; nothing when it ends its output
  // or says nothing more within `timeout`.
  std::optional<std::string> ReadLine(
      std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    std::string line;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          end - std::chrono::steady_clock::now());
      pollfd entry{output_, POLLIN, 0};
      if (left.count() < 0 || poll(&entry, 1, static_cast<int>(left.count())) <= 0)
        return std::nullopt;
      char c;
      if (read(output_, &c, 1) != 1)
        return std::nullopt;
      if (c == '\n')
        return line;
      line += c;
    }
  }

  // SIGTERM, then waits for its end; its exit status (-1 when it was ended before).
  int Terminate() {
    if (pid_ <= 0)
      return -1;
    kill(pid_, SIGTERM);
    return Wait();
  }
  // Waits for its end; its exit status, or 128 plus the signal that ended it.
  int Wait() {
    if (pid_ <= 0)
      return -1;
    int status = 0;
    waitpid(std::exchange(pid_, -1), &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

 private:
  static std::vector<std::string> Environment(const std::vector<std::string>& added) {
    std::vector<std::string> variables;
    for (char** variable = environ; *variable != nullptr; ++variable) {
      const std::string text = *variable;
      const std::size_t equals = text.find('=');
      const std::string name =
          text.substr(0, equals == std::string::npos ? text.size() : equals + 1);
      bool replaced = false;
      for (const std::string& own : added)
        replaced = replaced || own.rfind(name, 0) == 0;
      if (!replaced)
        variables.push_back(text);
    }
    variables.insert(variables.end(), added.begin(), added.end());
    return variables;
  }

  pid_t pid_ = -1;
  int output_ = -1;
};
