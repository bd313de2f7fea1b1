/*
 * Draws the plot's lines, circles, pixels and texts on one paint event's QPainter and measures
 * texts in the painter's font. SetPen keeps its pen so that TextOut, which draws with a pen of the
 * text's colour, can put it back. Circle likewise leaves the brush empty again, so later shapes
 * stay unfilled.
 */
#include "designer/ui/qt_plot_canvas.h"

#include <QFontMetrics>
#include <QPainter>

#include "platform/ui/qt_text.h"

namespace {

// Solid, and any value the switch does not name, gives a solid line.
Qt::PenStyle ToQtStyle(TPlotPenStyle style) {
  switch (style) {
    case TPlotPenStyle::Dash:
      return Qt::DashLine;
    case TPlotPenStyle::Dot:
      return Qt::DotLine;
    case TPlotPenStyle::DashDot:
      return Qt::DashDotLine;
    case TPlotPenStyle::DashDotDot:
      return Qt::DashDotDotLine;
    case TPlotPenStyle::Clear:
      return Qt::NoPen;
    case TPlotPenStyle::Solid:
      break;
  }
  return Qt::SolidLine;
}

}  // namespace

QtPlotCanvas::QtPlotCanvas(QPainter& painter, const TCanvasRect& exposed)
    : painter_(painter), exposed_(exposed) {
  painter_.setRenderHint(QPainter::Antialiasing, false);
  painter_.setBrush(Qt::NoBrush);
}

QColor QtPlotCanvas::ToQColor(TCanvasColour colour) {
  // The colour's integer is read as a QRgb, whose alpha byte QColor::fromRgb ignores, so the
  // result is always opaque.
  return QColor::fromRgb(static_cast<QRgb>(colour));
}

std::int32_t QtPlotCanvas::TextWidth(const std::string& text) const {
  return painter_.fontMetrics().horizontalAdvance(QtText::ToQString(text));
}

std::int32_t QtPlotCanvas::TextHeight(const std::string& text) const {
  (void)text;
  // Every text gets the font's line height, whatever it holds.
  return painter_.fontMetrics().height();
}

void QtPlotCanvas::SetPen(TCanvasColour colour, std::int32_t width, TPlotPenStyle style) {
  pen_ = QPen(ToQColor(colour), width, ToQtStyle(style), Qt::RoundCap, Qt::RoundJoin);
  painter_.setPen(pen_);
}

void QtPlotCanvas::Line(TCanvasPoint from, TCanvasPoint to) {
  painter_.drawLine(from.X, from.Y, to.X, to.Y);
}

void QtPlotCanvas::Circle(TCanvasPoint centre, std::int32_t radius,
                          std::optional<TCanvasColour> fill) {
  painter_.setBrush(fill ? QBrush(ToQColor(*fill)) : QBrush(Qt::NoBrush));
  painter_.drawEllipse(QPoint(centre.X, centre.Y), radius, radius);
  painter_.setBrush(Qt::NoBrush);
}

void QtPlotCanvas::Pixel(TCanvasPoint at, TCanvasColour colour) {
  // A 1 by 1 fill sets exactly one pixel, whatever the pen's width.
  painter_.fillRect(at.X, at.Y, 1, 1, ToQColor(colour));
}

void QtPlotCanvas::TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) {
  painter_.setPen(ToQColor(colour));
  // The point is the text's top edge; adding the ascent gives the baseline drawText expects, e.g.
  // Y = 10 with ascent 12 draws on a baseline at 22.
  painter_.drawText(QPoint(at.X, at.Y + painter_.fontMetrics().ascent()), QtText::ToQString(text));
  painter_.setPen(pen_);
}
