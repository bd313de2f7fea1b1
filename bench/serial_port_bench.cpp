// Round trip and idle cost of the serial port with the system's settings on a pseudo-terminal
// pair whose far end echoes every byte.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=Serial
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

#include "bench/bench_folder.h"
#include "bench/sample_stats.h"
#include "platform/program_folder.h"
#include "platform/pty_pair.h"
#include "serial/com_data_packet.h"
#include "serial/com_port.h"
#include "serial/communication_port.h"

namespace fs = std::filesystem;

namespace {

const std::string Command = "RunStatus\r";

// A program folder of its own with an echoing pair linked as COM1.
class EchoLine {
 public:
  EchoLine() : pair_("COM1") {
    pair_.SetOnReceive([this](std::string_view bytes) { pair_.Write(bytes); });
  }
  PtyPair& Pair() { return pair_; }

 private:
  BenchFolder folder_;  // first: the pair links itself into its ports/
  PtyPair pair_;
};

// The communication window's port and cutter; OnPacket wakes the waiting thread.
class Station {
 public:
  explicit Station(TComEvents events) {
    CommunicationPort::LoadLayout(port, cutter);
    cutter.SetStopString("\r");
    port.SetEvents(events);
    cutter.OnPacket = [this](TComDataPacket&, const std::string&) {
      std::lock_guard lock(mutex_);
      ++packets_;
      arrived_.notify_one();
    };
    port.Open();
  }
  ~Station() { port.Close(); }

  void WaitForPacket(long count) {
    std::unique_lock lock(mutex_);
    arrived_.wait(lock, [&] { return packets_ >= count; });
  }

  TComPort port;
  TComDataPacket cutter;

 private:
  std::mutex mutex_;
  std::condition_variable arrived_;
  long packets_ = 0;
};

void ReportPercentiles(benchmark::State& state, const std::vector<double>& microseconds) {
  state.counters["median_us"] = SampleStats::Percentile(microseconds, 0.5);
  state.counters["p99_us"] = SampleStats::Percentile(microseconds, 0.99);
}

using SampleStats::Seconds;

void BM_SerialRoundTrip(benchmark::State& state) {
  EchoLine line;
  Station station({evRxChar, evTxEmpty});
  std::vector<double> samples;
  long expected = 0;
  for (auto _ : state) {
    double start = Seconds(CLOCK_MONOTONIC);
    station.port.WriteStr(Command);
    station.WaitForPacket(++expected);
    samples.push_back((Seconds(CLOCK_MONOTONIC) - start) * 1e6);
  }
  ReportPercentiles(state, samples);
}

// The same echo with nothing but a raw descriptor on the terminal: the floor of any round trip.
void BM_SerialBareEcho(benchmark::State& state) {
  EchoLine line;
  // The pair's terminal is raw from the start.
  int fd = open(line.Pair().TerminalPath().c_str(), O_RDWR | O_NOCTTY);
  std::vector<double> samples;
  char buffer[64];
  for (auto _ : state) {
    double start = Seconds(CLOCK_MONOTONIC);
    if (write(fd, Command.data(), Command.size()) != static_cast<ssize_t>(Command.size()))
      state.SkipWithError("write failed");
    std::size_t got = 0;
    while (got < Command.size()) {
      pollfd entry{fd, POLLIN, 0};
      poll(&entry, 1, -1);
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n <= 0)
        break;
      got += static_cast<std::size_t>(n);
    }
    samples.push_back((Seconds(CLOCK_MONOTONIC) - start) * 1e6);
  }
  close(fd);
  ReportPercentiles(state, samples);
}

// CPU time of the process (the event thread and the far end's reader, both waiting) while the
// port is open and idle for 2 s and the benchmark thread sleeps.
void BM_SerialIdle(benchmark::State& state) {
  EchoLine line;
  TComEvents events = state.range(0) ? AllComEvents : TComEvents{evRxChar, evTxEmpty};
  Station station(events);
  for (auto _ : state) {
    double cpu = Seconds(CLOCK_PROCESS_CPUTIME_ID);
    std::this_thread::sleep_for(std::chrono::seconds(2));
    state.counters["cpu_ms_per_s"] = (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu) * 1000 / 2;
  }
}

}  // namespace

BENCHMARK(BM_SerialRoundTrip)->Iterations(20000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialBareEcho)->Iterations(20000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SerialIdle)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
