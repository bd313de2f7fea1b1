/*
 * Turns one loop between two element frames into drawing steps that AddLoop appends to a list.
 * Replay draws a list in order on any canvas, so the geometry is kept apart from the surface.
 */
#include "recipe/chain_paint.h"

#include <string>

#include "link/rounding.h"
#include "recipe/chain_layout.h"
#include "recipe/std_link.h"

namespace ChainPaint {

TCanvasColour LevelColour(std::uint16_t level) {
  // Adding 5 keeps the index non-negative: level 1 gives 6 % 6 = 0 (blue), level 7 gives 0 again.
  return LevelColours[static_cast<std::size_t>((level + 5) % 6)];  // (level - 1) mod 6, level >= 1
}

std::int32_t Scaled(std::int32_t value, double scale) {
  // The product is rounded once: 5 at scale 1.5 is 7.5, which becomes 8.
  return static_cast<std::int32_t>(Rounding::Round(value * scale));
}

void AddLoop(std::vector<TChainPrimitive>& primitives, const TStdLink& start, const TStdLink& end,
             std::uint16_t level, std::int32_t horzScroll, std::int32_t vertScroll,
             const IChainTextMeasure& measure) {
  const TChainLayout& layout = SharedUtils::ChainLayout;
  const double sx = layout.ChainScaleX;
  const double sy = layout.ChainScaleY;
  const TCanvasColour colour = LevelColour(level);
  const std::int32_t pen = SharedUtils::ScreenWidthUnit;

  const std::int32_t xs = start.Left + start.Width / 2 + horzScroll;
  const std::int32_t xe = end.Left + end.Width / 2 + horzScroll;
  const std::int32_t y0 = start.Top + start.Height + vertScroll;  // the start frame's bottom
  const std::int32_t tip = y0 + Scaled(layout.ArrowTipGap, sy);
  const std::int32_t halfWidth = Scaled(layout.ArrowHalfWidth, sx);
  const std::int32_t arrowBase = tip + Scaled(layout.ArrowHeight, sy);
  // Level n lies n - 1 steps below the first level: with LevelStep 10, FirstLevelDepth 10, level 3
  // and scale 1, levelY is y0 + 30.
  const std::int32_t levelY =
      y0 + Scaled((level - 1) * layout.LevelStep + layout.FirstLevelDepth, sy);

  const std::string count = std::to_string(end.LoopCount);
  const std::int32_t textWidth = measure.TextWidth(count);
  const std::int32_t textHeight = measure.TextHeight(count);
  const std::int32_t textTop = y0 + Scaled(layout.CountTextGap, sy);
  // The rising line stops just under the count text.
  const std::int32_t underText =
      y0 + static_cast<std::int32_t>(Rounding::Round(textHeight + layout.CountTextGap * sy + 2));

  auto line = [&](std::vector<TCanvasPoint> points) {
    primitives.push_back({TChainPrimitive::TKind::Polyline, colour, pen, std::move(points), {}});
  };
  line({{xs - halfWidth, arrowBase}, {xs, tip}, {xs + halfWidth, arrowBase}});
  line({{xs, tip}, {xs, levelY}, {xe, levelY}, {xe, underText}});
  // This stub fills the part under end between the tip and the count text. Together with the
  // rising line, it leaves the count in a gap.
  line({{xe, y0 + Scaled(layout.CountTextGap - 2, sy)}, {xe, tip}});
  // Black text, centred under end's middle.
  primitives.push_back(
      {TChainPrimitive::TKind::Text, 0x000000, 0, {{xe - textWidth / 2, textTop}}, count});
}

void Replay(const std::vector<TChainPrimitive>& primitives, IChainCanvas& canvas) {
  for (const TChainPrimitive& primitive : primitives) {
    if (primitive.Kind == TChainPrimitive::TKind::Polyline)
      canvas.Polyline(primitive.Colour, primitive.PenWidth, primitive.Points);
    else if (!primitive.Points.empty())
      canvas.TextOut(primitive.Points.front(), primitive.Colour, primitive.Text);
  }
}

}  // namespace ChainPaint
