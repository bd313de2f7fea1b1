#pragma once

#include <cstdint>

// The measures the recipe window draws its chain of elements and loops with, in screen pixels,
// derived from the screen size once at start-up. Printing multiplies every measure by the scale
// factors (rounded to the nearest integer) and restores them afterwards. Program-wide; main
// thread only.
struct TChainLayout {
  std::int32_t LeftMargin = 10;
  std::int32_t TopMargin = 10;
  std::int32_t LinkGap = 10;        // between two element frames
  std::int32_t LevelStep = 10;      // between the lines of two loop levels
  std::int32_t ArrowHalfWidth = 5;  // of the arrow head at a loop's start
  std::int32_t ArrowHeight = 5;
  std::int32_t CountTextGap = 5;      // from a frame's bottom to the loop count text
  std::int32_t FirstLevelDepth = 10;  // from a frame's bottom to the first loop level
  std::int32_t ArrowTipGap = 5;       // from a frame's bottom to the arrow tip
  double ChainScaleX = 1.0;
  double ChainScaleY = 1.0;
};

namespace SharedUtils {

extern TChainLayout ChainLayout;

// The screen width in pixels divided by 256: the pen width of the loop lines. 0 (the thinnest
// line) before start-up.
extern std::int32_t ScreenWidthUnit;

// Sets ChainLayout's screen-derived measures and ScreenWidthUnit from the primary screen's size
// in pixels. The margins and the scale factors are left as they are.
void InitScreenMetrics(std::int32_t width, std::int32_t height);

}  // namespace SharedUtils
