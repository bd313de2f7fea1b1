/*
 * Finds a widget's rectangle inside the window's backing-store image during the window's own paint
 * pass, then reads, compares or overwrites those pixels directly. The constructor checks every
 * condition and sets store_ and place_ only when all of them hold; each other method returns empty
 * or false while store_ is null. Copy and Show form a pair: pixels copied in one pass can be
 * written back in a later one when their size and format still match the store.
 */
#include "platform/ui/painted_pixels.h"

#include <QBackingStore>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>
#include <cmath>
#include <cstring>

namespace {

// Formats of four bytes a pixel, whose pixels compare as 32-bit values.
bool FourBytesAPixel(QImage::Format format) {
  return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
         format == QImage::Format_ARGB32_Premultiplied;
}

}  // namespace

PaintedPixels::PaintedPixels(const QWidget& widget, const QPaintEvent& event, QPaintDevice* device,
                             QPoint offset) {
  // Only the window's own pass paints into its backing store; a render or a grab paints into
  // another device.
  const QBackingStore* backing = widget.window()->backingStore();
  if (device == nullptr || backing == nullptr || device->devType() != QInternal::Image ||
      device != const_cast<QBackingStore*>(backing)->paintDevice())
    return;
  // A paint of only part of the widget leaves the rest of the rectangle from an earlier pass, so
  // only a paint of the whole rectangle qualifies.
  if (!QRegion(widget.rect()).subtracted(event.region()).isEmpty())
    return;
  auto* store = static_cast<QImage*>(device);
  const qreal ratio = store->devicePixelRatio();
  // A fractional ratio would not map logical pixels onto whole device pixels, and the byte
  // arithmetic below needs four bytes a pixel.
  if (ratio != std::floor(ratio) || ratio < 1 || !FourBytesAPixel(store->format()))
    return;
  // The widget paints at -offset in the store's logical pixels.
  const auto scale = static_cast<int>(ratio);
  // For example, offset (-10, -5), ratio 2 and a 30x20 widget give the device rectangle at (20,
  // 10), 60x40.
  const QRect place(-offset * scale, widget.size() * scale);
  // Every scan line read or written later lies inside place_, so it must lie inside the store.
  if (place.isEmpty() || !store->rect().contains(place))
    return;
  store_ = store;
  place_ = place;
}

QImage PaintedPixels::Copy() const {
  if (store_ == nullptr)
    return {};
  QImage pixels = store_->copy(place_);
  pixels.setDevicePixelRatio(store_->devicePixelRatio());
  return pixels;
}

bool PaintedPixels::Equal(const QImage& pixels) const {
  if (store_ == nullptr || pixels.size() != place_.size() || pixels.format() != store_->format())
    return false;
  // Rows are compared one at a time because the two images may have different strides.
  const auto bytes = static_cast<std::size_t>(place_.width()) * 4;
  for (int y = 0; y < place_.height(); ++y) {
    const uchar* shown = store_->constScanLine(place_.top() + y) + place_.left() * 4;
    if (std::memcmp(shown, pixels.constScanLine(y), bytes) != 0)
      return false;
  }
  return true;
}

QColor PaintedPixels::OneColour() const {
  if (store_ == nullptr)
    return {};
  // The byte of alpha of an RGB32 pixel means nothing: it is opaque.
  const QRgb opaque = store_->format() == QImage::Format_RGB32 ? 0xFF000000u : 0;
  const auto* first =
      reinterpret_cast<const QRgb*>(store_->constScanLine(place_.top())) + place_.left();
  const QRgb colour = *first | opaque;
  // A translucent colour would depend on what lies beneath, so only an opaque one is returned.
  if (qAlpha(colour) != 255)
    return {};
  for (int y = 0; y < place_.height(); ++y) {
    const auto* line =
        reinterpret_cast<const QRgb*>(store_->constScanLine(place_.top() + y)) + place_.left();
    for (int x = 0; x < place_.width(); ++x)
      if ((line[x] | opaque) != colour)
        return {};
  }
  return QColor::fromRgb(colour);
}

bool PaintedPixels::Show(const QImage& pixels) const {
  if (store_ == nullptr || pixels.size() != place_.size() || pixels.format() != store_->format())
    return false;
  const auto bytes = static_cast<std::size_t>(place_.width()) * 4;
  // Row by row for the same stride reason as Equal; size and format were checked first.
  for (int y = 0; y < place_.height(); ++y)
    std::memcpy(store_->scanLine(place_.top() + y) + place_.left() * 4, pixels.constScanLine(y),
                bytes);
  return true;
}
