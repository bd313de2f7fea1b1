#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "serial/com_exception.h"
#include "tests/support/eventually.h"

// What handlers saw, in order, from any thread; a test waits for entries instead of sleeping.
class EventLog {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(mutex_);
    entries_.push_back(std::move(entry));
    changed_.notify_all();
  }
  std::vector<std::string> Entries() {
    std::lock_guard lock(mutex_);
    return entries_;
  }
  // Waits until at least `count` entries are there (false after a generous safety limit).
  bool WaitFor(std::size_t count) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, std::chrono::seconds(10),
                             [&] { return entries_.size() >= count; });
  }
  void Clear() {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> entries_;
};

// The EComPort that `action` raised; code 0 when it raised none.
template <typename Action>
EComPort Raised(Action action) {
  try {
    action();
  } catch (const EComPort& error) {
    return error;
  }
  return EComPort(0, 0, "");
}

