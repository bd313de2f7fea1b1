#pragma once

#include <cstdint>

namespace SharedUtils {

// Blocks the calling thread until at least the given number of milliseconds have passed on the
// program's clock; no window events are handled meanwhile, and other threads (the serial port's
// event thread) keep running. It sleeps rather than spins. Zero or less returns at once.
void DelayMs(std::int32_t milliseconds);

}  // namespace SharedUtils
