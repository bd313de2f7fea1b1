// The main window on a 1024 x 768 screen as a user sees it at work: a recipe window whose recipe
// runs beside another, the pair tiled, cascaded and arranged, and the designer zoomed in. What
// is compared is where things are (the status lines, the axes' labels and scales, the scroll
// bars), not pixels; pictures go to the folder KESTRUM_SNAPSHOTS names, for a person to look at.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QWindow>
#include <string>
#include <vector>

#include "designer/plot_scales.h"
#include "designer/ui/design_form_window.h"
#include "designer/ui/qt_plot_canvas.h"
#include "designer/ui/xy_frame_window.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "platform/ui/window_placement.h"
#include "recipe/ui/std_link_form.h"
#include "tests/app/program_windows.h"
#include "tests/app/window_program.h"
#include "tests/support/event_loop.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"

namespace {

const char* const Pulse =
    "[Header]\r\nApplication=Kestrum\r\nVersion=3.1.1.0\r\n\r\n"
    "[Link]\r\nArt=Waveform\r\nXUnit=ms\r\nFuncType=Current\r\nYScale=Full\r\nCycles=100\r\n"
    "Precision=Pulse\r\nActiveParam=Current\r\nVertex=0,500\r\nVertex=10,500\r\n"
    "Vertex=10,-500\r\nVertex=20,-500\r\n\r\n"
    "[Link]\r\nArt=Immediate output\r\nOutBit0=TRUE\r\n\r\n";

// A widget's rectangle in another widget's coordinates.
QRect RectIn(const QWidget& widget, const QWidget& in) {
  return QRect(widget.mapTo(&in, QPoint(0, 0)), widget.size());
}

class ScreenPlaces : public testing::Test {
 public:
  ScreenPlaces() { WindowPlacement::Install(); }

  // The recipe windows of the main window.
  std::vector<QMdiSubWindow*> SubWindows() const {
    const QList<QMdiSubWindow*> list = program.main->MdiArea()->subWindowList();
    return {list.begin(), list.end()};
  }

  // Each recipe window keeps its whole status line: shown as high as it wants, inside its
  // window, the modified mark and the preset Voc at their full width; a window lower down than
  // the area shows is reached by the area's scroll bar.
  void ExpectWholeStatusLines(const char* arrangement) {
    LetEventsRun();
    QMdiArea& area = *program.main->MdiArea();
    int lowest = 0;
    for (QMdiSubWindow* sub : SubWindows()) {
      auto* recipe = qobject_cast<MDIChildWindow*>(sub->widget());
      const QStatusBar& status = *recipe->StatusBar();
      SCOPED_TRACE(std::string(arrangement) + " " + recipe->windowTitle().toStdString());
      EXPECT_TRUE(status.isVisible());
      EXPECT_GE(sub->height(), sub->minimumSizeHint().height());
      EXPECT_GE(status.height(), status.sizeHint().height());
      EXPECT_TRUE(sub->rect().contains(RectIn(status, *sub)));
      for (const char* name : {"StatusPanel0", "StatusPanel1"}) {
        const QLabel& panel = *status.findChild<QLabel*>(name);
        EXPECT_TRUE(status.rect().contains(RectIn(panel, status))) << name;
        EXPECT_GE(panel.width(), panel.fontMetrics().horizontalAdvance(panel.text())) << name;
      }
      lowest = std::max(lowest, sub->geometry().bottom());
    }
    if (lowest >= area.viewport()->height()) {
      EXPECT_TRUE(area.verticalScrollBar()->isVisible()) << arrangement;
    }
  }

  TempProgramFolder home;
  ScriptedPrompter prompter;
  TNetForm net;
  WindowProgram setUp;
  ProgramWindows program{net};
};

TEST_F(ScreenPlaces, RunningAndTiledRecipeWindowsKeepTheirStatusLines) {
  ASSERT_EQ(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
  KestrumFormWindow& main = *program.main;
  main.show();
  MDIChildWindow& running = program.OpenRecipe(home.path(), "Running.vorn", Pulse);
  program.OpenRecipe(home.path(), "Second.vorn", Pulse);
  // The first window's recipe runs in its rectifier, at its first element.
  program.rectifier->SetRunState(Running);
  running.Child().SetOnline(true);
  running.Child().SelectLinkAt(1);
  LetEventsRun();
  ASSERT_EQ(running.Child().WindowRunState(), Running);
  const TStdLinkForm& first = *running.FrameOf(running.Child().Recipe().LinkAt(1));
  EXPECT_EQ(first.TopPanelColour(), QColor(Qt::red));
  Snapshot(main, "screen-running");

  main.Form().TileClick();
  ExpectWholeStatusLines("tiled");
  Snapshot(main, "screen-tiled");
  // One above the other, as wide as the area.
  const std::vector<QMdiSubWindow*> tiled = SubWindows();
  ASSERT_EQ(tiled.size(), 2u);
  EXPECT_EQ(tiled[0]->geometry().bottom() + 1, tiled[1]->geometry().top());
  main.Form().CascadeClick();
  ExpectWholeStatusLines("cascaded");
  main.Form().ArrangeIconsClick();
  ExpectWholeStatusLines("arranged");
}

// New recipe windows, the one opened at start as every other, open wholly inside the recipe
// area: each a title bar's height down and right from the one before, and back at the top left
// when the next would not fit. The area never scrolls to a window just opened.
TEST_F(ScreenPlaces, NewRecipeWindowsOpenWhollyInsideTheAreaCascading) {
  KestrumFormWindow& main = *program.main;
  main.show();
  QMdiArea& area = *main.MdiArea();
  const QRect room = area.viewport()->rect();
  std::vector<QRect> places;
  for (int i = 0; i < 8; ++i) {
    program.OpenRecipe(home.path(), "Recipe" + std::to_string(i) + ".vorn", Pulse);
    LetEventsRun();
    const QRect place = SubWindows().back()->geometry();
    SCOPED_TRACE(i);
    EXPECT_TRUE(room.contains(place));
    EXPECT_FALSE(area.horizontalScrollBar()->isVisible());
    EXPECT_FALSE(area.verticalScrollBar()->isVisible());
    places.push_back(place);
  }
  EXPECT_EQ(places.front().topLeft(), QPoint(0, 0));
  EXPECT_EQ(places.front().size(), QSize(720, 420).boundedTo(room.size()));
  const int step = places[1].top() - places[0].top();
  EXPECT_GT(step, 10);
  EXPECT_EQ(places[1].topLeft(), QPoint(step, step));
  // Back at the top left once the next step would pass the area's edge.
  bool restarted = false;
  for (std::size_t i = 1; i < places.size(); ++i) {
    const QRect next = places[i - 1].translated(step, step);
    if (room.contains(next)) {
      EXPECT_EQ(places[i], next) << i;
    } else {
      EXPECT_EQ(places[i].topLeft(), QPoint(0, 0)) << i;
      restarted = true;
    }
  }
  EXPECT_TRUE(restarted);

  for (QMdiSubWindow* sub : SubWindows())
    sub->close();
  LetEventsRun();

  // An area smaller than a window at its smallest: the window starts at the area's top left.
  main.resize(500, 380);
  LetEventsRun();
  program.OpenRecipe(home.path(), "Large.vorn", Pulse);
  LetEventsRun();
  QMdiSubWindow& large = *SubWindows().back();
  EXPECT_GT(large.minimumHeight(), area.viewport()->height());
  EXPECT_EQ(large.pos(), QPoint(0, 0));
  EXPECT_EQ(large.size(),
            large.minimumSize().expandedTo(QSize(720, 420).boundedTo(area.viewport()->size())));
}

// The recipe opened at start is placed before the main window appears; the window manager then
// frames the main window a pixel smaller (openbox), and the window, filling the area, stays wholly
// inside it; a window moved meanwhile is left where it is. Once the main window is on the screen,
// a smaller main window or a wider objects panel leaves every recipe window as it is (the one
// opened at start too) and the area scrolls to them.
TEST_F(ScreenPlaces, RecipeWindowsFollowTheAreaOnlyAsItSettlesAtStart) {
  KestrumFormWindow& main = *program.main;
  QMdiArea& area = *main.MdiArea();
  main.resize(850, 480);
  main.show();
  ASSERT_FALSE(main.windowHandle()->isExposed());
  program.OpenRecipe(home.path(), "Filling.vorn", Pulse);
  QMdiSubWindow& filling = *SubWindows().back();
  ASSERT_EQ(filling.height(), area.viewport()->height());
  program.OpenRecipe(home.path(), "Moved.vorn", Pulse);
  QMdiSubWindow& moved = *SubWindows().back();
  moved.move(10, 10);
  const QSize movedSize = moved.size();
  main.resize(850, 479);
  EXPECT_TRUE(area.viewport()->rect().contains(filling.geometry()));
  EXPECT_EQ(moved.geometry(), QRect(QPoint(10, 10), movedSize));
  LetEventsRun();
  ASSERT_TRUE(main.windowHandle()->isExposed());

  program.OpenRecipe(home.path(), "Later.vorn", Pulse);
  LetEventsRun();
  const std::vector<QMdiSubWindow*> windows = SubWindows();
  std::vector<QRect> places;
  for (QMdiSubWindow* sub : windows)
    places.push_back(sub->geometry());
  const auto expectKept = [&](const char* change) {
    LetEventsRun();
    for (std::size_t i = 0; i < windows.size(); ++i)
      EXPECT_EQ(windows[i]->geometry(), places[i]) << change << " " << i;
    EXPECT_TRUE(area.horizontalScrollBar()->isVisible() || area.verticalScrollBar()->isVisible())
        << change;
  };
  main.resize(600, 380);
  expectKept("smaller main window");
  main.resize(850, 479);
  LetEventsRun();
  QSplitter& splitter = *main.DevicesSplitter();
  const QList<int> sizes = splitter.sizes();
  splitter.setSizes({sizes[0] + 300, sizes[1] - 300});
  expectKept("wider objects panel");
}

// The communication window opens over the main window, wherever that stands, wholly on the
// screen; it then keeps the place the user gave it.
TEST_F(ScreenPlaces, TheCommunicationWindowOpensOverTheMainWindowAndKeepsItsPlace) {
  KestrumFormWindow& main = *program.main;
  main.resize(600, 450);
  main.move(400, 300);
  main.show();
  LetEventsRun();
  main.Form().ShowNetFormClick();
  LetEventsRun();
  QWidget* window = nullptr;
  for (QWidget* top : QApplication::topLevelWidgets())
    if (top->objectName() == "NetForm")
      window = top;
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->isVisible());
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(window->frameGeometry()));
  EXPECT_TRUE(main.frameGeometry().contains(window->frameGeometry().center()));
  EXPECT_NE(window->pos(), QPoint(10, 10));

  // Moved by the user and closed, it opens there again.
  window->move(20, 40);
  window->close();
  main.Form().ShowNetFormClick();
  LetEventsRun();
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->pos(), QPoint(20, 40));
}

TEST_F(ScreenPlaces, TheZoomedDesignerKeepsItsScalesBesideTheScrollBars) {
  KestrumFormWindow& main = *program.main;
  main.show();
  MDIChildWindow& recipe = program.OpenRecipe(home.path(), "Zoom.vorn", Pulse);
  recipe.Child().Recipe().LinkAt(1)->SetSelected(true);
  DesignFormWindow& designer = program.designer.Window();
  XYFrameWindow& plot = *designer.FrameWindow();
  TDesignForm& form = designer.Form();
  bool checked = false;
  WhenShown(designer, [&] {
    LetEventsRun();
    QWidget& viewport = *plot.viewport();
    const QRect view = viewport.geometry();
    // Zoomed 4 times in time only: a band as high as the plot, a quarter of its width.
    form.ZoomSpeedButtonClick(true);
    form.PlotMouseDown(TMouseButton::Left, {0, 0});
    form.PlotMouseMove({view.width() / 4, view.height()}, true);
    form.PlotMouseUp(TMouseButton::Left, {view.width() / 4, view.height()});
    LetEventsRun();
    const QScrollBar& across = *plot.horizontalScrollBar();
    EXPECT_TRUE(across.isVisible());
    EXPECT_FALSE(plot.verticalScrollBar()->isVisible());
    // The plot is as high as the room above the scroll bar: the time labels are above it.
    EXPECT_EQ(plot.PaintBox()->height(), viewport.height());
    const int labelsBottom =
        form.Frame().OriginY + TXYFrame::XLabelGap + QFontMetrics(plot.font()).height();
    EXPECT_LE(labelsBottom, viewport.height());
    EXPECT_FALSE(plot.TimeScale()->isVisible());
    Snapshot(designer, "designer-zoomed-in-time");

    // Scrolled to the middle, the value axis is out of view: its scale stands at the left edge.
    plot.horizontalScrollBar()->setValue(across.maximum() / 2);
    LetEventsRun();
    const QWidget& values = *plot.ValueScale();
    EXPECT_TRUE(values.isVisible());
    EXPECT_TRUE(view.contains(values.geometry()));
    EXPECT_FALSE(values.geometry().intersects(RectIn(across, plot)));
    Snapshot(designer, "designer-zoomed-scrolled");

    // Zoomed into the middle in both directions and scrolled away from the time axis: both
    // scales stand at the edges of the view, above and beside the scroll bars.
    form.ZoomSpeedButtonClick(true);
    const TCanvasPoint start{plot.horizontalScrollBar()->value() + view.width() / 4,
                             view.height() / 8};
    const TCanvasPoint end{start.X + view.width() / 4, start.Y + view.height() / 8};
    form.PlotMouseDown(TMouseButton::Left, start);
    form.PlotMouseMove(end, true);
    form.PlotMouseUp(TMouseButton::Left, end);
    LetEventsRun();
    ASSERT_GT(form.Frame().ZoomY, 1.0);
    const QScrollBar& down = *plot.verticalScrollBar();
    EXPECT_TRUE(down.isVisible());
    const QWidget& times = *plot.TimeScale();
    EXPECT_TRUE(times.isVisible());
    EXPECT_TRUE(values.isVisible());
    for (const QWidget* scale : {&times, &values}) {
      EXPECT_TRUE(plot.viewport()->geometry().contains(scale->geometry()));
      EXPECT_FALSE(scale->geometry().intersects(RectIn(across, plot)));
      EXPECT_FALSE(scale->geometry().intersects(RectIn(down, plot)));
    }
    EXPECT_FALSE(values.geometry().intersects(times.geometry()));
    // The value scale labels the rows in view.
    const int top = down.value();
    EXPECT_FALSE(PlotScales::ValueTicks(form.Frame(), top, top + values.height() - 1, 30).empty());
    Snapshot(designer, "designer-zoomed-in");
    checked = true;
    designer.reject();
  });
  main.Form().EditElementClick();
  EXPECT_TRUE(checked);
}

}  // namespace
