#include "app/ui/activity_gauge.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QStyleOptionProgressBar>
#include <algorithm>
#include <utility>

#include "platform/ui/painted_pixels.h"

namespace {

// Takes every drawing and draws nothing.
class NowherePaintEngine final : public QPaintEngine {
 public:
  NowherePaintEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

  bool begin(QPaintDevice*) override { return true; }
  bool end() override { return true; }
  Type type() const override { return QPaintEngine::User; }
  void updateState(const QPaintEngineState&) override {}
  void drawRects(const QRect*, int) override {}
  void drawRects(const QRectF*, int) override {}
  void drawLines(const QLine*, int) override {}
  void drawLines(const QLineF*, int) override {}
  void drawEllipse(const QRectF&) override {}
  void drawEllipse(const QRect&) override {}
  void drawPath(const QPainterPath&) override {}
  void drawPoints(const QPointF*, int) override {}
  void drawPoints(const QPoint*, int) override {}
  void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
  void drawPolygon(const QPoint*, int, PolygonDrawMode) override {}
  void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
  void drawTextItem(const QPointF&, const QTextItem&) override {}
  void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override {}
  void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {}
};

// A device of a widget's size and resolution whose drawings go nowhere.
class NowhereDevice final : public QPaintDevice {
 public:
  explicit NowhereDevice(const QWidget& widget) : widget_(widget) {}

  QPaintEngine* paintEngine() const override { return &engine_; }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    switch (metric) {
      case PdmWidth:
        return widget_.width();
      case PdmHeight:
        return widget_.height();
      case PdmWidthMM:
        return widget_.widthMM();
      case PdmHeightMM:
        return widget_.heightMM();
      case PdmNumColors:
        return widget_.colorCount();
      case PdmDepth:
        return widget_.depth();
      case PdmDpiX:
        return widget_.logicalDpiX();
      case PdmDpiY:
        return widget_.logicalDpiY();
      case PdmPhysicalDpiX:
        return widget_.physicalDpiX();
      case PdmPhysicalDpiY:
        return widget_.physicalDpiY();
      case PdmDevicePixelRatio:
        return static_cast<int>(widget_.devicePixelRatio());
      case PdmDevicePixelRatioScaled:
        return static_cast<int>(widget_.devicePixelRatio() * devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  const QWidget& widget_;
  mutable NowherePaintEngine engine_;
};

}  // namespace

ActivityGauge::ActivityGauge(QWidget* parent)
    : QProgressBar(parent), nowhere_(std::make_unique<NowhereDevice>(*this)) {}

ActivityGauge::~ActivityGauge() = default;

void ActivityGauge::SetPosition(int value) {
  value = std::clamp(value, minimum(), maximum());
  if (value == this->value())
    return;
  // A second position before the first was drawn (the start again at 0 once full, then the
  // step): the first is drawn now, as the bar would have drawn it, so that the bar decides on the
  // second from what it shows.
  if (drawPending_)
    repaint();
  // A bar that decides to show its new value has its window drawn at once, by an update request
  // sent to the window. That request is held back and posted instead: what the bar marked to be
  // drawn is drawn when the event loop comes to it.
  QWidget* top = window();
  drawAsked_ = false;
  top->installEventFilter(this);
  deciding_ = true;
  setValue(value);
  deciding_ = false;
  top->removeEventFilter(this);
  if (drawAsked_) {
    drawPending_ = true;
    QCoreApplication::postEvent(top, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
  }
}

ActivityGauge::TLook ActivityGauge::Look() const {
  TLook look;
  look.size = size();
  look.minimum = minimum();
  look.maximum = maximum();
  look.alignment = static_cast<int>(alignment());
  look.orientation = static_cast<int>(orientation());
  look.textDirection = static_cast<int>(textDirection());
  look.direction = static_cast<int>(layoutDirection());
  look.group = static_cast<int>(palette().currentColorGroup());
  look.textVisible = isTextVisible();
  look.inverted = invertedAppearance();
  look.enabled = isEnabled();
  look.active = isActiveWindow();
  look.focus = hasFocus();
  look.hovered = underMouse();
  look.format = format();
  look.palette = palette().cacheKey();
  return look;
}

void ActivityGauge::Forget() {
  under_ = QImage();
  kept_.clear();
}

void ActivityGauge::paintEvent(QPaintEvent* event) {
  drawPending_ = false;
  // Drawn while the bar decided (should its window not have held the drawing back): drawn whole.
  const bool deciding = std::exchange(deciding_, false);
  Paint(event);
  deciding_ = deciding;
}

void ActivityGauge::Paint(QPaintEvent* event) {
  QPoint offset;
  const PaintedPixels pixels(*this, *event, QProgressBar::redirected(&offset), offset);
  // A busy bar (an empty range) moves by itself.
  if (!pixels.Valid() || minimum() == maximum()) {
    QProgressBar::paintEvent(event);
    return;
  }
  // What the widgets under the bar drew in this pass; the bar over other pixels, or looking
  // otherwise, is drawn afresh.
  if (const TLook look = Look(); look != look_ || !pixels.Equal(under_)) {
    Forget();
    look_ = look;
    under_ = pixels.Copy();
  }
  if (const auto found = kept_.constFind(value()); found != kept_.cend() && pixels.Show(*found)) {
    // The bar draws what it would have drawn, into nothing, and notes it as shown.
    noting_ = true;
    QProgressBar::paintEvent(event);
    noting_ = false;
    return;
  }
  QProgressBar::paintEvent(event);
  kept_.insert(value(), pixels.Copy());
}

QPaintDevice* ActivityGauge::redirected(QPoint* offset) const {
  if (!noting_)
    return QProgressBar::redirected(offset);
  if (offset != nullptr)
    *offset = QPoint();
  return nowhere_.get();
}

void ActivityGauge::initStyleOption(QStyleOptionProgressBar* option) const {
  // While it decides whether a new position is to be drawn (from its groove's size) or notes one
  // shown from kept pixels, the bar needs no text that is not shown; to draw, all of it.
  if (!noting_ && (!deciding_ || isTextVisible())) {
    QProgressBar::initStyleOption(option);
    return;
  }
  option->initFrom(this);
  if (orientation() == Qt::Horizontal)
    option->state |= QStyle::State_Horizontal;
  option->minimum = minimum();
  option->maximum = maximum();
  option->progress = value();
  option->textAlignment = alignment();
  option->textVisible = isTextVisible();
  option->invertedAppearance = invertedAppearance();
  option->bottomToTop = textDirection() == QProgressBar::BottomToTop;
  // Noted in no room, without its text.
  if (noting_) {
    option->rect = QRect();
    option->textVisible = false;
  }
}

bool ActivityGauge::event(QEvent* event) {
  // The style and the font are not in the look.
  if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
    Forget();
  return QProgressBar::event(event);
}

bool ActivityGauge::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window() && event->type() == QEvent::UpdateRequest) {
    drawAsked_ = true;
    return true;
  }
  return QProgressBar::eventFilter(watched, event);
}
