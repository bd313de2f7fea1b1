/*
 * Paints a scope trace owned by the window's logic on a green widget and reports the widget's size
 * back through two referenced integers. The logic uses those sizes to compute the next trace.
 * Painting only reads the trace, and resizing only writes the sizes.
 */
#include "recipe/ui/scope_screen.h"

#include <QPainter>
#include <QPolygon>
#include <QResizeEvent>

namespace {

// An oscilloscope's screen, on which both the black zero line and the white trace show.
const QColor ScreenColour(0, 128, 0);

}  // namespace

ScopeScreen::ScopeScreen(const TScopeTrace& trace, std::int32_t& width, std::int32_t& height,
                         QWidget* parent)
    : QWidget(parent), trace_(trace), width_(width), height_(height) {
  setObjectName("ScopePaintBox");
  setAutoFillBackground(true);
  QPalette screen = palette();
  screen.setColor(QPalette::Window, ScreenColour);
  setPalette(screen);
}

void ScopeScreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (trace_.ZeroLine) {
    painter.setPen(Qt::black);
    // The zero line spans the trace's Width rather than the widget's width, matching the
    // coordinates the points were computed in.
    painter.drawLine(0, trace_.ZeroY, trace_.Width - 1, trace_.ZeroY);
  }
  // A polyline needs at least two points. With fewer, only the zero line shows, if there is one.
  if (trace_.Points.size() < 2)
    return;
  QPolygon line;
  line.reserve(static_cast<int>(trace_.Points.size()));
  for (const TCanvasPoint& point : trace_.Points)
    line << QPoint(point.X, point.Y);
  painter.setPen(Qt::white);
  painter.drawPolyline(line);
}

void ScopeScreen::resizeEvent(QResizeEvent* event) {
  // The next trace is computed for this size. For example, a resize to 300 by 120 sets width_ to
  // 300 and height_ to 120.
  width_ = event->size().width();
  height_ = event->size().height();
  QWidget::resizeEvent(event);
}
