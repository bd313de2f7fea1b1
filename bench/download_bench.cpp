// A recipe download into the rectifier emulator, run as a separate process on a pseudo-terminal:
// 100 waveform elements of 201 points each, quick commands on, the communication monitor
// logging every line. Reports wall time, the program's CPU time (its main and event threads:
// the emulator runs in its own process), the lines and bytes each way, the payload against the
// bytes on the wire, and the time those bytes need on a real line.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=Download
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/recipe_download.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/transcript_records.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/program_folder.h"
#include "recipe/link_owner.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/wf_link.h"

namespace fs = std::filesystem;

namespace {

constexpr int Elements = 100;

// A recipe window as its elements see it.
class BenchOwner final : public ILinkOwner {
 public:
  explicit BenchOwner(TRectifier& rectifier) : rectifier_(rectifier) {}
  TRectifier* GetRectifier() const override { return &rectifier_; }
  TNetForm* GetNet() const override { return nullptr; }
  const TObjectsTree* GetTree() const override { return nullptr; }
  IRecipeDialogs& GetDialogs() const override { return dialogs_; }
  std::uint16_t GetRectifierNumber() const override { return rectifier_.Number; }
  double GetVoc() const override { return 0; }
  bool GetOldPointTimes() const override { return false; }
  TRunState WindowRunState() override { return Passive; }
  void SetOnline(bool) override {}
  void SetChainRemainsText(const std::string&) override {}
  void SetModified(bool) override {}
  TChainDuration GetDesignDuration() const override { return {}; }
  bool GetRepeatForever() const override { return false; }
  void SetElapsedSeconds(std::int64_t) override {}
  void LinkClick(int, TStdLink&) override {}

 private:
  TRectifier& rectifier_;
  mutable IRecipeDialogs dialogs_;
};

class NoProgress final : public IDownloadProgress {
 public:
  void Begin(int) override {}
  void End() override {}
};

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// What crossed the line, from the emulator's transcript.
struct WireCount {
  double linesIn = 0, bytesIn = 0;    // the program to the rectifier
  double linesOut = 0, bytesOut = 0;  // the rectifier's answers
  double payload = 0;                 // commands and values as given
};

WireCount CountTranscript(const fs::path& file) {
  using TranscriptRecords::ByteLength;
  WireCount count;
  for (const std::vector<std::string>& fields : TranscriptRecords::Read(file)) {
    if (fields[0] == "R") {
      count.linesIn += 1;
      count.bytesIn += ByteLength(fields[3]) + 1;
      if (fields.size() > 4)
        count.payload += ByteLength(fields[4]);
    } else if (fields[0] == "S") {
      count.linesOut += 1;
      count.bytesOut += ByteLength(fields[3]) + 1;
    }
  }
  return count;
}

// 201 points, each an edge of its own: the compiled table holds 201 steps.
void FullWaveform(TWaveformLink& link) {
  TWaveform& w = link.Waveform;
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i)
    w.CurrentPoints[i] = {10 * i, (i % 2 ? 1 : -1) * (200 + 3 * i)};
  w.CurrentHigh = WaveformTrackSize - 1;
  w.ActiveParam = apCurrent;
}

// One download per iteration; range(0) is the emulator's delay before each acknowledgement.
void BM_Download(benchmark::State& state) {
  const int delayMs = static_cast<int>(state.range(0));
  BenchFolder folder;
  const fs::path transcript = folder.path() / "transcript.txt";
  std::vector<std::string> options = {"--max-links", "65535", "--transcript", transcript.string()};
  if (delayMs > 0)
    options.insert(options.end(), {"--delay", "LoadLink=" + std::to_string(delayMs)});
  EmulatorChild emulator(folder.path(), options);
  ComSetup::InitPortTable();
  TNetForm net;  // quick commands on, the monitor logging every line

  TRectifier rectifier;
  rectifier.Number = 1;
  rectifier.PCPort = "COM1";
  rectifier.SysVersion = 3.3;
  rectifier.Polarity = polBipolar;
  rectifier.FlashData.DacType = "AD7237";
  BenchOwner owner(rectifier);
  std::vector<TLinkPtr> chain;
  for (int i = 0; i < Elements; ++i) {
    chain.emplace_back(new TWaveformLink(&owner));
    FullWaveform(static_cast<TWaveformLink&>(*chain.back()));
    if (i > 0) {
      chain[i - 1]->Next = chain[i].get();
      chain[i]->Prev = chain[i - 1].get();
    }
  }
  if (!static_cast<TWaveformLink&>(*chain.front()).DownloadProblem().empty())
    state.SkipWithError("the waveform does not compile");
  TRecipeToSend recipe;
  recipe.FileName = (folder.path() / "Bench.vorn").string();
  recipe.FirstLink = chain.front().get();
  NoProgress progress;

  double cpu = 0;
  for (auto _ : state) {
    const double start = CpuSeconds();
    if (!RecipeDownload::SaveToRectifier(net, rectifier, recipe, progress))
      state.SkipWithError("the download failed");
    cpu += CpuSeconds() - start;
  }
  const double iterations = static_cast<double>(state.iterations());
  const WireCount wire = CountTranscript(transcript);
  const double bytes = (wire.bytesIn + wire.bytesOut) / iterations;
  state.counters["cpu_s"] = cpu / iterations;
  state.counters["lines_in"] = wire.linesIn / iterations;
  state.counters["bytes_in"] = wire.bytesIn / iterations;
  state.counters["lines_out"] = wire.linesOut / iterations;
  state.counters["bytes_out"] = wire.bytesOut / iterations;
  state.counters["payload_bytes"] = wire.payload / iterations;
  state.counters["wire_per_payload"] = (wire.bytesIn + wire.bytesOut) / wire.payload;
  state.counters["line_s_19200"] = bytes * 10 / 19200;
  state.counters["line_s_115200"] = bytes * 10 / 115200;
  state.counters["cpu_share_115200"] = cpu / iterations / (bytes * 10 / 115200);
}

}  // namespace

BENCHMARK(BM_Download)->Arg(0)->Arg(20)->Iterations(3)->UseRealTime()->Unit(benchmark::kSecond);
