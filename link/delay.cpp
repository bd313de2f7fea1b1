#include "link/delay.h"

#include "platform/clock.h"
#include "platform/program_end.h"

namespace SharedUtils {

void DelayMs(std::int32_t milliseconds) {
  if (milliseconds <= 0)
    return;
  IClock& clock = Clock::Current();
  const std::int64_t start = clock.MonotonicMs();
  // Should a sleep come back early, sleep again for what is left, unless the program is ending.
  for (std::int64_t left = milliseconds; left > 0 && !ProgramEnd::CutShort();
       left = milliseconds - (clock.MonotonicMs() - start))
    clock.SleepMs(left);
}

}  // namespace SharedUtils
