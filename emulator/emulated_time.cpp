/*
 * Keeps rectifier time as a base plus line-clock time scaled since the last rebase; a scale of
 * zero or below freezes it between advances.
 */
#include "emulator/emulated_time.h"

#include <cmath>

EmulatedTime::EmulatedTime(IClock& lineClock, double scale)
    : lineClock_(lineClock), scale_(scale), baseLineMs_(lineClock.MonotonicMs()) {}

std::int64_t EmulatedTime::NowUs() const {
  if (scale_ <= 0)
    return baseUs_;
  // At scale 4, 250 ms of line time adds 1,000,000 microseconds.
  double runUs = static_cast<double>(lineClock_.MonotonicMs() - baseLineMs_) * 1000.0 * scale_;
  return baseUs_ + static_cast<std::int64_t>(std::floor(runUs));
}

void EmulatedTime::AdvanceMs(std::int64_t ms) {
  if (ms > 0)
    baseUs_ += ms * 1000;
}

void EmulatedTime::SetScale(double scale) {
  baseUs_ = NowUs();
  baseLineMs_ = lineClock_.MonotonicMs();
  scale_ = scale;
}
