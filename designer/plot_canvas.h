#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "recipe/link_view.h"

// A rectangle in pixels: Left and Top inside it, Right and Bottom the first column and row past
// it. Empty when either side is not positive.
struct TCanvasRect {
  std::int32_t Left = 0;
  std::int32_t Top = 0;
  std::int32_t Right = 0;
  std::int32_t Bottom = 0;

  bool Empty() const { return Right <= Left || Bottom <= Top; }
  bool Contains(TCanvasPoint p) const {
    return p.X >= Left && p.X < Right && p.Y >= Top && p.Y < Bottom;
  }
  bool Intersects(const TCanvasRect& other) const {
    return !Empty() && !other.Empty() && other.Left < Right && Left < other.Right &&
           other.Top < Bottom && Top < other.Bottom;
  }
  // The smallest rectangle holding both; an empty one adds nothing.
  TCanvasRect United(const TCanvasRect& other) const;
  // The rectangle grown by d pixels on every side.
  TCanvasRect Inflated(std::int32_t d) const { return {Left - d, Top - d, Right + d, Bottom + d}; }
  // The rectangle holding both points and their pixels.
  static TCanvasRect Spanning(TCanvasPoint a, TCanvasPoint b);

  bool operator==(const TCanvasRect&) const = default;
};

// A width and a height in pixels.
struct TCanvasSize {
  std::int32_t Width = 0;
  std::int32_t Height = 0;

  bool operator==(const TCanvasSize&) const = default;
};

// How the axes' lines are drawn.
enum class TPlotPenStyle : std::uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Clear };
// How areas are filled; kept with the frame, not used by the plot's drawing.
enum class TPlotBrushStyle : std::uint8_t { Solid, Clear };

// The surface the plot is drawn on: the designer's plot widget, or a recording in tests. It says
// which part of it is to be painted; drawing outside that part is lost, so the loops that draw
// many small things visit only what lies in it. Main thread only.
class IPlotCanvas {
 public:
  virtual ~IPlotCanvas() = default;

  // The part of the plot to paint now.
  virtual TCanvasRect Exposed() const = 0;
  // Texts in the plot's font.
  virtual std::int32_t TextWidth(const std::string& text) const = 0;
  virtual std::int32_t TextHeight(const std::string& text) const = 0;

  // The pen of the lines and ellipse outlines that follow.
  virtual void SetPen(TCanvasColour colour, std::int32_t width, TPlotPenStyle style) = 0;
  virtual void Line(TCanvasPoint from, TCanvasPoint to) = 0;
  // A circle reaching radius pixels each way from its centre, outlined with the pen and filled
  // when fill is given.
  virtual void Circle(TCanvasPoint centre, std::int32_t radius,
                      std::optional<TCanvasColour> fill) = 0;
  // One pixel.
  virtual void Pixel(TCanvasPoint at, TCanvasColour colour) = 0;
  // A CP1252 text with its top left corner at the point, on a clear background.
  virtual void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) = 0;
};
