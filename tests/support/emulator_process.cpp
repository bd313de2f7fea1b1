/*
 * Starts the emulator as a child process with posix_spawn, with stdin from /dev/null and stdout
 * and stderr on two pipes whose read ends the object keeps. The child's environment is the
 * parent's with any KESTRUM_HOME entry replaced by the given home. ReadLine takes stdout byte by
 * byte, while Run drains stdout and then stderr to their end before reaping the child. Wait reaps
 * the child and clears pid_, so the destructor kills and reaps only a child not yet waited for.
 * PortClient opens a port path for reading and writing and splits what it reads into CR-ended
 * lines, keeping a partial line between calls.
 */
#include "tests/support/emulator_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

extern char** environ;

namespace {

// Loops until read returns 0 or an error, so on a pipe it returns only once every writer has
// closed its end.
std::string ReadToEnd(int fd) {
  std::string text;
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
    text.append(buffer, static_cast<std::size_t>(n));
  return text;
}

}  // namespace

EmulatorProcess::EmulatorProcess(const std::filesystem::path& program,
                                 const std::vector<std::string>& arguments,
                                 const std::filesystem::path& home) {
  int output[2], errors[2];
  if (::pipe2(output, O_CLOEXEC) != 0 || ::pipe2(errors, O_CLOEXEC) != 0)
    throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);

  std::vector<std::string> environment;
  // Copies every entry except those starting with KESTRUM_HOME=, so the child sees exactly one,
  // the given home.
  for (char** entry = environ; *entry; ++entry)
    if (std::string(*entry).rfind("KESTRUM_HOME=", 0) != 0)
      environment.emplace_back(*entry);
  environment.push_back("KESTRUM_HOME=" + home.string());
  // These pointers point into the strings of environment, which must not change until posix_spawn
  // has run.
  std::vector<char*> envp;
  for (std::string& entry : environment)
    envp.push_back(entry.data());
  envp.push_back(nullptr);

  std::vector<std::string> argv0 = {program.string()};
  argv0.insert(argv0.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& argument : argv0)
    argv.push_back(argument.data());
  argv.push_back(nullptr);

  // posix_spawn reports failure through its return value, not errno. The parent closes its write
  // ends either way, so the read ends reach end of file once the child exits.
  int failed = posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(output[1]);
  ::close(errors[1]);
  output_ = output[0];
  errors_ = errors[0];
  if (failed != 0)
    throw std::runtime_error("cannot start " + program.string());
}

// pid_ is -1 after Wait, so a child already reaped is neither killed nor waited for a second time.
EmulatorProcess::~EmulatorProcess() {
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  ::close(output_);
  ::close(errors_);
}

// Reads one byte at a time so no byte past the newline is taken from the pipe. End of output or a
// read error ends the line with what came so far.
std::string EmulatorProcess::ReadLine() {
  std::string line;
  char c;
  while (::read(output_, &c, 1) == 1 && c != '\n')
    line += c;
  return line;
}

std::string EmulatorProcess::ReadErrors() {
  return ReadToEnd(errors_);
}

void EmulatorProcess::Signal(int signal) {
  ::kill(pid_, signal);
}

int EmulatorProcess::Wait() {
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
  // Example: a child ended by SIGKILL (9) gives 137, and a normal exit with status 3 gives 3.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

EmulatorProcess::Outcome EmulatorProcess::Run(const std::filesystem::path& program,
                                              const std::vector<std::string>& arguments,
                                              const std::filesystem::path& home) {
  EmulatorProcess process(program, arguments, home);
  // Output is read to its end first, then errors, and only then is the child reaped.
  std::string output = ReadToEnd(process.output_);
  std::string errors = process.ReadErrors();
  int code = process.Wait();
  return {code, output, errors};
}

PortClient::PortClient(const std::filesystem::path& port)
    : fd_(::open(port.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC)) {
  if (fd_ < 0)
    throw std::runtime_error("cannot open " + port.string());
}

PortClient::~PortClient() {
  ::close(fd_);
}

void PortClient::Write(const std::string& bytes) {
  // A short write counts as a failure; the rest is not retried.
  if (::write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    throw std::runtime_error("write to the port failed");
}

std::vector<std::string> PortClient::ReadLines(std::size_t count) {
  std::vector<std::string> lines;
  char buffer[4096];
  while (lines.size() < count) {
    // Lines already buffered are handed out before any new read. A read returning 0 or an error
    // ends the loop early, with fewer than count lines.
    std::size_t end = pending_.find('\r');
    if (end != std::string::npos) {
      lines.push_back(pending_.substr(0, end));
      pending_.erase(0, end + 1);
      continue;
    }
    ssize_t n = ::read(fd_, buffer, sizeof buffer);
    if (n <= 0)
      break;
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
  return lines;
}
