// The scales a zoomed plot shows at its edges while its own axes are scrolled out of view.
#include "designer/plot_scales.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/designer/recording_canvas.h"

namespace {

// A bipolar plot of width x height pixels for 0..xMax in time and -yMax..yMax in value.
TXYFrame Plot(TPolarity polarity, std::int32_t width, std::int32_t height, std::int32_t xMax,
              std::int32_t yMax) {
  TXYFrame frame;
  frame.SetPolarity(polarity);
  frame.SetXMax(xMax);
  frame.SetYMax(yMax);
  frame.CalcGeometry(width, height);
  frame.CalcAxisStep();
  return frame;
}

std::vector<std::string> Labels(const std::vector<PlotScales::TTick>& ticks) {
  std::vector<std::string> labels;
  for (const PlotScales::TTick& tick : ticks)
    labels.push_back(tick.Label);
  return labels;
}

struct TScaleCase {
  const char* name;
  TPolarity polarity;
  std::int32_t width, height, xMax, yMax;
  std::int32_t from, to;  // the pixels in view along the scale
  bool value;             // the value scale, else the time scale
  std::vector<std::string> labels;
};

class ScaleTicks : public testing::TestWithParam<TScaleCase> {};

TEST_P(ScaleTicks, AreOneTwoOrFiveTimesAPowerOfTenApartWithinTheAxis) {
  const TScaleCase& c = GetParam();
  const TXYFrame frame = Plot(c.polarity, c.width, c.height, c.xMax, c.yMax);
  const std::vector<PlotScales::TTick> ticks = c.value
                                                   ? PlotScales::ValueTicks(frame, c.from, c.to, 30)
                                                   : PlotScales::TimeTicks(frame, c.from, c.to, 60);
  EXPECT_EQ(Labels(ticks), c.labels);
  // In view, in order along the edge, each at least the spacing from the next.
  for (std::size_t i = 0; i < ticks.size(); ++i) {
    EXPECT_GE(ticks[i].Pixel, c.from);
    EXPECT_LE(ticks[i].Pixel, c.to);
    if (i > 0) {
      EXPECT_GE(ticks[i].Pixel - ticks[i - 1].Pixel, c.value ? 30 : 60);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    ZoomedPlots, ScaleTicks,
    testing::Values(
        // 30000 pixels wide: 24000 for 100 ms, 240 per ms; 60 pixels are 0.25 ms, so a label
        // every 0.5 ms. Pixels 12000 to 12600 show 39.6 to 42.1 ms.
        TScaleCase{"time_in_the_middle",
                   polBipolar,
                   30000,
                   334,
                   100,
                   100,
                   12000,
                   12600,
                   false,
                   {"40.0", "40.5", "41.0", "41.5", "42.0"}},
        // Only the times of the axis: nothing before 0 (the origin at 2500).
        TScaleCase{"time_at_the_start",
                   polBipolar,
                   30000,
                   334,
                   100,
                   100,
                   2300,
                   2800,
                   false,
                   {"0.0", "0.5", "1.0"}},
        // 16700 pixels high, 7515 for 100 A: 75.15 per A; 30 pixels are 0.4 A, so a label every
        // 0.5 A, top down. Rows 8000 to 8200 show 4.66 down to 2.0 A.
        TScaleCase{"values_bipolar",
                   polBipolar,
                   600,
                   16700,
                   100,
                   100,
                   8000,
                   8200,
                   true,
                   {"4.5", "4.0", "3.5", "3.0", "2.5", "2.0"}},
        TScaleCase{"negative_values",
                   polBipolar,
                   600,
                   16700,
                   100,
                   100,
                   8500,
                   8700,
                   true,
                   {"-2.0", "-2.5", "-3.0", "-3.5", "-4.0", "-4.5"}},
        // Unipolar, 1352.7 pixels per V: a label every 0.05 V, nothing below zero output at the
        // origin (row 15030).
        TScaleCase{"unipolar_zero",
                   polUnipolar,
                   600,
                   16700,
                   100,
                   10,
                   14900,
                   15200,
                   true,
                   {"0.05", "0.00"}},
        // Not zoomed: the whole axis in steps that leave room.
        TScaleCase{"whole_axis",
                   polBipolar,
                   600,
                   334,
                   100,
                   100,
                   0,
                   333,
                   true,
                   {"100", "80", "60", "40", "20", "0", "-20", "-40", "-60", "-80", "-100"}}),
    [](const testing::TestParamInfo<TScaleCase>& info) { return std::string(info.param.name); });

TEST(PlotScales, NoValueScaleWithoutAScale) {
  const TXYFrame frame = Plot(polBipolar, 600, 334, 100, 0);
  EXPECT_TRUE(PlotScales::ValueTicks(frame, 0, 333, 30).empty());
}

// Every label lies wholly on its band; one the band would cut at an end is left out, its tick
// drawn all the same.
TEST(PlotScales, BandsPutTheLabelsBesideTheirTicksInsideTheBand) {
  auto expectOnBand = [](const RecordingCanvas& canvas, std::int32_t width, std::int32_t height) {
    ASSERT_FALSE(canvas.texts.empty());
    for (const RecordingCanvas::TText& text : canvas.texts) {
      EXPECT_GE(text.At.X, 0) << text.Text;
      EXPECT_LE(text.At.X + canvas.TextWidth(text.Text), width) << text.Text;
      EXPECT_GE(text.At.Y, 0) << text.Text;
      EXPECT_LE(text.At.Y + canvas.TextHeight(text.Text), height) << text.Text;
    }
  };
  const TXYFrame frame = Plot(polBipolar, 30000, 16700, 100, 100);
  RecordingCanvas values;
  const std::int32_t width = PlotScales::ValueBandWidth(frame, values, 8000, 8200);
  PlotScales::DrawValueBand(frame, values, width, 8000, 8200);
  expectOnBand(values, width, 201);
  // 4.5 A stands 12 rows down, its label wholly on the band; 2.0 A on its bottom row would be
  // cut: its tick only.
  EXPECT_EQ(values.TextList(), (std::vector<std::string>{"4.5", "4.0", "3.5", "3.0", "2.5"}));
  RecordingCanvas times;
  PlotScales::DrawTimeBand(frame, times, 12000, 12600);
  expectOnBand(times, 601, PlotScales::TimeBandHeight(times));
}

}  // namespace
