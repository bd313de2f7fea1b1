/*
 * Scrolls the chain area by hand: the scroll bars' ranges come from the size marker's extent and
 * the viewport, and the paint box is moved to minus the scroll position instead of the viewport
 * being scrolled. SetExtent and a resize reset the ranges and re-place the paint box; a scroll
 * re-places it and then calls Scrolled, so that the frames can be laid out again. Painting is
 * handed to the Paint callback, and PainterChainCanvas draws the loops with the painter's current
 * font.
 */
#include "recipe/ui/chain_scroll_box.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QScrollBar>
#include <algorithm>

#include "platform/ui/qt_text.h"

namespace {

constexpr int SizeMarkerSize = 10;

// ChainArea: paints through its scroll box.
class PaintBox final : public QWidget {
 public:
  PaintBox(ChainScrollBox& box, QWidget* parent) : QWidget(parent), box_(box) {
    setObjectName("ChainArea");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (box_.Paint)
      box_.Paint(painter);
  }

 private:
  ChainScrollBox& box_;
};

QColor ColourOf(TCanvasColour colour) {
  // The colour is read as 0xRRGGBB: 0x336699 gives red 0x33, green 0x66 and blue 0x99.
  return QColor((colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF);
}

}  // namespace

ChainScrollBox::ChainScrollBox(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("ChainBox");
  QPalette white = viewport()->palette();
  white.setColor(QPalette::Window, Qt::white);
  viewport()->setPalette(white);
  viewport()->setAutoFillBackground(true);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  chainArea_ = new PaintBox(*this, viewport());
  // Lowered beneath its siblings in the viewport, so that the frames placed there stand over it.
  chainArea_->lower();
  PlacePaintBox();
}

void ChainScrollBox::SetExtent(int paintBoxHeight, int markerLeft, int markerTop) {
  paintBoxHeight_ = paintBoxHeight;
  markerRight_ = markerLeft + SizeMarkerSize;
  markerBottom_ = markerTop + SizeMarkerSize;
  UpdateRanges();
  PlacePaintBox();
  chainArea_->update();
}

void ChainScrollBox::UpdateRanges() {
  const QSize visible = viewport()->size();
  horizontalScrollBar()->setPageStep(visible.width());
  horizontalScrollBar()->setSingleStep(20);
  // A marker right edge at 900 in a 600-wide viewport scrolls 0 to 300; a chain narrower than the
  // viewport gives 0 to 0.
  horizontalScrollBar()->setRange(0, std::max(0, markerRight_ - visible.width()));
  verticalScrollBar()->setPageStep(visible.height());
  verticalScrollBar()->setSingleStep(20);
  verticalScrollBar()->setRange(0, std::max(0, markerBottom_ - visible.height()));
}

void ChainScrollBox::PlacePaintBox() {
  const int hs = horizontalScrollBar()->value();
  const int vs = verticalScrollBar()->value();
  // Aligned to the top: as wide as the chain area and its scroll range.
  const int width = std::max(viewport()->width() + hs, markerRight_);
  chainArea_->setGeometry(-hs, -vs, width, paintBoxHeight_);
}

// The deltas are ignored and the viewport is not scrolled; the paint box is placed from the bars'
// values.
void ChainScrollBox::scrollContentsBy(int, int) {
  PlacePaintBox();
  if (Scrolled)
    Scrolled();
}

void ChainScrollBox::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  UpdateRanges();
  PlacePaintBox();
}

std::int32_t PainterChainCanvas::TextWidth(const std::string& text) const {
  return painter_.fontMetrics().horizontalAdvance(QtText::ToQString(text));
}

std::int32_t PainterChainCanvas::TextHeight(const std::string&) const {
  return painter_.fontMetrics().height();
}

void PainterChainCanvas::Polyline(TCanvasColour colour, std::int32_t penWidth,
                                  const std::vector<TCanvasPoint>& points) {
  QPolygon polygon;
  for (const TCanvasPoint& point : points)
    polygon << QPoint(point.X, point.Y);
  painter_.setPen(QPen(ColourOf(colour), penWidth, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter_.setBrush(Qt::NoBrush);
  painter_.drawPolyline(polygon);
}

void PainterChainCanvas::TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) {
  painter_.setPen(ColourOf(colour));
  const QFontMetrics metrics = painter_.fontMetrics();
  // drawText takes the baseline, so adding the ascent puts at at the text's top-left corner.
  painter_.drawText(QPoint(at.X, at.Y + metrics.ascent()), QtText::ToQString(text));
}
