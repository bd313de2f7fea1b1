#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>

// The calls a port's event thread hands to the main thread, for ports that deliver their events
// there. The event thread queues a call and asks the application to serve the queue on the main
// thread; while the port closes, the main thread serves the queue itself as it waits for the
// event thread to end, so neither waits for the other. Shared by the port and its event thread;
// guarded by one mutex.
class MainThreadCalls : public std::enable_shared_from_this<MainThreadCalls> {
 public:
  // Event thread: runs `call` on the main thread and waits until it has finished; an exception
  // it raised is raised again here.
  void RunAndWait(std::function<void()> call);
  // Event thread: queues `call` and waits only until the main thread has taken it.
  void PostAndWaitTaken(std::function<void()> call);

  // Main thread: runs the calls queued now.
  void Serve();
  // Main thread: serves calls until `done` holds and the queue is empty. Whoever makes `done`
  // true calls Wake.
  void ServeUntil(const std::function<bool()>& done);
  void Wake();

  // Main thread, at the port's end: queued and later calls are dropped.
  void Detach();

 private:
  struct Call {
    std::function<void()> body;
    bool taken = false;
    bool finished = false;
    std::exception_ptr failure;
  };

  void Queue(const std::shared_ptr<Call>& call);
  // Takes the oldest queued call and tells its caller; mutex_ held, queue not empty.
  std::shared_ptr<Call> TakeLocked();
  void RunTaken(const std::shared_ptr<Call>& call);

  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::shared_ptr<Call>> queue_;
  bool detached_ = false;
};
