#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

// The rectifier emulator (kestrum-rectifier, whose path a test program gets from its build, e.g.
// a compile definition of $<TARGET_FILE:kestrum-rectifier>) run as a child process with
// KESTRUM_HOME set to the given program folder and its output read through pipes. The destructor
// kills a child still running.
class EmulatorProcess {
 public:
  EmulatorProcess(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                  const std::filesystem::path& home);
  ~EmulatorProcess();
  EmulatorProcess(const EmulatorProcess&) = delete;
  EmulatorProcess& operator=(const EmulatorProcess&) = delete;

  // The next line the program prints, without its end; empty at the end of its output.
  std::string ReadLine();
  // Everything it wrote to stderr, once it has ended.
  std::string ReadErrors();
  void Signal(int signal);
  // Waits for the end; the exit code, or 128 + the signal that ended it.
  int Wait();

  // Runs the program to its end: exit code, output and errors.
  struct Outcome {
    int code;
    std::string output;
    std::string errors;
  };
  static Outcome Run(const std::filesystem::path& program,
                     const std::vector<std::string>& arguments, const std::filesystem::path& home);

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  int errors_ = -1;
};

// A pseudo-terminal slave opened as the application opens a port.
class PortClient {
 public:
  explicit PortClient(const std::filesystem::path& port);
  ~PortClient();
  PortClient(const PortClient&) = delete;
  PortClient& operator=(const PortClient&) = delete;

  void Write(const std::string& bytes);
  // Reads until count lines ended by CR came; the lines without their ends.
  std::vector<std::string> ReadLines(std::size_t count);

 private:
  int fd_;
  std::string pending_;
};
