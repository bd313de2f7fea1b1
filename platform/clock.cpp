#include "platform/clock.h"

#include <thread>

namespace Clock {
namespace {

class SystemClock final : public IClock {
 public:
  std::int64_t MonotonicMs() override {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
  std::chrono::system_clock::time_point Now() override { return std::chrono::system_clock::now(); }
  void SleepMs(std::int64_t ms) override {
    if (ms > 0)
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
};

SystemClock systemClock;
IClock* current = &systemClock;

}  // namespace

IClock& Current() { return *current; }

void SetCurrent(IClock* clock) { current = clock ? clock : &systemClock; }

}  // namespace Clock
