#pragma once

#include <vector>

#include "platform/clock.h"

// A clock for tests: time stands still until a test (or a sleep) moves it. Sleeping advances the
// monotonic count and the wall clock by the time slept and records it. Installs itself as the
// current clock for its lifetime.
class FakeClock final : public IClock {
 public:
  FakeClock() { Clock::SetCurrent(this); }
  ~FakeClock() override { Clock::SetCurrent(nullptr); }

  std::int64_t MonotonicMs() override { return ms; }
  std::chrono::system_clock::time_point Now() override { return now; }
  void SleepMs(std::int64_t slept) override {
    sleeps.push_back(slept);
    if (slept > 0)
      Advance(slept);
  }

  void Advance(std::int64_t by) {
    ms += by;
    now += std::chrono::milliseconds(by);
  }

  std::int64_t ms = 1000000;
  std::chrono::system_clock::time_point now{std::chrono::seconds(1767225600)};  // 2026-01-01
  std::vector<std::int64_t> sleeps;
};
