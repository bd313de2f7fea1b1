#pragma once

#include <signal.h>

#include <initializer_list>
#include <optional>

#include "platform/owned_fd.h"

// Turns termination signals into readable events for a poll loop: while the watch lives the
// signals are blocked and arrive on a descriptor instead. Create it before any thread starts.
// Main thread.
class SignalWatch {
 public:
  explicit SignalWatch(std::initializer_list<int> watched);
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // Readable when a signal is pending.
  int fd() const { return fd_.get(); }
  // The next pending signal, if any.
  std::optional<int> Take();
  // Whether a watched signal waits to be taken; it stays waiting. Any thread.
  bool Pending() const;

  // A write to a reader that went away fails with an error instead of ending the process.
  static void IgnoreBrokenPipes();

 private:
  sigset_t watched_{};
  sigset_t previous_{};
  OwnedFd fd_;
};
