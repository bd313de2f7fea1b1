// The command engine against an emulated rectifier on a pseudo-terminal: the time of one exchange
// beside a bare pseudo-terminal echo measured in the same run, and the CPU time the main thread
// spends waiting for a late reply or a time-out.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=Net
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/emulator_on_pty.h"
#include "bench/sample_stats.h"
#include "link/com_setup.h"
#include "link/exchange.h"
#include "link/net_form.h"
#include "platform/program_folder.h"
#include "platform/pty_pair.h"

namespace fs = std::filesystem;

namespace {

// A raw descriptor on the terminal of a pair whose far end echoes every byte.
class BareEcho {
 public:
  BareEcho() : pair_("COM2") {
    pair_.SetOnReceive([this](std::string_view bytes) { pair_.Write(bytes); });
    // The pair's terminal is raw from the start.
    fd_ = open(pair_.TerminalPath().c_str(), O_RDWR | O_NOCTTY);
  }
  ~BareEcho() {
    close(fd_);
    pair_.SetOnReceive({});
  }

  bool RoundTrip(const std::string& bytes) {
    if (write(fd_, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
      return false;
    char buffer[64];
    for (std::size_t got = 0; got < bytes.size();) {
      pollfd entry{fd_, POLLIN, 0};
      poll(&entry, 1, -1);
      ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      got += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  PtyPair pair_;
  int fd_ = -1;
};

using SampleStats::Median;
using SampleStats::Seconds;

double Percentile99(const std::vector<double>& samples) {
  return SampleStats::Percentile(samples, 0.99);
}

// One exchange (a request, the wait for its one-line answer, taking it) beside the bare echo of
// a request of the same length, sample by sample in turn.
void BM_NetExchange(benchmark::State& state) {
  BenchFolder folder;
  ComSetup::InitPortTable();
  EmulatorOnPty emulator("COM1", UnitOptions{});
  BareEcho echo;
  TNetForm net;
  TExchange exchange(net, "RunStatus", "COM1", "");

  std::vector<double> exchanges, echoes;
  for (auto _ : state) {
    double start = Seconds(CLOCK_MONOTONIC);
    if (!echo.RoundTrip("*27\r"))
      state.SkipWithError("echo failed");
    echoes.push_back((Seconds(CLOCK_MONOTONIC) - start) * 1e6);

    start = Seconds(CLOCK_MONOTONIC);
    if (!exchange.AskLine("RunStatus", 500).line)
      state.SkipWithError("no reply");
    exchanges.push_back((Seconds(CLOCK_MONOTONIC) - start) * 1e6);
    // The monitor is cleared now and then by the engine itself; keep its cost out of the
    // samples' spread by clearing it here.
    if (net.Monitor().LineCount() > 1000)
      net.Monitor().Clear();
  }
  state.counters["exchange_median_us"] = Median(exchanges);
  state.counters["exchange_p99_us"] = Percentile99(exchanges);
  state.counters["echo_median_us"] = Median(echoes);
  state.counters["ratio"] = Median(exchanges) / Median(echoes);
}

// Main-thread CPU time of one wait: a reply the rectifier sends 100 ms late (range 0), or none
// at all so that a 500 ms wait times out (range 1).
void BM_NetWaitCpu(benchmark::State& state) {
  const bool timeOut = state.range(0) == 1;
  BenchFolder folder;
  ComSetup::InitPortTable();
  UnitOptions unit;
  unit.commandDelays = {{"RunStatus", 100}};
  EmulatorOnPty emulator("COM1", unit);
  TNetForm net;
  TExchange exchange(net, "RunStatus", "COM1", "");

  std::vector<double> cpu;
  for (auto _ : state) {
    exchange.Send(timeOut ? "Dummy" : "RunStatus");
    const double start = Seconds(CLOCK_THREAD_CPUTIME_ID);
    const TReply reply = exchange.ReadLine(500);
    cpu.push_back((Seconds(CLOCK_THREAD_CPUTIME_ID) - start) * 1e3);
    if (reply.line.has_value() == timeOut)
      state.SkipWithError("unexpected outcome of the wait");
  }
  state.counters["cpu_ms_median"] = Median(cpu);
  state.counters["cpu_ms_max"] = *std::max_element(cpu.begin(), cpu.end());
}

}  // namespace

BENCHMARK(BM_NetExchange)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NetWaitCpu)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
