// The waveform work done on every repaint and download: compiling the step table, and the
// charges and duration the recipe window sums. Each reports its heap allocations per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/allocation_counter.h"
#include "link/rectifier.h"
#include "recipe/waveform.h"
#include "recipe/waveform_compiler.h"

namespace {

void ReportAllocations(benchmark::State& state, std::uint64_t before) {
  state.counters["allocs_per_iter"] = benchmark::Counter(
      static_cast<double>(AllocationCounter::Count() - before), benchmark::Counter::kAvgIterations);
}

// Both tracks full, every segment a short ramp, the two tracks' times interleaved: each expansion
// stops at its limit, and the merge holds codes and runs past 201 entries.
TWaveform WorstCaseTwoTracks() {
  TWaveform w;
  w.FuncType = ftCurrentRef;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i) {
    w.VoltagePoints[i] = {2 * i, (i % 2 ? 700 : -700) + i};
    w.CurrentPoints[i] = {i == 0 ? 0 : 2 * i + 1, (i % 2 ? -600 : 600) - i};
  }
  w.VoltageHigh = WaveformTrackSize - 1;
  w.CurrentHigh = WaveformTrackSize - 1;
  return w;
}

void BM_CompileTableWorstCase(benchmark::State& state) {
  const TWaveform waveform = WorstCaseTwoTracks();
  TRectifier rectifier;
  rectifier.Polarity = polBipolar;
  rectifier.FlashData.DacType = "AD7237";
  rectifier.FlashData.peControlSignals = true;
  rectifier.MaxRefc = 3000;
  const TCompileParams params = WaveformCompiler::ParamsFor(waveform, &rectifier, 450, true);
  const std::uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    TStepTable table = WaveformCompiler::CompileTable(waveform, params);
    benchmark::DoNotOptimize(table);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_CompileTableWorstCase);

// A full Current track of ramps that cross zero.
void BM_ChargeAndDuration(benchmark::State& state) {
  TWaveform waveform;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i)
    waveform.CurrentPoints[i] = {5 * i, (i % 2 ? 1 : -1) * (500 + 2 * i)};
  waveform.CurrentHigh = WaveformTrackSize - 1;
  TRectifier rectifier;
  rectifier.Polarity = polBipolar;
  rectifier.IUnit = "mA";
  const std::uint64_t before = AllocationCounter::Count();
  for (auto _ : state) {
    TChargeData charge = waveform.CalcCharge(&rectifier);
    std::int64_t duration = waveform.DurationUs();
    benchmark::DoNotOptimize(charge);
    benchmark::DoNotOptimize(duration);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ChargeAndDuration);

}  // namespace
