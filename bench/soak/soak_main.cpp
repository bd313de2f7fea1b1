// A long run of the station, offscreen, for the record of what it holds over time: the main
// window polls one running rectifier (the emulator as a process of its own) on its own task
// timer, its recipe window shows the scope trace (or the on-line values) and samples eight
// channels into the workbook store once a second, saved as the program saves it; the
// communication window is open and every request and reply is logged, a log file written each
// time the monitor passes its 2000 lines. Every sampling interval it prints one line: the minutes
// run, the resident memory, the heap in use and free in the heap (glibc's view), the open
// descriptors, the sample rows written, the polls the emulator answered, the workbook's size, the
// communication logs written and the start log's lines. At the end: the figures once settled and
// at the end, the heap the sample rows take (bytes per row, measured on a store of its own before
// the run) and the growth past them, and an exit status 1 when more descriptors are open at the
// end than once settled. scripts/soak.sh builds and runs it.
//
//   kestrum_soak [--minutes N] [--every SECONDS] [--tick MS] [--page scope|online]
//                [--trim yes|no]
//
// --tick shortens the task timer (the program's 1000 ms by default) to age the poll, the monitor
// and the logs faster; --trim gives freed heap back to the system before each line (to tell
// memory held by the program from memory the allocator keeps).
#include <malloc.h>
#include <stdlib.h>

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/sample_saves.h"
#include "app/ui/kestrum_form_window.h"
#include "bench/bench_folder.h"
#include "bench/emulator_child.h"
#include "bench/offscreen_program.h"
#include "link/log_list.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/rectifier_info.h"
#include "link/shared_utils.h"
#include "link/ui/net_form_window.h"
#include "platform/clock.h"
#include "platform/xlsx_store.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/mdi_child_window.h"

namespace {

namespace fs = std::filesystem;

// The recipe window's Scope page.
constexpr int ScopePage = 3;

struct Settings {
  double minutes = 15;
  int everySeconds = 30;
  int tickMs = 0;  // 0: the program's own task timer
  bool scopePage = true;
  bool trim = false;
};

Settings ReadArguments(int argc, char** argv) {
  Settings settings;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--minutes")
      settings.minutes = std::stod(argv[i + 1]);
    else if (option == "--every")
      settings.everySeconds = std::stoi(argv[i + 1]);
    else if (option == "--tick")
      settings.tickMs = std::stoi(argv[i + 1]);
    else if (option == "--page")
      settings.scopePage = std::string(argv[i + 1]) != "online";
    else if (option == "--trim")
      settings.trim = std::string(argv[i + 1]) == "yes";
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

// The heap in use, in bytes (every arena; blocks mapped on their own count as in use).
long HeapInUseBytes() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long>(info.uordblks + info.hblkhd);
}

// The heap in use and the free memory the allocator keeps, in KiB.
struct Heap {
  long usedKiB;
  long freeKiB;
};
Heap HeapNow() {
  return {HeapInUseBytes() / 1024, static_cast<long>(mallinfo2().fordblks / 1024)};
}

long FilesIn(const fs::path& folder) {
  std::error_code error;
  long files = 0;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
    ++files;
  return files;
}

// A clock that stands still: a workbook store on it saves once, when its workbook is added.
class StandingClock final : public IClock {
 public:
  std::int64_t MonotonicMs() override { return 0; }
  std::chrono::system_clock::time_point Now() override { return {}; }
  void SleepMs(std::int64_t) override {}
};

// What one sample row takes on the heap of a workbook store: an hour of rows written as a recipe
// window writes them (the time as text, the seconds, eight readings) into a store of its own,
// the heap in use before and after divided by the rows.
double HeapBytesPerRow(const fs::path& folder) {
  constexpr int Rows = 3600;
  StandingClock standing;
  Clock::SetCurrent(&standing);
  XlsxStore store(folder);
  store.Connect(ISpreadsheetApplication::TConnectKind::RunningOrNew);
  IWorksheet& sheet = store.AddWorkbook(std::nullopt, 0).AddWorksheetBeforeFirst();
  const long empty = HeapInUseBytes();
  for (int row = 6; row < 6 + Rows; ++row) {
    sheet.SetCell("A" + std::to_string(row), std::string("12:34:56"));
    sheet.SetCell("B" + std::to_string(row), static_cast<std::int64_t>(row));
    for (char column = 'C'; column < 'K'; ++column)
      sheet.SetCell(column + std::to_string(row), 1.0 + row);
  }
  const double bytes = static_cast<double>(HeapInUseBytes() - empty) / Rows;
  Clock::SetCurrent(nullptr);
  return bytes;
}

long OpenDescriptors() {
  return FilesIn("/proc/self/fd");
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
  const double rowBytes = HeapBytesPerRow(folder.path() / "Measured");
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
  // Every request and reply to a log file as the monitor passes its lines, shown as they come.
  Options.LogAllCommunication = true;
  NetFormWindow communication(net);
  communication.show();
  if (settings.tickMs > 0) {
    Options.TaskTimerInterval = settings.tickMs;
    main->TaskTimer()->setInterval(settings.tickMs);
  }
  TRectifier& rectifier = WindowProgram::AddBathLine(form);
  main->resize(1000, 700);
  main->show();
  form.ActionsUpdate();  // the deferred start-up: the task timer polls from now on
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
  form.ActionsUpdate();
  main->Action(TCriticalAction::DownloadCmd)->trigger();
  form.ActionsUpdate();
  main->Action(TCriticalAction::RunCmd)->trigger();
  if (settings.scopePage)
    recipe->Design_OnlinePageControl()->setCurrentIndex(ScopePage);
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
    Heap heap;
    int rows;
  };
  std::vector<Point> points;
  QElapsedTimer clock;
  clock.start();
  const auto sample = [&] {
    const double minutes = static_cast<double>(clock.elapsed()) / 60000.0;
    const fs::path workbook = store.FileOf("Kestrum1");
    std::error_code error;
    const auto bytes = workbook.empty() ? 0 : fs::file_size(workbook, error);
    if (settings.trim)
      malloc_trim(0);
    points.push_back(
        {minutes, ResidentKiB(), OpenDescriptors(), HeapNow(), recipe->Child().NextRow() - 6});
    const Point& point = points.back();
    std::printf(
        "%7.2f min  rss %7ld KiB  heap %7ld KiB  free %6ld KiB  fds %4ld  rows %6d  requests "
        "%7ld  workbook %9ju B  logs %4ld  start log %3zu  %s\n",
        minutes, point.rss, point.heap.usedKiB, point.heap.freeKiB, point.fds, point.rows,
        PollsAnswered(folder.path() / "transcript.txt"), static_cast<std::uintmax_t>(bytes),
        FilesIn(SharedUtils::LogFolder), SharedUtils::LogList.size(),
        rectifier.Connected ? "connected" : "LOST");
    std::fflush(stdout);
    if (minutes >= settings.minutes)
      QCoreApplication::quit();
  };
  std::printf(
      "soak: %.1f minutes, a line every %d s, task timer %d ms, the %s page, program folder %s\n",
      settings.minutes, settings.everySeconds, Options.TaskTimerInterval,
      settings.scopePage ? "Scope" : "On-line", folder.path().c_str());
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
  // After the warm-up (the first ten minutes, or the first minute of a shorter run) the rows the
  // workbook keeps are the growth it must have; the rest is growth of its own. The heap in use
  // rises and falls with the monitor's 2000 lines, so its growth is the slope of a straight line
  // through every point from then on.
  const double warmMinutes = settings.minutes >= 20 ? 10 : settled.minutes;
  const Point warm = *std::find_if(points.begin(), points.end() - 1, [&](const Point& point) {
    return point.minutes >= warmMinutes;
  });
  const Point& last = points.back();
  const auto grown = [&](auto value) {
    double n = 0, t = 0, v = 0, tt = 0, tv = 0;
    for (const Point& point : points)
      if (point.minutes >= warm.minutes) {
        const double y = static_cast<double>(value(point));
        n += 1, t += point.minutes, v += y, tt += point.minutes * point.minutes;
        tv += point.minutes * y;
      }
    const double slope = n < 2 ? 0 : (n * tv - t * v) / (n * tt - t * t);
    return std::lround(slope * (last.minutes - warm.minutes));
  };
  const long heapKiB = grown([](const Point& point) { return point.heap.usedKiB; });
  const long rowsKiB = std::lround((last.rows - warm.rows) * rowBytes / 1024);
  std::printf(
      "soak: from %.1f to %.1f min: resident memory %ld to %ld KiB (%+.2f %%, the straight line "
      "%+ld KiB); heap in use %+ld KiB (the straight line), of which %d sample rows of %.0f B "
      "%+ld KiB and the rest %+ld KiB\n",
      warm.minutes, last.minutes, warm.rss, last.rss,
      100.0 * static_cast<double>(last.rss - warm.rss) / static_cast<double>(warm.rss),
      grown([](const Point& point) { return point.rss; }), heapKiB, last.rows - warm.rows, rowBytes,
      rowsKiB, heapKiB - rowsKiB);
  main->Form().ExitClick();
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
