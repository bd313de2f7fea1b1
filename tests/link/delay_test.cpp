/*
 * Checks SharedUtils::DelayMs against test clocks that stand in for the current clock while they
 * live. A requested time is slept and added to the count, and zero or a negative request returns
 * without any sleep. A clock whose sleeps come back early shows that the delay keeps sleeping
 * until the full time has passed.
 */
#include "link/delay.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/fake_clock.h"

namespace {

TEST(DelayMs, SleepsTheRequestedTime) {
  FakeClock clock;
  const int64_t start = clock.ms;
  SharedUtils::DelayMs(250);
  EXPECT_EQ(clock.ms - start, 250);
  EXPECT_EQ(clock.sleeps, std::vector<int64_t>{250});
}

TEST(DelayMs, ZeroOrLessReturnsAtOnce) {
  FakeClock clock;
  const int64_t start = clock.ms;
  SharedUtils::DelayMs(0);
  SharedUtils::DelayMs(-5);
  EXPECT_EQ(clock.ms, start);
  EXPECT_TRUE(clock.sleeps.empty());
}

// A clock whose sleeps come back after half the time asked for.
class ShortSleepClock final : public IClock {
 public:
  ShortSleepClock() { Clock::SetCurrent(this); }
  ~ShortSleepClock() override { Clock::SetCurrent(nullptr); }
  int64_t MonotonicMs() override { return ms; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  // The sleep always moves the count forward by at least 1, because a request of 1 would otherwise
  // halve to 0 and the delay could never end.
  void SleepMs(int64_t asked) override { ms += std::max<int64_t>(1, asked / 2); }
  int64_t ms = -40;  // the count may be anywhere, negative included
};

TEST(DelayMs, SleepsAgainUntilTheTimeHasPassed) {
  ShortSleepClock clock;
  SharedUtils::DelayMs(10);
  // Starting at -40, the delay must reach -30, which is exactly 10 ms later, so the count's sign
  // plays no part in the deadline.
  EXPECT_EQ(clock.ms, -30);
}

}  // namespace
