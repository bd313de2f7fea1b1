/*
 * Supplies the real clock behind IClock and a global pointer to whichever clock is installed.
 * Current reads the pointer and SetCurrent replaces it, falling back to the built-in system clock
 * on nullptr, so Current never dereferences null.
 */
#include "platform/clock.h"

#include <algorithm>
#include <thread>

#include "platform/program_end.h"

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
  // A pause of the main thread gives up when the program is to end.
  void SleepMs(std::int64_t ms) override {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // Sleeps in slices no longer than LookEvery, checking ProgramEnd::CutShort between slices:
    // with a 100 ms slice, a 250 ms pause sleeps 100, 100, then 50. A zero or negative ms puts the
    // end at or before now, so the loop never runs.
    for (auto now = std::chrono::steady_clock::now(); now < end && !ProgramEnd::CutShort();
         now = std::chrono::steady_clock::now())
      std::this_thread::sleep_for(
          std::min<std::chrono::steady_clock::duration>(end - now, LookEvery));
  }

 private:
  static constexpr std::chrono::milliseconds LookEvery{ProgramEnd::LookEveryMs};
};

SystemClock systemClock;
IClock* current = &systemClock;

}  // namespace

IClock& Current() {
  return *current;
}

void SetCurrent(IClock* clock) {
  // The installed clock is not owned, so it must outlive its time as current.
  current = clock ? clock : &systemClock;
}

}  // namespace Clock
