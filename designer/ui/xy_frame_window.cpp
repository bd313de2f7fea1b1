/*
 * Shows the designer's plot in a scroll area that holds one paint box sized by the frame's zoom.
 * Painting and mouse input on the paint box go to TDesignForm, and after each mouse event ShowBand
 * mirrors the frame's zoom band in a rubber band. LayoutPlot runs on every resize: it sets the
 * scroll bar policies, the paint box size and any pending zoom scroll position, then calls
 * PlaceScales, which also runs on every scroll. PlaceScales recomputes the painted frame for the
 * paint box's size and shows a value or time scale over a viewport edge only while the plot's own
 * axis labels are out of view. ShowVertexObject creates and removes a test handle that can be
 * dragged over the paint box.
 */
#include "designer/ui/xy_frame_window.h"

#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRubberBand>
#include <QScrollBar>

#include "app/ui/screen_cursors.h"
#include "designer/design_form.h"
#include "designer/plot_scales.h"
#include "designer/ui/qt_plot_canvas.h"
#include "link/rounding.h"
#include "recipe/ui/mouse_buttons.h"

namespace {

// Only these three buttons are mapped to the designer's buttons. A press or release of any other
// button is not passed on but still refreshes the band.
bool KnownButton(Qt::MouseButton button) {
  return button == Qt::LeftButton || button == Qt::RightButton || button == Qt::MiddleButton;
}

TCanvasPoint PointOf(const QMouseEvent& event) {
  const QPoint p = event.position().toPoint();
  return {p.x(), p.y()};
}

}  // namespace

// The paint box: white, painted by the designer, its mouse handed to the designer.
class XYFrameWindow::PaintBoxWidget final : public QWidget {
 public:
  PaintBoxWidget(TDesignForm& form, XYFrameWindow& frame)
      : QWidget(&frame), form_(form), frame_(frame) {
    setObjectName("PlotArea");
    setMouseTracking(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
  }

 protected:
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    painter.setFont(frame_.font());
    const QRect r = event->rect();
    // The dirty rect becomes left, top, one-past-right and one-past-bottom. A rect at (10,20) that
    // is 30 wide and 40 high becomes {10,20,40,60}.
    QtPlotCanvas canvas(painter, {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()});
    // The designer gets the whole paint box size, so the frame is laid out for the full plot and
    // not just the repainted part.
    form_.PaintPlot(canvas, {width(), height()});
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (KnownButton(event->button()))
      form_.PlotMouseDown(MouseButtons::FromQt(event->button()), PointOf(*event));
    // The designer may have changed BandDrawn or BandRect while handling the event, so the band is
    // refreshed after each one.
    frame_.ShowBand();
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    form_.PlotMouseMove(PointOf(*event), isActiveWindow());
    frame_.ShowBand();
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (KnownButton(event->button()))
      form_.PlotMouseUp(MouseButtons::FromQt(event->button()), PointOf(*event));
    frame_.ShowBand();
  }

 private:
  TDesignForm& form_;
  XYFrameWindow& frame_;
};

// The test handle: a white square with a black border. Pressed, it drags: the mouse cursor jumps
// to its centre and, while the button is held, the paint box is asked to accept it at the mouse.
class XYFrameWindow::VertexObjectWidget final : public QWidget {
 public:
  VertexObjectWidget(TDesignForm& form, QWidget* paintBox)
      : QWidget(paintBox), form_(form), paintBox_(paintBox) {
    setObjectName("VertexObject");
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    // Shrinking by one pixel keeps the border's right and bottom lines inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
  }
  void mousePressEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton)
      return;
    // The designer returns the handle's centre in paint box coordinates, or nothing. mapToGlobal
    // converts that centre for QCursor::setPos.
    if (const std::optional<TCanvasPoint> centre = form_.VertexObjectMouseDown())
      QCursor::setPos(paintBox_->mapToGlobal(QPoint(centre->X, centre->Y)));
  }
  void mouseMoveEvent(QMouseEvent* event) override {
    // Without mouse tracking, moves arrive only while a button is held. They are relative to the
    // handle, so they are mapped into the paint box, and points outside its rect are never offered
    // to the designer.
    const QPoint p = mapTo(paintBox_, event->position().toPoint());
    if (paintBox_->rect().contains(p))
      form_.PlotDragOver(form_.VertexObject.get(), {p.x(), p.y()});
  }
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton)
      form_.VertexObjectMouseUp();
  }

 private:
  TDesignForm& form_;
  QWidget* paintBox_;
};

// A scale at an edge of the viewport: white, painted by the plot's scales for what is in view.
// It only shows: clicks and moves over it go to the plot beneath.
class XYFrameWindow::ScaleWidget final : public QWidget {
 public:
  enum TKind { Value, Time };

  ScaleWidget(TKind kind, XYFrameWindow& frame) : QWidget(&frame), kind_(kind), frame_(frame) {
    setObjectName(kind == Value ? "ValueScale" : "TimeScale");
    // The scale is transparent to the mouse, so presses and moves over it reach the plot beneath
    // it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white);
    setPalette(palette);
    hide();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setFont(frame_.font());
    QtPlotCanvas canvas(painter, {0, 0, width(), height()});
    const TXYFrame frame = frame_.PaintedFrame();
    // The scroll values are the paint box's offset. With a scroll y of 200 and a height of 300,
    // the value band covers rows 200 to 499.
    const QPoint scroll(frame_.horizontalScrollBar()->value(), frame_.verticalScrollBar()->value());
    if (kind_ == Value)
      PlotScales::DrawValueBand(frame, canvas, width(), scroll.y(), scroll.y() + height() - 1);
    else
      PlotScales::DrawTimeBand(frame, canvas, scroll.x(), scroll.x() + width() - 1);
  }

 private:
  TKind kind_;
  XYFrameWindow& frame_;
};

XYFrameWindow::XYFrameWindow(TDesignForm& form, QWidget* parent)
    : QScrollArea(parent), form_(form) {
  setObjectName("PlotScrollBox");
  setFont(QFont("Verdana"));
  // The paint box keeps the size that LayoutPlot gives it, so a zoomed plot that is larger than
  // the viewport scrolls.
  setWidgetResizable(false);
  setFrameShape(QFrame::NoFrame);
  paintBox_ = new PaintBoxWidget(form, *this);
  setWidget(paintBox_);
  // As a child of the paint box, the band is placed in the same coordinates as the frame's
  // BandRect.
  band_ = new QRubberBand(QRubberBand::Rectangle, paintBox_);
  band_->hide();
  // The scales are children of the scroll area, not of the scrolled paint box, so they stay at the
  // viewport's edges.
  valueScale_ = new ScaleWidget(ScaleWidget::Value, *this);
  timeScale_ = new ScaleWidget(ScaleWidget::Time, *this);
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()})
    connect(bar, &QScrollBar::valueChanged, this, [this] { PlaceScales(); });
}

TXYFrame XYFrameWindow::PaintedFrame() const {
  // This is a copy, so computing the geometry leaves the form's frame unchanged.
  TXYFrame frame = form_.Frame();
  frame.CalcGeometry(paintBox_->width(), paintBox_->height());
  frame.CalcAxisStep();
  return frame;
}

void XYFrameWindow::PlaceScales() {
  const TXYFrame frame = PaintedFrame();
  const QRect view(QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()),
                   viewport()->size());
  // A 1x1 image only provides a painter for measuring text. The painter is ended before the scales
  // are moved.
  QImage surface(1, 1, QImage::Format_ARGB32);
  QPainter measure(&surface);
  measure.setFont(font());
  const QtPlotCanvas canvas(measure, {});
  // The time labels hang under the x axis; the value labels stand left of the y axis.
  const int timeHeight = PlotScales::TimeBandHeight(canvas);
  const int labelsBottom = frame.OriginY + TXYFrame::XLabelGap + canvas.TextHeight("0");
  // The time scale shows when the x axis is above the view or its labels end below it. With a view
  // from row 0 to row 299, an OriginY of 310 gives a timeOut of true.
  const bool timeOut = frame.OriginY < view.top() || labelsBottom > view.bottom();
  // The value scale stops above a shown time scale, so the two do not overlap.
  const int valueHeight = view.height() - (timeOut ? timeHeight : 0);
  const int valueWidth =
      PlotScales::ValueBandWidth(frame, canvas, view.top(), view.top() + valueHeight - 1);
  // The value labels reach valueWidth to the left of the origin; the value scale shows when they
  // would start left of the view.
  const bool valueOut = frame.OriginX - valueWidth < view.left();
  measure.end();
  const QRect inside = viewport()->geometry();
  timeScale_->setGeometry(inside.left(), inside.bottom() + 1 - timeHeight, inside.width(),
                          timeHeight);
  valueScale_->setGeometry(inside.left(), inside.top(), valueWidth, valueHeight);
  for (auto [scale, shown] : {std::pair{timeScale_, timeOut}, std::pair{valueScale_, valueOut}}) {
    scale->setVisible(shown);
    if (shown) {
      scale->raise();
      scale->update();
    }
  }
}

void XYFrameWindow::LayoutPlot() {
  // A zoomed direction always has its scroll bar, so the plot's size leaves room for it.
  const TXYFrame& frame = form_.Frame();
  // Only a zoomed direction gets a scroll bar; the other direction has none.
  setHorizontalScrollBarPolicy(frame.ZoomX > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(frame.ZoomY > 1 ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  // The viewport size is read after the policies are set, so it already leaves out any always-on
  // bar.
  const QSize viewportSize = viewport()->size();
  const TCanvasSize size = form_.Frame().PlotSize({viewportSize.width(), viewportSize.height()});
  if (paintBox_->size() != QSize(size.Width, size.Height))
    paintBox_->resize(size.Width, size.Height);
  // The scroll range leaves out the viewport: the band's start goes as near the top left as the
  // scroll bars allow.
  if (const std::optional<TZoomOrigin> origin = form_.Frame().TakeZoomPending()) {
    // The pending origin is a fraction of the plot size: a width of 2000 and an X of 0.25 give a
    // scroll value of 500, which the scroll bar clamps to its range.
    horizontalScrollBar()->setValue(static_cast<int>(Rounding::Round(size.Width * origin->X)));
    verticalScrollBar()->setValue(static_cast<int>(Rounding::Round(size.Height * origin->Y)));
  }
  PlaceScales();
}

void XYFrameWindow::SetZoomCursor(bool zoom) {
  paintBox_->setCursor(zoom ? ScreenCursors::Get(ScreenCursors::crZoom) : QCursor(Qt::ArrowCursor));
}

void XYFrameWindow::ShowBand() {
  const TXYFrame& frame = form_.Frame();
  if (!frame.BandDrawn) {
    band_->hide();
    return;
  }
  const TCanvasRect& r = frame.BandRect;
  // Right and Bottom are one past the band, so the width is Right minus Left.
  band_->setGeometry(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  band_->show();
}

QPixmap XYFrameWindow::VisiblePlot() const {
  // When scrolled, the paint box's position is negative, so its negation is the visible top left.
  // The intersection trims the rect when the plot is smaller than the viewport.
  const QRect visible = QRect(-paintBox_->pos(), viewport()->size()).intersected(paintBox_->rect());
  return paintBox_->grab(visible);
}

void XYFrameWindow::ShowVertexObject(const std::optional<TCanvasRect>& bounds) {
  if (!bounds) {
    if (shape_ != nullptr) {
      shape_->hide();
      // deleteLater defers deletion to the event loop, so a call from within the handle's own
      // event handler does not delete the handle under it. shape_ is a QPointer and becomes null
      // if the widget is destroyed elsewhere.
      shape_->deleteLater();
      shape_ = nullptr;
    }
    return;
  }
  if (shape_ == nullptr) {
    shape_ = new VertexObjectWidget(form_, paintBox_);
    shape_->show();
  }
  shape_->setGeometry(bounds->Left, bounds->Top, bounds->Right - bounds->Left,
                      bounds->Bottom - bounds->Top);
}

void XYFrameWindow::resizeEvent(QResizeEvent* event) {
  // The base class runs first, so the viewport already has its new size when LayoutPlot reads it.
  QScrollArea::resizeEvent(event);
  LayoutPlot();
}
