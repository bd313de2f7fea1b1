/*
 * Holds the program-wide chain measures and pen width, setting the screen-derived ones by integer
 * division, so each truncates.
 */
#include "recipe/chain_layout.h"

namespace SharedUtils {

TChainLayout ChainLayout;
std::int32_t ScreenWidthUnit = 0;

void InitScreenMetrics(std::int32_t width, std::int32_t height) {
  ChainLayout.LinkGap = width / 100;
  ChainLayout.LevelStep = height / 75;
  ChainLayout.ArrowHalfWidth = width / 204;
  ChainLayout.ArrowHeight = height / 152;
  // Divides before doubling: a height of 1080 gives 2 * 11 = 22.
  ChainLayout.CountTextGap = 2 * (height / 96);
  ChainLayout.FirstLevelDepth = height / 16;
  ChainLayout.ArrowTipGap = height / 96;
  ScreenWidthUnit = width / 256;
}

}  // namespace SharedUtils
