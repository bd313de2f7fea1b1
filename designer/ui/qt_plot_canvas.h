#pragma once

#include <QColor>
#include <QPen>

#include "designer/plot_canvas.h"

class QPainter;

// The plot's canvas on a QPainter: the exposed part of one paint event, texts in the painter's
// font, lines and circles without antialiasing so that the plot keeps its pixels. Lives for one
// paint; main thread only.
class QtPlotCanvas final : public IPlotCanvas {
 public:
  QtPlotCanvas(QPainter& painter, const TCanvasRect& exposed);

  TCanvasRect Exposed() const override { return exposed_; }
  std::int32_t TextWidth(const std::string& text) const override;
  std::int32_t TextHeight(const std::string& text) const override;
  void SetPen(TCanvasColour colour, std::int32_t width, TPlotPenStyle style) override;
  void Line(TCanvasPoint from, TCanvasPoint to) override;
  void Circle(TCanvasPoint centre, std::int32_t radius, std::optional<TCanvasColour> fill) override;
  void Pixel(TCanvasPoint at, TCanvasColour colour) override;
  void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) override;

  static QColor ToQColor(TCanvasColour colour);

 private:
  QPainter& painter_;
  TCanvasRect exposed_;
  QPen pen_;
};
