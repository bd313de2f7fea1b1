// The program's start against a bare Qt window's, offscreen, runs interleaved:
//   - program: from starting build/.../app/kestrum until the first request line (up to its CR)
//     arrives on COM1, where the one rectifier of its rectifiers.cfg is listed. The line is a
//     pseudo-terminal this benchmark serves itself, so the moment the line arrives is read on the
//     benchmark's own clock; nothing answers it, and SIGTERM then ends the program (not timed).
//   - bare_window: from starting bench/peers/bare_window.cpp (a QMainWindow shown) until its
//     event loop runs and it says so.
// Both start with the benchmark's environment, QT_QPA_PLATFORM=offscreen, standard error to
// /dev/null; the program with a program folder of its own (KESTRUM_HOME), kept from run to run
// as a user's is. One run of each first, not counted; then each round runs both, the order
// turning. Reports the median, the least and the most of each in milliseconds, and the ratios.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=ProgramStart --benchmark_repetitions=3
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/child_process.h"
#include "bench/sample_stats.h"
#include "platform/pty_pair.h"

namespace {

constexpr int RoundsPerRun = 10;

double MillisecondsNow() {
  return SampleStats::Seconds(CLOCK_MONOTONIC) * 1e3;
}

// COM1 of the program folder, noting when the first CR arrives.
class FirstLineWatch {
 public:
  explicit FirstLineWatch(const std::filesystem::path& home) : line_("COM1", home / "ports") {
    line_.SetOnReceive([this](std::string_view bytes) {
      if (bytes.find('\r') == std::string_view::npos)
        return;
      std::lock_guard lock(mutex_);
      if (!arrivedMs_)
        arrivedMs_ = MillisecondsNow();
      arrived_.notify_one();
    });
  }
  ~FirstLineWatch() { line_.SetOnReceive({}); }
  FirstLineWatch(const FirstLineWatch&) = delete;
  FirstLineWatch& operator=(const FirstLineWatch&) = delete;

  // When the first line arrived, on MillisecondsNow's clock; nothing within `timeout`.
  std::optional<double> Wait(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    arrived_.wait_for(lock, timeout, [this] { return arrivedMs_.has_value(); });
    return arrivedMs_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  std::optional<double> arrivedMs_;
  PtyPair line_;  // last: its reader thread stops before the rest goes
};

// Milliseconds from the program's start to its first request line; nothing when none came.
std::optional<double> ProgramToFirstLine(const std::filesystem::path& home) {
  FirstLineWatch watch(home);
  const double start = MillisecondsNow();
  ChildProcess program({KESTRUM_PROGRAM_PATH},
                       {{"QT_QPA_PLATFORM=offscreen", "KESTRUM_HOME=" + home.string()}, true});
  const std::optional<double> arrived = watch.Wait(std::chrono::seconds(20));
  program.Terminate();
  if (!arrived)
    return std::nullopt;
  return *arrived - start;
}

// Milliseconds from the bare window's start to its event loop; nothing when it did not say so.
std::optional<double> BareWindowToEventLoop() {
  const double start = MillisecondsNow();
  ChildProcess window({KESTRUM_BARE_WINDOW_PATH}, {{"QT_QPA_PLATFORM=offscreen"}, true});
  const std::optional<std::string> said = window.ReadLine(std::chrono::seconds(20));
  const double up = MillisecondsNow();
  window.Wait();
  if (said != "up")
    return std::nullopt;
  return up - start;
}

using SampleStats::Median;

void BM_ProgramStart(benchmark::State& state) {
  BenchFolder folder;
  std::ofstream(folder.path() / "rectifiers.cfg", std::ios::binary)
      << "[Rectifier]\r\nNumber=1\r\nNote=Bench\r\nPCPort=COM1\r\n";
  // The first start writes the program's files; the page cache holds both programs afterwards.
  if (!ProgramToFirstLine(folder.path()) || !BareWindowToEventLoop()) {
    state.SkipWithError("a start did not come through");
    return;
  }
  std::vector<double> program, bare;
  int round = 0;
  for (auto _ : state) {
    std::optional<double> programMs, bareMs;
    if (round++ % 2 == 0) {
      programMs = ProgramToFirstLine(folder.path());
      bareMs = BareWindowToEventLoop();
    } else {
      bareMs = BareWindowToEventLoop();
      programMs = ProgramToFirstLine(folder.path());
    }
    if (!programMs || !bareMs) {
      state.SkipWithError("a start did not come through");
      break;
    }
    program.push_back(*programMs);
    bare.push_back(*bareMs);
  }
  if (program.empty())
    return;
  state.counters["program_median_ms"] = Median(program);
  state.counters["program_min_ms"] = *std::min_element(program.begin(), program.end());
  state.counters["program_max_ms"] = *std::max_element(program.begin(), program.end());
  state.counters["bare_median_ms"] = Median(bare);
  state.counters["bare_min_ms"] = *std::min_element(bare.begin(), bare.end());
  state.counters["bare_max_ms"] = *std::max_element(bare.begin(), bare.end());
  state.counters["program_per_bare_median"] = Median(program) / Median(bare);
  state.counters["program_per_bare_min"] = *std::min_element(program.begin(), program.end()) /
                                           *std::min_element(bare.begin(), bare.end());
}

}  // namespace

BENCHMARK(BM_ProgramStart)->Iterations(RoundsPerRun)->UseRealTime()->Unit(benchmark::kMillisecond);
