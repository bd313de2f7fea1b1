// A firmware image flashed into the emulated rectifier's flash loader, the emulator run as a
// process of its own on a pseudo-terminal: the code area 0000-FFFF, all 512 blocks holding data,
// no reply delay, in each block format (loader 3.10: checked lines; 2.05: digit pairs sent one by
// one; 1.5: raw bytes, its 500 ms pause per block set to 0). Reports the time from Update to
// "IncFlashCount", the bytes each way, and what those bytes take on a real line at 19200 and
// 115200 baud (10 bits a byte).
//
//   build/rel/bench/kestrum_bench --benchmark_filter=Flash
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/transcript_records.h"
#include "flash/flash_form.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/clock.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* LoaderVersions[] = {"3.10", "2.05", "1.5"};

class NoWindow final : public IFlashFormView {
 public:
  void ShowModal() override {}
  void CloseWindow() override {}
  void Repaint() override {}
};

// The real clock, except that sleeps take no time: the raw format's pause per block is 0.
class NoSleepClock final : public IClock {
 public:
  explicit NoSleepClock(IClock& real) : real_(real) {}
  std::int64_t MonotonicMs() override { return real_.MonotonicMs(); }
  std::chrono::system_clock::time_point Now() override { return real_.Now(); }
  void SleepMs(std::int64_t) override {}

 private:
  IClock& real_;
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The bytes each way in the emulator's transcript: received lines with their CR (a raw block,
// one record of 128 bytes, has none) and sent lines with theirs.
std::pair<double, double> CountTranscript(const fs::path& file, bool rawBlocks) {
  using TranscriptRecords::ByteLength;
  double in = 0;
  double out = 0;
  for (const std::vector<std::string>& fields : TranscriptRecords::Read(file)) {
    const double bytes = ByteLength(fields[3]);
    if (fields[0] == "R")
      in += bytes + (rawBlocks && bytes == 128 ? 0 : 1);
    else if (fields[0] == "S")
      out += bytes + 1;
  }
  return {in, out};
}

void BM_FlashTransfer(benchmark::State& state) {
  const char* version = LoaderVersions[state.range(0)];
  state.SetLabel(std::string("loader ") + version);
  BenchFolder folder;
  const fs::path transcript = folder.path() / "transcript.txt";
  EmulatorChild emulator(folder.path(),
                         {"--loader-version", version, "--transcript", transcript.string()});
  ComSetup::InitPortTable();
  NoSleepClock clock(Clock::Current());
  Clock::SetCurrent(&clock);
  {
    TNetForm net;
    TRectifier rectifier;
    rectifier.Number = 1;
    rectifier.PCPort = "COM1";
    NoWindow window;
    TFlashForm form(net, window);
    // Every block holds data, none all FF.
    for (std::size_t i = 0; i < FlashMain::ImageSize; ++i)
      form.FlashImage[i] = static_cast<std::uint8_t>((i * 7 + i / 256) % 255);
    form.CodeAreaStart = 0x0000;
    form.CodeAreaEnd = 0xFFFF;

    // The loader runs and has told who it is, as when the window shows.
    form.Rectifier = &rectifier;
    const TNetForm::SettingOverride quickCommands = net.OverrideQuickCommands(false);
    form.RunOnChip();
    if (!form.EvalFlashability())
      state.SkipWithError("the loader was refused");
    const bool raw = std::string(version) == "1.5";
    // What crossed the line before the transfers is left out.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto [inBefore, outBefore] = CountTranscript(transcript, raw);

    double cpu = 0;
    double wall = 0;
    bool allTaken = true;
    for (auto _ : state) {
      const double start = CpuSeconds();
      const auto begun = std::chrono::steady_clock::now();
      allTaken = form.Transfer() && allTaken;
      wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - begun).count();
      cpu += CpuSeconds() - start;
    }
    if (!allTaken)
      state.SkipWithError("a block was not taken");

    const double iterations = static_cast<double>(state.iterations());
    // The last raw block may still be on its way to the transcript.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const auto [inAfter, outAfter] = CountTranscript(transcript, raw);
    const double in = inAfter - inBefore;
    const double out = outAfter - outBefore;
    form.RunFlash();
    const double bytes = (in + out) / iterations;
    const double line115200 = bytes * 10 / 115200;
    state.counters["transfer_s"] = wall / iterations;
    state.counters["cpu_s"] = cpu / iterations;
    state.counters["bytes_in"] = in / iterations;
    state.counters["bytes_out"] = out / iterations;
    state.counters["line_s_19200"] = bytes * 10 / 19200;
    state.counters["line_s_115200"] = line115200;
    state.counters["share_115200"] = wall / iterations / line115200;
  }
  Clock::SetCurrent(nullptr);
}

}  // namespace

BENCHMARK(BM_FlashTransfer)
    ->DenseRange(0, 2)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
