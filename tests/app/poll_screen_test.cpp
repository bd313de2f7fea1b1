// What the poll leaves on the screen: four rectifiers on one multi-drop line, each running a
// recipe from its own recipe window in the main window's recipe area (one on its Scope page),
// polled tick by tick while their time, charges and readings move. After each tick and the event
// loop, the window as it stands on the screen (the backing store, painted in parts) is the window
// painted whole.
#include <gtest/gtest.h>

#include <QAction>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ui/kestrum_form_window.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "recipe/ui/mdi_child_window.h"
#include "tests/app/window_program.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

constexpr int Units = 4;
constexpr int ScopePage = 3;

// Units 01 to 04 on the line, each with its serial number, a charge meter and eight sampler inputs;
// their clock moves only when told.
std::vector<std::string> LineOptions() {
  std::vector<std::string> options = {"--manual-clock"};
  for (int unit = 0; unit < Units; ++unit) {
    if (unit > 0)
      options.push_back("--unit");
    options.insert(options.end(), {"--address", "0" + std::to_string(unit + 1), "--serial",
                                   std::to_string(20001 + unit), "--flash", "QMeter=on", "--charge",
                                   std::to_string(unit + 1) + ",0.5"});
    for (int k = 0; k < 8; ++k)
      options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                  ",V,1." + std::to_string(k)});
  }
  return options;
}

// The window as it stands in the backing store, the pixels painted so far.
QImage OnScreen(QWidget& window) {
  return QGuiApplication::primaryScreen()
      ->grabWindow(window.winId())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// The window painted whole, now.
QImage PaintedWhole(QWidget& window) {
  return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Where two pictures of the same size differ outside a rectangle: the smallest rectangle around
// the differing pixels.
QRect Differences(const QImage& a, const QImage& b, const QRect& apart) {
  QRect found;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y) && !apart.contains(x, y))
        found |= QRect(x, y, 1, 1);
  return found;
}

class PollScreenTest : public testing::Test {
 public:
  ~PollScreenTest() override {
    if (main)
      main->Form().ExitClick();
    main.reset();
  }

  // The main window with the rectifiers connected, each running its recipe from its own window,
  // the last window on its Scope page.
  void SetUpStation() {
    main = std::make_unique<KestrumFormWindow>(net);
    TKestrumForm& form = main->Form();
    main->TaskTimer()->setInterval(24 * 60 * 60 * 1000);  // the test drives the ticks
    for (int n = 1; n <= Units; ++n) {
      auto item = std::make_unique<TRectifier>();
      item->Number = static_cast<std::uint16_t>(n);
      item->PCPort = "COM6";
      item->NetAddress = "0" + std::to_string(n);
      rectifiers.push_back(item.get());
      form.Tree().AddChild(form.Tree().RectifiersNode(), std::to_string(n) + ": Bath line",
                           std::move(item));
      rectifiers.back()->UpdateNode(3, nullptr);
    }
    main->resize(1200, 800);
    main->show();
    form.ActionsUpdate();
    form.Execute(TCriticalAction::ConnectAllAction);
    for (TRectifier* rectifier : rectifiers) {
      rectifier->FlashData.DacType = "AD7237";
      rectifier->FlashData.QMeter = true;
      rectifier->FlashData.HasVin = true;
      rectifier->HasScope = true;
    }
    for (int n = 1; n <= Units; ++n) {
      const std::filesystem::path file = home / ("Bath" + std::to_string(n) + ".vorn");
      std::ofstream(file, std::ios::binary) << WindowProgram::LongRecipe(n);
      main->OpenRecipeFile(file.string());
    }
    main->MdiArea()->tileSubWindows();
    const QList<QMdiSubWindow*> subs = main->MdiArea()->subWindowList();
    for (int i = 0; i < subs.size(); ++i) {
      main->MdiArea()->setActiveSubWindow(subs[i]);
      LetEventsRun();
      // The idle updates a user's clicks come between enable Download, then Run.
      form.ActionsUpdate();
      main->Action(TCriticalAction::DownloadCmd)->trigger();
      form.ActionsUpdate();
      main->Action(TCriticalAction::RunCmd)->trigger();
      windows.push_back(qobject_cast<MDIChildWindow*>(subs[i]->widget()));
      LetEventsRun();
    }
    windows.back()->Design_OnlinePageControl()->setCurrentIndex(ScopePage);
    LetEventsRun();
  }

  // One tick of the task timer, then the event loop.
  void Tick() {
    main->Form().TaskTimerTimer();
    LetEventsRun();
  }

  TempProgramFolder home;
  WindowProgram program;
  FakeClock clock;
  ScriptedPrompter prompter;
  EmulatorRig emulator{KESTRUM_RECTIFIER_PATH, home.path(), "COM6", LineOptions()};
  TNetForm net;
  std::unique_ptr<KestrumFormWindow> main;
  std::vector<TRectifier*> rectifiers;
  std::vector<MDIChildWindow*> windows;
};

TEST_F(PollScreenTest, AfterEveryTickTheScreenIsTheWindowPaintedWhole) {
  SetUpStation();
  ASSERT_EQ(windows.size(), static_cast<std::size_t>(Units));
  for (TRectifier* rectifier : rectifiers)
    ASSERT_EQ(rectifier->RunState, Running) << rectifier->Number;

  // The activity gauge is left out: as any progress bar it draws a new position only once it has
  // moved by a chunk's width (ActivityGauge's tests hold it to the bar's pixels).
  const QRect gauge(main->ActivityBar()->mapTo(main.get(), QPoint(0, 0)),
                    main->ActivityBar()->size());
  int tick = 0;
  auto tickAndCompare = [&] {
    emulator.Say("advance " + std::to_string(700 + 37 * tick));
    Tick();
    const QImage screen = OnScreen(*main);
    const QImage whole = PaintedWhole(*main);
    ASSERT_EQ(screen.size(), whole.size());
    const QRect differing = Differences(screen, whole, gauge);
    EXPECT_TRUE(differing.isEmpty())
        << "tick " << tick << ": " << differing.x() << "," << differing.y() << " "
        << differing.width() << "x" << differing.height();
    ++tick;
  };
  // A whole round of the gauge and four cycles of the windows, tiled; then a cycle with the first
  // window maximized.
  main->Form().PollIndex = 0;
  while (tick < 4 * (Units + 1) + 1)
    tickAndCompare();
  main->MdiArea()->subWindowList().front()->showMaximized();
  LetEventsRun();
  for (int i = 0; i <= Units; ++i)
    tickAndCompare();

  // The ticks moved what the windows show.
  for (MDIChildWindow* window : windows)
    EXPECT_NE(window->Label("OnLineQcLabel")->text(), "") << window->windowTitle().toStdString();
  for (const MessageRequest& box : prompter.shown)
    ADD_FAILURE() << box.caption << ": " << box.text;
}

}  // namespace
