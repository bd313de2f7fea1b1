#pragma once

#include <atomic>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/signal_event.h"
#include "serial/com_types.h"

class TCustomComPort;
class MainThreadCalls;
class SerialDevice;

// The event thread of an open device of a port: waits for the device's events and hands each
// wake-up to the port's dispatch, on this thread or on the main thread as the port's SyncMethod
// says. Created running by Open, stopped and freed by Close; the port owns it. A port that keeps
// its lines keeps each line's device and thread: the thread hands on its wake-ups only while its
// line is the one in use (the port says so) and lets the others pass. A handler's exception, a
// read failure or a failed wait (a hang-up) ends the thread; the exception is held here and shown
// nowhere, and the port's OnLineLost is called as the thread ends while its line is in use.
class TComThread {
 public:
  // Sets the device's event mask from the port's Events and starts the thread.
  TComThread(TCustomComPort& port, SerialDevice& device, std::shared_ptr<MainThreadCalls> calls);
  // Stops the thread.
  ~TComThread();
  TComThread(const TComThread&) = delete;
  TComThread& operator=(const TComThread&) = delete;

  // Signals the stop event, yields once, and waits for the thread to end, serving the calls it
  // hands to the main thread meanwhile. Main thread.
  void Stop();

  // The thread has ended (stopped or failed).
  bool Finished() const { return finished_; }
  // What ended the thread when it was not stopped; null while running or when stopped.
  std::exception_ptr Failure() const;
  std::string FailureText() const;
  // The events of the last wake-up.
  TComEvents LastEvents() const;
  bool IsEventThread() const { return std::this_thread::get_id() == thread_.get_id(); }
  // The event mask the thread set on its device.
  std::uint32_t Mask() const { return mask_; }
  // Tells this thread's wake-ups apart from those of the port's other threads, past and present.
  std::uint64_t Serial() const { return serial_; }

 private:
  void Execute();
  void Dispatch(TComEvents events);

  TCustomComPort& port_;
  SerialDevice& device_;
  std::shared_ptr<MainThreadCalls> calls_;
  const std::uint32_t mask_;
  const std::uint64_t serial_;
  SignalEvent stop_;
  std::atomic<bool> stopping_{false};  // stop_ is set: no system call to look at it
  std::atomic<bool> finished_{false};
  std::atomic<std::uint16_t> lastEvents_{0};
  mutable std::mutex failureMutex_;
  std::exception_ptr failure_;
  std::thread thread_;
};

namespace ComEventMask {

// The device event bits of a set of events, and back.
std::uint32_t FromEvents(TComEvents events);
TComEvents ToEvents(std::uint32_t mask);

}  // namespace ComEventMask
