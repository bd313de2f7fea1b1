#pragma once

#include <time.h>

#include <string>

#include "tests/app/window_program.h"

// The program as the main-window benchmarks run it, for the length of one benchmark: what the
// offscreen window tests set up (default settings with no connecting at start-up, the port table,
// the element types and their frames), plus the benchmarks' long recipe and CPU clock. The
// benchmark program's main has made the QApplication (offscreen). Main thread only.
class OffscreenProgram : public WindowProgram {
 public:
  // A pulse played long enough to outlast a benchmark (60000 periods of 20 ms), then outputs 1
  // and 8, bound to the rectifier with that number.
  static std::string LongRecipe(int rectifierNumber) {
    return "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
           "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\n"
           "Cycles=60000\r\nPrecision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\n"
           "Vertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
           "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n"
           "[Rectifier]\r\nNumber=" +
           std::to_string(rectifierNumber) + "\r\n\r\n";
  }

  // The CPU time the calling thread has used, in seconds: what the main thread spends, without
  // the serial event thread and the emulators.
  static double ThreadCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  }
};
