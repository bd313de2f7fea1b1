#pragma once

#include <time.h>

#include "tests/app/window_program.h"

// The program as the main-window benchmarks run it, for the length of one benchmark: what the
// offscreen window tests set up (default settings with no connecting at start-up, the port table,
// the element types and their frames, the long recipe), plus the benchmarks' CPU clock. The
// benchmark program's main has made the QApplication (offscreen). Main thread only.
class OffscreenProgram : public WindowProgram {
 public:
  // The CPU time the calling thread has used, in seconds: what the main thread spends, without
  // the serial event thread and the emulators.
  static double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  }
};
