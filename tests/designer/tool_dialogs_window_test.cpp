// The designer tools' dialogs on the screen, offscreen: the point list editor on the designer's
// window (adds, deletes, each refusal's box, Cancel), the function dialog (each check holds it
// open with its box, the unit raise, help), the grid dialog and the scale dialog.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "designer/ui/design_form_window.h"
#include "designer/ui/grid_dialog.h"
#include "designer/ui/scale_amp_dialog.h"
#include "designer/ui/setup_dialog.h"
#include "designer/ui/vertex_dialog.h"
#include "designer/ui/xy_frame_window.h"
#include "platform/help.h"
#include "platform/ui/help_popups.h"
#include "tests/designer/designer_fixture.h"
#include "tests/designer/dialog_steps.h"
#include "tests/recipe/same_waveform.h"
#include "tests/support/recording_help.h"

namespace {

// A missing control records a non-fatal failure naming it and returns nullptr, so the test goes on
// to its next check.
template <class T>
T* Control(QWidget& dialog, const char* name) {
  T* control = dialog.findChild<T*>(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

// Counts the paintings of a widget.
class PaintCounter final : public QObject {
 public:
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  // Returning false lets the widget still handle the paint; the filter only counts.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint)
      ++paints;
    return false;
  }
  int paints = 0;
};

// --- The point list editor on the designer's window

class VertexDialogTest : public DesignerRecipeTest {
 protected:
  // Opens the designer on the element and the point list editor from its menu; act runs on the
  // editor once it is up, after on the designer once the editor closed.
  void EditPoints(const std::function<void(VertexDialog&)>& act,
                  const std::function<void()>& after = nullptr) {
    // The queued call runs once EditWaveform starts handling events, so it runs while the designer
    // is shown. Closing the window at its end lets EditWaveform return. ran shows that act really
    // got to run.
    bool ran = false;
    QTimer::singleShot(0, [&] {
      WhenActive(*window.VertexDlg(), [&] {
        ran = true;
        act(*window.VertexDlg());
      });
      // Triggering the menu item opens the editor, and act runs once it is active. Control comes
      // back here after it closed, so after sees the designer with the editor gone.
      window.MenuItem("VertexEditor")->trigger();
      if (after)
        after();
      window.close();
    });
    window.Form().EditWaveform(recipe, *link);
    EXPECT_TRUE(ran);
  }

  // Types x and y and clicks "&Add".
  void Add(VertexDialog& dialog, const char* x, const char* y) {
    TypeInto(Control<QLineEdit>(dialog, "XEdit"), x);
    TypeInto(Control<QLineEdit>(dialog, "YEdit"), y);
    QTest::mouseClick(Control<QPushButton>(dialog, "AddButton"), Qt::LeftButton);
  }
  // Clicks the list's row and "&Delete".
  void Delete(VertexDialog& dialog, int row) {
    QListWidget* list = Control<QListWidget>(dialog, "PointList");
    // Clicks the centre of the row's rectangle on the viewport, selecting the row as a user would
    // before Delete.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
    QTest::mouseClick(Control<QPushButton>(dialog, "DeleteButton"), Qt::LeftButton);
  }
  QStringList Rows(VertexDialog& dialog) {
    QStringList rows;
    QListWidget* list = Control<QListWidget>(dialog, "PointList");
    for (int i = 0; i < list->count(); ++i)
      rows << list->item(i)->text();
    return rows;
  }

  DesignFormWindow window;
};

}  // namespace

TEST_F(VertexDialogTest, AddsAndDeletesByTypedValuesAndSavesThem) {
  // Two points; at this element's scale 500 per-mille is listed as 5.00, a full scale of 10.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {50, 500}});
  EditPoints([&](VertexDialog& dialog) {
    EXPECT_EQ(dialog.windowTitle(), "Vertex editor");
    const std::pair<const char*, const char*> buttons[] = {{"AddButton", "&Add"},
                                                           {"DeleteButton", "&Delete"},
                                                           {"OkButton", "&Save"},
                                                           {"CancelButton", "&Cancel"}};
    for (const auto& [name, caption] : buttons)
      EXPECT_EQ(Control<QPushButton>(dialog, name)->text(), caption);
    QStringList captions;
    for (QLabel* label : dialog.findChildren<QLabel*>())
      captions << label->text();
    EXPECT_TRUE(captions.contains("X axis") && captions.contains("Y axis"))
        << captions.join("|").toStdString();
    // Nothing typed and no row selected, so Add and Delete start disabled and Save is the default
    // button.
    EXPECT_EQ(Rows(dialog), QStringList({"0 ; 0.00", "50 ; 5.00"}));
    EXPECT_FALSE(Control<QPushButton>(dialog, "AddButton")->isEnabled());
    EXPECT_FALSE(Control<QPushButton>(dialog, "DeleteButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "OkButton")->isDefault());

    // Typing makes Add the default button; x is rounded and shown so.
    TypeInto(Control<QLineEdit>(dialog, "XEdit"), "12.6");
    EXPECT_TRUE(Control<QPushButton>(dialog, "AddButton")->isEnabled());
    EXPECT_TRUE(Control<QPushButton>(dialog, "AddButton")->isDefault());
    Add(dialog, "12.6", "2.5");
    EXPECT_EQ(Control<QLineEdit>(dialog, "XEdit")->text(), "13");
    EXPECT_EQ(Control<QLineEdit>(dialog, "YEdit")->text(), "2.50");
    EXPECT_EQ(Rows(dialog), QStringList({"0 ; 0.00", "13 ; 2.50", "50 ; 5.00"}));
    EXPECT_FALSE(Control<QPushButton>(dialog, "AddButton")->isEnabled());
    Snapshot(dialog, "vertex_editor");

    // A row shows its values in the edits; Delete removes its point.
    Delete(dialog, 2);
    EXPECT_EQ(Rows(dialog), QStringList({"0 ; 0.00", "13 ; 2.50"}));
    EXPECT_EQ(Control<QLineEdit>(dialog, "XEdit")->text(), "");
    EXPECT_FALSE(Control<QPushButton>(dialog, "DeleteButton")->isEnabled());
    EXPECT_TRUE(prompter.shown.empty());
    QTest::mouseClick(Control<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });
  // CurrentHigh is the last index, so 1 means the two points (0,0) and (13,250) were saved.
  EXPECT_EQ(link->Waveform.CurrentHigh, 1);
  EXPECT_EQ(link->Waveform.CurrentPoints[1].X, 13);
  EXPECT_EQ(link->Waveform.CurrentPoints[1].Y, 250);
}

TEST_F(VertexDialogTest, EachRefusedAddShowsItsBoxAndChangesNothing) {
  // Time 20 already holds two points, so adding another at 20 is refused with the too-many
  // message. The \r is part of the expected text.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {20, 500}, {20, -500}});
  EditPoints([&](VertexDialog& dialog) {
    const QStringList rows = Rows(dialog);
    const std::pair<std::pair<const char*, const char*>, const char*> cases[] = {
        {{"-5", "1"}, "X value is out of range"},
        {{"1e300", "1"}, "X value is out of range"},
        {{"x", "1"}, "X value is out of range"},
        {{"10", "10.1"}, "Y value is out of range"},
        {{"10", "-1e300"}, "Y value is out of range"},
        {{"20", "1"},
         "Can not add the point because it already exists or \rthere are too many points in the "
         "waveform"}};
    for (const auto& [typed, text] : cases) {
      // Cleared each round so the size-1 check counts only this case's box.
      prompter.shown.clear();
      Add(dialog, typed.first, typed.second);
      ASSERT_EQ(prompter.shown.size(), 1u) << typed.first << " " << typed.second;
      EXPECT_EQ(prompter.shown[0].caption, "Error");
      EXPECT_EQ(prompter.shown[0].text, text);
      EXPECT_EQ(Rows(dialog), rows);
      EXPECT_TRUE(dialog.isVisible());
    }
    QTest::mouseClick(Control<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
  });
  // The refused adds left the three original points, last index 2.
  EXPECT_EQ(link->Waveform.CurrentHigh, 2);
}

TEST_F(VertexDialogTest, WithoutAScaleEveryYIsOutOfRange) {
  // MaxIc 0 gives the axis no scale, so even y 0 is out of range and the track keeps its single
  // row.
  rectifier->MaxIc = 0;
  EditPoints([&](VertexDialog& dialog) {
    Add(dialog, "10", "0");
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{"Y value is out of range"});
    EXPECT_EQ(Rows(dialog).size(), 1);
  });
}

TEST_F(VertexDialogTest, OnASmallScaleTheClickedRowsPointIsDeletedAlsoAtAnEdge) {
  // 2 A full scale: 333 and 334 per-mille both show as 0.67 A, which means 335.
  rectifier->MaxIc = 2;
  // 333 and 334 per-mille both read 0.67, so only the clicked row, not its text, can tell them
  // apart.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {10, 333}, {10, 334}, {20, 711}});
  EditPoints([&](VertexDialog& dialog) {
    EXPECT_EQ(Rows(dialog), QStringList({"0 ; 0.00", "10 ; 0.67", "10 ; 0.67", "20 ; 1.42"}));
    Delete(dialog, 3);
    Delete(dialog, 1);
    EXPECT_EQ(Rows(dialog), QStringList({"0 ; 0.00", "10 ; 0.67"}));
    QTest::mouseClick(Control<QPushButton>(dialog, "OkButton"), Qt::LeftButton);
  });
  ASSERT_EQ(link->Waveform.CurrentHigh, 1);
  // The survivor is 334, so Delete on row 1 removed that row's own point, 333.
  EXPECT_EQ(link->Waveform.CurrentPoints[1].Y, 334);
}

TEST_F(VertexDialogTest, EscapeRestoresTheWaveformAndRepaintsThePlot) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {50, 500}});
  std::unique_ptr<TWaveform> opened;
  int paintsBefore = 0;
  // Counts paints of the frame window's paint box, the plot that must redraw after Escape.
  PaintCounter counter(window.FrameWindow()->PaintBox());
  EditPoints(
      [&](VertexDialog& dialog) {
        // A copy of the working waveform as the editor opened, compared after Escape and after the
        // designer closed.
        opened = std::make_unique<TWaveform>(*window.Form().Working);
        Add(dialog, "10", "1");
        Add(dialog, "20", "1");
        EXPECT_EQ(window.Form().Working->GetHigh(), 3);
        // Flushes the paints the two adds queued, so the baseline excludes them and a later
        // increase comes from the cancel.
        QApplication::processEvents();
        paintsBefore = counter.paints;
        QTest::keyClick(&dialog, Qt::Key_Escape);
      },
      [&] {
        EXPECT_FALSE(window.VertexDlg()->isVisible());
        ASSERT_NE(opened, nullptr);
        // Escape restored the working copy to the opened state, four points back to two.
        EXPECT_TRUE(SameWaveform(*window.Form().Working, *opened));
        QApplication::processEvents();
        EXPECT_GT(counter.paints, paintsBefore);
        // Modified stays 1 from the adds even though the waveform is back to how it was.
        EXPECT_EQ(window.Form().Modified, 1);
      });
  // Modified stays 1: the copy handed back equals the waveform as it was.
  ASSERT_NE(opened, nullptr);
  EXPECT_TRUE(SameWaveform(link->Waveform, *opened));
}

TEST_F(VertexDialogTest, TheHiddenHandleIsDraggedOverThePlotAndGoesWithTheWindow) {
  const TWaveform before = link->Waveform;
  QPointer<QWidget> handle;
  QTimer::singleShot(0, [&] {
    QWidget* paintBox = window.FrameWindow()->PaintBox();
    // The hidden button creates the handle as a "VertexObject" child of the paint box.
    window.findChild<QToolButton*>("TestHandleButton")->click();
    handle = paintBox->findChild<QWidget*>("VertexObject");
    // Without a handle the window is closed at once so EditWaveform returns instead of waiting.
    if (handle == nullptr) {
      ADD_FAILURE() << "no handle";
      window.close();
      return;
    }
    EXPECT_EQ(handle->geometry(), QRect(100, 100, 20, 20));
    // Pressed anywhere on it: the cursor jumps to its centre; dragged, it follows the mouse.
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(3, 4));
    // A press at (3,4) on the 20 by 20 handle at (100,100) moves the cursor to its centre,
    // (110,110) on the paint box.
    EXPECT_EQ(QCursor::pos(), paintBox->mapToGlobal(QPoint(110, 110)));
    // Sent directly with LeftButton held, so it counts as a drag. Local (100,50) is (200,150) on
    // the paint box; centring the 20-pixel handle there puts its corner at (190,140).
    QMouseEvent move(QEvent::MouseMove, QPointF(100, 50), handle->mapToGlobal(QPointF(100, 50)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    EXPECT_EQ(handle->geometry(), QRect(190, 140, 20, 20));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 10));
    window.close();
  });
  window.Form().EditWaveform(recipe, *link);
  QApplication::processEvents();
  // The QPointer becomes null if the handle was deleted; either a deleted or a hidden handle
  // passes.
  EXPECT_TRUE(handle.isNull() || !handle->isVisible());
  EXPECT_EQ(window.Form().VertexObject, nullptr);
  // Dragging the handle left the saved waveform unchanged.
  EXPECT_TRUE(SameWaveform(link->Waveform, before));
}

// --- The function dialog

namespace {

class SetupDialogTest : public testing::Test {
 protected:
  // Rectifier minimum of 5 in milliseconds with both modes allowed; the waveform opens at 300
  // seconds and 4 cycles.
  SetupDialogTest() {
    rectifier.MinTimeUnit = tuMilliseconds;
    rectifier.MinTimeScale = 5;
    rectifier.BothMode = true;
    waveform.XScale = 300;
    waveform.XUnit = tuSeconds;
    waveform.Cycles = 4;
  }

  // Shows the dialog for the waveform; act runs once it is up.
  bool Edit(const std::function<void()>& act) {
    // WhenActive is set up first because EditWaveformSetup returns only after the dialog closes,
    // with OK giving true.
    WhenActive(dialog, act);
    return WaveStUp::EditWaveformSetup(dialog.Logic(), rectifier, waveform);
  }
  void ClickOk() { QTest::mouseClick(Control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton); }

  ScriptedPrompter prompter;
  TRectifier rectifier;
  TWaveform waveform;
  SetupDialog dialog;
};

}  // namespace

TEST_F(SetupDialogTest, ShowsTheControlsAndEachCheckHoldsItOpenWithItsBox) {
  const bool ok = Edit([&] {
    EXPECT_EQ(dialog.windowTitle(), "Waveform function");
    EXPECT_EQ(dialog.focusWidget(), Control<QPushButton>(dialog, "OKBtn"));
    EXPECT_TRUE(Control<QRadioButton>(dialog, "HrsRadioButton")->isHidden());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "DaysRadioButton")->isHidden());
    EXPECT_FALSE(Control<QGroupBox>(dialog, "ScaleRadioGroup")->isEnabled());
    EXPECT_FALSE(Control<QGroupBox>(dialog, "PrecisionRadioGroup")->isEnabled());
    EXPECT_FALSE(Control<QRadioButton>(dialog, "uSecondsRadioButton")->isEnabled());
    EXPECT_TRUE(Control<QRadioButton>(dialog, "SecondsRadioButton")->isChecked());
    EXPECT_FALSE(Control<QCheckBox>(dialog, "RefElecCheckBox")->isEnabled());
    EXPECT_EQ(Control<QRadioButton>(dialog, "mSecondsRadioButton")->text(), "mSeco&nds");
    EXPECT_EQ(Control<QRadioButton>(dialog, "uSecondsRadioButton")->text(),
              QString::fromUtf8("\xC2\xB5S&econds"));
    EXPECT_EQ(Control<QLineEdit>(dialog, "ScaleEdit")->text(), "300");
    EXPECT_EQ(Control<QLineEdit>(dialog, "CycleEdit")->text(), "4");
    Snapshot(dialog, "waveform_function");

    QLineEdit* scale = Control<QLineEdit>(dialog, "ScaleEdit");
    QLineEdit* cycles = Control<QLineEdit>(dialog, "CycleEdit");
    // The rectifier's own unit raises the scale to a hundred times its minimum.
    ClickButton(Control<QRadioButton>(dialog, "mSecondsRadioButton"));
    EXPECT_EQ(scale->text(), "500");
    struct Check {
      const char* scale;
      const char* cycles;
      const char* caption;
      QLineEdit* focus;
    };
    // Scale errors put the focus back on the scale edit; cycle errors ("-1", "4.5") put it on the
    // cycles edit.
    const Check checks[] = {{"150", "4", "X-axis scale error", scale},
                            {"abc", "4", "X-axis scale error", scale},
                            {"100", "-1", "Value error", cycles},
                            {"100", "4.5", "Value error", cycles}};
    for (const Check& check : checks) {
      prompter.shown.clear();
      TypeInto(scale, check.scale);
      TypeInto(cycles, check.cycles);
      ClickOk();
      ASSERT_EQ(prompter.shown.size(), 1u) << check.scale << " " << check.cycles;
      EXPECT_EQ(prompter.shown[0].caption, check.caption);
      EXPECT_TRUE(dialog.isVisible());
      EXPECT_EQ(dialog.focusWidget(), check.focus) << check.scale << " " << check.cycles;
    }
    // The minimum check: the rectifier's minimum itself.
    rectifier.MinTimeScale = 500;
    prompter.shown.clear();
    TypeInto(scale, "400");
    TypeInto(cycles, "9");
    ClickOk();
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"This speed unit requires a minimum scale of 500"});
    EXPECT_TRUE(dialog.isVisible());

    // 6500 passes the 500 minimum. With Both chosen, OK closes and writes milliseconds, 9 cycles
    // (typed before) and the current-voltage function.
    TypeInto(scale, "6500");
    ClickButton(Control<QRadioButton>(dialog, "BothRadioButton"));
    ClickOk();
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_TRUE(ok);
  EXPECT_EQ(waveform.XScale, 6500);
  EXPECT_EQ(waveform.XUnit, tuMilliseconds);
  EXPECT_EQ(waveform.Cycles, 9);
  EXPECT_EQ(waveform.FuncType, ftCurrentVoltage);
}

TEST_F(SetupDialogTest, CancelAlwaysClosesAndChangesNothing) {
  const TWaveform before = waveform;
  const bool ok = Edit([&] {
    // A bad scale is typed, yet Cancel raises no box: Cancel skips the checks.
    TypeInto(Control<QLineEdit>(dialog, "ScaleEdit"), "abc");
    ClickButton(Control<QRadioButton>(dialog, "VoltageRadioButton"));
    QTest::mouseClick(Control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  });
  EXPECT_FALSE(ok);
  EXPECT_TRUE(SameWaveform(waveform, before));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(SetupDialogTest, HelpShowsTheTopicsAndThePopups) {
  // The help contexts are checked before the dialog is ever shown, straight from each control; all
  // six time-unit buttons share 87.
  const std::pair<const char*, std::uint32_t> contexts[] = {
      {"ScaleEdit", 86},           {"uSecondsRadioButton", 87},
      {"mSecondsRadioButton", 87}, {"SecondsRadioButton", 87},
      {"MinutesRadioButton", 87},  {"HrsRadioButton", 87},
      {"DaysRadioButton", 87},     {"CurrentRadioButton", 88},
      {"VoltageRadioButton", 89},  {"BothRadioButton", 90},
      {"RefElecCheckBox", 91},     {"ScaleRadioGroup", 92},
      {"PrecisionRadioGroup", 94}, {"CycleEdit", 96}};
  for (const auto& [name, context] : contexts)
    EXPECT_EQ(HelpPopups::HelpContext(Control<QWidget>(dialog, name)), context) << name;
  RecordingHelp help;
  // Help calls are recorded with this file, and the calls are expected in order.
  Help::SetApplicationHelpFile("/opt/kestrum/Kestrum.hlp");
  Edit([&] {
    // F1 on the cycles: its topic; the Help button: the contents; what's-this: the pop-up.
    QLineEdit* cycles = Control<QLineEdit>(dialog, "CycleEdit");
    cycles->setFocus();
    QTest::keyClick(cycles, Qt::Key_F1);
    QTest::mouseClick(Control<QPushButton>(dialog, "HelpBtn"), Qt::LeftButton);
    QWidget* refElec = Control<QCheckBox>(dialog, "RefElecCheckBox");
    // A what's-this at global (120,340) gives the RefElec pop-up, context 91, at that point.
    QHelpEvent whatsThis(QEvent::WhatsThis, QPoint(2, 2), QPoint(120, 340));
    QApplication::sendEvent(refElec, &whatsThis);
  });
  EXPECT_EQ(help.calls, (std::vector<std::string>{"/opt/kestrum/Kestrum.hlp context 96",
                                                  "/opt/kestrum/Kestrum.hlp context 0",
                                                  "/opt/kestrum/Kestrum.hlp popup 91 at 120,340"}));
  // Clears the application help file so later tests do not inherit it.
  Help::SetApplicationHelpFile({});
}

// --- The grid and scale dialogs

TEST(GridDialog, OkTakesTheStyleAndTheBoxCancelNothing) {
  GridDialog dialog;
  EXPECT_EQ(dialog.windowTitle(), "Grid setup");
  TGridStyle style = gsLarge;
  bool enable = true;
  // Registered before EditGrid, which shows the dialog; its controls start from gsLarge and
  // enabled.
  WhenActive(dialog, [&] {
    EXPECT_TRUE(Control<QRadioButton>(dialog, "LargeRadioButton")->isChecked());
    EXPECT_TRUE(Control<QCheckBox>(dialog, "ShowGridCheckBox")->isChecked());
    EXPECT_EQ(Control<QCheckBox>(dialog, "ShowGridCheckBox")->text(), "Show grid");
    EXPECT_EQ(Control<QRadioButton>(dialog, "MediumRadioButton")->text(), "Medium");
    Snapshot(dialog, "grid_setup");
    ClickButton(Control<QRadioButton>(dialog, "SmallRadioButton"));
    ClickButton(Control<QCheckBox>(dialog, "ShowGridCheckBox"));
    // Small plus the unchecked box under OK come back as gsSmall and false.
    QTest::mouseClick(Control<QPushButton>(dialog, "OKBtn"), Qt::LeftButton);
  });
  EXPECT_TRUE(Grid::EditGrid(dialog.Logic(), style, enable));
  EXPECT_EQ(style, gsSmall);
  EXPECT_FALSE(enable);

  // The second showing starts from the values written back, so Small is checked.
  WhenActive(dialog, [&] {
    EXPECT_TRUE(Control<QRadioButton>(dialog, "SmallRadioButton")->isChecked());
    ClickButton(Control<QRadioButton>(dialog, "MediumRadioButton"));
    ClickButton(Control<QCheckBox>(dialog, "ShowGridCheckBox"));
    QTest::mouseClick(Control<QPushButton>(dialog, "CancelBtn"), Qt::LeftButton);
  });
  // Cancel returns false and leaves both values as the first showing set them.
  EXPECT_FALSE(Grid::EditGrid(dialog.Logic(), style, enable));
  EXPECT_EQ(style, gsSmall);
  EXPECT_FALSE(enable);
}

TEST(ScaleAmpDialog, HoldsABadPercentageAndKeepsTheTextBetweenShowings) {
  ScriptedPrompter prompter;
  ScaleAmpDialog dialog;
  std::uint16_t percent = 0;
  WhenActive(dialog, [&] {
    EXPECT_EQ(dialog.windowTitle(), "Scale Amplitude");
    EXPECT_EQ(Control<QLabel>(dialog, "PercentLabel")->text(), "%");
    EXPECT_EQ(dialog.focusWidget(), dialog.ScaleEdit());
    EXPECT_EQ(dialog.ScaleEdit()->text(), "");
    // 70000 is above 65535, so OK shows the box and the dialog stays open.
    QTest::keyClicks(dialog.ScaleEdit(), "70000");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{"Valid scale value is an integer in the range 0-65535"});
    EXPECT_TRUE(dialog.isVisible());
    Snapshot(dialog, "scale_amplitude");
    // TypeInto replaces the refused text with 65535, which OK accepts.
    TypeInto(dialog.ScaleEdit(), "65535");
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
  });
  EXPECT_TRUE(dialog.Logic().Execute(percent));
  EXPECT_EQ(percent, 65535);

  WhenActive(dialog, [&] {
    // The edit keeps the last accepted text between showings and takes the focus again.
    EXPECT_EQ(dialog.ScaleEdit()->text(), "65535");
    EXPECT_EQ(dialog.focusWidget(), dialog.ScaleEdit());
    QTest::keyClick(&dialog, Qt::Key_Escape);
  });
  percent = 3;
  // Escape closes as a cancel: Execute returns false and percent keeps 3.
  EXPECT_FALSE(dialog.Logic().Execute(percent));
  EXPECT_EQ(percent, 3);
}
