/*
 * Tests ScopeTrace::Compute, which maps a list of samples onto a paint box of a given width and
 * height. Sample i goes to x = i * width / count, and zero goes to the middle row, height / 2. The
 * last flag decides whether a zero line is reported. Halves round to the even neighbour, and an
 * empty list gives no points.
 */
#include "recipe/scope_trace.h"

#include <gtest/gtest.h>

namespace {

using Points = std::vector<TCanvasPoint>;

TEST(ScopeTrace, OneSweepAcrossThePaintBox) {
  const std::vector<std::int32_t> samples(100, 0);
  const TScopeTrace trace = ScopeTrace::Compute(samples, 200, 150, true);
  // 100 samples across 200 pixels give x = 2i, and the zeros all land on row 150 / 2 = 75.
  ASSERT_EQ(trace.Points.size(), 100u) << "99 segments";
  for (std::size_t i = 0; i < trace.Points.size(); ++i)
    EXPECT_EQ(trace.Points[i], (TCanvasPoint{static_cast<std::int32_t>(2 * i), 75}));
  EXPECT_TRUE(trace.ZeroLine);
  EXPECT_EQ(trace.ZeroY, 75);
  EXPECT_FALSE(ScopeTrace::Compute(samples, 200, 150, false).ZeroLine) << "unipolar";
  EXPECT_TRUE(ScopeTrace::Compute({}, 200, 150, true).Points.empty());
}

TEST(ScopeTrace, FullScaleReachesTheEdgesAndSmallSamplesAreCutTowardZero) {
  // With height 100, +4200 reaches row 0 and -4200 reaches row 100. Smaller samples have their
  // offset from the middle cut toward zero: 100 gives about 1.19, so row 49, and 83 gives about
  // 0.99, so row 50.
  const TScopeTrace trace = ScopeTrace::Compute({4200, -4200, 100, -100, 83}, 5, 100, true);
  EXPECT_EQ(trace.Points, (Points{{0, 0}, {1, 100}, {2, 49}, {3, 51}, {4, 50}}));
}

TEST(ScopeTrace, HalvesRoundToTheEvenNeighbour) {
  // x = i * width / count and the middle row height / 2.
  struct Case {
    std::int32_t width, height;
    std::size_t count;
    std::int32_t x1, zeroY;
  };
  const Case cases[] = {
      {5, 201, 2, 2, 100},   // 2.5 -> 2, 100.5 -> 100
      {3, 203, 2, 2, 102},   // 1.5 -> 2, 101.5 -> 102
      {7, 10, 2, 4, 5},      // 3.5 -> 4
      {200, 80, 80, 2, 40},  // 2.5 -> 2
      {10, 10, 3, 3, 5},     // 3.33 -> 3
  };
  for (const Case& c : cases) {
    const TScopeTrace trace =
        ScopeTrace::Compute(std::vector<std::int32_t>(c.count, 0), c.width, c.height, true);
    EXPECT_EQ(trace.Points.at(1).X, c.x1) << c.width << "/" << c.count;
    EXPECT_EQ(trace.ZeroY, c.zeroY) << c.height;
  }
}

}  // namespace
