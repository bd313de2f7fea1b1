#pragma once

// A manual-reset event that a thread can wait on with poll(): once Set it stays set until Reset.
// Any thread may set, test or reset it.
class SignalEvent {
 public:
  SignalEvent();
  ~SignalEvent();
  SignalEvent(const SignalEvent&) = delete;
  SignalEvent& operator=(const SignalEvent&) = delete;

  void Set();
  void Reset();
  bool IsSet() const;
  // Readable while the event is set.
  int Descriptor() const { return fd_; }

 private:
  int fd_;
};
