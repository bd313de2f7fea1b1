// One tick of the status poll with a recipe running in an emulated rectifier, offscreen: the main
// window, its objects tree and a recipe window bound to the rectifier, the rectifier answering
// "Info" with its state, the remaining time, the three charges and eight channel readings. Reports
// the main thread's CPU time per tick (the tick's exchanges and everything the windows do with
// the answers, painting included) beside the wall time, which includes the line, and how often
// the recipe window showed its fields per tick.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=PollTick
#include <benchmark/benchmark.h>
#include <time.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_utils.h"
#include "recipe/device_links.h"
#include "recipe/link_types.h"
#include "recipe/out_link.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/mdi_child_window.h"
#include "recipe/wf_link.h"

namespace {

// A pulse played long enough to outlast the benchmark, then outputs 1 and 8.
const char* const LongRecipe =
    "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\nCycles=60000\r\n"
    "Precision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\nVertex=10,500\r\n"
    "Vertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n"
    "[Rectifier]\r\nNumber=1\r\n\r\n";

QApplication& Application() {
  static int argc = 1;
  static char name[] = "kestrum_bench";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QApplication application(argc, argv);
  return application;
}

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_PollTick(benchmark::State& state) {
  Application();
  BenchFolder folder;
  std::vector<std::string> options = {"--time-scale", "50", "--flash", "QMeter=on"};
  for (int k = 0; k < 8; ++k)
    options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                ",V,1." + std::to_string(k)});
  EmulatorChild emulator(folder.path(), options);
  Options = TOptions{};
  Options.ConnectAtStartup = false;
  SharedUtils::Initialization();
  ComSetup::InitPortTable();
  SharedUtils::LinkTypeList.Clear();
  WFLink::Initialization();
  DeviceLinks::Initialization();
  OutLink::Initialization();
  LinkForms::RegisterBuiltIn();
  {
    TNetForm net;
    KestrumFormWindow main(net);
    TKestrumForm& form = main.Form();
    auto item = std::make_unique<TRectifier>();
    item->Number = 1;
    item->PCPort = "COM1";
    TRectifier& rectifier = *item;
    form.Tree().AddChild(form.Tree().RectifiersNode(), "1: Bath line", std::move(item));
    rectifier.UpdateNode(3, nullptr);
    main.resize(1000, 700);
    main.show();
    form.ActionList1Update();
    form.Execute(TCriticalAction::ConnectAllAction);
    rectifier.FlashData.DacType = "AD7237";
    rectifier.FlashData.QMeter = true;

    const std::filesystem::path file = folder.path() / "Long.vorn";
    std::ofstream(file, std::ios::binary) << LongRecipe;
    main.OpenRecipeFile(file.string());
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    main.MdiArea()->setActiveSubWindow(sub);
    auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
    QCoreApplication::processEvents();
    main.Action(TCriticalAction::DownloadCmd)->trigger();
    main.Action(TCriticalAction::RunCmd)->trigger();
    QCoreApplication::processEvents();
    if (!rectifier.Connected || rectifier.RunState != Running)
      state.SkipWithError("the recipe does not run");

    double tick = 0;
    double events = 0;
    const int showsBefore = recipe->ShowCount();
    for (auto _ : state) {
      form.PollIndex = 0;
      const double start = ThreadCpuSeconds();
      form.TaskTimerActionExecute();
      const double ticked = ThreadCpuSeconds();
      QCoreApplication::processEvents();
      tick += ticked - start;
      events += ThreadCpuSeconds() - ticked;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["main_cpu_us"] = (tick + events) / iterations * 1e6;
    state.counters["tick_cpu_us"] = tick / iterations * 1e6;
    state.counters["events_cpu_us"] = events / iterations * 1e6;
    state.counters["shows_per_tick"] = (recipe->ShowCount() - showsBefore) / iterations;
    main.Form().Exit1Click();
  }
  SharedUtils::LinkTypeList.Clear();
  SharedUtils::Finalization();
}

}  // namespace

BENCHMARK(BM_PollTick)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
