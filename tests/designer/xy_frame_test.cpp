// The plot frame: the mapping between waveform points, pixels and physical values, the axis step,
// the geometry, the axes, the zoom and the left button.
#include "designer/xy_frame.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/designer/recording_canvas.h"

namespace {

TXYFrame Frame(TPolarity polarity, std::int32_t width, std::int32_t height, std::int32_t xMax = 100,
               std::int32_t yMax = 10) {
  TXYFrame frame;
  frame.SetPolarity(polarity);
  frame.SetXMax(xMax);
  frame.SetYMax(yMax);
  frame.CalcGeometry(width, height);
  return frame;
}

}  // namespace

TEST(XYFrame, StartsWithTheDefaultsOfCreate) {
  const TXYFrame frame;
  EXPECT_EQ(frame.Polarity, polBipolar);
  EXPECT_EQ(frame.PenStyle, TPlotPenStyle::Solid);
  EXPECT_EQ(frame.PenColor, 0x000000u);
  EXPECT_EQ(frame.PenWidth, 1);
  EXPECT_EQ(frame.BrushStyle, TPlotBrushStyle::Solid);
  EXPECT_EQ(frame.XMax, 100);
  EXPECT_EQ(frame.YMax, 100);
  EXPECT_EQ(frame.XUnit, "x");
  EXPECT_EQ(frame.YUnit, "f(x)");
  EXPECT_FALSE(frame.ZoomPending);
  EXPECT_EQ(frame.ZoomX, 1.0);
  EXPECT_EQ(frame.ZoomY, 1.0);
}

struct ScreenCase {
  TPolarity polarity;
  std::int32_t width, height, xMax;
  TWaveformPoint point;
  TCanvasPoint expected;
};

class PointToScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(PointToScreen, MapsWithHalvesToEvenAndLimitsTheValueOnly) {
  const ScreenCase& c = GetParam();
  const TXYFrame frame = Frame(c.polarity, c.width, c.height, c.xMax);
  EXPECT_EQ(frame.PointToScreen(c.point), c.expected)
      << c.point.X << "," << c.point.Y << " -> " << frame.PointToScreen(c.point).X << ","
      << frame.PointToScreen(c.point).Y;
}

INSTANTIATE_TEST_SUITE_P(
    Table, PointToScreen,
    testing::Values(
        // Bipolar, paint box 600 x 334: ox 50, plotW 480, oy 167, plotH 300.
        ScreenCase{polBipolar, 600, 334, 100, {0, 1000}, {50, 17}},
        ScreenCase{polBipolar, 600, 334, 100, {0, -1000}, {50, 317}},
        ScreenCase{polBipolar, 600, 334, 100, {0, 1500}, {50, 17}},     // limited to 1000
        ScreenCase{polBipolar, 600, 334, 100, {0, -99999}, {50, 317}},  // and to -1000
        ScreenCase{polBipolar, 600, 334, 100, {50, 0}, {290, 167}},
        // The time is not limited: a point past XMax lies past the axis.
        ScreenCase{polBipolar, 600, 334, 100, {200, 0}, {1010, 167}},
        // Unipolar, paint box height 300: oy 270, plotH 243; 270.5 and 27.5 go to the even side.
        ScreenCase{polUnipolar, 600, 300, 100, {0, -1000}, {50, 270}},
        ScreenCase{polUnipolar, 600, 300, 100, {0, 1000}, {50, 28}},
        // Width 6: ox 0, plotW Round(4.8) = 5; XMax 2 puts 2.5 and 7.5 on the even pixels.
        ScreenCase{polBipolar, 6, 334, 2, {1, 0}, {2, 167}},
        ScreenCase{polBipolar, 6, 334, 2, {3, 0}, {8, 167}},
        // An XMax of 0 draws every time at the y axis instead of dividing by zero.
        ScreenCase{polBipolar, 600, 334, 0, {7, 0}, {50, 167}}));

TEST(XYFrame, PointToValueWithTheScaleOfEachPolarity) {
  TXYFrame bipolar = Frame(polBipolar, 600, 334, 100, 10);
  EXPECT_EQ(bipolar.PointToValue({20, 500}), (TPlotValue{20, 5.0}));
  EXPECT_EQ(bipolar.PointToValue({20, -1000}), (TPlotValue{20, -10.0}));
  EXPECT_EQ(bipolar.PointToValue({0, 1}), (TPlotValue{0, 0.01}));
  TXYFrame unipolar = Frame(polUnipolar, 600, 300, 100, 10);
  EXPECT_EQ(unipolar.PointToValue({0, -1000}), (TPlotValue{0, 0.0}));
  EXPECT_EQ(unipolar.PointToValue({0, 0}), (TPlotValue{0, 5.0}));
  EXPECT_EQ(unipolar.PointToValue({0, 1000}), (TPlotValue{0, 10.0}));
}

struct ValueCase {
  TPolarity polarity;
  std::int32_t yMax;
  double x, y;
  TWaveformPoint expected;
};

class ValueToPoint : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueToPoint, RoundsHalvesToEvenAndFailsToTheOrigin) {
  const ValueCase& c = GetParam();
  const TXYFrame frame = Frame(c.polarity, 600, 334, 100, c.yMax);
  const TWaveformPoint point = frame.ValueToPoint(c.x, c.y);
  EXPECT_EQ(point.X, c.expected.X);
  EXPECT_EQ(point.Y, c.expected.Y);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ValueToPoint,
    testing::Values(
        ValueCase{polBipolar, 10, 5.0, 2.5, {5, 250}},
        // Halves go to the even neighbour, in x and in y.
        ValueCase{polBipolar, 1000, 0.5, 2.5, {0, 2}},
        ValueCase{polBipolar, 1000, 1.5, 3.5, {2, 4}},
        ValueCase{polBipolar, 1000, 2.5, -2.5, {2, -2}},
        // No limit: beyond full scale stays beyond.
        ValueCase{polBipolar, 10, 0, 12.5, {0, 1250}}, ValueCase{polUnipolar, 10, 0, 0, {0, -1000}},
        ValueCase{polUnipolar, 10, 0, 10, {0, 1000}},
        ValueCase{polUnipolar, 1000, 0, 250.25, {0, -500}},  // Round(500.5) = 500
        // Halves of a value as written in decimals on a scale without an exact binary ratio:
        // 0.09 of 12 is 7.5 per mille, 0.045 of 12 unipolar 7.5 above -1000.
        ValueCase{polBipolar, 12, 0, 0.09, {0, 8}}, ValueCase{polBipolar, 12, 0, -0.09, {0, -8}},
        ValueCase{polBipolar, 12, 0, 0.03, {0, 2}}, ValueCase{polUnipolar, 12, 0, 0.045, {0, -992}},
        // A scale of 0, a y or an x no 32 bits hold, not a number: the origin.
        ValueCase{polBipolar, 0, 5.0, 2.5, {0, 0}}, ValueCase{polBipolar, 1, 5.0, 1e10, {0, 0}},
        ValueCase{polUnipolar, 1, 5.0, -1.0737e9, {0, 0}},
        ValueCase{polBipolar, 10, 3e9, 1.0, {0, 0}},
        ValueCase{polBipolar, 10, std::numeric_limits<double>::quiet_NaN(), 1.0, {0, 0}},
        ValueCase{polBipolar, 10, 1.0, std::numeric_limits<double>::infinity(), {0, 0}}));

TEST(XYFrame, AxisStepIsOneTwoOrFiveTimesAPowerOfTen) {
  const std::pair<std::int32_t, std::int32_t> table[] = {
      {100, 10}, {150, 20}, {30, 5},           {7000, 1000},
      {9, 1},    {0, 1},    {10, 1},           {11, 2},
      {20, 2},   {95, 10},  {2000000, 200000}, {1234567890, 200000000},
      {-150, 10}};
  for (const auto& [yMax, step] : table) {
    TXYFrame frame;
    frame.SetYMax(yMax);
    frame.CalcAxisStep();
    EXPECT_EQ(frame.AxisStep, step) << "YMax " << yMax;
  }
}

TEST(XYFrame, GeometryAndHitRectangleFromThePlotsSize) {
  struct Case {
    TPolarity polarity;
    std::int32_t width, height;
    std::int32_t ox, plotW, axisRight, oy, plotH, yAxisStart, axisTop;
  };
  const Case table[] = {
      {polBipolar, 600, 334, 50, 480, 530, 167, 300, 317, 17},
      {polUnipolar, 600, 300, 50, 480, 530, 270, 243, 270, 27},
      {polBipolar, 7, 9, 0, 6, 6, 4, 8, 8, 0},
      // Nothing to draw on: nothing negative either.
      {polBipolar, 0, 0, 0, 0, 0, 0, 0, 0, 0},
      {polUnipolar, 0, 0, 0, 0, 0, 0, 0, 0, 0},
  };
  for (const Case& c : table) {
    TXYFrame frame = Frame(c.polarity, c.width, c.height);
    frame.SetHitRectangle();
    const std::string name = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_EQ(frame.OriginX, c.ox) << name;
    EXPECT_EQ(frame.XAxisLength, c.plotW) << name;
    EXPECT_EQ(frame.AxisRight, c.axisRight) << name;
    EXPECT_EQ(frame.OriginY, c.oy) << name;
    EXPECT_EQ(frame.YAxisLength, c.plotH) << name;
    EXPECT_EQ(frame.YAxisStart, c.yAxisStart) << name;
    EXPECT_EQ(frame.AxisTop, c.axisTop) << name;
    EXPECT_EQ(frame.PlotLeft, c.ox) << name;
    EXPECT_EQ(frame.PlotRight, c.ox + c.plotW) << name;
    EXPECT_EQ(frame.PlotTop, c.axisTop - 1) << name;
    EXPECT_EQ(frame.PlotBottom, c.yAxisStart + 1) << name;
  }
}

TEST(XYFrame, TheHitTestTakesTheBordersAndKeepsItsAnswer) {
  TXYFrame frame = Frame(polBipolar, 600, 334);
  frame.SetHitRectangle();
  EXPECT_TRUE(frame.IsInPlot({50, 16}));
  EXPECT_TRUE(frame.InPlot);
  EXPECT_TRUE(frame.IsInPlot({530, 318}));
  EXPECT_FALSE(frame.IsInPlot({49, 100}));
  EXPECT_FALSE(frame.InPlot);
  EXPECT_FALSE(frame.IsInPlot({100, 319}));
  EXPECT_FALSE(frame.IsInPlot({531, 100}));
  EXPECT_FALSE(frame.IsInPlot({100, 15}));
}

TEST(XYFrame, AxesCarryTheirLabelsAndTheLastValueLabelGivesWayToFullScale) {
  // YMax 100, bipolar: ten steps of 10; the tenth tick meets the full scale label and loses its
  // label, on both sides.
  TXYFrame frame = Frame(polBipolar, 600, 334, 100, 100);
  frame.SetXUnit("ms");
  frame.SetYUnit("A");
  frame.YAxisColor = 0x008000;
  frame.CalcAxisStep();
  RecordingCanvas canvas;
  frame.DrawAxes(canvas);
  EXPECT_EQ(canvas.TextCount("100"), 2u);  // the x axis's last label and full scale
  EXPECT_EQ(canvas.TextCount("-100"), 1u);
  for (int v = 10; v <= 90; v += 10) {
    EXPECT_EQ(canvas.TextCount(std::to_string(-v)), 1u) << v;
    // 10 ... 90 label both axes
    EXPECT_EQ(canvas.TextCount(std::to_string(v)), 2u) << v;
  }
  // The y unit in the axis colour above the axis; the x unit beyond the arrow.
  const RecordingCanvas::TText& yUnit = canvas.texts.back();
  EXPECT_EQ(yUnit.Text, "A");
  EXPECT_EQ(yUnit.Colour, 0x008000u);
  EXPECT_EQ(yUnit.At, (TCanvasPoint{70, 17 - 4 / 2 - 10}));
  EXPECT_EQ(canvas.TextCount("ms"), 1u);
  // The full scale label ends 10 pixels left of the axis, centred on its top.
  const auto full = std::find_if(canvas.texts.begin(), canvas.texts.end(),
                                 [](const auto& t) { return t.Text == "100" && t.At.X < 50; });
  ASSERT_NE(full, canvas.texts.end());
  EXPECT_EQ(full->At, (TCanvasPoint{50 - 10 - 18, 17 - 5}));

  // YMax 150: steps of 20, seven ticks each side, all labelled.
  frame.SetYMax(150);
  frame.CalcAxisStep();
  RecordingCanvas steps;
  frame.DrawAxes(steps);
  for (int v = 20; v <= 140; v += 20) {
    EXPECT_EQ(steps.TextCount(std::to_string(v)) + steps.TextCount(std::to_string(-v)),
              v == 20 || v == 40 || v == 60 || v == 80 || v == 100 ? 3u : 2u)
        << v;
  }
  EXPECT_EQ(steps.TextCount("150"), 1u);
  EXPECT_EQ(steps.TextCount("160"), 0u);
}

TEST(XYFrame, TimeLabelsAreTenthsOfTheAxisRoundedHalfToEven) {
  TXYFrame frame = Frame(polUnipolar, 600, 300, 25, 10);
  frame.CalcAxisStep();
  RecordingCanvas canvas;
  frame.DrawAxes(canvas);
  std::vector<std::string> labels;
  for (const auto& text : canvas.texts)
    if (text.At.Y == 270 + 7)
      labels.push_back(text.Text);
  EXPECT_EQ(labels,
            (std::vector<std::string>{"2", "5", "8", "10", "12", "15", "18", "20", "22", "25"}));
}

TEST(XYFrame, WithoutAScaleNoValueTicksAreDrawn) {
  TXYFrame frame = Frame(polBipolar, 600, 334, 100, 0);
  frame.CalcAxisStep();
  RecordingCanvas canvas;
  frame.DrawAxes(canvas);
  EXPECT_EQ(frame.AxisStep, 1);
  // Full scale at both ends, nothing between.
  EXPECT_EQ(canvas.TextCount("0"), 2u);
  for (const auto& text : canvas.texts)
    EXPECT_TRUE(text.At.X >= 50 || text.Text == "0") << text.Text;
}

TEST(XYFrame, ZoomGrowsByTheScrollBoxOverTheBandUpToFiftyAndIgnoresBackwardBands) {
  const TCanvasSize scrollBox{800, 600};  // without scroll bars, the plot fills it at zoom 1
  TXYFrame frame;
  // A band of 400 x 300 doubles both factors; the scroll follows its start.
  EXPECT_TRUE(frame.ZoomToRect({100, 150}, {500, 450}, scrollBox, {800, 600}));
  EXPECT_DOUBLE_EQ(frame.ZoomX, 2.0);
  EXPECT_DOUBLE_EQ(frame.ZoomY, 2.0);
  EXPECT_DOUBLE_EQ(frame.ZoomOriginX, 0.125);
  EXPECT_DOUBLE_EQ(frame.ZoomOriginY, 0.25);
  EXPECT_EQ(frame.PlotSize(scrollBox), (TCanvasSize{1600, 1200}));
  // Cumulative.
  EXPECT_TRUE(frame.ZoomToRect({0, 0}, {200, 600}, scrollBox, {1600, 1200}));
  EXPECT_DOUBLE_EQ(frame.ZoomX, 8.0);
  EXPECT_DOUBLE_EQ(frame.ZoomY, 2.0);
  // Capped at 50 each.
  EXPECT_TRUE(frame.ZoomToRect({10, 10}, {20, 11}, scrollBox, {6400, 1200}));
  EXPECT_DOUBLE_EQ(frame.ZoomX, 50.0);
  EXPECT_DOUBLE_EQ(frame.ZoomY, 50.0);
  ASSERT_TRUE(frame.TakeZoomPending().has_value());
  EXPECT_FALSE(frame.TakeZoomPending().has_value());

  // No width, no height, dragged up or to the left: nothing changes.
  frame.ResetZoom();
  for (const auto& [start, end] : {std::pair<TCanvasPoint, TCanvasPoint>{{100, 100}, {100, 300}},
                                   {{100, 100}, {300, 100}},
                                   {{100, 300}, {300, 100}},
                                   {{300, 100}, {100, 300}}}) {
    EXPECT_FALSE(frame.ZoomToRect(start, end, scrollBox, {800, 600}));
    EXPECT_EQ(frame.ZoomX, 1.0);
    EXPECT_EQ(frame.ZoomY, 1.0);
    EXPECT_FALSE(frame.ZoomPending);
  }
  // The plot's size rounds halves to even.
  frame.ZoomX = frame.ZoomY = 1.5;
  EXPECT_EQ(frame.PlotSize({801, 601}), (TCanvasSize{1202, 902}));
}

TEST(XYFrame, TheLeftButtonIsHeldOnceAndABandEndsInItsRelease) {
  TXYFrame frame;
  EXPECT_FALSE(frame.LeftUp({5, 5}).has_value());  // nothing held: nothing
  EXPECT_TRUE(frame.LeftDown({10, 20}));
  EXPECT_FALSE(frame.LeftDown({30, 40}));  // ignored while held
  EXPECT_EQ(frame.ZoomStart, (TCanvasPoint{10, 20}));
  EXPECT_FALSE(frame.LeftUp({11, 21}).has_value());  // no band: no zoom
  EXPECT_FALSE(frame.LeftHeld);

  EXPECT_TRUE(frame.LeftDown({10, 20}));
  frame.DragBand({50, 60});
  EXPECT_TRUE(frame.BandDrawn);
  EXPECT_EQ(frame.BandRect, (TCanvasRect{10, 20, 51, 61}));
  EXPECT_EQ(frame.LeftUp({50, 60}), std::optional<TCanvasPoint>(TCanvasPoint{50, 60}));
  EXPECT_FALSE(frame.BandDrawn);

  EXPECT_TRUE(frame.LeftDown({1, 1}));
  frame.DragBand({5, 5});
  frame.InPlot = true;
  frame.ResetMouse();
  EXPECT_FALSE(frame.LeftHeld);
  EXPECT_FALSE(frame.BandDrawn);
  EXPECT_FALSE(frame.InPlot);
}
