#pragma once

#include <QPixmap>
#include <QPointer>
#include <QScrollArea>
#include <optional>

#include "designer/plot_canvas.h"
#include "designer/xy_frame.h"

class QRubberBand;
class TDesignForm;

// The designer's plot on the screen: a scroll box holding the paint box
// that the designer (TDesignForm) paints with its frame (TXYFrame). Zooming makes the paint box
// larger than the scroll box, which then scrolls it: the scroll bar of a zoomed direction is
// always there, so the plot fills the room the scroll bars leave and no label lies under them,
// and while the plot's own axes are scrolled out of view, a value scale (ValueScale) along the
// left edge and a time scale (TimeScale) along the bottom edge show what is in view. The zoom
// band is a rubber band. The mouse on the paint box goes to the designer. Owned by the
// designer's window; main thread only.
class XYFrameWindow final : public QScrollArea {
  Q_OBJECT

 public:
  XYFrameWindow(TDesignForm& form, QWidget* parent);

  QWidget* PaintBox() const { return paintBox_; }
  // The paint box takes the size its zoom gives it; a zoom's scroll positions are set then.
  void LayoutPlot();
  // The paint box's cursor: the zoom cursor while the zoom toggle is down.
  void SetZoomCursor(bool zoom);
  // The zoom band as the frame last drew it.
  void ShowBand();
  // The part of the plot the scroll box shows, as a bitmap.
  QPixmap VisiblePlot() const;
  // The "O" button's test handle on the paint box at bounds; none removes it.
  void ShowVertexObject(const std::optional<TCanvasRect>& bounds);
  QWidget* VertexObjectShape() const { return shape_; }
  // The scales shown while the axes are out of view.
  QWidget* ValueScale() const { return valueScale_; }
  QWidget* TimeScale() const { return timeScale_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class PaintBoxWidget;
  class VertexObjectWidget;
  class ScaleWidget;

  // The frame as the paint box is painted: its geometry for the paint box's size.
  TXYFrame PaintedFrame() const;
  // Shows the scales whose axes are out of view, over the viewport's edges.
  void PlaceScales();

  TDesignForm& form_;
  QWidget* paintBox_;
  QRubberBand* band_;
  QPointer<QWidget> shape_;
  QWidget* valueScale_;
  QWidget* timeScale_;
};
