// A long run of the station, offscreen, for the record of what it holds over time: the main
// window polls one running rectifier (the emulator as a process of its own) on its own task
// timer, and the recipe window samples eight channels into the workbook store once a second,
// saved as the program saves it. Every sampling interval it prints one line: the minutes run,
// the resident memory, the open descriptors, the sample rows written, the polls the emulator
// answered and the workbook's size; at the end the figures once settled and at the end, and an
// exit status 1 when more descriptors are open at the end than once settled. scripts/soak.sh
// builds and runs it.
//
//   kestrum_soak [--minutes N] [--every SECONDS]
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/sample_saves.h"
#include "app/ui/kestrum_form_window.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/offscreen_program.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/rectifier_info.h"
#include "platform/xlsx_store.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

namespace fs = std::filesystem;

struct Settings {
  double minutes = 15;
  int everySeconds = 30;
};

Settings ReadArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--minutes")
      settings.minutes = std::stod(argv[i + 1]);
    else if (option == "--every")
      settings.everySeconds = std::stoi(argv[i + 1]);
    else
      throw std::runtime_error("unknown option " + option);
  }
  return settings;
}

// The resident memory in KiB, from the kernel's view of this process.
long ResidentKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0)
      return std::stol(line.substr(6));
  return -1;
}

long OpenDescriptors() {
  return static_cast<long>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

// The requests the emulator received, from its transcript.
long PollsAnswered(const fs::path& transcript) {
  std::ifstream in(transcript);
  long polls = 0;
  std::string line;
  while (std::getline(in, line))
    polls += line.rfind("R\t", 0) == 0;
  return polls;
}

// A current pulse played far longer than any soak (10^8 periods of 20 ms) on rectifier 1.
std::string SoakRecipe() {
  return "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
         "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\n"
         "Cycles=100000000\r\nPrecision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\n"
         "Vertex=10,500\r\nVertex=10,-500\r\nVertex=20,-500\r\n\r\n"
         "[Rectifier]\r\nNumber=1\r\n\r\n";
}

int Soak(const Settings& settings) {
  BenchFolder folder;
  const OffscreenProgram program;
  std::vector<std::string> options = {"--transcript", (folder.path() / "transcript.txt").string()};
  for (int k = 0; k < 8; ++k)
    options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                ",V,1." + std::to_string(k)});
  EmulatorChild emulator(folder.path(), options, "COM6");

  TOptionsNetSettings netSettings;
  TNetForm net;
  net.SetSettings(&netSettings);
  XlsxStore store(folder.path() / "Samples");
  QTimer sampleSaves;
  QObject::connect(&sampleSaves, &QTimer::timeout, [&store] { SampleSaves::Save(store, false); });
  sampleSaves.start(SampleSaves::TimerIntervalMs);
  TKestrumFormContext context;
  context.Spreadsheet = &store;
  auto main = std::make_unique<KestrumFormWindow>(net, context);
  TKestrumForm& form = main->Form();
  Options.LinkMethod = 2;  // "Always (starts Excel if necessary)"
  TRectifier& rectifier = WindowProgram::AddBathLine(form);
  main->resize(1000, 700);
  main->show();
  form.ActionList1Update();  // the deferred start-up: the task timer polls from now on
  form.Execute(TCriticalAction::ConnectAllAction);
  if (!rectifier.Connected || !RectifierInfo::GetRectifierInfo(net, rectifier) ||
      !rectifier.FlashData.HasVin) {
    std::fprintf(stderr, "kestrum_soak: the rectifier did not connect with its inputs\n");
    return 1;
  }

  // The recipe window: every channel into the workbook, a row a second; downloaded and run.
  const fs::path file = folder.path() / "Soak.vorn";
  std::ofstream(file, std::ios::binary) << SoakRecipe();
  main->OpenRecipeFile(file.string());
  QMdiSubWindow* sub = main->MdiArea()->subWindowList().value(0);
  main->MdiArea()->setActiveSubWindow(sub);
  auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
  QCoreApplication::processEvents();
  for (int k = 0; k < 8; ++k)
    recipe->XLBox(k)->click();
  recipe->Child().SetXLInterval(0);
  form.ActionList1Update();
  main->Action(TCriticalAction::DownloadCmd)->trigger();
  form.ActionList1Update();
  main->Action(TCriticalAction::RunCmd)->trigger();
  QCoreApplication::processEvents();
  if (!recipe->Child().Sampling()) {
    std::fprintf(stderr, "kestrum_soak: the recipe window does not sample\n");
    return 1;
  }

  // The record, every interval until the time is up.
  struct Point {
    double minutes;
    long rss;
    long fds;
  };
  std::vector<Point> points;
  QElapsedTimer clock;
  clock.start();
  const auto sample = [&] {
    const double minutes = static_cast<double>(clock.elapsed()) / 60000.0;
    const fs::path workbook = store.FileOf("Kestrum1");
    std::error_code error;
    const auto bytes = workbook.empty() ? 0 : fs::file_size(workbook, error);
    points.push_back({minutes, ResidentKiB(), OpenDescriptors()});
    std::printf("%7.2f min  rss %7ld KiB  fds %4ld  rows %6d  requests %7ld  workbook %9ju B  %s\n",
                minutes, points.back().rss, points.back().fds, recipe->Child().NextRow() - 6,
                PollsAnswered(folder.path() / "transcript.txt"), static_cast<std::uintmax_t>(bytes),
                rectifier.Connected ? "connected" : "LOST");
    std::fflush(stdout);
    if (minutes >= settings.minutes)
      QCoreApplication::quit();
  };
  std::printf("soak: %.1f minutes, a line every %d s, program folder %s\n", settings.minutes,
              settings.everySeconds, folder.path().c_str());
  sample();
  QTimer every;
  QObject::connect(&every, &QTimer::timeout, sample);
  every.start(settings.everySeconds * 1000);
  QCoreApplication::exec();

  // Qt lets its idle worker threads go after half a minute: the figures settle after a minute.
  const Point settled = *std::find_if(points.begin(), points.end() - 1,
                                      [](const Point& point) { return point.minutes >= 1; });
  long highest = 0;
  for (const Point& point : points)
    if (point.minutes >= settled.minutes)
      highest = std::max(highest, point.fds);
  std::printf(
      "soak: descriptors %ld at %.1f min, %ld at the end (highest %ld); resident memory %ld KiB "
      "at %.1f min, %ld KiB at the end, over %.1f minutes\n",
      settled.fds, settled.minutes, points.back().fds, highest, settled.rss, settled.minutes,
      points.back().rss, points.back().minutes);
  main->Form().Exit1Click();
  main.reset();
  SampleSaves::Save(store, true);
  return points.back().fds > settled.fds ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication application(argc, argv);
  try {
    return Soak(ReadArguments(argc, argv));
  } catch (const std::exception& error) {
    std::fprintf(stderr, "kestrum_soak: %s\n", error.what());
    return 2;
  }
}
