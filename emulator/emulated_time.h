#pragma once

#include <cstdint>

#include "platform/clock.h"

// The rectifier's own time, in microseconds since the emulator started: it runs at a multiple of
// the line clock (--time-scale), or only when told to move (--manual-clock, "advance"). Recipes
// play, dwell and accrue charge on it; replies, line gaps and idle limits use the line clock.
// Owned by the emulated line; one thread.
class EmulatedTime {
 public:
  // scale 0 means manual: time moves only by Advance.
  EmulatedTime(IClock& lineClock, double scale);

  std::int64_t NowUs() const;
  void AdvanceMs(std::int64_t ms);
  // Changes the rate from now on; the time reached so far stays.
  void SetScale(double scale);
  double scale() const { return scale_; }

 private:
  IClock& lineClock_;
  double scale_;
  std::int64_t baseUs_ = 0;
  std::int64_t baseLineMs_;
};
