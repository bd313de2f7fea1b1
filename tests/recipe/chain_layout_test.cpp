/*
 * Checks the measures of a default chain layout, then checks that InitScreenMetrics sets them, and
 * the shared screen width unit, from a screen size. The shared layout and unit are saved first and
 * restored at the end, so the changed statics do not reach other tests.
 */
#include "recipe/chain_layout.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SharedUtils, ScreenMetricsByIntegerDivision) {
  const TChainLayout before;
  EXPECT_EQ(before.LeftMargin, 10);
  EXPECT_EQ(before.TopMargin, 10);
  EXPECT_EQ(before.LinkGap, 10);
  EXPECT_EQ(before.LevelStep, 10);
  EXPECT_EQ(before.ArrowHalfWidth, 5);
  EXPECT_EQ(before.ArrowHeight, 5);
  EXPECT_EQ(before.CountTextGap, 5);
  EXPECT_EQ(before.FirstLevelDepth, 10);
  EXPECT_EQ(before.ArrowTipGap, 5);
  EXPECT_EQ(before.ChainScaleX, 1.0);
  EXPECT_EQ(before.ChainScaleY, 1.0);

  struct Case {
    int width, height;
    int linkGap, levelStep, arrowHalfWidth, arrowHeight, countTextGap, firstLevelDepth, arrowTipGap,
        widthUnit;
  };
  const Case cases[] = {
      {1920, 1080, 19, 14, 9, 7, 22, 67, 11, 7},
      {1024, 768, 10, 10, 5, 5, 16, 48, 8, 4},
      {800, 600, 8, 8, 3, 3, 12, 37, 6, 3},
  };
  const TChainLayout saved = SharedUtils::ChainLayout;
  const int savedUnit = SharedUtils::ScreenWidthUnit;
  // A scale set before the call must survive it: InitScreenMetrics changes the measures, not the
  // scale.
  SharedUtils::ChainLayout.ChainScaleX = 2.5;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    SharedUtils::InitScreenMetrics(c.width, c.height);
    const TChainLayout& layout = SharedUtils::ChainLayout;
    // The margins stay 10 at every screen size.
    EXPECT_EQ(layout.LeftMargin, 10);
    EXPECT_EQ(layout.TopMargin, 10);
    EXPECT_EQ(layout.LinkGap, c.linkGap);
    EXPECT_EQ(layout.LevelStep, c.levelStep);
    EXPECT_EQ(layout.ArrowHalfWidth, c.arrowHalfWidth);
    EXPECT_EQ(layout.ArrowHeight, c.arrowHeight);
    EXPECT_EQ(layout.CountTextGap, c.countTextGap);
    EXPECT_EQ(layout.FirstLevelDepth, c.firstLevelDepth);
    EXPECT_EQ(layout.ArrowTipGap, c.arrowTipGap);
    EXPECT_EQ(layout.ChainScaleX, 2.5);
    EXPECT_EQ(SharedUtils::ScreenWidthUnit, c.widthUnit);
  }
  SharedUtils::ChainLayout = saved;
  SharedUtils::ScreenWidthUnit = savedUnit;
}

}  // namespace
