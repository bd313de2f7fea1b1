// The designer's window offscreen: its controls and menu, the commit rule through its commands,
// clicks on the plot, painting zoomed, empty tracks, and the clipboard.
#include "designer/ui/design_form_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTextLayout>
#include <QTimer>
#include <QToolButton>

#include "app/ui/screen_cursors.h"
#include "designer/ui/xy_frame_window.h"
#include "platform/ui/qt_text.h"
#include "tests/designer/designer_fixture.h"
#include "tests/recipe/same_waveform.h"

namespace {

// Fixture that opens the real designer window on the recipe element. The element starts with two
// current points on a 5000 axis, and `original` keeps that state so later checks can tell whether
// anything was handed back. Helpers turn waveform points into plot pixels, find menu actions and
// named controls, and zoom as far as the window allows.
class DesignerWindowTest : public DesignerRecipeTest {
 protected:
  DesignerWindowTest() {
    // The points go to 250 ms, the axis of the element is longer: the opening shortens it.
    link->Waveform.XScale = 5000;
    SetTrack(link->Waveform, apCurrent, {{0, 0}, {250, 500}});
    // Cases compare the element against this after the window closes. A test that changes the
    // element before opening must take this copy again, as the commit-rule table does after
    // setting the function.
    original = link->Waveform;
  }

  // Opens the window on the element; the script runs once it is shown, active and painted. A
  // script that leaves the window open has it closed, so that the test goes on.
  void Edit(const std::function<void()>& script) {
    // Set only when the script really ran. It is checked after `EditWaveform` returns, so a window
    // that never came up fails instead of passing silently.
    bool ran = false;
    // Bounds the wait for the window to become visible and active at 5000 ms.
    QElapsedTimer waited;
    waited.start();
    // Declared before it is assigned so the lambda can queue itself again through `whenReady`.
    std::function<void()> whenReady;
    whenReady = [&] {
      // Polls every 5 ms until the window is both visible and active. Clicks and key presses sent
      // before that could miss the window.
      if (!window.isVisible() || !window.isActiveWindow()) {
        // After five seconds the failure is recorded and the window is closed, so `EditWaveform`
        // returns and the run does not hang.
        if (waited.elapsed() > 5000) {
          ADD_FAILURE() << "the designer did not come up";
          window.close();
          return;
        }
        window.activateWindow();
        QTimer::singleShot(5, whenReady);
        return;
      }
      // Painted now, for this opening's waveform.
      PaintBox()->repaint();
      ran = true;
      script();
      // A script that closed the window itself gets no second close. Otherwise the close is posted
      // with zero delay, so it runs after the script has returned.
      if (window.isVisible())
        QTimer::singleShot(0, [this] { window.close(); });
    };
    // Queued before `EditWaveform` is called, because `EditWaveform` does not return until the
    // window is closed. The timers therefore fire while it is still running.
    QTimer::singleShot(0, whenReady);
    window.Form().EditWaveform(recipe, *link);
    EXPECT_TRUE(ran);
  }

  // The plot widget inside the frame window, which takes the mouse events.
  QWidget* PaintBox() { return window.FrameWindow()->PaintBox(); }
  // Maps a waveform point to a pixel through the form's current frame, so the same point lands on
  // a different pixel after a zoom or an axis change.
  QPoint Pixel(TWaveformPoint point) {
    const TCanvasPoint p = window.Form().Frame().PointToScreen(point);
    return {p.X, p.Y};
  }
  void Click(TWaveformPoint point) {
    QTest::mouseClick(PaintBox(), Qt::LeftButton, {}, Pixel(point));
  }
  // ASSERT_NE here leaves only this helper. The calling script carries on after the recorded
  // failure.
  void Trigger(const char* item) {
    QAction* action = window.MenuItem(item);
    ASSERT_NE(action, nullptr) << item;
    action->trigger();
  }
  template <class T>
  T* Control(const char* name) {
    // The window's own control: the tools' dialogs it parents have controls of the same names.
    auto inDialog = [this](const QObject* object) {
      // Walks up from the child to the window. Any `QDialog` on the way means the control belongs
      // to a tool dialog. `findChildren` only returns descendants of the window, so the loop
      // reaches `&window`.
      for (; object != &window; object = object->parent())
        if (qobject_cast<const QDialog*>(object) != nullptr)
          return true;
      return false;
    };
    // Keeps the first match outside any dialog, in `findChildren` order.
    T* control = nullptr;
    for (T* child : window.findChildren<T*>(name))
      if (control == nullptr && !inDialog(child))
        control = child;
    EXPECT_NE(control, nullptr) << name;
    return control;
  }
  // The element got the working copy with the point at (30 ms, 4 A) and the axis of the opening.
  bool HandedBackWithThePoint() const {
    // `CurrentHigh` of 2 means three current points, with the clicked point second. An axis of 300
    // rather than 5000 shows the copy came back with the axis it was given on opening.
    const TWaveform& w = link->Waveform;
    return w.XScale == 300 && w.CurrentHigh == 2 && w.CurrentPoints[1].X == 30 &&
           w.CurrentPoints[1].Y == 400;
  }
  // Zooms by a band of a few pixels: both factors reach 50.
  void ZoomToTheMost() {
    // The band is 4 by 2 pixels, far smaller than the plot, so both factors it asks for stop at
    // 50. The zoom button ends up disabled.
    Control<QToolButton>("ZoomSpeedButton")->click();
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, QPoint(200, 150));
    QTest::mouseMove(PaintBox(), QPoint(204, 152));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, QPoint(204, 152));
    // Lets pending events run so the frame's size, scroll bars and repaint are current before the
    // caller reads them.
    QCoreApplication::processEvents();
  }

  TWaveform original;
  // A single window serves every `Edit` within one test, so state such as size or zoom can carry
  // from one opening to the next.
  DesignFormWindow window;
};

// The status line's text as the logic wrote it: the window shows the spaces in its pieces as
// no-break spaces and joins a slash to what follows.
QString AsWritten(QString shown) {
  // `shown` is taken by value, so `replace` and `remove` change only this copy.
  return shown.replace(QChar(0x00A0), ' ').remove(QChar(0x2060));
}

// A pixel colour of the window's plot as drawn.
int CountColour(const QImage& image, QRgb colour) {
  // Only the RGB bits are compared, so a pixel with any alpha still counts. Every pixel is
  // visited.
  int count = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF))
        ++count;
  return count;
}

}  // namespace

TEST_F(DesignerWindowTest, ControlsAndMenuAsTheDesignerHasThem) {
  EXPECT_EQ(window.minimumSize(), QSize(350, 300));
  EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  const std::pair<const char*, const char*> hints[] = {
      {"XYLabel", "Actual location"},
      {"Zoom1SpeedButton", "No zoom"},
      {"ZoomSpeedButton", "Zoom"},
      {"TimeAxisUpDown", "Expand/compress X-axis"},
      {"VoltageSpeedButton", "Select voltage parameter"},
      {"CurrentSpeedButton", "Select current parameter"},
      {"ShowVocCheckBox", "Show Vref open circuit voltage"},
      {"ApplyVocSpeedButton", "Click and hold to preview waveform with Voc added"}};
  // Each control is looked up outside the dialogs, so a dialog's control with the same name cannot
  // answer for the window's.
  for (const auto& [name, hint] : hints)
    EXPECT_EQ(Control<QWidget>(name)->toolTip(), hint) << name;
  EXPECT_EQ(Control<QLabel>("XYLabel")->text(), "(xxxx,yyyy)");
  const std::pair<const char*, const char*> captions[] = {{"SmallGridSpeedButton", "Small grid"},
                                                          {"MediumGridSpeedButton", "Medium grid"},
                                                          {"LargeGridSpeedButton", "Large grid"},
                                                          {"Zoom1SpeedButton", "1:1"},
                                                          {"VoltageSpeedButton", "U"},
                                                          {"CurrentSpeedButton", "I"},
                                                          {"ApplyVocSpeedButton", "Apply"},
                                                          {"HelpSpeedButton", "Help"},
                                                          {"TestHandleButton", "O"}};
  for (const auto& [name, caption] : captions)
    EXPECT_EQ(Control<QToolButton>(name)->text(), caption) << name;
  EXPECT_EQ(Control<QCheckBox>("ShowGridCheckBox")->text(), "Show");
  EXPECT_EQ(Control<QCheckBox>("ShowVocCheckBox")->text(), "Show");
  EXPECT_TRUE(Control<QCheckBox>("ShowVocCheckBox")->isChecked());
  EXPECT_EQ(Control<QLabel>("VocCaption")->text(), "Voc");
  EXPECT_TRUE(Control<QToolButton>("LargeGridSpeedButton")->isChecked());
  EXPECT_TRUE(Control<QToolButton>("ZoomSpeedButton")->isCheckable());
  EXPECT_TRUE(Control<QToolButton>("PrintSpeedButton")->isHidden());
  EXPECT_TRUE(Control<QToolButton>("TestHandleButton")->isHidden());
  EXPECT_EQ(Control<QLabel>("ModifyPanel")->text(), "");
  EXPECT_NE(Control<QLabel>("StatusLine"), nullptr);
  EXPECT_TRUE(Control<QToolButton>("VoltageSpeedButton")->font().bold());

  // The menu in order, with its captions and shortcuts; every item enabled.
  QMenuBar* bar = Control<QMenuBar>("MainMenu");
  // A hidden action keeps its place in the list with " (hidden)" added, so both order and
  // visibility are checked.
  QStringList top;
  for (QAction* action : bar->actions())
    top << action->text() + (action->isVisible() ? "" : " (hidden)");
  EXPECT_EQ(top, QStringList({"&File", "&Function", "&Scale Amplitude", "&Guides", "&Help",
                              "Debug (hidden)"}));
  QStringList file;
  for (QAction* action : Control<QMenu>("FileMenu")->actions())
    file << action->text() + (action->isVisible() ? "" : " (hidden)");
  EXPECT_EQ(file, QStringList({"&Update Chain", "Create &Special", "&Abandon changes", "&Clear",
                               "&Print (hidden)", "Copy to C&lipboard", "E&xit (abandon)"}));
  // Alt+F4 belongs to `UpdateChain`, which is why the Alt+F4 case of the commit rule hands the
  // point back.
  EXPECT_EQ(window.MenuItem("UpdateChain")->shortcut(), QKeySequence(Qt::ALT | Qt::Key_F4));
  QStringList special, scale, guides;
  for (QAction* action : Control<QMenu>("CreateSpecialMenu")->actions())
    special << action->text();
  for (QAction* action : Control<QMenu>("ScaleAmplitudeMenu")->actions())
    scale << action->text();
  for (QAction* action : Control<QMenu>("GuidesMenu")->actions())
    guides << action->text();
  EXPECT_EQ(special, QStringList({"&Sine", "S&quare", "Sa&wtooth"}));
  EXPECT_EQ(scale, QStringList({"10 %", "25 %", "50 %", "75 %", "110 %", "125 %", "150 %", "200 %",
                                "&Other %"}));
  EXPECT_EQ(guides, QStringList({"&Vertex Editor", "&Grid"}));
  EXPECT_EQ(window.MenuItem("ShowPoints")->text(), "ShowPoints");
  // ShowPoints is in this list too, so it must be enabled even though it has no visible place in
  // the menus.
  for (const char* name :
       {"UpdateChain", "AbandonChanges", "CopyToClipboard", "ExitAbandon",    "Help",
        "CreateSine",  "CreateSquare",   "CreateSawtooth",  "ClearWaveform",  "WaveformFunction",
        "Amp10",       "Amp25",          "Amp50",           "Amp75",          "Amp110",
        "Amp125",      "Amp150",         "Amp200",          "OtherAmplitude", "VertexEditor",
        "Grid",        "ShowPoints"})
    EXPECT_TRUE(window.MenuItem(name)->isEnabled()) << name;
}

TEST_F(DesignerWindowTest, TheCommitRuleForEveryWayOfClosing) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool handedBack;
  };
  link->Waveform.FuncType = ftCurrentVoltage;
  original = link->Waveform;
  const Case table[] = {
      {"update chain at once", [&] { Trigger("UpdateChain"); }, false},
      {"U, I and a grid style, then the close box",
       [&] {
         Control<QToolButton>("VoltageSpeedButton")->click();
         Control<QToolButton>("CurrentSpeedButton")->click();
         Control<QToolButton>("VoltageSpeedButton")->click();
         Control<QToolButton>("SmallGridSpeedButton")->click();
         window.close();
       },
       false},
      {"a point, then exit (abandon)",
       [&] {
         Click({30, 400});
         Trigger("ExitAbandon");
       },
       false},
      {"a point, abandon changes with OK, then update chain",
       [&] {
         Click({30, 400});
         prompter.Answer(mbOk);
         Trigger("AbandonChanges");
         Trigger("UpdateChain");
       },
       false},
      {"a point, abandon changes with Cancel, then update chain",
       [&] {
         Click({30, 400});
         prompter.Answer(mbCancel);
         Trigger("AbandonChanges");
         Trigger("UpdateChain");
       },
       true},
      {"a point, then update chain",
       [&] {
         Click({30, 400});
         Trigger("UpdateChain");
       },
       true},
      {"a point, then the close box",
       [&] {
         Click({30, 400});
         window.close();
       },
       true},
      {"a point, then Alt+F4",
       [&] {
         Click({30, 400});
         QTest::keyClick(&window, Qt::Key_F4, Qt::AltModifier);
       },
       true},
  };
  // Each case starts from the same element, so a hand-back in one case cannot feed the next.
  for (const Case& c : table) {
    SCOPED_TRACE(c.name);
    link->Waveform = original;
    bool closedByScript = false;
    Edit([&] {
      c.script();
      // Read before `Edit` posts its own close. Every case must close the window by itself to
      // pass.
      closedByScript = !window.isVisible();
    });
    EXPECT_TRUE(closedByScript);
    // Cases that hand back expect the clicked point at (30, 400) on the 300 axis. The others
    // expect the element unchanged, the 5000 axis included.
    if (c.handedBack)
      EXPECT_TRUE(HandedBackWithThePoint());
    else
      EXPECT_TRUE(SameWaveform(link->Waveform, original));
  }
  // Each Abandon box is placed at the mouse.
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_TRUE(prompter.shown[0].position.has_value());
}

TEST_F(DesignerWindowTest, AClickOnThePlotAddsAndRemovesAPointAndTheStatusLineFollows) {
  Edit([&] {
    QLabel* status = Control<QLabel>("StatusLine");
    const QString before = status->text();
    // The status line is compared through `AsWritten`, because the window replaces its spaces and
    // inserts joiners.
    EXPECT_TRUE(AsWritten(before).startsWith("Cycles: 1     Duration: ")) << before.toStdString();
    Click({30, 400});
    ASSERT_EQ(window.Form().Working->GetHigh(), 2);
    EXPECT_EQ(window.Form().Working->GetPoints()[1].X, 30);
    EXPECT_NE(status->text(), before);
    // A click on an existing point removes it, and the status line goes back to exactly its first
    // text.
    Click({30, 400});
    EXPECT_EQ(window.Form().Working->GetHigh(), 1);
    EXPECT_EQ(status->text(), before);
    // The cursor label follows the mouse.
    QTest::mouseMove(PaintBox(), Pixel({90, 500}));
    EXPECT_EQ(Control<QLabel>("XYLabel")->text(), "(90 ms , 5 A)");
    // Escape closes nothing.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_TRUE(window.isVisible());
  });
}

TEST_F(DesignerWindowTest, PaintsTheTraceAndGridAtZoomOneAndFifty) {
  rectifier->MaxIc = 100;
  link->Waveform.FuncType = ftCurrentVoltage;
  link->Waveform.GridStyle = gsSmall;
  std::vector<TWaveformPoint> current, voltage;
  for (std::int32_t i = 0; i <= 200; ++i) {
    // 201 points five apart. The current flips between 800 and -800 at each step and the voltage
    // every third step, which draws dense traces in both colours.
    current.push_back({i * 5, i % 2 == 0 ? 800 : -800});
    voltage.push_back({i * 5, i % 3 == 0 ? 400 : -400});
  }
  SetTrack(link->Waveform, apCurrent, current);
  SetTrack(link->Waveform, apVoltage, voltage);
  // Installed before the window opens. The checks below then expect a bitmap cursor while zoom is
  // armed and the arrow once it is released.
  ScreenCursors::Install(&window);
  Edit([&] {
    const QImage whole = window.FrameWindow()->VisiblePlot().toImage();
    EXPECT_EQ(whole.size(), window.FrameWindow()->viewport()->size());
    EXPECT_GT(CountColour(whole, qRgb(0, 128, 0)), 200);  // the current track
    EXPECT_GT(CountColour(whole, qRgb(0, 0, 255)), 200);  // the voltage track and grid
    Control<QToolButton>("ZoomSpeedButton")->click();
    EXPECT_EQ(PaintBox()->cursor().shape(), Qt::BitmapCursor);
    Control<QToolButton>("ZoomSpeedButton")->click();
    EXPECT_EQ(PaintBox()->cursor().shape(), Qt::ArrowCursor);

    ZoomToTheMost();
    EXPECT_EQ(window.Form().Frame().ZoomX, 50.0);
    EXPECT_EQ(window.Form().Frame().ZoomY, 50.0);
    EXPECT_FALSE(Control<QToolButton>("ZoomSpeedButton")->isEnabled());
    EXPECT_EQ(Control<QLabel>("ZoomLabel")->text(), "Zoom=50");
    const QSize viewport = window.FrameWindow()->viewport()->size();
    // At zoom 50 the paint box is the viewport width times 50, rounded. For example, 600 pixels
    // gives 30000.
    EXPECT_EQ(PaintBox()->width(), qRound(viewport.width() * 50.0));
    // Scrolled to the band's start, as far as the scroll bars go.
    EXPECT_GT(window.FrameWindow()->horizontalScrollBar()->value(), 0);
    const QImage zoomed = window.FrameWindow()->VisiblePlot().toImage();
    EXPECT_EQ(zoomed.size(), viewport);
    EXPECT_GT(CountColour(zoomed, qRgb(0, 128, 0)) + CountColour(zoomed, qRgb(0, 0, 255)), 0);
    // 1:1 releases the zoom, so the zoom button is enabled again and the paint box shrinks back to
    // the viewport.
    Control<QToolButton>("Zoom1SpeedButton")->click();
    EXPECT_TRUE(Control<QToolButton>("ZoomSpeedButton")->isEnabled());
    EXPECT_EQ(PaintBox()->size(), window.FrameWindow()->viewport()->size());
  });
}

TEST_F(DesignerWindowTest, ZoomedInTheScalesAtTheEdgesLetTheMouseThroughToThePlot) {
  Edit([&] {
    ZoomToTheMost();
    XYFrameWindow& plot = *window.FrameWindow();
    for (QWidget* scale : {plot.ValueScale(), plot.TimeScale()}) {
      ASSERT_TRUE(scale->isVisible()) << scale->objectName().toStdString();
      // Through the window, as the mouse comes: the widget under the point takes it.
      const QPoint at = scale->mapTo(&window, scale->rect().center() + QPoint(0, -2));
      QTest::mouseMove(window.windowHandle(), at);
      EXPECT_NE(Control<QLabel>("XYLabel")->text(), "(Outside)");
      // A click over the scale must add a point, one more than before the click, so the scale has
      // let the click through to the plot.
      const std::int32_t high = window.Form().Working->GetHigh();
      QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {}, at);
      EXPECT_EQ(window.Form().Working->GetHigh(), high + 1) << scale->objectName().toStdString();
    }
  });
}

TEST_F(DesignerWindowTest, ABandZoomsByTheScrollBoxWithItsScrollBars) {
  Edit([&] {
    XYFrameWindow& plot = *window.FrameWindow();
    // The whole scroll box, scroll bars included. Band zoom factors are measured against this
    // size.
    const QSize box = plot.size();
    // At 1:1 there is no scroll bar: a band of half the box doubles both factors.
    Control<QToolButton>("ZoomSpeedButton")->click();
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, QPoint(10, 10));
    // A band half the box wide gives width divided by half the width rounded down. For example,
    // 801 gives 801 / 400 = 2.0025.
    QTest::mouseMove(PaintBox(), QPoint(10 + box.width() / 2, 10 + box.height() / 2));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {},
                        QPoint(10 + box.width() / 2, 10 + box.height() / 2));
    QCoreApplication::processEvents();
    const double zoomX = window.Form().Frame().ZoomX;
    const double zoomY = window.Form().Frame().ZoomY;
    EXPECT_DOUBLE_EQ(zoomX, box.width() / static_cast<double>(box.width() / 2));
    // Zoomed, the scroll bars take room from the plot but not from the box a band is set against.
    ASSERT_LT(plot.viewport()->width(), plot.width());
    ASSERT_LT(plot.viewport()->height(), plot.height());
    // (20, 20) in the viewport, mapped into the scrolled paint box.
    const QPoint start = PaintBox()->mapFrom(plot.viewport(), QPoint(20, 20));
    Control<QToolButton>("ZoomSpeedButton")->click();
    QTest::mousePress(PaintBox(), Qt::LeftButton, {}, start);
    QTest::mouseMove(PaintBox(), start + QPoint(100, 80));
    QTest::mouseRelease(PaintBox(), Qt::LeftButton, {}, start + QPoint(100, 80));
    QCoreApplication::processEvents();
    // The second band multiplies the factor by the box size over the band size. For example, a
    // 600-pixel box at factor 2 with a 100-pixel band gives 12.
    EXPECT_DOUBLE_EQ(window.Form().Frame().ZoomX, plot.width() * zoomX / 100);
    EXPECT_DOUBLE_EQ(window.Form().Frame().ZoomY, plot.height() * zoomY / 80);
  });
}

TEST_F(DesignerWindowTest, TheClipboardTakesTheVisiblePlotAtZoomOneAndFifty) {
  Edit([&] {
    // Cleared first, so an image left from earlier cannot satisfy the checks.
    QGuiApplication::clipboard()->clear();
    Trigger("CopyToClipboard");
    const QImage one = QGuiApplication::clipboard()->image();
    EXPECT_EQ(one.size(), PaintBox()->size());
    EXPECT_GT(CountColour(one, qRgb(0, 128, 0)), 0);
    ZoomToTheMost();
    Trigger("CopyToClipboard");
    const QImage fifty = QGuiApplication::clipboard()->image();
    // At zoom 50 only the visible viewport is copied, not the enlarged paint box.
    EXPECT_EQ(fifty.size(), window.FrameWindow()->viewport()->size());
    EXPECT_LT(fifty.width(), PaintBox()->width());
  });
}

TEST_F(DesignerWindowTest, AVoltageElementFromAFileSwitchedToBothTakesACurrentPoint) {
  // Read as a recipe file gives it: the voltage points only, then both tracks as the function.
  link->Waveform.Clear();
  for (const char* line :
       {"XScale=100", "FuncType=Voltage", "Vertex=0,0", "Vertex=50,300", "Vertex=120,300"})
    link->LoadTextLine(line);
  link->Waveform.FuncType = ftCurrentVoltage;
  Edit([&] {
    Control<QToolButton>("CurrentSpeedButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Form().Working->ActiveParam, apCurrent);
    Click({40, 500});
    // The current track was empty, so the clicked point becomes its only point, at index 0.
    ASSERT_EQ(window.Form().Working->GetHigh(), 0);
    EXPECT_EQ(window.Form().Working->GetPoints()[0].X, 40);
    Control<QToolButton>("Zoom1SpeedButton")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.Form().Working->XScale, 200);
    Trigger("UpdateChain");
  });
  // After Update Chain the element keeps the one current point and the three voltage points from
  // the file.
  EXPECT_EQ(link->Waveform.TrackHigh(apCurrent), 0);
  EXPECT_EQ(link->Waveform.TrackHigh(apVoltage), 2);
}

// A window too narrow for one row of tools or one line of status (a small screen, a large font):
// the tool panels go on a second row at their full width, and the status line goes on below,
// broken only between its pieces, every line shown whole.
TEST_F(DesignerWindowTest, ANarrowWindowWrapsItsToolsAndStatusLineWithoutCuttingThem) {
  // Bipolar with an anodic part: all eight pieces, the ratio "Qc/Qa:" among them.
  SetTrack(link->Waveform, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  // An electrolyte with id 1 is added and bound to the recipe. With it and the two-sided track,
  // the status line has the eight pieces asserted below.
  AddElectrolyte(1);
  recipe.BindElectrolyte(1);
  Edit([&] {
    window.resize(400, 500);
    QCoreApplication::processEvents();
    const QWidget& panel = *Control<QWidget>("SpeedPanel");
    for (const char* name : {"SmallGridSpeedButton", "MediumGridSpeedButton",
                             "LargeGridSpeedButton", "HelpSpeedButton"}) {
      const auto* button = Control<QToolButton>(name);
      // Each button keeps at least its size hint and lies wholly inside the panel, so none is cut
      // off.
      EXPECT_GE(button->width(), button->sizeHint().width()) << name;
      EXPECT_TRUE(panel.rect().contains(QRect(button->mapTo(&panel, QPoint(0, 0)), button->size())))
          << name;
    }
    // Help sits lower than the small-grid button, which shows the tools went to a second row.
    EXPECT_GT(Control<QToolButton>("HelpSpeedButton")->mapTo(&panel, QPoint(0, 0)).y(),
              Control<QToolButton>("SmallGridSpeedButton")->mapTo(&panel, QPoint(0, 0)).y());

    const QLabel& status = *Control<QLabel>("StatusLine");
    // The logic's own status string, split on its five-space separators.
    const QStringList pieces =
        QtText::ToQString(window.Form().Shown.StatusLine).split("     ", Qt::SkipEmptyParts);
    ASSERT_EQ(pieces.size(), 8);
    // Lays out the label's text again with word wrap at the label's content width. Each line must
    // fit that width, and the lines together must fit the label's height.
    QTextLayout layout(status.text(), status.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    qreal height = 0;
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(status.contentsRect().width());
      height += line.height();
      EXPECT_LE(line.naturalTextWidth(), status.contentsRect().width());
      lines << status.text().mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    EXPECT_GT(lines.size(), 1);
    EXPECT_LE(height, status.contentsRect().height());
    // Each line is whole pieces, as the logic wrote them.
    QStringList written;
    for (const QString& piece : pieces)
      written << piece.trimmed();
    // Each laid-out line is split back on the separators, and every part must be one of the
    // logic's whole pieces.
    for (const QString& line : lines)
      for (const QString& piece : AsWritten(line).split("     ", Qt::SkipEmptyParts))
        EXPECT_TRUE(written.contains(piece.trimmed())) << piece.toStdString();
  });
}

TEST_F(DesignerWindowTest, ThePlotsFontFollowsTheWindowsWidth) {
  Edit([&] {
    window.resize(880, 500);
    QCoreApplication::processEvents();
    // At 880 pixels wide the plot uses 11 points, and at 400 it uses 5.
    EXPECT_EQ(window.FrameWindow()->font().pointSize(), 11);
    window.resize(400, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.FrameWindow()->font().pointSize(), 5);
  });
}
