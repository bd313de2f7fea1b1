// The designer's logic on a fake window: opening and the commit, the axes set-up, 1:1 and the
// time axis, the grid and the snapping, the point toggling, the status line, the cursor label,
// the Voc line and preview, the traces, the zoom by the mouse.
#include "designer/design_form.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "link/quantity_texts.h"
#include "platform/help.h"
#include "tests/designer/designer_fixture.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/recipe/same_waveform.h"

namespace {

// Pen and fill colours the tests look for: Blue for the voltage track and its axis, Green for the
// current track and its axis, Red for the Voc line and the highlight marker.
constexpr TCanvasColour Blue = 0x0000FF;
constexpr TCanvasColour Green = 0x008000;
constexpr TCanvasColour Red = 0xFF0000;

// Checks that a redrawn rectangle covers a pixel; whether its edges count is left to
// TCanvasRect::Contains.
bool Covers(const TCanvasRect& area, TCanvasPoint p) {
  return area.Contains(p);
}

}  // namespace

TEST_F(DesignerTest, OpensOnlyForARecipeWhoseRectifierIsThere) {
  // Another owner than a recipe opens nothing.
  RecordingOwner owner;
  // The owner has a rectifier, so the only thing that stops this opening is that the owner is not
  // a recipe.
  owner.rectifier = rectifier;
  TWaveformLink foreign(&owner);
  form.EditWaveform(static_cast<ILinkOwner&>(owner), foreign);
  EXPECT_EQ(view.showings, 0);
  // A number that names no rectifier (any more) opens nothing either.
  recipe.RectifierNumber = 9;
  // Rectifier number 9 with no rectifier pointer stands for a rectifier that has gone; the form
  // must not open on it.
  recipe.Rectifier = nullptr;
  form.EditWaveform(static_cast<ILinkOwner&>(recipe), *link);
  EXPECT_EQ(view.showings, 0);

  // Binding number 3 again gives the recipe its rectifier, so this opening goes ahead.
  recipe.BindRectifier(3);
  // Edit runs the lambda while the form is showing; once it returns the window has closed, which
  // is why the checks after it see Working and Link cleared.
  Edit([&] {
    EXPECT_EQ(form.Recipe, &recipe);
    EXPECT_EQ(form.Rectifier, rectifier);
    EXPECT_EQ(form.Link, link);
    EXPECT_EQ(form.Source, &link->Waveform);
    ASSERT_NE(form.Working, nullptr);
    // Working is a separate copy of the link's waveform, so edits reach the element only when the
    // form hands the copy back.
    EXPECT_NE(form.Working.get(), &link->Waveform);
    EXPECT_EQ(form.Highlight, -1);
    EXPECT_EQ(form.Modified, 0);
    EXPECT_EQ(form.Shown.Caption, "Editing element 2");
    // A second opening while one is open opens nothing.
    form.EditWaveform(recipe, *link);
  });
  // One showing, although EditWaveform was called twice: the nested call inside the open form
  // showed nothing.
  EXPECT_EQ(view.showings, 1);
  EXPECT_EQ(form.Working, nullptr);
  EXPECT_EQ(form.Link, nullptr);
}

TEST_F(DesignerTest, OnlyAModifiedOfExactlyOneHandsTheCopyBack) {
  // The values run 0, 2, then 1 so that the cases that must not write come first: for them the
  // link keeps Cycles 1, and only the last pass, with Modified exactly 1, leaves 7.
  for (const std::uint8_t modified : {0, 2, 1}) {
    Edit([&] {
      form.Working->Cycles = 7;
      form.Modified = modified;
    });
    EXPECT_EQ(link->Waveform.Cycles, modified == 1 ? 7 : 1) << int(modified);
  }
  // Each opening starts unmodified.
  Edit([&] { EXPECT_EQ(form.Modified, 0); });
}

// One row of the axes table: the element's function, active track, scale and the UseVoc option,
// then the Y unit, full scale, label step, axis colour and Voc panel state the form must show.
struct AxesCase {
  TFuncType function;
  TActiveParam param;
  TYScale yScale;
  bool useVoc;
  std::string yUnit;
  std::int32_t yMax;
  std::int32_t axisStep;
  TCanvasColour colour;
  bool vocPanel;
};

class SetupAxes : public DesignerTest, public testing::WithParamInterface<AxesCase> {};

TEST_P(SetupAxes, TheYAxisFollowsTheFunctionAndTheActiveTrack) {
  const AxesCase& c = GetParam();
  Options.UseVoc = c.useVoc;
  // MaxIc 15 on the decimal scale makes its integer tenth 1; the full scale uses 10, which is the
  // current axis's YMax of 10.
  rectifier->MaxIc = c.yScale == ysDecimal ? 15 : 10;
  link->Waveform.FuncType = c.function;
  link->Waveform.ActiveParam = c.param;
  link->Waveform.YScale = c.yScale;
  // Seconds make the X unit "s"; XMax 100 is the least time axis.
  link->Waveform.XUnit = tuSeconds;
  Edit([&] {
    const TXYFrame& frame = form.Frame();
    EXPECT_EQ(frame.YUnit, c.yUnit);
    EXPECT_EQ(frame.YMax, c.yMax);
    EXPECT_EQ(frame.AxisStep, c.axisStep);
    EXPECT_EQ(frame.YAxisColor, c.colour);
    EXPECT_EQ(form.Shown.VocPanelVisible, c.vocPanel);
    EXPECT_EQ(frame.XUnit, "s");
    EXPECT_EQ(frame.XMax, 100);
    EXPECT_EQ(frame.Polarity, polBipolar);
  });
}

// Per the table, the Voc panel shows only when UseVoc is on and a reference function has its
// voltage track active; the voltage axis is 20 V, the reference axis 1000 mV.
INSTANTIATE_TEST_SUITE_P(
    Table, SetupAxes,
    testing::Values(AxesCase{ftCurrent, apCurrent, ysFull, true, "A", 10, 1, Green, false},
                    AxesCase{ftVoltage, apVoltage, ysFull, true, "V", 20, 2, Blue, false},
                    AxesCase{ftReference, apVoltage, ysFull, true, "mV", 1000, 100, Blue, true},
                    AxesCase{ftReference, apVoltage, ysFull, false, "mV", 1000, 100, Blue, false},
                    AxesCase{ftCurrentVoltage, apVoltage, ysFull, true, "V", 20, 2, Blue, false},
                    AxesCase{ftCurrentVoltage, apCurrent, ysFull, true, "A", 10, 1, Green, false},
                    AxesCase{ftCurrentRef, apVoltage, ysFull, true, "mV", 1000, 100, Blue, true},
                    AxesCase{ftCurrentRef, apCurrent, ysFull, true, "A", 10, 1, Green, false},
                    // A tenth of 15 A is 1 A: integer division.
                    AxesCase{ftCurrent, apCurrent, ysDecimal, true, "A", 1, 1, Green, false}));

TEST_F(DesignerTest, PolarityComesFromTheRectifierUnlessItIsNeitherAndUAndIChangeTheAxis) {
  link->Waveform.FuncType = ftCurrentVoltage;
  rectifier->Polarity = polUnipolar;
  Edit([&] {
    EXPECT_EQ(form.Frame().Polarity, polUnipolar);
    form.VoltageSpeedButtonClick();
    EXPECT_EQ(form.Working->ActiveParam, apVoltage);
    EXPECT_EQ(form.Frame().YUnit, "V");
    // The button itself is set from ActiveParam only when the plot is painted, so it still shows
    // current here.
    EXPECT_EQ(form.Shown.ParamButton, apCurrent);  // the paint presses the button
    Paint();
    EXPECT_EQ(form.Shown.ParamButton, apVoltage);
    form.CurrentSpeedButtonClick();
    EXPECT_EQ(form.Frame().YUnit, "A");
  });
  // A polarity value that is neither of the two the tests use falls back to unipolar.
  rectifier->Polarity = static_cast<TPolarity>(7);
  Edit([&] { EXPECT_EQ(form.Frame().Polarity, polUnipolar); });
}

// ActiveParam is forced to suit the function at opening and at every paint: ftCurrent forces
// current and disables the U button, ftReference forces voltage and disables I, ftCurrentRef
// enables both and keeps the track that is active.
TEST_F(DesignerTest, TheButtonsFollowTheFunctionAtEveryPaint) {
  link->Waveform.FuncType = ftCurrent;
  link->Waveform.ActiveParam = apVoltage;
  Edit([&] {
    EXPECT_EQ(form.Working->ActiveParam, apCurrent);
    EXPECT_TRUE(form.Shown.CurrentEnabled);
    EXPECT_FALSE(form.Shown.VoltageEnabled);
    form.Working->FuncType = ftReference;
    Paint();
    EXPECT_EQ(form.Working->ActiveParam, apVoltage);
    EXPECT_EQ(form.Shown.ParamButton, apVoltage);
    EXPECT_FALSE(form.Shown.CurrentEnabled);
    form.Working->FuncType = ftCurrentRef;
    Paint();
    EXPECT_TRUE(form.Shown.CurrentEnabled);
    EXPECT_TRUE(form.Shown.VoltageEnabled);
    EXPECT_EQ(form.Working->ActiveParam, apVoltage);
  });
}

// One row of the 1:1 table: the function, both tracks' points and the XScale the opening must set.
struct OneToOneCase {
  TFuncType function;
  std::vector<TWaveformPoint> current;
  std::vector<TWaveformPoint> voltage;
  std::int32_t xScale;
};

class OneToOne : public DesignerTest, public testing::WithParamInterface<OneToOneCase> {};

// The opening sets XScale to the least hundred at or above the last point of each track the
// function draws, and never below 100. For example, 250 gives 300, 300 stays 300, and 101 gives
// 200. With ftCurrent a voltage point at 900 counts for nothing and the result is 100.
// ftCurrentRef takes the larger of 650 and 420, giving 700.
TEST_P(OneToOne, TheTimeAxisEndsAtTheNextHundredAfterTheLastDrawnPoint) {
  const OneToOneCase& c = GetParam();
  link->Waveform.FuncType = c.function;
  // The active track matches the function, so the opening does not switch it.
  link->Waveform.ActiveParam = c.function == ftCurrent ? apCurrent : apVoltage;
  SetTrack(link->Waveform, apCurrent, c.current);
  SetTrack(link->Waveform, apVoltage, c.voltage);
  // 5000 differs from every expected result, so the checks show the opening recomputed XScale. The
  // link must still hold 5000 afterwards.
  link->Waveform.XScale = 5000;
  Edit([&] {
    EXPECT_EQ(form.Working->XScale, c.xScale);
    EXPECT_EQ(form.Frame().XMax, c.xScale);
    EXPECT_EQ(form.Modified, 0);
  });
  // The opening's 1:1 alone is no edit.
  EXPECT_EQ(link->Waveform.XScale, 5000);
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneToOne,
    testing::Values(OneToOneCase{ftCurrent, {{0, 0}, {250, 10}}, {{0, 0}}, 300},
                    OneToOneCase{ftCurrent, {{0, 0}, {300, 10}}, {{0, 0}}, 300},
                    OneToOneCase{ftCurrent, {{0, 0}}, {{0, 0}, {900, 1}}, 100},
                    OneToOneCase{ftVoltage, {{0, 0}, {900, 1}}, {{0, 0}, {50, 1}}, 100},
                    OneToOneCase{ftReference, {{0, 0}}, {{0, 0}, {101, 1}}, 200},
                    OneToOneCase{ftCurrentVoltage, {{0, 0}, {250, 1}}, {{0, 0}, {420, 1}}, 500},
                    OneToOneCase{ftCurrentRef, {{0, 0}, {650, 1}}, {{0, 0}, {420, 1}}, 700},
                    // Empty tracks add nothing; both empty give 100.
                    OneToOneCase{ftCurrentVoltage, {}, {{0, 0}, {420, 1}}, 500},
                    OneToOneCase{ftCurrentVoltage, {}, {}, 100},
                    OneToOneCase{ftCurrent, {}, {{0, 0}, {420, 1}}, 100},
                    // Times before 0 from a file still give the least axis.
                    OneToOneCase{ftCurrent, {{-250, 0}}, {}, 100}));

// The up-down moves XScale in steps of 100 within 100 to 65500. A last point at 65500 opens at
// 65500; up there stays put but still repaints, down gives 65400, and 1:1 goes back to 65500. A
// single point at 0 opens at 100, down stays at 100, and two ups give 300.
TEST_F(DesignerTest, TheUpDownStretchesTheTimeAxisWithinItsRange) {
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {65500, 1}});
  Edit([&] {
    EXPECT_EQ(form.Working->XScale, 65500);
    const int repaints = view.repaints;
    form.TimeAxisUpDownChanging(true);  // above 65500: unchanged, repainted all the same
    EXPECT_EQ(form.Working->XScale, 65500);
    EXPECT_EQ(view.repaints, repaints + 1);
    form.TimeAxisUpDownChanging(false);
    EXPECT_EQ(form.Working->XScale, 65400);
    EXPECT_EQ(form.Frame().XMax, 65400);
    form.Zoom1SpeedButtonClick();
    EXPECT_EQ(form.Working->XScale, 65500);
  });
  SetTrack(link->Waveform, apCurrent, {{0, 0}});
  Edit([&] {
    form.TimeAxisUpDownChanging(false);  // below 100: unchanged
    EXPECT_EQ(form.Working->XScale, 100);
    form.TimeAxisUpDownChanging(true);
    form.TimeAxisUpDownChanging(true);
    EXPECT_EQ(form.Working->XScale, 300);
    EXPECT_EQ(form.Frame().XMax, 300);
    EXPECT_EQ(form.Modified, 0);
  });
  // No stretch counts as an edit, so none of them reaches the link.
  EXPECT_EQ(link->Waveform.XScale, 100);
}

// One row of the grid table: rectifier full scale, grid style and last point time as inputs, then
// the divisions, the row step in amperes, the row count, whether full scale lies on a row, the
// cursor decimals, the pixels per row and whether the grid is drawn.
struct GridCase {
  std::int32_t maxIc;
  TGridStyle style;
  std::int32_t lastTime;
  std::int32_t xDiv, yDiv;
  double yGridStep;
  std::int32_t gridRows;
  bool maxOnGrid;
  std::uint8_t cursorDecimals;
  double pixPerStep;
  bool dense;
};

class GridValues : public DesignerTest, public testing::WithParamInterface<GridCase> {};

// With plotH 300 a bipolar half is 150 pixels. PixPerStep is YGridStep times 150 over YMax: 20 x
// 150 / 150 = 20, 2 x 150 / 100 = 3, 1 x 150 / 10 = 15. GridRows is YMax over the step, truncated:
// 150 / 20 = 7, so 150 is not on the grid, while 100 / 2 = 50 is.
TEST_P(GridValues, FromTheStyleAndTheAxis) {
  const GridCase& c = GetParam();
  rectifier->MaxIc = c.maxIc;
  link->Waveform.GridStyle = c.style;
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {c.lastTime, 0}});
  Edit([&] {
    EXPECT_EQ(form.XDiv, c.xDiv);
    EXPECT_EQ(form.YDiv, c.yDiv);
    EXPECT_DOUBLE_EQ(form.YGridStep, c.yGridStep);
    EXPECT_EQ(form.GridRows, c.gridRows);
    EXPECT_EQ(form.MaxOnGrid, c.maxOnGrid);
    EXPECT_EQ(form.CursorDecimals, c.cursorDecimals);
    EXPECT_DOUBLE_EQ(form.Frame().PixPerStep, c.pixPerStep);
    EXPECT_EQ(form.GridDense, c.dense);
    EXPECT_EQ(form.Shown.GridButton, c.style);
  });
}

// The plot: 600 x 334, bipolar: plotW 480, plotH 300.
INSTANTIATE_TEST_SUITE_P(
    Table, GridValues,
    testing::Values(GridCase{150, gsLarge, 100, 10, 1, 20, 7, false, 0, 20, true},
                    GridCase{100, gsMedium, 100, 20, 5, 2, 50, true, 0, 3, true},
                    GridCase{100, gsSmall, 100, 100, 10, 1, 100, true, 1, 1.5, true},
                    // 1000 divisions on 480 pixels are too dense to draw.
                    GridCase{100, gsSmall, 1000, 1000, 10, 1, 100, true, 1, 1.5, false},
                    GridCase{10, gsLarge, 100, 10, 1, 1, 10, true, 0, 15, true}));

// One snapping case: the rectifier's polarity and full scale, the plot size, the grid style, the
// pixel clicked and the time and value it must snap to.
struct SnapCase {
  TPolarity polarity;
  TCanvasSize plot;
  std::int32_t maxIc;
  TGridStyle style;
  TCanvasPoint pixel;
  TPlotValue expected;
};

class Snapping : public DesignerTest, public testing::WithParamInterface<SnapCase> {};

TEST_P(Snapping, ToTheNearestGridPointWithTheEdgeRulesAndWithinFullScale) {
  const SnapCase& c = GetParam();
  rectifier->Polarity = c.polarity;
  rectifier->MaxIc = c.maxIc;
  link->Waveform.GridStyle = c.style;
  view.plot = c.plot;
  Edit([&] {
    // ScreenToWaveform snaps to grid values rather than returning raw positions, which is why
    // exact values are compared.
    const TPlotValue value = form.ScreenToWaveform(c.pixel);
    EXPECT_DOUBLE_EQ(value.X, c.expected.X);
    EXPECT_DOUBLE_EQ(value.Y, c.expected.Y);
  });
}

// At YMax 100 on 480 pixels, time runs 4.8 pixels a unit from x 50, so 98 is time 10. At 122, 72
// pixels give 15, halfway, and it rounds to the even step 20. In value, 137 is 30 pixels, 30 A,
// halfway between rows 20 and 40, and takes 40. Unipolar at 1.62 pixels an ampere: 240 pixels is
// 148 A, nearer row 140. 244 pixels is 150.6 A, nearer 160 but held at 150. The Small grid rounds
// x 62, 2.5 units, to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, Snapping,
    testing::Values(
        // YMax 150, Large grid, bipolar (oy 167, 20 pixels a row, top row 140 at 27, edge 17).
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {98, 21}, {10, 150}},    // nearer the edge
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {98, 23}, {10, 140}},    // nearer the row
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {98, 313}, {10, -150}},  // bottom edge
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {98, 311}, {10, -140}},
        // Halfway between two snap positions: the even one, in time and in value.
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {74, 157}, {0, 0}},
        SnapCase{polBipolar, {600, 334}, 150, gsLarge, {122, 137}, {20, 40}},
        // Unipolar (oy 270, plotH 243): no edge rule near the top; the hit rectangle's extra
        // pixel would snap past full scale and is held at it.
        SnapCase{polUnipolar, {600, 300}, 150, gsLarge, {98, 30}, {10, 140}},
        SnapCase{polUnipolar, {600, 300}, 150, gsLarge, {98, 26}, {10, 150}},
        SnapCase{polUnipolar, {600, 300}, 150, gsLarge, {98, 271}, {10, 0}},
        // The Small grid, YMax 100: 1.5 pixels a row; a row past either end is held at it.
        SnapCase{polBipolar, {600, 334}, 100, gsSmall, {62, 16}, {2, 100}},
        SnapCase{polBipolar, {600, 334}, 100, gsSmall, {62, 318}, {2, -100}},
        SnapCase{polBipolar, {600, 334}, 100, gsSmall, {51, 152}, {0, 10}}));

// YMax 0 means there is no scale to snap to: CanSnap is false, values come back as 0, and a click
// adds nothing and leaves the form unmodified.
TEST_F(DesignerTest, WithoutAScaleNothingSnapsAndClicksDoNothing) {
  rectifier->MaxIc = 9;
  link->Waveform.YScale = ysDecimal;  // 9 div 10 = 0
  Edit([&] {
    EXPECT_EQ(form.Frame().YMax, 0);
    EXPECT_FALSE(form.CanSnap());
    EXPECT_EQ(form.ScreenToWaveform({98, 100}).Y, 0.0);
    ClickAt({98, 100});
    EXPECT_EQ(form.Working->GetHigh(), 0);
    EXPECT_EQ(form.Modified, 0);
  });
}

TEST_F(DesignerTest, TogglingFollowsThePointRules) {
  Edit([&] {
    TWaveform& w = *form.Working;
    // The only point at time 0 stays.
    EXPECT_FALSE(form.TogglePointAt({0, 0}));
    EXPECT_EQ(form.Modified, 0);
    EXPECT_TRUE(form.TogglePointAt({10, 500}));
    EXPECT_EQ(form.Modified, 1);
    // A second point at an existing time makes a vertical edge and is taken; a third point at the
    // same time is refused.
    EXPECT_TRUE(form.TogglePointAt({10, -500}));  // a vertical edge
    EXPECT_FALSE(form.TogglePointAt({10, 0}));    // a third point at one time
    EXPECT_EQ(w.GetHigh(), 2);
    EXPECT_TRUE(form.TogglePointAt({10, 500}));  // an existing point goes
    EXPECT_EQ(w.GetHigh(), 1);
    // With a second point at 0 either may go.
    EXPECT_TRUE(form.TogglePointAt({0, 300}));
    EXPECT_TRUE(form.TogglePointAt({0, 0}));
    EXPECT_EQ(w.GetPoints()[0].Y, 300);
    // A full track takes no 202nd point, not even past the rules.
    for (std::int32_t i = w.GetHigh() + 1; i <= 200; ++i)
      w.GetPoints()[i] = {1000 + i, 0};
    w.SetHigh(200);
    EXPECT_FALSE(form.TogglePointAt({5000, 1}));
    // InsertPointAt refuses too, so the last point keeps time 1200.
    form.InsertPointAt({5000, 1});
    EXPECT_EQ(w.GetHigh(), 200);
    EXPECT_EQ(w.GetPoints()[200].X, 1200);
  });
}

TEST_F(DesignerTest, AClickAddsAndRemovesAPointAndRedrawsOnlyAroundIt) {
  Edit([&] {
    // YMax 10, Large grid: 48 pixels a tenth of the time, 15 pixels an ampere.
    const TCanvasPoint pixel{50 + 2 * 48, 167 - 4 * 15};
    const std::string before = form.Shown.StatusLine;
    view.invalidated.clear();
    ClickAt(pixel);
    ASSERT_EQ(form.Working->GetHigh(), 1);
    EXPECT_EQ(form.Working->GetPoints()[1].X, 20);
    EXPECT_EQ(form.Working->GetPoints()[1].Y, 400);
    EXPECT_EQ(form.Modified, 1);
    EXPECT_NE(form.Shown.StatusLine, before);
    ASSERT_EQ(view.invalidated.size(), 1u);
    const TCanvasRect area = view.invalidated[0];
    EXPECT_TRUE(Covers(area, pixel));
    EXPECT_TRUE(Covers(area, {50, 167}));  // the point before it
    // The redrawn area spans the new segment from the previous point to the new point, not the
    // whole plot.
    EXPECT_LT(area.Right, 200);            // and not the whole plot
    ClickAt(pixel);
    EXPECT_EQ(form.Working->GetHigh(), 0);
    EXPECT_EQ(form.Shown.StatusLine, before);
    // Modified stays 1 after the point is removed again: going back to the original does not count
    // as unmodified.
    EXPECT_EQ(form.Modified, 1);
    // A press while the button is held is ignored; a release with none held does nothing.
    form.PlotMouseDown(TMouseButton::Left, pixel);
    form.PlotMouseDown(TMouseButton::Left, pixel);
    form.PlotMouseUp(TMouseButton::Left, pixel);
    form.PlotMouseUp(TMouseButton::Left, pixel);
    EXPECT_EQ(form.Working->GetHigh(), 1);
    // Outside the hit rectangle a click adds nothing.
    ClickAt({20, 20});
    EXPECT_EQ(form.Working->GetHigh(), 1);
  });
  EXPECT_EQ(link->Waveform.GetHigh(), 1);
}

// Values 500 per mille of 10 A give 5 A for 10 ms each way, so Qc and Qa are 50 mC each, their
// ratio is 1.00 and the net charge is 0. The duration text is built from 20000, which is the 20 ms
// period written in microseconds.
TEST_F(DesignerTest, StatusLineOfACurrentPulseOnABipolarRectifier) {
  link->Waveform.XUnit = tuMilliseconds;
  SetTrack(link->Waveform, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  Edit([&] {
    EXPECT_EQ(form.Shown.StatusLine,
              "Cycles: 1     Duration: " + SharedUtils::DurationToText(20000) +
                  "     Charge: 0.0 mC      (0.00 Ah)     Qc: 50.0 mC     "
                  "Qa: 50.0 mC     Qc/Qa: 1.00     ");
  });
}

// A voltage function has no valid charges, so after 3 cycles of 5 ms the line ends in six empty
// pieces of five spaces each, even with an electrolyte bound.
TEST_F(DesignerTest, StatusLineWithoutValidChargesEndsInSixEmptyPieces) {
  link->Waveform.FuncType = ftVoltage;
  link->Waveform.ActiveParam = apVoltage;
  link->Waveform.Cycles = 3;
  SetTrack(link->Waveform, apVoltage, {{0, 0}, {5, 500}});
  AddElectrolyte(1);
  recipe.BindElectrolyte(1);
  Edit([&] {
    EXPECT_EQ(
        form.Shown.StatusLine,
        "Cycles: 3     Duration: " + SharedUtils::DurationToText(15000) + std::string(6 * 5, ' '));
  });
}

TEST_F(DesignerTest, StatusLineThicknessFromTheBoundElectrolyte) {
  // 96485 mA for one second: 96.485 C.
  rectifier->MaxIc = 96485;
  rectifier->IUnit = "mA";
  link->Waveform.XUnit = tuSeconds;
  SetTrack(link->Waveform, apCurrent, {{0, 1000}, {1, 1000}});
  recipe.SetArea(1);
  const std::string start = "Cycles: 1     Duration: " + SharedUtils::DurationToText(1000000) +
                            "     Charge: 96.5 C      (0.03 Ah)" + std::string(4 * 5, ' ') +
                            "Thickness: ";
  // No electrolyte bound: no thickness.
  Edit([&] { EXPECT_EQ(form.Shown.StatusLine, start.substr(0, start.size() - 11)); });

  TElectrolyte& copper = AddElectrolyte(4);
  copper.AtomicWeight = 63.55f;
  copper.OxidationState = 2;
  copper.Density = 8.96f;
  copper.Efficiency = 100;
  recipe.BindElectrolyte(4);
  // By Faraday's law, 96.485 C over 96485 times valence 2 is 0.0005 mol. That is 0.0318 g at
  // atomic weight 63.55 and 0.00355 in volume at density 8.96, which over area 1 is printed as
  // 35.5.
  Edit([&] { EXPECT_EQ(form.Shown.StatusLine, start + "35.5 \xB5"); });
  // A zero divisor gives 0.
  copper.OxidationState = 0;
  Edit([&] { EXPECT_EQ(form.Shown.StatusLine, start + "0.0 \xB5"); });
}

// On a unipolar rectifier the two halves add by magnitude, 50 + 50 = 100 mC, and no Qc, Qa or
// ratio pieces follow.
TEST_F(DesignerTest, StatusLineOfAUnipolarRectifierHasNoRatio) {
  rectifier->Polarity = polUnipolar;
  SetTrack(link->Waveform, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  Edit([&] {
    const std::string& line = form.Shown.StatusLine;
    EXPECT_NE(line.find("Charge: 100.0 mC      (0.00 Ah)"), std::string::npos) << line;
    EXPECT_EQ(line.find("Qc"), std::string::npos);
  });
}

TEST_F(DesignerTest, CursorLabelShowsTheSnappedPositionOrOutside) {
  rectifier->MaxIc = 150;
  Edit([&] {
    // This is the same pixel as a Snapping case, so the label shows the snapped 20 and 40.
    form.PlotMouseMove({122, 137}, true);
    EXPECT_EQ(form.Shown.XYLabel, "(20 ms , 40 A)");
    form.PlotMouseMove({10, 10}, true);
    EXPECT_EQ(form.Shown.XYLabel, "(Outside)");
    // Not the active window: the move does not count.
    form.PlotMouseMove({122, 137}, false);
    EXPECT_EQ(form.Shown.XYLabel, "(Outside)");
  });
  rectifier->MaxIc = 100;
  link->Waveform.GridStyle = gsSmall;
  link->Waveform.XUnit = tuMicroseconds;
  Edit([&] {
    // The Small grid shows values with one decimal, and the label follows the element's time unit.
    form.PlotMouseMove({62, 152}, true);
    EXPECT_EQ(form.Shown.XYLabel, "(2 \xB5s , 10.0 A)");
  });
}

// The grid style buttons do nothing, and repaint nothing, while the grid is off. Turning the grid
// on applies the style's divisions and cursor decimals and repaints.
TEST_F(DesignerTest, GridButtonsActOnlyWhileTheGridIsOnAndTheBoxFollowsTheWaveform) {
  link->Waveform.GridEnable = false;
  Edit([&] {
    EXPECT_FALSE(form.Shown.ShowGridChecked);
    const int repaints = view.repaints;
    form.SmallGridSpeedButtonClick();
    EXPECT_EQ(form.Working->GridStyle, gsLarge);
    EXPECT_EQ(form.Shown.GridButton, gsLarge);
    EXPECT_EQ(view.repaints, repaints);
    form.ShowGridCheckBoxClick(true);
    EXPECT_TRUE(form.Working->GridEnable);
    EXPECT_EQ(view.repaints, repaints + 1);
    form.SmallGridSpeedButtonClick();
    EXPECT_EQ(form.Working->GridStyle, gsSmall);
    EXPECT_EQ(form.XDiv, 100);
    EXPECT_EQ(form.CursorDecimals, 1);
    EXPECT_EQ(view.repaints, repaints + 2);
    form.ShowGridCheckBoxClick(false);
    EXPECT_EQ(view.repaints, repaints + 3);
    // The box follows the waveform at every paint, and the change repaints.
    form.Working->GridEnable = true;
    Paint();
    EXPECT_TRUE(form.Shown.ShowGridChecked);
    EXPECT_EQ(view.repaints, repaints + 4);
    EXPECT_EQ(form.Modified, 0);
  });
  EXPECT_FALSE(link->Waveform.GridEnable);
}

// YMax 10 on the Large grid with 10 columns, and 11 rows on each side, gives 10 x 22 dots. A
// partial paint must include every dot inside the exposed part while drawing well under the full
// set.
TEST_F(DesignerTest, TheGridIsDrawnWhereItIsDenseEnoughAndOnlyInTheExposedPart) {
  // YMax 10, Large grid, bipolar: 10 columns of 11 rows up and 11 down.
  Edit([&] {
    const RecordingCanvas all = Paint();
    EXPECT_EQ(all.pixels.size(), 10u * 22u);
    const TCanvasRect part{60, 100, 160, 200};
    const RecordingCanvas some = Paint(part);
    std::size_t inside = 0;
    for (const TCanvasPoint& p : all.pixels)
      if (part.Contains(p)) {
        ++inside;
        EXPECT_NE(std::find(some.pixels.begin(), some.pixels.end(), p), some.pixels.end());
      }
    EXPECT_GT(inside, 0u);
    EXPECT_LT(some.pixels.size(), 4 * inside);
    form.ShowGridCheckBoxClick(false);
    EXPECT_TRUE(Paint().pixels.empty());
  });
  // Full scale off the grid: an extra row marks the unipolar top edge.
  rectifier->Polarity = polUnipolar;
  rectifier->MaxIc = 150;
  view.plot = {600, 300};
  Edit([&] {
    const RecordingCanvas canvas = Paint();
    EXPECT_EQ(canvas.pixels.size(), 10u * 8u + 10u);
    EXPECT_EQ(std::count_if(canvas.pixels.begin(), canvas.pixels.end(),
                            [](TCanvasPoint p) { return p.Y == 270 - 243; }),
              10);
  });
  // Too dense: Small grid with 1000 divisions on 480 pixels.
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {1000, 0}});
  link->Waveform.GridStyle = gsSmall;
  Edit([&] { EXPECT_TRUE(Paint().pixels.empty()); });
}

// With no waveform opened, PaintPlot uses full scale 100. Labels left of the axis must number 20,
// every 10 on each side but none at 0, and stand at least a text height apart.
TEST_F(DesignerTest, WithoutAWaveformTheValueLabelsStandAnAxisStepApart) {
  // Full scale 100 before any waveform set the axes up: labels every 10, none on another.
  RecordingCanvas canvas;
  form.PaintPlot(canvas, {600, 334});
  const std::int32_t axis = form.Frame().OriginX;
  std::vector<std::int32_t> rows;
  for (const RecordingCanvas::TText& text : canvas.texts)
    if (text.At.X + canvas.TextWidth(text.Text) <= axis)
      rows.push_back(text.At.Y);
  std::sort(rows.begin(), rows.end());
  EXPECT_EQ(rows.size(), 20u);  // 10 to 100 and -10 to -100, but 0
  for (std::size_t i = 1; i < rows.size(); ++i)
    EXPECT_GE(rows[i] - rows[i - 1], canvas.TextHeight("0")) << i;
}

TEST_F(DesignerTest, ContentIsPaintedOnlyOnceTheWindowWasActivated) {
  // A second form built on the same view. The view runs the script while the form shows, so the
  // checks run inside that showing.
  TDesignForm fresh(view, {scaleAmp, vertex, setup, grid});
  view.script = [&] {
    RecordingCanvas before;
    fresh.PaintPlot(before, view.plot);
    EXPECT_TRUE(before.circles.empty());
    EXPECT_FALSE(before.texts.empty());  // the axes are there
    const int repaints = view.repaints;
    // Activation repaints once and clears focus, and only after it does the content, here the one
    // point, get painted.
    fresh.FormActivate();
    EXPECT_EQ(view.repaints, repaints + 1);
    EXPECT_EQ(view.focusCleared, 1);
    RecordingCanvas after;
    fresh.PaintPlot(after, view.plot);
    EXPECT_EQ(after.circles.size(), 1u);
  };
  fresh.EditWaveform(recipe, *link);
  EXPECT_EQ(view.showings, 1);
}

// The inactive voltage track is drawn first in blue, 2 points and 1 line. The active current track
// comes next in green, 3 points and 2 lines. That gives 5 circles of radius 3.
TEST_F(DesignerTest, TracesTheOtherTrackFirstThenTheActiveOneAndTheMarker) {
  link->Waveform.FuncType = ftCurrentVoltage;
  link->Waveform.ActiveParam = apCurrent;
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {50, 500}, {100, 0}});
  SetTrack(link->Waveform, apVoltage, {{0, 0}, {100, 1000}});
  Edit([&] {
    RecordingCanvas canvas = Paint();
    const auto firstBlue = std::find(canvas.pens.begin(), canvas.pens.end(), Blue);
    const auto firstGreen = std::find(canvas.pens.begin(), canvas.pens.end(), Green);
    ASSERT_NE(firstBlue, canvas.pens.end());
    EXPECT_LT(firstBlue, firstGreen);
    EXPECT_EQ(canvas.LinesIn(Blue).size(), 1u);
    EXPECT_EQ(canvas.LinesIn(Green).size(), 2u);
    EXPECT_EQ(canvas.circles.size(), 5u);
    for (const auto& circle : canvas.circles)
      EXPECT_EQ(circle.Radius, 3);

    // The marker: a red disc over the active track's point.
    form.HighlightPoint(1);
    ASSERT_FALSE(view.invalidated.empty());
    const TCanvasPoint marked = form.Frame().PointToScreen({50, 500});
    EXPECT_TRUE(Covers(view.invalidated.back(), marked));
    canvas = Paint();
    ASSERT_FALSE(canvas.circles.empty());
    EXPECT_EQ(canvas.circles.back().Centre, marked);
    EXPECT_EQ(canvas.circles.back().Radius, 5);
    EXPECT_EQ(canvas.circles.back().Fill, std::optional<TCanvasColour>(Red));
    form.HighlightPoint(-1);
    EXPECT_EQ(Paint().circles.size(), 5u);
  });
}

// 201 points 5 time units apart make an XScale of 1000, so on 480 pixels there is a point every
// 2.4 pixels. A 30-pixel strip holds about 12 points, and the bounds allow a few neighbours on
// each side.
TEST_F(DesignerTest, TracesVisitOnlyThePointsNearTheExposedPart) {
  std::vector<TWaveformPoint> points;
  for (std::int32_t i = 0; i <= 200; ++i)
    points.push_back({i * 5, i % 2 == 0 ? 500 : -500});
  SetTrack(link->Waveform, apCurrent, points);
  Edit([&] {
    // 1000 time units on 480 pixels: a point every 2.4 pixels.
    const RecordingCanvas some = Paint({200, 0, 230, 334});
    EXPECT_LT(some.circles.size(), 20u);
    EXPECT_GT(some.circles.size(), 10u);
    EXPECT_EQ(Paint().circles.size(), 201u);
  });
}

TEST_F(DesignerTest, EmptyTracksDrawNothingAndTakeAPointWithoutNeighbours) {
  // A Voltage element read from a file has no current points; switched to both tracks.
  link->Waveform.FuncType = ftCurrentVoltage;
  link->Waveform.ActiveParam = apVoltage;
  // High -1 leaves the current track empty, so the opening's 1:1 goes by the voltage track alone:
  // last point 120, giving 200.
  link->Waveform.SetTrackHigh(apCurrent, -1);
  SetTrack(link->Waveform, apVoltage, {{0, 0}, {50, 300}, {120, 300}});
  Edit([&] {
    EXPECT_EQ(form.Working->XScale, 200);
    form.CurrentSpeedButtonClick();
    RecordingCanvas canvas = Paint();
    EXPECT_TRUE(canvas.LinesIn(Green).empty());
    EXPECT_EQ(canvas.circles.size(), 3u);
    // A click puts the first current point; only its own circle is drawn again.
    view.invalidated.clear();
    const TCanvasPoint pixel = form.Frame().PointToScreen({40, 500});
    ClickAt(pixel);
    ASSERT_EQ(form.Working->GetHigh(), 0);
    EXPECT_EQ(form.Working->GetPoints()[0].X, 40);
    ASSERT_EQ(view.invalidated.size(), 1u);
    EXPECT_TRUE(Covers(view.invalidated[0], pixel));
    // The new first point has no neighbours, so only its own small area is redrawn and no green
    // line appears.
    EXPECT_LT(view.invalidated[0].Right - view.invalidated[0].Left, 20);
    canvas = Paint();
    EXPECT_TRUE(canvas.LinesIn(Green).empty());
    EXPECT_EQ(canvas.circles.size(), 4u);
    form.Zoom1SpeedButtonClick();
    // 1:1 still gives 200, because the voltage point at 120 remains the last.
    EXPECT_EQ(form.Working->XScale, 200);
    // And it goes again, leaving the track empty.
    ClickAt(form.Frame().PointToScreen({40, 500}));
    EXPECT_EQ(form.Working->GetHigh(), -1);
    EXPECT_EQ(Paint().circles.size(), 3u);
  });
  // Modified is 1 here, so the copy was handed back, with the current track empty again.
  EXPECT_EQ(link->Waveform.TrackHigh(apCurrent), -1);
  EXPECT_EQ(link->Waveform.TrackHigh(apVoltage), 2);
}

// One Voc case: the UseVoc option, the Show Voc box, the function, the active track, and whether
// the red line must appear.
struct VocCase {
  bool useVoc;
  bool showVoc;
  TFuncType function;
  TActiveParam param;
  bool drawn;
};

class VocLine : public DesignerTest, public testing::WithParamInterface<VocCase> {};

// The red Voc line appears only when UseVoc is on, the box is checked, the function has a
// reference voltage track and voltage is active. With tracks ending at 250 the axis is 300, so
// time 100 lies at 50 + 480 x 100 / 300 = 210.
TEST_P(VocLine, IsDrawnForTheReferenceVoltageTrackWhenShown) {
  const VocCase& c = GetParam();
  Options.UseVoc = c.useVoc;
  recipe.SetVoc(250);
  link->Waveform.FuncType = c.function;
  link->Waveform.ActiveParam = c.param;
  SetTrack(link->Waveform, apVoltage, {{0, 0}, {250, 0}});
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {250, 0}});
  Edit([&] {
    form.ShowVocCheckBoxClick(c.showVoc);
    const auto red = Paint().LinesIn(Red);
    if (!c.drawn) {
      EXPECT_TRUE(red.empty());
      return;
    }
    // MaxRefc 1000 mV: 250 mV is 250 per mille; from time 0 to time 100 of 300.
    ASSERT_EQ(red.size(), 1u);
    EXPECT_EQ(red[0].Width, 2);
    EXPECT_EQ(red[0].From, form.Frame().PointToScreen({0, 250}));
    EXPECT_EQ(red[0].To, form.Frame().PointToScreen({100, 250}));
    EXPECT_EQ(red[0].To.X, 50 + 160);
  });
}

INSTANTIATE_TEST_SUITE_P(Table, VocLine,
                         testing::Values(VocCase{true, true, ftReference, apVoltage, true},
                                         VocCase{true, true, ftCurrentRef, apVoltage, true},
                                         VocCase{false, true, ftReference, apVoltage, false},
                                         VocCase{true, false, ftReference, apVoltage, false},
                                         VocCase{true, true, ftVoltage, apVoltage, false},
                                         VocCase{true, true, ftCurrentRef, apCurrent, false}));

// While Apply is held, VocOffset is 250 and every drawn point of both tracks is shifted by it:
// voltage 0 to 100 is drawn as 250 to 350, and current 0 as 250. Release clears the offset, both
// steps repaint, and none of it is an edit.
TEST_F(DesignerTest, TheVocPreviewShiftsEveryDrawnPointWhileApplyIsHeld) {
  recipe.SetVoc(250);
  link->Waveform.FuncType = ftCurrentRef;
  link->Waveform.ActiveParam = apVoltage;
  SetTrack(link->Waveform, apVoltage, {{0, 0}, {100, 100}});
  SetTrack(link->Waveform, apCurrent, {{0, 0}, {100, 0}});
  Edit([&] {
    const int repaints = view.repaints;
    form.ApplyVocSpeedButtonMouseDown();
    EXPECT_EQ(form.VocOffset, 250);
    EXPECT_EQ(view.repaints, repaints + 1);
    RecordingCanvas shifted = Paint();
    ASSERT_EQ(shifted.LinesIn(Blue).size(), 1u);
    EXPECT_EQ(shifted.LinesIn(Blue)[0].From, form.Frame().PointToScreen({0, 250}));
    EXPECT_EQ(shifted.LinesIn(Blue)[0].To, form.Frame().PointToScreen({100, 350}));
    EXPECT_EQ(shifted.LinesIn(Green)[0].From, form.Frame().PointToScreen({0, 250}));
    form.ApplyVocSpeedButtonMouseUp();
    EXPECT_EQ(form.VocOffset, 0);
    EXPECT_EQ(view.repaints, repaints + 2);
    EXPECT_EQ(Paint().LinesIn(Blue)[0].From, form.Frame().PointToScreen({0, 0}));
    EXPECT_EQ(form.Modified, 0);
  });
}

// The band from (100,100) to (300,250) is 200 by 150 pixels on a 600 by 300 box, giving ZoomX 3
// and ZoomY 2. The label shows 2, and the toggle comes up after a band is used.
TEST_F(DesignerTest, ZoomBandsByTheMouseAndOneToOne) {
  view.scrollBox = {600, 300};
  view.plot = {600, 300};
  Edit([&] {
    form.ZoomSpeedButtonClick(true);
    EXPECT_TRUE(form.Shown.ZoomDown);
    // With the zoom on, a press starts a band and adds no point.
    form.PlotMouseDown(TMouseButton::Left, {100, 100});
    form.PlotMouseMove({300, 250}, true);
    EXPECT_TRUE(form.Frame().BandDrawn);
    form.PlotMouseUp(TMouseButton::Left, {300, 250});
    EXPECT_EQ(form.Working->GetHigh(), 0);
    EXPECT_DOUBLE_EQ(form.Frame().ZoomX, 3.0);
    EXPECT_DOUBLE_EQ(form.Frame().ZoomY, 2.0);
    EXPECT_FALSE(form.Shown.ZoomDown);
    EXPECT_EQ(form.Shown.ZoomLabel, "Zoom=2");
    EXPECT_TRUE(form.Shown.ZoomEnabled);

    // A band dragged up is ignored: the toggle stays down for another try.
    form.ZoomSpeedButtonClick(true);
    form.PlotMouseDown(TMouseButton::Left, {300, 250});
    form.PlotMouseMove({100, 100}, true);
    form.PlotMouseUp(TMouseButton::Left, {100, 100});
    EXPECT_DOUBLE_EQ(form.Frame().ZoomX, 3.0);
    EXPECT_TRUE(form.Shown.ZoomDown);

    // ZoomX reaching 50 alone leaves the toggle on; ZoomY reaching it turns it off.
    form.PlotMouseDown(TMouseButton::Left, {10, 10});
    form.PlotMouseMove({11, 200}, true);
    form.PlotMouseUp(TMouseButton::Left, {11, 200});
    EXPECT_DOUBLE_EQ(form.Frame().ZoomX, 50.0);
    EXPECT_TRUE(form.Shown.ZoomEnabled);
    form.ZoomSpeedButtonClick(true);
    form.PlotMouseDown(TMouseButton::Left, {10, 10});
    form.PlotMouseMove({20, 11}, true);
    form.PlotMouseUp(TMouseButton::Left, {20, 11});
    EXPECT_DOUBLE_EQ(form.Frame().ZoomY, 50.0);
    EXPECT_FALSE(form.Shown.ZoomEnabled);
    EXPECT_EQ(form.Shown.ZoomLabel, "Zoom=50");

    // 1:1 resets both zooms, enables zooming again, clears the label, and does not count as an
    // edit.
    form.Zoom1SpeedButtonClick();
    EXPECT_EQ(form.Frame().ZoomX, 1.0);
    EXPECT_EQ(form.Frame().ZoomY, 1.0);
    EXPECT_TRUE(form.Shown.ZoomEnabled);
    EXPECT_EQ(form.Shown.ZoomLabel, "");
    EXPECT_EQ(form.Modified, 0);
  });
}

// The zoom survives closing the form, but the next opening's 1:1 resets it.
TEST_F(DesignerTest, TheZoomIsKeptBetweenOpeningsUntilTheOpeningsOneToOne) {
  Edit([&] {
    form.Frame().ZoomX = 4;
    form.Frame().ZoomY = 6;
  });
  EXPECT_EQ(form.Frame().ZoomX, 4.0);
  Edit([&] { EXPECT_EQ(form.Frame().ZoomY, 1.0); });
}

TEST_F(DesignerTest, AbandonAsksAtTheMouseAndRestoresTheElementsWaveformOnOk) {
  link->Waveform.FuncType = ftCurrentVoltage;
  const TWaveform original = link->Waveform;
  Edit([&] {
    EXPECT_TRUE(form.TogglePointAt({10, 500}));
    form.VoltageSpeedButtonClick();
    // On Cancel the warning appears once, placed at the mouse position, here 120, 80, and the
    // added current point is kept.
    prompter.Answer(mbCancel);
    form.AbandonChangesClick();
    ASSERT_EQ(prompter.shown.size(), 1u);
    const MessageRequest& box = prompter.shown[0];
    EXPECT_EQ(box.caption, "Warning");
    EXPECT_EQ(box.text, "This will restore the original waveform.");
    EXPECT_EQ(box.icon, MessageIcon::Exclamation);
    EXPECT_EQ(box.buttons, unsigned(mbOk | mbCancel));
    ASSERT_TRUE(box.position.has_value());
    EXPECT_EQ(box.position->x, 120);
    EXPECT_EQ(box.position->y, 80);
    EXPECT_EQ(form.Working->TrackHigh(apCurrent), 1);

    prompter.Answer(mbOk);
    const int repaints = view.repaints;
    // On OK the working copy becomes the element's waveform again and the form repaints. Modified
    // is 1, so the restored copy is handed back, and the axes follow its active track, current.
    form.AbandonChangesClick();
    EXPECT_TRUE(SameWaveform(*form.Working, original));
    EXPECT_EQ(form.Modified, 1);
    EXPECT_GT(view.repaints, repaints);
    // The axes follow the restored active track.
    EXPECT_EQ(form.Frame().YUnit, "A");
  });
  EXPECT_TRUE(SameWaveform(link->Waveform, original));
}

namespace {

// A help viewer that records each context ShowContext is given and accepts any popup.
class RecordingHelp final : public Help::IHelpViewer {
 public:
  bool ShowContext(const std::filesystem::path&, std::uint32_t context) override {
    contexts.push_back(context);
    return true;
  }
  bool ShowPopup(const std::filesystem::path&, std::uint32_t, int, int) override { return true; }
  std::vector<std::uint32_t> contexts;
};

}  // namespace

// UpdateChain closes with Modified 0, while ExitAbandon closes with Modified 2, which the form
// does not hand back. A right click opens the point list editor instead of adding a point.
TEST_F(DesignerTest, CommandsThatCloseCopyAndShowHelp) {
  RecordingHelp help;
  Help::SetViewer(&help);
  Edit([&] {
    form.HelpClick();
    form.CopyToClipboardClick();
    EXPECT_EQ(view.copies, 1);
    form.UpdateChainClick();
    EXPECT_EQ(view.closes, 1);
    EXPECT_EQ(form.Modified, 0);
    form.ExitAbandonClick();
    EXPECT_EQ(view.closes, 2);
    EXPECT_EQ(form.Modified, 2);
    // A right click opens the point list editor and adds no point.
    const int showings = vertexView.showings;
    form.PlotMouseDown(TMouseButton::Right, {98, 100});
    EXPECT_EQ(vertexView.showings, showings + 1);
    EXPECT_EQ(form.Working->GetHigh(), 0);
  });
  // The viewer is reset before help goes out of scope, so no later call reaches it; Help asked for
  // context 34 exactly once.
  Help::SetViewer(nullptr);
  EXPECT_EQ(help.contexts, (std::vector<std::uint32_t>{34}));
}
