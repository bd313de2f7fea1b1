#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "platform/port_registration.h"
#include "platform/pseudo_terminal.h"
#include "platform/signal_event.h"

// The device at the far end of a serial line, for tests and benchmarks: a pseudo-terminal
// registered in ports/ under a port name (as the emulator registers its own), so a port opens it
// like any other. This object holds the master end, reads it continuously on its own thread and
// writes to it. The pseudo-terminal keeps its slave open, so the line stays up while the port
// closes and reopens. Owned by the test; any thread may write, the reader thread hands over what
// came.
class PtyPair {
 public:
  // Registers the terminal as `portsFolder`/`name` (default: ports/ in the program folder).
  // Throws std::runtime_error when the pair cannot be made or the name is taken.
  explicit PtyPair(std::string name, std::filesystem::path portsFolder = {});
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  const std::string& Name() const { return name_; }
  std::filesystem::path LinkPath() const { return portsFolder_ / name_; }
  std::filesystem::path TerminalPath() const { return terminal_->slavePath(); }
  // The terminal descriptor the pair keeps open.
  int TerminalDescriptor() const { return terminal_->slave(); }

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
  // then registered under the same name and read from, so the port can reopen.
  void HangUp();

 private:
  void OpenPair();
  void StartReader();
  void StopReader();
  void ReadLoop();

  std::string name_;
  std::filesystem::path portsFolder_;
  std::optional<PseudoTerminal> terminal_;
  std::optional<PortRegistration> registration_;
  SignalEvent stop_;
  std::thread reader_;
  // Shared with the reader thread, under mutex_.
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;
  std::function<void(std::string_view)> onReceive_;
};
