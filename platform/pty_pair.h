#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/signal_event.h"

// A pseudo-terminal pair that stands in for a serial line and the device at its far end (tests,
// benchmarks, a device emulator). Its terminal end is raw and linked into ports/ under a port
// name, so a port opens it like any other; this object holds the other end, reads it
// continuously on its own thread and writes to it. It keeps one descriptor of the terminal open,
// so the line stays up while the port closes and reopens. Unlinks itself at its end.
class PtyPair {
 public:
  // Links the terminal as `portsFolder`/`name` (default: ports/ in the program folder),
  // replacing an entry of that name. Throws std::runtime_error when the pair cannot be made.
  explicit PtyPair(std::string name, std::filesystem::path portsFolder = {});
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& Name() const { return name_; }
  std::filesystem::path LinkPath() const { return portsFolder_ / name_; }
  std::filesystem::path TerminalPath() const;
  // The terminal descriptor the pair keeps open.
  int TerminalDescriptor() const { return terminal_; }

  // Sends bytes to the port's side. False when the line is down.
  bool Write(std::string_view bytes);

  // What the port's side wrote, collected since the last Take.
  std::string Take();
  // Waits until at least `count` bytes are collected or `timeout` passes; true when they are.
  bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5));
  // Hands each received chunk to `onReceive` on the reader thread instead of collecting it
  // (an echo peer, for instance). Empty restores collecting.
  void SetOnReceive(std::function<void(std::string_view)> onReceive);

  // Drops the line as an unplugged adapter does: the port's side sees a hang-up. A fresh pair is
  // then linked under the same name and read from, so the port can reopen.
  void HangUp();

 private:
  void OpenPair();
  void ClosePair();
  void StartReader();
  void StopReader();
  void ReadLoop();

  std::string name_;
  std::filesystem::path portsFolder_;
  int controller_ = -1;  // the far end
  int terminal_ = -1;    // the port's end, kept open
  std::string terminalPath_;
  SignalEvent stop_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  std::function<void(std::string_view)> onReceive_;
};
