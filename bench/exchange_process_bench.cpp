// One exchange with the rectifier emulator run as a process of its own, as a station meets a real
// rectifier, against the floor of any such round trip measured in the same run:
//   - exchange_process: the engine's "RunStatus" question and its one-line answer (send, wait,
//     take) with the emulator process on COM1;
//   - echo: the raw pseudo-terminal echo, the request's bytes written to the terminal of a process
//     that only sends back what comes (bench/peers/pty_echo.cpp), then poll and read until the
//     line's CR is back: what the kernel and a process hop cost;
//   - raw_emulator: the same request line written raw (write, then poll/read to the CR) to a
//     second emulator process: the round trip without the program, so the program's own share
//     shows apart from the emulator's;
//   - exchange_in_process: the exchange with the emulator inside this process (as the tests run
//     it), on COM3.
// The four are taken in turn, sample by sample, the order turning every round, so that machine
// load falls on each alike. Reports the median and 99th percentile of each in microseconds and
// the ratios to the echo and to the raw request.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=NetExchangeProcess --benchmark_repetitions=5
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/child_process.h"
#include "bench/emulator_child.h"
#include "bench/emulator_on_pty.h"
#include "bench/sample_stats.h"
#include "link/com_setup.h"
#include "link/exchange.h"
#include "link/net_form.h"

namespace {

// A descriptor of its own on a terminal whose far end answers every request line with a line.
// The terminal is raw already (its maker set it so).
class RawLine {
 public:
  explicit RawLine(const std::string& terminal) : fd_(open(terminal.c_str(), O_RDWR | O_NOCTTY)) {}
  ~RawLine() {
    if (fd_ >= 0)
      close(fd_);
  }
  RawLine(const RawLine&) = delete;
  RawLine& operator=(const RawLine&) = delete;

  bool IsOpen() const { return fd_ >= 0; }

  // Writes the request, then polls and reads until a CR came back: the plainest round trip.
  bool RoundTrip(const std::string& request) {
    if (write(fd_, request.data(), request.size()) != static_cast<ssize_t>(request.size()))
      return false;
    char buffer[256];
    for (;;) {
      pollfd entry{fd_, POLLIN, 0};
      if (poll(&entry, 1, 1000) <= 0)
        return false;
      const ssize_t n = read(fd_, buffer, sizeof buffer);
      if (n <= 0)
        return false;
      if (std::find(buffer, buffer + n, '\r') != buffer + n)
        return true;
    }
  }

 private:
  int fd_ = -1;
};

// The echo peer: its terminal from its "ready /dev/pts/N" line.
class EchoChild {
 public:
  EchoChild() : process_({KESTRUM_PTY_ECHO_PATH}) {
    const std::optional<std::string> ready = process_.ReadLine();
    if (!ready || ready->rfind("ready ", 0) != 0)
      throw std::runtime_error("the echo peer did not start");
    terminal_ = ready->substr(6);
  }
  const std::string& TerminalPath() const { return terminal_; }

 private:
  ChildProcess process_;
  std::string terminal_;
};

double MicrosecondsNow() {
  return SampleStats::Seconds(CLOCK_MONOTONIC) * 1e6;
}

// One way of making the round trip, and its samples.
struct RoundTripKind {
  const char* name;
  std::function<bool()> once;
  std::vector<double> samples;
};

void BM_NetExchangeProcess(benchmark::State& state) {
  BenchFolder folder;
  ComSetup::InitPortTable();
  EmulatorChild emulator(folder.path(), {}, "COM1");
  EmulatorChild rawEmulator(folder.path(), {}, "COM2");
  EmulatorOnPty inProcessEmulator("COM3", UnitOptions{});
  EchoChild echoPeer;

  TNetForm net;
  TExchange exchange(net, "RunStatus", "COM1", "");
  TNetForm inProcessNet;
  TExchange inProcessExchange(inProcessNet, "RunStatus", "COM3", "");
  // The request line as the engine frames it, for the raw round trips.
  if (!exchange.AskLine("RunStatus", 500).line ||
      !inProcessExchange.AskLine("RunStatus", 500).line) {
    state.SkipWithError("the emulators do not answer");
    return;
  }
  const std::string request = net.LastRequestLine;
  RawLine echoLine(echoPeer.TerminalPath());
  RawLine emulatorLine(rawEmulator.TerminalPath());
  if (!echoLine.IsOpen() || !emulatorLine.IsOpen()) {
    state.SkipWithError("cannot open the peers' terminals");
    return;
  }

  std::array<RoundTripKind, 4> kinds = {{
      {"exchange_process", [&] { return exchange.AskLine("RunStatus", 500).line.has_value(); }, {}},
      {"echo", [&] { return echoLine.RoundTrip(request); }, {}},
      {"raw_emulator", [&] { return emulatorLine.RoundTrip(request); }, {}},
      {"exchange_in_process",
       [&] { return inProcessExchange.AskLine("RunStatus", 500).line.has_value(); },
       {}},
  }};
  std::size_t round = 0;
  for (auto _ : state) {
    for (std::size_t k = 0; k < kinds.size(); ++k) {
      RoundTripKind& kind = kinds[(round + k) % kinds.size()];
      const double start = MicrosecondsNow();
      if (!kind.once())
        state.SkipWithError((std::string(kind.name) + " failed").c_str());
      kind.samples.push_back(MicrosecondsNow() - start);
    }
    ++round;
    // The engine clears its monitor itself now and then; here, outside the samples.
    for (TNetForm* engine : {&net, &inProcessNet})
      if (engine->Monitor().LineCount() > 1000)
        engine->Monitor().Clear();
  }

  auto median = [&](std::size_t k) { return SampleStats::Percentile(kinds[k].samples, 0.5); };
  auto p99 = [&](std::size_t k) { return SampleStats::Percentile(kinds[k].samples, 0.99); };
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    state.counters[std::string(kinds[k].name) + "_median_us"] = median(k);
    state.counters[std::string(kinds[k].name) + "_p99_us"] = p99(k);
  }
  // kinds: 0 the exchange with the process, 1 the echo, 2 the raw request, 3 in process.
  state.counters["process_per_echo_median"] = median(0) / median(1);
  state.counters["process_per_echo_p99"] = p99(0) / p99(1);
  state.counters["process_per_raw_median"] = median(0) / median(2);
  state.counters["process_per_raw_p99"] = p99(0) / p99(2);
  state.counters["raw_per_echo_median"] = median(2) / median(1);
  state.counters["in_process_per_echo_median"] = median(3) / median(1);
}

}  // namespace

BENCHMARK(BM_NetExchangeProcess)->Iterations(5000)->UseRealTime()->Unit(benchmark::kMicrosecond);
