// The layout of the element frames and the drawing of the loops, from the chain measures of a
// 1920 x 1200 screen (gap 19, level step 16, arrow 9 x 7, count gap 24, first level 75, tip 12,
// pen 7) and texts 6 pixels a character, 13 high.
#include "recipe/chain_paint.h"

#include <gtest/gtest.h>

#include "tests/recipe/recipe_window_fixture.h"

namespace {

class FixedMeasure : public IChainCanvas {
 public:
  std::int32_t TextWidth(const std::string& text) const override {
    return 6 * static_cast<std::int32_t>(text.size());
  }
  std::int32_t TextHeight(const std::string&) const override { return 13; }
  void Polyline(TCanvasColour colour, std::int32_t pen,
                const std::vector<TCanvasPoint>& points) override {
    drawn.push_back({TChainPrimitive::TKind::Polyline, colour, pen, points, {}});
  }
  void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) override {
    drawn.push_back({TChainPrimitive::TKind::Text, colour, 0, {at}, text});
  }
  std::vector<TChainPrimitive> drawn;
};

// A chain area scrolled by a fixed amount.
class ScrolledView final : public QuietView {
 public:
  std::int32_t HorzScrollPosition() const override { return 50; }
  std::int32_t VertScrollPosition() const override { return 4; }
  void ChainAreaChanged() override { ++areaChanges; }
  int areaChanges = 0;
};

using PaintTest = RecipeWindowTest;

TChainPrimitive Line(TCanvasColour colour, std::vector<TCanvasPoint> points) {
  return {TChainPrimitive::TKind::Polyline, colour, 7, std::move(points), {}};
}

TChainPrimitive Text(TCanvasPoint at, std::string text) {
  return {TChainPrimitive::TKind::Text, 0x000000, 0, {at}, std::move(text)};
}

TEST_F(PaintTest, NestedLoopsDrawShortestFirstOnDeeperLevels) {
  TMDIChild& w = NewWindow();
  for (int i = 0; i < 4; ++i)
    AddStep(1);
  SetLoop(w, 3, 2, 5);
  SetLoop(w, 4, 1, 12);
  FixedMeasure measure;
  const std::vector<TChainPrimitive> expected = {
      // Frames 2 and 3 (Left 159 and 308, bottom 160): blue, level 1.
      Line(0x0000FF, {{215, 179}, {224, 172}, {233, 179}}),
      Line(0x0000FF, {{224, 172}, {224, 235}, {373, 235}, {373, 199}}),
      Line(0x0000FF, {{373, 182}, {373, 172}}),
      Text({370, 184}, "5"),
      // Frames 1 and 4: green, level 2, one level step lower.
      Line(0x008000, {{66, 179}, {75, 172}, {84, 179}}),
      Line(0x008000, {{75, 172}, {75, 251}, {522, 251}, {522, 199}}),
      Line(0x008000, {{522, 182}, {522, 172}}),
      Text({516, 184}, "12"),
  };
  EXPECT_EQ(w.LoopPrimitives(measure), expected);
  w.PaintChain(measure);
  EXPECT_EQ(measure.drawn, expected);

  // Scrolled, the frames stand further left and up; the drawing in the paint box is the same.
  ScrolledView view;
  w.SetView(&view);
  w.LayoutLinks();
  EXPECT_EQ(w.LinkAt(2)->Left, 159 - 50);
  EXPECT_EQ(w.LinkAt(2)->Top, 10 - 4);
  EXPECT_EQ(w.LoopPrimitives(measure), expected);
  w.SetView(nullptr);
}

TEST_F(PaintTest, LevelColoursRepeatAfterSix) {
  EXPECT_EQ(ChainPaint::LevelColour(1), 0x0000FFu);
  EXPECT_EQ(ChainPaint::LevelColour(4), 0x800000u);
  EXPECT_EQ(ChainPaint::LevelColour(6), 0xFF00FFu);
  EXPECT_EQ(ChainPaint::LevelColour(7), 0x0000FFu);
}

TEST_F(PaintTest, ExtentAndPositionsFollowTheScaleRoundedHalfToEven) {
  ScrolledView view;
  TMDIChild& w = NewWindow(&view);
  std::int32_t width = -1;
  std::int32_t height = -1;
  EXPECT_FALSE(w.ChainExtent(width, height));
  w.UpdateScrollArea();  // an empty chain resizes nothing
  EXPECT_EQ(view.areaChanges, 0);

  for (int i = 0; i < 4; ++i)
    AddStep(1);
  ASSERT_TRUE(w.ChainExtent(width, height));
  EXPECT_EQ(width, 20 + 4 * 130 + 3 * 19);
  EXPECT_EQ(height, 10 + 150 + 16);  // no loop: one level step under the frames
  SetLoop(w, 3, 2, 5);
  SetLoop(w, 4, 1, 12);
  w.UpdateScrollArea();
  EXPECT_EQ(w.Shown.PaintBoxHeight, 10 + 150 + 75 + 2 * 16);
  EXPECT_EQ(w.Shown.SizeMarkerLeft, 597);
  EXPECT_EQ(w.Shown.SizeMarkerTop, w.Shown.PaintBoxHeight);
  EXPECT_EQ(view.areaChanges, 1);

  // A waveform frame is lower than the others: the extent takes the tallest.
  TMDIChild& mixed = NewWindow();
  mixed.Recipe().AddLink("Waveform", nullptr);
  AddStep(1);
  SetLoop(mixed, 2, 1, 1);
  ASSERT_TRUE(mixed.ChainExtent(width, height));
  EXPECT_EQ(height, 10 + 150 + 75 + 16);

  EXPECT_EQ(ChainPaint::Scaled(5, 0.5), 2);
  EXPECT_EQ(ChainPaint::Scaled(7, 0.5), 4);
  SharedUtils::ChainLayout.ChainScaleX = 1.5;
  SharedUtils::ChainLayout.ChainScaleY = 0.5;
  EXPECT_EQ(mixed.LinkPosition(mixed.LinkAt(2)), (TCanvasPoint{238, 5}));  // 238.5
  EXPECT_EQ(mixed.LinkPosition(mixed.LinkAt(1)), (TCanvasPoint{15, 5}));
  ASSERT_TRUE(mixed.ChainExtent(width, height));
  EXPECT_EQ(width, 448);   // 299 * 1.5 = 448.5
  EXPECT_EQ(height, 126);  // 251 * 0.5 = 125.5
}

}  // namespace
