#pragma once

#include <QAbstractScrollArea>
#include <functional>

#include "recipe/chain_paint.h"

class QPainter;

// ChainBox of a recipe window: the white chain area. Its visible part holds the element frames,
// placed where their elements say (scrolling taken off), over ChainArea, which spans the chain
// and on which the loops are drawn. SizeMarker's place (the chain's extent) sets the scroll
// range; scrolling moves the paint box and asks for the frames to be laid out again. A child of
// the recipe window; main thread only.
class ChainScrollBox final : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit ChainScrollBox(QWidget* parent);

  QWidget* ChainArea() const { return chainArea_; }
  // ChainArea's height and SizeMarker's place (a 10 x 10 marker with its corner there).
  void SetExtent(int paintBoxHeight, int markerLeft, int markerTop);

  // Called after the scroll position changed.
  std::function<void()> Scrolled;
  // Paints ChainArea.
  std::function<void(QPainter& painter)> Paint;

 protected:
  void scrollContentsBy(int dx, int dy) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void UpdateRanges();
  void PlacePaintBox();

  QWidget* chainArea_;
  int paintBoxHeight_ = 0;
  int markerRight_ = 0;   // SizeMarker's right edge
  int markerBottom_ = 0;  // and bottom edge
};

// The loops drawn with a QPainter in its current font.
class PainterChainCanvas final : public IChainCanvas {
 public:
  explicit PainterChainCanvas(QPainter& painter) : painter_(painter) {}
  std::int32_t TextWidth(const std::string& text) const override;
  std::int32_t TextHeight(const std::string& text) const override;
  void Polyline(TCanvasColour colour, std::int32_t penWidth,
                const std::vector<TCanvasPoint>& points) override;
  void TextOut(TCanvasPoint at, TCanvasColour colour, const std::string& text) override;

 private:
  QPainter& painter_;
};
