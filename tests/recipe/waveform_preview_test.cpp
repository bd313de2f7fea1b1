/*
 * Checks how a waveform's tracks become pixel polylines for a preview box.
 * WaveformPreview::TimeSpan picks the time span. WaveformPreview::Lines scales each point into the
 * box less a 4-pixel margin on every side, with zero amplitude on the line at half the height.
 * TWaveformLink::PaintPreview hands those lines to a canvas. SetTrack writes track slots directly,
 * skipping InsertPoint's sorting, so a test can place points out of X order. RecordingCanvas keeps
 * each Polyline call for inspection.
 */
#include "recipe/waveform_preview.h"

#include <gtest/gtest.h>

#include "recipe/wf_link.h"
#include "tests/recipe/link_owner_fake.h"

namespace {

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;
using Pixels = std::vector<TCanvasPoint>;

// Sets the last index to size - 1 before filling slots 0 onward, so an empty list leaves last
// index -1 and an empty track.
void SetTrack(TWaveform& w, TActiveParam track, const Points& points) {
  w.SetTrackHigh(track, static_cast<std::int32_t>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    w.TrackPoints(track)[i] = {points[i].first, points[i].second};
}

// A canvas that keeps what is drawn on it.
struct RecordingCanvas final : ILinkCanvas {
  RecordingCanvas(std::int32_t w, std::int32_t h) : width(w), height(h) {}
  std::int32_t Width() const override { return width; }
  std::int32_t Height() const override { return height; }
  // Records instead of drawing, so each call becomes one entry in lines, in call order.
  void Polyline(TCanvasColour colour, std::int32_t pen, const Pixels& points) override {
    lines.push_back({colour, pen, points});
  }
  struct Line {
    TCanvasColour colour;
    std::int32_t pen;
    Pixels points;
  };
  std::int32_t width, height;
  std::vector<Line> lines;
};

TEST(WaveformPreview, PointsMapOntoTheBoxWithAMarginOfFour) {
  TWaveform w;
  SetTrack(w, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  // fx = 100 / 20 = 5, fy = 100 / 2000, mid line 54.
  const auto lines = WaveformPreview::Lines(w, 108, 108);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].Colour, WaveformPreview::CurrentColour);
  // y 500 maps to 54 - 500 * 100 / 2000 = 29 and x 10 to 4 + 10 * 5 = 54; negative amplitudes land
  // below the mid line.
  EXPECT_EQ(lines[0].Points, (Pixels{{4, 29}, {54, 29}, {54, 79}, {104, 79}}));
}

TEST(WaveformPreview, ATimeSpanOfZeroUsesAFactorOfOne) {
  TWaveform w;
  SetTrack(w, apCurrent, {{0, 1000}});
  EXPECT_EQ(WaveformPreview::TimeSpan(w), 0);
  // With a factor of 1, x 0 stays at 4, and y 1000 lands on 54 - 50 = 4, the top margin.
  EXPECT_EQ(WaveformPreview::Lines(w, 108, 108)[0].Points, (Pixels{{4, 4}}));
}

TEST(WaveformPreview, HalvesRoundToTheEvenNeighbour) {
  TWaveform w;
  // fx = 5 / 2 = 2.5 and fy = 2 / 2000: x 1 -> 2.5 -> 2, x 3 -> 7.5 -> 8; y 500 -> 0.5 -> 0,
  // y 1500 -> 1.5 -> 2, y -500 -> -0.5 -> 0.
  SetTrack(w, apCurrent, {{0, 500}, {1, 1500}, {2, -500}});
  // The mid line is 10 / 2 = 5, so rounded y offsets of 0, 2 and 0 give pixels 5, 3 and 5.
  EXPECT_EQ(WaveformPreview::Lines(w, 13, 10)[0].Points, (Pixels{{4, 5}, {6, 3}, {9, 5}}));
  SetTrack(w, apCurrent, {{0, 0}, {3, 0}, {2, 0}});  // last X 2 sets the span
  EXPECT_EQ(WaveformPreview::Lines(w, 13, 10)[0].Points, (Pixels{{4, 5}, {12, 5}, {9, 5}}));
  // Factors without an exact binary form: fx = 2 / 196 puts x 147 on 1.5, fy = 35 / 2000 puts
  // y -600 on -10.5; both go to the even neighbour.
  SetTrack(w, apCurrent, {{0, -600}, {147, 0}, {196, 0}});
  // The mid line is 43 / 2 = 21, so y -600 gives 21 + 10 = 31, and x 147 and x 196 both land on 4
  // + 2 = 6.
  EXPECT_EQ(WaveformPreview::Lines(w, 10, 43)[0].Points, (Pixels{{4, 31}, {6, 21}, {6, 21}}));
}

TEST(WaveformPreview, TheFunctionChoosesTheSpanAndTheTracks) {
  struct Case {
    TFuncType function;
    TActiveParam active;
    std::int32_t span;
    std::vector<TCanvasColour> colours;
  };
  const Case cases[] = {
      {ftCurrent, apCurrent, 40, {WaveformPreview::CurrentColour}},
      {ftVoltage, apVoltage, 10, {WaveformPreview::VoltageColour}},
      {ftReference, apVoltage, 10, {WaveformPreview::VoltageColour}},
      {ftCurrentVoltage,
       apVoltage,
       40,
       {WaveformPreview::CurrentColour, WaveformPreview::VoltageColour}},
      {ftCurrentRef,
       apCurrent,
       40,
       {WaveformPreview::CurrentColour, WaveformPreview::VoltageColour}},
  };
  for (const Case& c : cases) {
    TWaveform w;
    w.FuncType = c.function;
    w.ActiveParam = c.active;
    // Voltage ends at 10 and current at 40, so the expected span shows which track, or the later
    // of both, the function uses.
    SetTrack(w, apVoltage, {{0, 0}, {10, 0}});
    SetTrack(w, apCurrent, {{0, 0}, {40, 0}});
    EXPECT_EQ(WaveformPreview::TimeSpan(w), c.span);
    std::vector<TCanvasColour> colours;
    for (const auto& line : WaveformPreview::Lines(w, 48, 48))
      colours.push_back(line.Colour);
    // Two-track functions yield the current line before the voltage line, whichever track is
    // active.
    EXPECT_EQ(colours, c.colours) << int(c.function);
  }
}

TEST(WaveformPreview, TheElementPaintsWithATwoPixelPenAndStaysOnTheTrackDrawnLast) {
  DefaultOptions options;
  RecordingOwner owner;
  TWaveformLink link(&owner);
  link.Waveform.FuncType = ftCurrentVoltage;
  link.Waveform.ActiveParam = apCurrent;
  SetTrack(link.Waveform, apVoltage, {{0, 0}, {20, 1000}});
  SetTrack(link.Waveform, apCurrent, {{0, 0}, {10, -1000}});
  RecordingCanvas canvas(48, 48);
  link.PaintPreview(canvas);
  ASSERT_EQ(canvas.lines.size(), 2u);
  EXPECT_EQ(canvas.lines[0].colour, 0x008000u);
  EXPECT_EQ(canvas.lines[0].points, (Pixels{{4, 24}, {24, 44}}));
  EXPECT_EQ(canvas.lines[1].colour, 0x0000FFu);
  EXPECT_EQ(canvas.lines[1].points, (Pixels{{4, 24}, {44, 4}}));
  EXPECT_EQ(canvas.lines[0].pen, 2);
  // Painting leaves the voltage track active, the one drawn last.
  EXPECT_EQ(link.Waveform.ActiveParam, apVoltage);
}

TEST(WaveformPreview, AnEmptyTrackDrawsNothing) {
  TWaveform w;
  // Clear sets both last indexes to -1, so neither track yields a line.
  w.Clear();
  EXPECT_TRUE(WaveformPreview::Lines(w, 48, 48).empty());
}

}  // namespace
