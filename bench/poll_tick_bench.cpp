// One tick of the status poll with a recipe running in an emulated rectifier, offscreen: the main
// window, its objects tree and a recipe window bound to the rectifier, the rectifier answering
// "Info" with its state, the remaining time, the three charges and eight channel readings. Reports
// the main thread's CPU time per tick (the tick's exchanges and everything the windows do with
// the answers, painting included) beside the wall time, which includes the line, and how often
// the recipe window showed its fields per tick.
//
//   build/rel/bench/kestrum_bench --benchmark_filter=PollTick
#include <benchmark/benchmark.h>

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/offscreen_program.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

void BM_PollTick(benchmark::State& state) {
  const OffscreenProgram program;
  BenchFolder folder;
  std::vector<std::string> options = {"--time-scale", "50", "--flash", "QMeter=on"};
  for (int k = 0; k < 8; ++k)
    options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                ",V,1." + std::to_string(k)});
  EmulatorChild emulator(folder.path(), options);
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
    form.ActionsUpdate();
    form.Execute(TCriticalAction::ConnectAllAction);
    rectifier.FlashData.DacType = "AD7237";
    rectifier.FlashData.QMeter = true;

    const std::filesystem::path file = folder.path() / "Long.vorn";
    std::ofstream(file, std::ios::binary) << OffscreenProgram::LongRecipe(1);
    main.OpenRecipeFile(file.string());
    QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
    main.MdiArea()->setActiveSubWindow(sub);
    auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
    QCoreApplication::processEvents();
    // The idle updates a user's clicks come between enable Download, then Run.
    form.ActionsUpdate();
    main.Action(TCriticalAction::DownloadCmd)->trigger();
    form.ActionsUpdate();
    main.Action(TCriticalAction::RunCmd)->trigger();
    QCoreApplication::processEvents();
    if (!rectifier.Connected || rectifier.RunState != Running)
      state.SkipWithError("the recipe does not run");

    double tick = 0;
    double events = 0;
    const int showsBefore = recipe->ShowCount();
    for (auto _ : state) {
      form.PollIndex = 0;
      const double start = OffscreenProgram::ThreadCpuSeconds();
      form.TaskTimerActionExecute();
      const double ticked = OffscreenProgram::ThreadCpuSeconds();
      QCoreApplication::processEvents();
      tick += ticked - start;
      events += OffscreenProgram::ThreadCpuSeconds() - ticked;
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["main_cpu_us"] = (tick + events) / iterations * 1e6;
    state.counters["tick_cpu_us"] = tick / iterations * 1e6;
    state.counters["events_cpu_us"] = events / iterations * 1e6;
    state.counters["shows_per_tick"] = (recipe->ShowCount() - showsBefore) / iterations;
    main.Form().ExitClick();
  }
}

}  // namespace

BENCHMARK(BM_PollTick)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
