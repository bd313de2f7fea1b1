#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "emulator/emulated_line.h"
#include "platform/clock.h"
#include "platform/pty_pair.h"

// An emulated rectifier inside the benchmark's process on a pseudo-terminal linked as `name`:
// requests are answered on the pair's reader thread as they come, replies that are due later by a
// thread of its own.
class EmulatorOnPty {
 public:
  EmulatorOnPty(const std::string& name, const UnitOptions& unit)
      : line_({unit}, 1.0, Clock::Current()), pair_(name) {
    pair_.SetOnReceive([this](std::string_view bytes) {
      std::string out;
      {
        std::lock_guard lock(mutex_);
        line_.Receive(bytes);
        line_.Poll();
        out = line_.TakeOutput();
      }
      changed_.notify_one();
      if (!out.empty())
        pair_.Write(out);
    });
    later_ = std::thread([this] { ServeLater(); });
  }
  ~EmulatorOnPty() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    changed_.notify_one();
    later_.join();
    pair_.SetOnReceive({});
  }
  EmulatorOnPty(const EmulatorOnPty&) = delete;
  EmulatorOnPty& operator=(const EmulatorOnPty&) = delete;

 private:
  void ServeLater() {
    std::unique_lock lock(mutex_);
    while (!stop_) {
      line_.Poll();
      std::string out = line_.TakeOutput();
      if (!out.empty()) {
        lock.unlock();
        pair_.Write(out);
        lock.lock();
        continue;
      }
      if (std::optional<std::int64_t> due = line_.NextDueMs())
        changed_.wait_for(lock, std::chrono::milliseconds(std::max<std::int64_t>(
                                    0, *due - Clock::Current().MonotonicMs())));
      else
        changed_.wait(lock);
    }
  }

  std::mutex mutex_;
  std::condition_variable changed_;
  bool stop_ = false;
  EmulatedLine line_;
  PtyPair pair_;
  std::thread later_;
};
