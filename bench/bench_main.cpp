// The entry of the benchmark program. It makes the one QApplication the window benchmarks use,
// offscreen whatever the environment says (the figures must not depend on a display), before
// any benchmark runs, and lets it go before the program's and Qt's statics do.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv))
    return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
