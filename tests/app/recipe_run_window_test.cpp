// A recipe downloaded and run through the main window's actions, offscreen against the emulator:
// the page switch, the marker, the remaining time and the scope screen as a user sees them.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabWidget>
#include <QTest>
#include <fstream>

#include "app/ui/kestrum_form_window.h"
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
#include "recipe/ui/scope_screen.h"
#include "recipe/wf_link.h"
#include "tests/app/window_program.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/event_loop.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

// A pulse of 10 ms at +500 and 10 ms at -500, played 100 times, then outputs 1 and 8.
const char* const DemoRecipe =
    "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\nCycles=100\r\n"
    "Precision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\nVertex=10,500\r\n"
    "Vertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\nOutBit7=TRUE\r\n\r\n"
    "[Rectifier]\r\nNumber=1\r\n\r\n";

class RecipeRunWindow : public testing::Test {
 public:
  TempProgramFolder home;
  WindowProgram program;
  FakeClock clock;
  ScriptedPrompter prompter;
  // Built after home because it uses home.path(). With --manual-clock, the emulator's time moves
  // only when the test tells it to advance.
  EmulatorRig emulator{KESTRUM_RECTIFIER_PATH, home.path(), "COM6", {"--manual-clock"}};
  TNetForm net;
};

TEST_F(RecipeRunWindow, DownloadRunAndWatchTheScope) {
  KestrumFormWindow main(net);
  TKestrumForm& form = main.Form();
  TRectifier& rectifier = WindowProgram::AddBathLine(form);
  main.resize(1000, 700);
  main.show();
  // ActionsUpdate runs the start-up that was put off, and StartUpPending must be clear before
  // connecting.
  form.ActionsUpdate();  // the deferred start-up
  ASSERT_FALSE(form.StartUpPending);
  form.Execute(TCriticalAction::ConnectAllAction);
  ASSERT_TRUE(rectifier.Connected);
  rectifier.FlashData.DacType = "AD7237";
  rectifier.HasScope = true;

  const std::filesystem::path file = home / "Demo.vorn";
  // Written in binary so the recipe's \r\n line ends stay exactly as given.
  std::ofstream(file, std::ios::binary) << DemoRecipe;
  main.OpenRecipeFile(file.string());
  QMdiSubWindow* sub = main.MdiArea()->subWindowList().value(0);
  ASSERT_NE(sub, nullptr);
  auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
  ASSERT_NE(recipe, nullptr);
  sub->showMaximized();
  main.MdiArea()->setActiveSubWindow(sub);
  TMDIChild& child = recipe->Child();
  // Activating the sub-window goes through the event loop, so the test waits until the form
  // reports this child as active.
  ASSERT_TRUE(QTest::qWaitFor([&] {
    TMDIChild* active = nullptr;
    return form.GetActiveChild(active) && active == &child;
  }));
  LetEventsRun();
  EXPECT_EQ(sub->windowTitle(), "Demo.vorn");
  EXPECT_EQ(child.Recipe().LinkCount(), 2);

  // The idle moment before a click enables what fits the active window.
  form.ActionsUpdate();
  main.Action(TCriticalAction::DownloadCmd)->trigger();
  LetEventsRun();
  EXPECT_TRUE(child.Online);
  EXPECT_EQ(recipe->Design_OnlinePageControl()->currentIndex(), 1) << "the On-line page";
  EXPECT_EQ(recipe->Label("ChainRemainsLabel")->text(),
            QString::fromStdString(child.Shown.ChainDurationLabel));

  form.ActionsUpdate();
  main.Action(TCriticalAction::RunCmd)->trigger();
  // The emulator's clock moves on so the run has progressed before the poll.
  emulator.Say("advance 5");
  recipe->Design_OnlinePageControl()->setCurrentIndex(3);
  // Page 3 is the scope page. The short wait lets it lay out, so its paint box has a width before
  // the poll draws into it.
  QTest::qWait(50);
  ASSERT_GT(child.ScopePaintBoxWidth, 0);
  // Set to 0 so this tick of the task timer starts its round at the first entry.
  form.PollIndex = 0;
  form.TaskTimerActionExecute();
  EXPECT_EQ(main.findChild<QLabel*>("TaskPanel")->text(), "Task: Demo.vorn");
  EXPECT_TRUE(child.LinkAt(1)->Selected);
  EXPECT_EQ(child.LinkAt(1)->TopPanelColour, TTitleColour::Red);
  ASSERT_EQ(child.ScopeTrace().Points.size(), 100u);

  // The screen shows the trace in white over the zero line in black.
  QWidget* scope = recipe->ScopePaintBox();
  const QImage shown = scope->grab().toImage();
  // Only exact white and exact black pixels are counted.
  int white = 0, black = 0;
  for (int x = 0; x < shown.width(); ++x)
    for (int y = 0; y < shown.height(); ++y) {
      const QColor colour = shown.pixelColor(x, y);
      white += colour == Qt::white;
      black += colour == Qt::black;
    }
  // A trace across the screen gives more white pixels than half the width, and a zero line across
  // it gives at least that many black ones.
  EXPECT_GT(white, shown.width() / 2);
  EXPECT_GE(black, shown.width() / 2);
  // No message box was shown anywhere in the download, run or poll.
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
