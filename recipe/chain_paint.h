#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "recipe/link_view.h"

class TStdLink;

// Measures texts in the font the chain's loop counts are written in.
class IChainTextMeasure {
 public:
  virtual ~IChainTextMeasure() = default;
  virtual std::int32_t TextWidth(const std::string& text) const = 0;
  virtual std::int32_t TextHeight(const std::string& text) const = 0;
};

// The surface the loops of a chain are drawn on: the recipe window's paint box or a printed page.
class IChainCanvas : public IChainTextMeasure {
 public:
  // Lines from each point to the next with a solid pen.
  virtual void Polyline(TCanvasColour colour, std::int32_t penWidth,
                        const std::vector<TCanvasPoint>& points) = 0;
  // A text with its top left corner at the point, on a clear background.
  virtual void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) = 0;
};

// One drawing step of a chain's loops.
struct TChainPrimitive {
  enum class TKind : std::uint8_t { Polyline, Text };
  TKind Kind = TKind::Polyline;
  TCanvasColour Colour = 0;
  std::int32_t PenWidth = 0;         // lines only
  std::vector<TCanvasPoint> Points;  // the line's points; a text's top left corner first
  std::string Text;                  // texts only

  bool operator==(const TChainPrimitive&) const = default;
};

// How the loops under a chain of element frames are drawn, from the chain drawing measures
// (SharedUtils::ChainLayout) and the frames' places. Pure computation; main thread only.
namespace ChainPaint {

// The colour of loop level n is LevelColours[(n - 1) mod 6]: blue, green, red, maroon, purple,
// fuchsia.
inline constexpr std::array<TCanvasColour, 6> LevelColours = {0x0000FF, 0x008000, 0xFF0000,
                                                              0x800000, 0x800080, 0xFF00FF};
TCanvasColour LevelColour(std::uint16_t level);

// A layout measure times a scale factor, rounded to the nearest integer, halves to even.
std::int32_t Scaled(std::int32_t value, double scale);

// Appends the drawing of the loop from start to end at level, with the count text of end: the
// arrow head under start, the line down to the level, across and up under end, and the count
// between the two ends of that line. The frames' Left and Top are taken in the visible part of
// a scrolled area; the scroll positions bring them into the paint box's coordinates.
void AddLoop(std::vector<TChainPrimitive>& primitives, const TStdLink& start, const TStdLink& end,
             std::uint16_t level, std::int32_t horzScroll, std::int32_t vertScroll,
             const IChainTextMeasure& measure);

// Draws the primitives in order.
void Replay(const std::vector<TChainPrimitive>& primitives, IChainCanvas& canvas);

}  // namespace ChainPaint
