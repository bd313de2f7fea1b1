#pragma once

#include <chrono>
#include <cstdint>

// The clock and sleep the logic uses: a monotonic millisecond count (the tick count of busy-wait
// delays and time-outs), the local wall-clock time (log names, dates sent to rectifiers) and a
// sleep. Program-wide defaults are the real ones; tests install a fake.
class IClock {
 public:
  virtual ~IClock() = default;
  virtual std::int64_t MonotonicMs() = 0;
  virtual std::chrono::system_clock::time_point Now() = 0;
  virtual void SleepMs(std::int64_t ms) = 0;
};

namespace Clock {

// The program-wide clock; never null.
IClock& Current();
// Installs a clock (not owned). nullptr restores the real one.
void SetCurrent(IClock* clock);

}  // namespace Clock
