// The station at scale: the main window polling 32 rectifiers on 4 multi-drop lines (COM1 to
// COM4, units 01 to 08 on each, every line an emulator process of its own), offscreen. Each
// rectifier is connected and runs a recipe downloaded from its own recipe window, which is
// on-line; every fourth window shows its Scope page. The task timer's tick is driven as the timer
// drives it: the poll step, then the event loop runs once (the windows' coalesced shows, the
// painting, and the main window's idle update before the loop would wait).
//
// Reports the main thread's CPU per tick (mean and 99th percentile) and per rectifier talked to,
// how often each recipe window showed its fields and how many paint events its widgets got per
// tick, the main thread's CPU of one bare "RunStatus" exchange on the same lines measured after
// the ticks, the CPU per rectifier and tick as a multiple of that exchange
// (`rect_tick_per_bare_exchange`, the figure to compare between machines), and the memory after
// the warm-up and after the measured ticks. range(0) is the order the windows were opened in, which
// the poll follows: 0 line by line (the port changes line 4 times a cycle), 1 across the lines
// (every tick changes line).
//
//   build/rel/bench/kestrum_bench --benchmark_filter=StationScale
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTimer>
#include <algorithm>
#include <array>
#include <bitset>
#include <cstdint>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <unordered_map>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "bench/allocation_counter.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/offscreen_program.h"
#include "bench/sample_stats.h"
#include "link/exchange.h"
#include "link/net_form.h"
#include "link/net_listener.h"
#include "link/rectifier.h"
#include "platform/prompter.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

constexpr int Lines = 4;
constexpr int UnitsPerLine = 8;
constexpr int Rectifiers = Lines * UnitsPerLine;
// One tick per recipe window, then the tick that closes the cycle.
constexpr int TicksPerCycle = Rectifiers + 1;
constexpr int WarmUpCycles = 2;
constexpr int MeasuredCycles = 31;  // 1023 ticks
constexpr int BareExchanges = 1000;
// The recipe window's Scope page, where the poll also reads the scope.
constexpr int ScopePage = 3;

std::string PortOfLine(int line) {
  return "COM" + std::to_string(line + 1);
}

// Net addresses as the units answer to them: "01" to "08".
std::string AddressOfUnit(int unit) {
  return {'0', static_cast<char>('1' + unit)};
}

// The emulator options of one line: its clock ten times real time, so that the remaining time
// and the charges move from tick to tick, and eight units with a charge meter and eight sampler
// inputs each, every unit with a serial number of its own.
std::vector<std::string> LineOptions(int line) {
  std::vector<std::string> options = {"--time-scale", "10"};
  for (int unit = 0; unit < UnitsPerLine; ++unit) {
    if (unit > 0)
      options.push_back("--unit");
    options.insert(options.end(),
                   {"--address", AddressOfUnit(unit), "--serial",
                    std::to_string(10001 + line * UnitsPerLine + unit), "--flash", "QMeter=on"});
    for (int k = 0; k < 8; ++k)
      options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                  ",V,1." + std::to_string(k)});
  }
  return options;
}

// Which units the engine talked to: every request line that went out is put down under its port
// and net address, and counted.
class TalkCounter final : public INetListener {
 public:
  explicit TalkCounter(TNetForm& net) : net_(net) { net_.AddListener(*this); }
  ~TalkCounter() override { net_.RemoveListener(*this); }
  TalkCounter(const TalkCounter&) = delete;
  TalkCounter& operator=(const TalkCounter&) = delete;

  void Restart() {
    units_.reset();
    requests_ = 0;
  }
  const std::bitset<Rectifiers>& Units() const { return units_; }
  int Requests() const { return requests_; }

 private:
  void SendFinished() override {
    ++requests_;
    // "COM1" to "COM4", and a request line that starts ":01" to ":08".
    const std::string& port = net_.ComPort().Port();
    const std::string& request = net_.LastRequestLine;
    if (port.size() != 4 || request.size() < 3 || request[0] != ':' || request[1] != '0')
      return;
    const int line = port[3] - '1';
    const int unit = request[2] - '1';
    if (line >= 0 && line < Lines && unit >= 0 && unit < UnitsPerLine)
      units_.set(static_cast<std::size_t>(line * UnitsPerLine + unit));
  }

  TNetForm& net_;
  std::bitset<Rectifiers> units_;
  int requests_ = 0;
};

// Answers every box with its default button and counts them: none may come while the station
// polls.
class CountingPrompter final : public IPrompter {
 public:
  CountingPrompter() { Prompter::SetCurrent(this); }
  ~CountingPrompter() override { Prompter::SetCurrent(nullptr); }
  CountingPrompter(const CountingPrompter&) = delete;
  CountingPrompter& operator=(const CountingPrompter&) = delete;

  MessageButton Message(const MessageRequest& request) override {
    ++boxes;
    return Prompter::DefaultAnswer(request);
  }
  void Beep() override {}

  int boxes = 0;
};

// Counts the paint events the program's widgets get, and those of each recipe window's widgets
// (the window and everything inside it), as an application-wide event filter.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(const std::vector<MDIChildWindow*>& windows) {
    for (std::size_t w = 0; w < windows.size(); ++w)
      windowIndex_[windows[w]] = w;
    perWindow_.resize(windows.size());
    QCoreApplication::instance()->installEventFilter(this);
  }
  ~PaintCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;

  void Restart() {
    all_ = 0;
    std::fill(perWindow_.begin(), perWindow_.end(), 0);
  }
  int All() const { return all_; }
  const std::vector<int>& PerWindow() const { return perWindow_; }

 protected:
  bool eventFilter(QObject* target, QEvent* event) override {
    if (event->type() != QEvent::Paint)
      return false;
    ++all_;
    for (QObject* object = target; object != nullptr; object = object->parent()) {
      const auto found = windowIndex_.find(object);
      if (found != windowIndex_.end()) {
        ++perWindow_[found->second];
        break;
      }
    }
    return false;
  }

 private:
  std::unordered_map<const QObject*, std::size_t> windowIndex_;
  std::vector<int> perWindow_;
  int all_ = 0;
};

// The program's memory as the system and the heap see it.
struct MemoryReading {
  double residentKiB = 0;  // resident set size
  double liveBlocks = 0;   // blocks from operator new not yet deleted
  double heapKiB = 0;      // bytes malloc has handed out and not got back
};

MemoryReading ReadMemory() {
  MemoryReading reading;
  std::ifstream statm("/proc/self/statm");
  double size = 0, resident = 0;
  statm >> size >> resident;
  reading.residentKiB = resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024;
  reading.liveBlocks = static_cast<double>(AllocationCounter::Live());
  reading.heapKiB = static_cast<double>(mallinfo2().uordblks) / 1024;
  return reading;
}

// Lets the event loop run once as it does after a tick: what the tick posted (the recipe
// windows' shows, repaints and their painting), then the pass before the loop would wait for
// the next event, in which the main window updates its actions. The wake-up keeps that pass from
// waiting. Kept out of line so that a profile (callgrind --toggle-collect) shows it apart.
[[gnu::noinline]] void RunEventLoopOnce() {
  QCoreApplication::processEvents();
  QAbstractEventDispatcher::instance()->wakeUp();
  QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

using SampleStats::Mean;

double Percentile99(const std::vector<double>& samples) {
  return SampleStats::Percentile(samples, 0.99);
}

// One measured tick.
struct TickSample {
  double tickCpu = 0;      // the poll step, seconds
  double eventsCpu = 0;    // the event loop after it, seconds
  int talkedTo = 0;        // rectifiers the tick sent a request to
  int requests = 0;        // request lines it sent
  int shows = 0;           // recipe windows' shows, all windows
  int mostShows = 0;       // the most shows of one window
  int paints = 0;          // paint events, every widget of the program
  int windowPaints = 0;    // paint events of the recipe windows' widgets
  int windowsPainted = 0;  // recipe windows that got any
};

// The rectifier numbers in the order their windows open: line by line, or across the lines.
std::vector<int> WindowOrder(bool acrossLines) {
  std::vector<int> order;
  for (int i = 0; i < Rectifiers; ++i) {
    const int line = acrossLines ? i % Lines : i / UnitsPerLine;
    const int unit = acrossLines ? i / Lines : i % UnitsPerLine;
    order.push_back(line * UnitsPerLine + unit + 1);
  }
  return order;
}

// The station: the rectifiers in the objects tree, connected, each with its recipe window,
// downloaded and running. The rectifiers in number order.
std::vector<TRectifier*> SetUpStation(KestrumFormWindow& main, const BenchFolder& folder,
                                      bool acrossLines) {
  TKestrumForm& form = main.Form();
  std::vector<TRectifier*> rectifiers;
  for (int n = 1; n <= Rectifiers; ++n) {
    auto item = std::make_unique<TRectifier>();
    item->Number = static_cast<std::uint16_t>(n);
    item->PCPort = PortOfLine((n - 1) / UnitsPerLine);
    item->NetAddress = AddressOfUnit((n - 1) % UnitsPerLine);
    rectifiers.push_back(item.get());
    form.Tree().AddChild(form.Tree().RectifiersNode(), std::to_string(n) + ": Bath line",
                         std::move(item));
    rectifiers.back()->UpdateNode(3, nullptr);
  }
  main.resize(1600, 1000);
  main.show();
  form.ActionsUpdate();
  form.Execute(TCriticalAction::ConnectAllAction);
  for (TRectifier* rectifier : rectifiers) {
    // What the rectifier's parameter block would have told.
    rectifier->FlashData.DacType = "AD7237";
    rectifier->FlashData.QMeter = true;
    rectifier->FlashData.HasVin = true;
    rectifier->HasScope = true;
  }

  for (int number : WindowOrder(acrossLines)) {
    const std::filesystem::path file = folder.path() / ("Bath" + std::to_string(number) + ".vorn");
    std::ofstream(file, std::ios::binary) << OffscreenProgram::LongRecipe(number);
    main.OpenRecipeFile(file.string());
  }
  main.MdiArea()->tileSubWindows();
  const QList<QMdiSubWindow*> subs = main.MdiArea()->subWindowList();
  for (int i = 0; i < subs.size(); ++i) {
    main.MdiArea()->setActiveSubWindow(subs[i]);
    QCoreApplication::processEvents();
    // The idle updates a user's clicks come between enable Download, then Run.
    form.ActionsUpdate();
    main.Action(TCriticalAction::DownloadCmd)->trigger();
    form.ActionsUpdate();
    main.Action(TCriticalAction::RunCmd)->trigger();
    if (i % 4 == 3)
      qobject_cast<MDIChildWindow*>(subs[i]->widget())
          ->Design_OnlinePageControl()
          ->setCurrentIndex(ScopePage);
    QCoreApplication::processEvents();
  }
  return rectifiers;
}

int RunningCount(const std::vector<TRectifier*>& rectifiers) {
  return static_cast<int>(std::count_if(rectifiers.begin(), rectifiers.end(), [](auto* r) {
    return r->Connected && r->RunState == Running;
  }));
}

// One measured tick: the poll step and the event loop after it, timed apart. Kept out of line,
// so that a profile can collect these ticks alone (callgrind
// --toggle-collect='(anonymous namespace)::MeasuredTick*'), without the warm-up.
[[gnu::noinline]] TickSample MeasuredTick(TKestrumForm& form) {
  const double start = OffscreenProgram::ThreadCpuSeconds();
  form.TaskTimerTimer();
  const double ticked = OffscreenProgram::ThreadCpuSeconds();
  RunEventLoopOnce();
  const double done = OffscreenProgram::ThreadCpuSeconds();
  TickSample sample;
  sample.tickCpu = ticked - start;
  sample.eventsCpu = done - ticked;
  return sample;
}

void ReportTicks(benchmark::State& state, const std::vector<TickSample>& samples) {
  std::vector<double> total, perRectifier;
  double tick = 0, events = 0, requests = 0, shows = 0, paints = 0, windowPaints = 0,
         windowsPainted = 0;
  int mostShows = 0;
  for (const TickSample& sample : samples) {
    total.push_back((sample.tickCpu + sample.eventsCpu) * 1e6);
    if (sample.talkedTo > 0)
      perRectifier.push_back(total.back() / sample.talkedTo);
    tick += sample.tickCpu;
    events += sample.eventsCpu;
    requests += sample.requests;
    shows += sample.shows;
    paints += sample.paints;
    windowPaints += sample.windowPaints;
    windowsPainted += sample.windowsPainted;
    mostShows = std::max(mostShows, sample.mostShows);
  }
  const auto ticks = static_cast<double>(samples.size());
  state.counters["main_cpu_us"] = Mean(total);
  state.counters["main_cpu_p99_us"] = Percentile99(total);
  state.counters["tick_cpu_us"] = tick / ticks * 1e6;
  state.counters["events_cpu_us"] = events / ticks * 1e6;
  state.counters["rect_tick_cpu_us"] = Mean(perRectifier);
  state.counters["rect_tick_cpu_p99_us"] = Percentile99(perRectifier);
  state.counters["rect_cycle_cpu_us"] =
      (tick + events) * 1e6 / (ticks / TicksPerCycle) / Rectifiers;
  state.counters["requests_per_tick"] = requests / ticks;
  state.counters["shows_per_tick"] = shows / ticks;
  state.counters["shows_window_tick"] = shows / ticks / Rectifiers;
  state.counters["shows_window_max"] = mostShows;
  state.counters["paints_tick"] = paints / ticks;
  state.counters["paints_window_tick"] = windowPaints / ticks / Rectifiers;
  state.counters["windows_painted_tick"] = windowsPainted / ticks;
}

void ReportMemory(benchmark::State& state, const MemoryReading& warm, const MemoryReading& end) {
  state.counters["rss_warm_kib"] = warm.residentKiB;
  state.counters["rss_end_kib"] = end.residentKiB;
  state.counters["rss_growth_kib"] = end.residentKiB - warm.residentKiB;
  state.counters["live_warm"] = warm.liveBlocks;
  state.counters["live_end"] = end.liveBlocks;
  state.counters["live_growth"] = end.liveBlocks - warm.liveBlocks;
  state.counters["heap_warm_kib"] = warm.heapKiB;
  state.counters["heap_end_kib"] = end.heapKiB;
  state.counters["heap_growth_kib"] = end.heapKiB - warm.heapKiB;
}

// One "RunStatus" question and answer with the first unit of COM1, from taking the port to giving
// it back; true when answered. Kept out of line, so that a profile (callgrind
// --toggle-collect='(anonymous namespace)::BareExchange*') counts it apart as the ticks' anchor.
[[gnu::noinline]] bool BareExchange(TNetForm& net) {
  TExchange exchange(net, "RunStatus", PortOfLine(0), AddressOfUnit(0));
  return exchange.AskLine("RunStatus", 500).line.has_value();
}

// Main-thread CPU of one bare exchange, in microseconds.
std::vector<double> BareExchangeCpu(TNetForm& net) {
  std::vector<double> cpu;
  cpu.reserve(BareExchanges);
  for (int i = 0; i < BareExchanges + 10; ++i) {
    const double start = OffscreenProgram::ThreadCpuSeconds();
    const bool answered = BareExchange(net);
    // The first few reopen the port on its line and are left out.
    if (i >= 10 && answered)
      cpu.push_back((OffscreenProgram::ThreadCpuSeconds() - start) * 1e6);
  }
  return cpu;
}

void BM_StationScale(benchmark::State& state) {
  const bool acrossLines = state.range(0) == 1;
  const OffscreenProgram program;
  CountingPrompter prompter;
  BenchFolder folder;
  std::vector<std::unique_ptr<EmulatorChild>> emulators;
  for (int line = 0; line < Lines; ++line)
    emulators.push_back(
        std::make_unique<EmulatorChild>(folder.path(), LineOptions(line), PortOfLine(line)));
  {
    TNetForm net;
    KestrumFormWindow main(net);
    TKestrumForm& form = main.Form();
    // The benchmark drives the tick; the timer never fires by itself.
    main.TaskTimer()->setInterval(24 * 60 * 60 * 1000);
    const std::vector<TRectifier*> rectifiers = SetUpStation(main, folder, acrossLines);
    std::vector<MDIChildWindow*> windows;
    for (QMdiSubWindow* sub : main.MdiArea()->subWindowList())
      windows.push_back(qobject_cast<MDIChildWindow*>(sub->widget()));
    if (windows.size() != Rectifiers || RunningCount(rectifiers) != Rectifiers) {
      state.SkipWithError("not every rectifier runs its recipe");
      return;
    }
    TalkCounter talk(net);
    PaintCounter paints(windows);

    // The warm-up, whole cycles from the system round on.
    form.PollIndex = 0;
    for (int i = 0; i < WarmUpCycles * TicksPerCycle; ++i) {
      form.TaskTimerTimer();
      RunEventLoopOnce();
    }
    std::vector<TickSample> samples;
    samples.reserve(MeasuredCycles * TicksPerCycle);
    std::vector<int> showsBefore(windows.size());
    std::bitset<Rectifiers> cycleUnits;
    int wholeCycles = 0;
    const int boxesBefore = prompter.boxes;
    // The communication monitor keeps up to 2000 lines and then starts afresh: empty at both
    // readings, so that they compare.
    net.Monitor().Clear();
    const MemoryReading warm = ReadMemory();

    for (auto _ : state) {
      for (std::size_t w = 0; w < windows.size(); ++w)
        showsBefore[w] = windows[w]->ShowCount();
      talk.Restart();
      paints.Restart();
      const bool cycleStarts = form.PollIndex == 0;
      TickSample sample = MeasuredTick(form);
      sample.talkedTo = static_cast<int>(talk.Units().count());
      sample.requests = talk.Requests();
      for (std::size_t w = 0; w < windows.size(); ++w) {
        const int shows = windows[w]->ShowCount() - showsBefore[w];
        sample.shows += shows;
        sample.mostShows = std::max(sample.mostShows, shows);
        sample.windowPaints += paints.PerWindow()[w];
        sample.windowsPainted += paints.PerWindow()[w] > 0 ? 1 : 0;
      }
      sample.paints = paints.All();
      samples.push_back(sample);
      if (cycleStarts)
        cycleUnits.reset();
      cycleUnits |= talk.Units();
      if (form.PollIndex == 0 && cycleUnits.all())
        ++wholeCycles;
    }

    net.Monitor().Clear();
    const MemoryReading end = ReadMemory();
    const int boxes = prompter.boxes - boxesBefore;
    const std::vector<double> exchange = BareExchangeCpu(net);

    ReportTicks(state, samples);
    state.counters["cycles_all_talked_to"] = wholeCycles;
    state.counters["still_running"] = RunningCount(rectifiers);
    state.counters["boxes"] = boxes;
    state.counters["exchange_cpu_us"] = Mean(exchange);
    state.counters["exchange_cpu_p99_us"] = Percentile99(exchange);
    // The figure that should not depend on the machine: a rectifier's share of a tick in bare
    // exchanges.
    state.counters["rect_tick_per_bare_exchange"] =
        state.counters["rect_tick_cpu_us"] / Mean(exchange);
    state.counters["rect_cycle_per_bare_exchange"] =
        state.counters["rect_cycle_cpu_us"] / Mean(exchange);
    ReportMemory(state, warm, end);
    if (boxes > 0 || RunningCount(rectifiers) != Rectifiers ||
        wholeCycles * TicksPerCycle != static_cast<int>(samples.size()))
      state.SkipWithError("the station did not poll every rectifier in every cycle");
    main.Form().ExitClick();
  }
}

}  // namespace

BENCHMARK(BM_StationScale)
    ->ArgName("across_lines")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(MeasuredCycles* TicksPerCycle)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
