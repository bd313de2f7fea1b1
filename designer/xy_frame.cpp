#include "designer/xy_frame.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "designer/plot_math.h"

using PlotMath::LimitPixel;
using PlotMath::RoundPixel;
using PlotMath::RoundPixelQuotient;

namespace {

// Ticks reach down from the x axis and left from the y axis.
constexpr std::int32_t MinorTick = 2;
constexpr std::int32_t MajorTick = 5;
// Labels of the y axis end this far left of it.
constexpr std::int32_t YLabelGap = 10;

std::int64_t PowerOfTen(int exponent) {
  std::int64_t power = 1;
  for (int i = 0; i < exponent; ++i)
    power *= 10;
  return power;
}

}  // namespace

bool TXYFrame::IsInPlot(TCanvasPoint point) {
  InPlot =
      point.X >= PlotLeft && point.X <= PlotRight && point.Y >= PlotTop && point.Y <= PlotBottom;
  return InPlot;
}

TCanvasPoint TXYFrame::PointToScreen(const TWaveformPoint& point) const {
  // Pixels times per mille over whole numbers, the origin included (a half moved by an odd
  // origin rounds the other way): rounded from the integer numerators.
  const std::int64_t plotW = XAxisLength;
  const std::int64_t plotH = YAxisLength;
  const std::int32_t sx =
      XMax == 0
          ? OriginX
          : LimitPixel(Rounding::Quotient(plotW * point.X + std::int64_t{OriginX} * XMax, XMax));
  const std::int64_t y = std::clamp(point.Y, -1000, 1000);
  const std::int64_t zero = Polarity == polUnipolar ? OriginY - YAxisLength / 2 : OriginY;
  return {sx, LimitPixel(Rounding::Quotient(-y * plotH + zero * 2000, 2000))};
}

TPlotValue TXYFrame::PointToValue(const TWaveformPoint& point) const {
  // The products are exact integers; only the division is in floating point.
  const std::int64_t product = Polarity == polUnipolar
                                   ? (static_cast<std::int64_t>(point.Y) + 1000) * YMax
                                   : static_cast<std::int64_t>(YMax) * 2 * point.Y;
  return {static_cast<double>(point.X), static_cast<double>(product) / 2000};
}

TWaveformPoint TXYFrame::ValueToPoint(double x, double y) const {
  return TryValueToPoint(x, y).value_or(TWaveformPoint{});
}

std::optional<TWaveformPoint> TXYFrame::TryValueToPoint(double x, double y) const {
  if (YMax == 0)
    return std::nullopt;
  const std::optional<std::int32_t> px = PlotMath::RoundChecked(x);
  // y as typed or written with its decimals: 0.09 of a 12 V scale is 7.5 per mille, a half.
  const bool unipolar = Polarity == polUnipolar;
  std::optional<std::int64_t> py = Rounding::DecimalProduct(y, unipolar ? 2000 : 1000, YMax);
  if (py && unipolar)
    *py -= 1000;
  if (!px || !py || *py < std::numeric_limits<std::int32_t>::min() ||
      *py > std::numeric_limits<std::int32_t>::max())
    return std::nullopt;
  return TWaveformPoint{*px, static_cast<std::int32_t>(*py)};
}

void TXYFrame::CalcAxisStep() {
  const std::int64_t size = std::llabs(static_cast<std::int64_t>(YMax));
  const int digits = static_cast<int>(std::to_string(size).size());
  if (digits < 2) {
    AxisStep = 1;
    return;
  }
  const double q = static_cast<double>(YMax) / static_cast<double>(PowerOfTen(digits - 1));
  const std::int64_t unit = PowerOfTen(digits - 2);
  std::int64_t factor = 10;
  for (const std::int64_t k : {1, 2, 5, 10})
    if (k >= q) {
      factor = k;
      break;
    }
  // A whole q of 1, 2 or 5 is its own factor, any other q the next one up.
  AxisStep = static_cast<std::int32_t>(unit * factor);
}

void TXYFrame::CalcGeometry(std::int32_t width, std::int32_t height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  OriginX = width / 12;
  XAxisLength = RoundPixelQuotient(std::int64_t{width} * 4, 5);
  AxisRight = OriginX + XAxisLength;
  if (Polarity == polUnipolar) {
    OriginY = height - height / 10;
    YAxisLength = static_cast<std::int32_t>(static_cast<std::int64_t>(OriginY) * 18 / 20);
    YAxisStart = OriginY;
    AxisTop = OriginY - YAxisLength;
  } else {
    OriginY = height / 2;
    YAxisLength = static_cast<std::int32_t>(static_cast<std::int64_t>(height) * 18 / 20);
    YAxisStart = OriginY + YAxisLength / 2;
    AxisTop = OriginY - YAxisLength / 2;
  }
}

void TXYFrame::SetHitRectangle() {
  PlotLeft = OriginX;
  PlotRight = OriginX + XAxisLength;
  PlotTop = AxisTop - 1;
  PlotBottom = YAxisStart + 1;
}

void TXYFrame::DrawAxes(IPlotCanvas& canvas) const {
  const std::int32_t ox = OriginX;
  const std::int32_t oy = OriginY;
  const std::int32_t plotW = XAxisLength;
  const std::int32_t plotH = YAxisLength;
  const std::int32_t a = plotW / 100;
  const std::int32_t b = plotH / 75;
  const std::int32_t th = canvas.TextHeight("123");
  canvas.SetPen(PenColor, PenWidth, PenStyle);
  auto label = [&](std::int32_t left, std::int32_t top, const std::string& text) {
    canvas.TextOut({left, top}, PenColor, text);
  };
  // A label right-aligned left of the y axis, centred on y.
  auto valueLabel = [&](std::int32_t y, const std::string& text) {
    label(ox - YLabelGap - canvas.TextWidth(text), y - canvas.TextHeight(text) / 2, text);
  };
  auto tickLeft = [&](std::int32_t y) { canvas.Line({ox, y}, {ox - MajorTick, y}); };

  // 1. The x axis with its arrow head.
  const std::int32_t xEnd = ox + plotW + 3 * a;
  canvas.Line({ox, oy}, {xEnd, oy});
  canvas.Line({xEnd, oy}, {ox + plotW + 2 * a, oy - a});
  canvas.Line({xEnd, oy}, {ox + plotW + 2 * a, oy + a});

  // 2. Ten divisions of the time axis, a minor tick between each two labelled ones.
  for (int i = 1; i <= 10; ++i) {
    const std::int32_t minor = ox + RoundPixelQuotient((2 * i - 1) * std::int64_t{plotW}, 20);
    canvas.Line({minor, oy}, {minor, oy + MinorTick});
    const std::int32_t major = ox + RoundPixelQuotient(i * std::int64_t{plotW}, 10);
    canvas.Line({major, oy}, {major, oy + MajorTick});
    const std::string text = std::to_string(Rounding::Quotient(i * std::int64_t{XMax}, 10));
    label(major - canvas.TextWidth(text) / 2, oy + XLabelGap, text);
  }

  // 3. The time unit beyond the arrow.
  label(ox + plotW + 4 * a, oy - th / 2, XUnit);

  // 4. The y axis with its arrow head.
  const std::int32_t yEnd = AxisTop - 3 * b;
  canvas.Line({ox, YAxisStart}, {ox, yEnd});
  canvas.Line({ox, yEnd}, {ox - b, AxisTop - 2 * b});
  canvas.Line({ox, yEnd}, {ox + b, AxisTop - 2 * b});

  // 5. Full scale at the top of the axis.
  valueLabel(AxisTop, std::to_string(YMax));

  // 6. The ends of the axis: both of them when bipolar, with the negative full scale.
  if (Polarity == polUnipolar) {
    tickLeft(oy - plotH);
  } else {
    tickLeft(oy - plotH / 2);
    tickLeft(oy + plotH / 2);
    valueLabel(YAxisStart, std::to_string(-static_cast<std::int64_t>(YMax)));
  }

  // 7. The value ticks, each AxisStep apart; the last label gives way to the full scale's.
  if (HasScale() && AxisStep > 0) {
    // value × plotH / YMax pixels (half the height each way when bipolar).
    const std::int64_t scale = Polarity == polUnipolar ? YMax : 2 * std::int64_t{YMax};
    const std::int32_t n = PlotMath::TruncCount(static_cast<double>(YMax) / AxisStep);
    for (std::int32_t i = 1; i <= n; ++i) {
      const std::int64_t value = static_cast<std::int64_t>(i) * AxisStep;
      const std::int32_t offset = RoundPixelQuotient(value * plotH, scale);
      const bool last = i == n;
      tickLeft(oy - offset);
      if (!(last && std::abs(AxisTop - (oy - offset)) < th))
        valueLabel(oy - offset, std::to_string(value));
      if (Polarity != polUnipolar) {
        tickLeft(oy + offset);
        if (!(last && std::abs(YAxisStart - (oy + offset)) < th))
          valueLabel(oy + offset, std::to_string(-value));
      }
    }
  }

  // 8. The y unit above the axis, in the axis colour.
  canvas.TextOut({ox + 20, AxisTop - b / 2 - canvas.TextHeight(YUnit)}, YAxisColor, YUnit);
}

TCanvasSize TXYFrame::PlotSize(TCanvasSize viewport) const {
  return {std::max(0, RoundPixel(viewport.Width * ZoomX)),
          std::max(0, RoundPixel(viewport.Height * ZoomY))};
}

bool TXYFrame::ZoomToRect(TCanvasPoint start, TCanvasPoint end, TCanvasSize scrollBox,
                          TCanvasSize plot) {
  const std::int64_t dx = static_cast<std::int64_t>(end.X) - start.X;
  const std::int64_t dy = static_cast<std::int64_t>(end.Y) - start.Y;
  if (dx <= 0 || dy <= 0 || scrollBox.Width <= 0 || scrollBox.Height <= 0)
    return false;
  ZoomX = std::min(scrollBox.Width * ZoomX / static_cast<double>(dx), MaxZoom);
  ZoomY = std::min(scrollBox.Height * ZoomY / static_cast<double>(dy), MaxZoom);
  ZoomOriginX = plot.Width > 0 ? static_cast<double>(start.X) / plot.Width : 0;
  ZoomOriginY = plot.Height > 0 ? static_cast<double>(start.Y) / plot.Height : 0;
  ZoomPending = true;
  return true;
}

void TXYFrame::ResetZoom() {
  ZoomX = 1.0;
  ZoomY = 1.0;
}

std::optional<TZoomOrigin> TXYFrame::TakeZoomPending() {
  if (!ZoomPending)
    return std::nullopt;
  ZoomPending = false;
  return TZoomOrigin{ZoomOriginX, ZoomOriginY};
}

bool TXYFrame::LeftDown(TCanvasPoint start) {
  if (LeftHeld)
    return false;
  LeftHeld = true;
  ZoomStart = start;
  return true;
}

void TXYFrame::DragBand(TCanvasPoint point) {
  BandRect = TCanvasRect::Spanning(ZoomStart, point);
  BandDrawn = true;
}

std::optional<TCanvasPoint> TXYFrame::LeftUp(TCanvasPoint point) {
  if (!LeftHeld)
    return std::nullopt;
  LeftHeld = false;
  const bool zoom = BandDrawn;
  BandDrawn = false;
  if (!zoom)
    return std::nullopt;
  return point;
}

void TXYFrame::ResetMouse() {
  LeftHeld = false;
  BandDrawn = false;
  InPlot = false;
}
