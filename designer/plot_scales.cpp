#include "designer/plot_scales.h"

#include <algorithm>
#include <cmath>

#include "designer/plot_math.h"
#include "link/quantity_texts.h"

using PlotMath::RoundPixel;

namespace {

// Ticks reach this far from the band's edge; labels keep this gap to the ticks and the band's
// other edge.
constexpr std::int32_t TickLength = 5;
constexpr std::int32_t LabelGap = 4;
// No scale draws more ticks than this, whatever the zoom.
constexpr std::int64_t MostTicks = 1000;

// The smallest of 1, 2 and 5 times a power of ten that is not below raw; 0 when there is none.
double NiceStep(double raw) {
  if (!(raw > 0) || !std::isfinite(raw))
    return 0;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double k : {1.0, 2.0, 5.0, 10.0})
    if (k * power >= raw * (1 - 1e-9))
      return k * power;
  return 10 * power;
}

// The decimals a multiple of step needs.
int Decimals(double step) {
  return step >= 1 ? 0 : static_cast<int>(std::ceil(-std::log10(step) - 1e-9));
}

// The ticks of values low..high (in units) that stand between the pixels from and to, where a
// value v stands at origin + v * pixelsPerUnit, at least minSpacing pixels apart.
std::vector<PlotScales::TTick> Ticks(double origin, double pixelsPerUnit, double low, double high,
                                     std::int32_t from, std::int32_t to, std::int32_t minSpacing) {
  std::vector<PlotScales::TTick> ticks;
  if (pixelsPerUnit == 0 || !std::isfinite(pixelsPerUnit))
    return ticks;
  const double step = NiceStep(std::max(minSpacing, 1) / std::fabs(pixelsPerUnit));
  if (step == 0)
    return ticks;
  // The values at the two ends of the pixels, within the axis.
  const double atFrom = (from - origin) / pixelsPerUnit;
  const double atTo = (to - origin) / pixelsPerUnit;
  const double first = std::max(std::min(atFrom, atTo), low);
  const double last = std::min(std::max(atFrom, atTo), high);
  if (first > last)
    return ticks;
  const auto kFirst = static_cast<std::int64_t>(std::ceil(first / step - 1e-9));
  const auto kLast = static_cast<std::int64_t>(std::floor(last / step + 1e-9));
  if (kLast - kFirst >= MostTicks)
    return ticks;
  const int decimals = Decimals(step);
  for (std::int64_t k = kFirst; k <= kLast; ++k) {
    const double value = static_cast<double>(k) * step;
    ticks.push_back({RoundPixel(origin + value * pixelsPerUnit), SharedUtils::FixedText(value, decimals)});
  }
  if (pixelsPerUnit < 0)
    std::reverse(ticks.begin(), ticks.end());
  return ticks;
}

}  // namespace

namespace PlotScales {

std::vector<TTick> ValueTicks(const TXYFrame& frame, std::int32_t top, std::int32_t bottom,
                              std::int32_t minSpacing) {
  if (!frame.HasScale())
    return {};
  const bool unipolar = frame.Polarity == polUnipolar;
  const double half = unipolar ? frame.YAxisLength : frame.YAxisLength / 2.0;
  const double low = unipolar ? 0.0 : -static_cast<double>(frame.YMax);
  // Values grow upwards: a row lower down holds a smaller value.
  return Ticks(frame.OriginY, -half / frame.YMax, low, frame.YMax, top, bottom, minSpacing);
}

std::vector<TTick> TimeTicks(const TXYFrame& frame, std::int32_t left, std::int32_t right,
                             std::int32_t minSpacing) {
  if (frame.XMax <= 0)
    return {};
  return Ticks(frame.OriginX, static_cast<double>(frame.XAxisLength) / frame.XMax, 0, frame.XMax,
               left, right, minSpacing);
}

namespace {

// Rows of value labels are at least three text heights apart.
std::int32_t ValueSpacing(const IPlotCanvas& canvas) {
  return 3 * canvas.TextHeight("0");
}

// Time labels are at least as far apart as the widest label of the axis and a gap.
std::int32_t TimeSpacing(const TXYFrame& frame, const IPlotCanvas& canvas) {
  return canvas.TextWidth(std::to_string(frame.XMax) + ".00") + 2 * LabelGap;
}

}  // namespace

std::int32_t ValueBandWidth(const TXYFrame& frame, const IPlotCanvas& canvas, std::int32_t top,
                            std::int32_t bottom) {
  std::int32_t widest = canvas.TextWidth(std::to_string(-static_cast<std::int64_t>(frame.YMax)));
  for (const TTick& tick : ValueTicks(frame, top, bottom, ValueSpacing(canvas)))
    widest = std::max(widest, canvas.TextWidth(tick.Label));
  return widest + TickLength + 2 * LabelGap;
}

std::int32_t TimeBandHeight(const IPlotCanvas& canvas) {
  return canvas.TextHeight("0") + TickLength + 2 * LabelGap;
}

void DrawValueBand(const TXYFrame& frame, IPlotCanvas& canvas, std::int32_t width, std::int32_t top,
                   std::int32_t bottom) {
  const std::int32_t edge = width - 1;
  canvas.SetPen(frame.PenColor, 1, TPlotPenStyle::Solid);
  canvas.Line({edge, 0}, {edge, bottom - top});
  for (const TTick& tick : ValueTicks(frame, top, bottom, ValueSpacing(canvas))) {
    const std::int32_t y = tick.Pixel - top;
    canvas.Line({edge - TickLength, y}, {edge, y});
    // A label the band would cut at its top or bottom is left out.
    const std::int32_t labelTop = y - canvas.TextHeight(tick.Label) / 2;
    if (labelTop >= 0 && labelTop + canvas.TextHeight(tick.Label) <= bottom - top + 1)
      canvas.TextOut({edge - TickLength - LabelGap - canvas.TextWidth(tick.Label), labelTop},
                     frame.PenColor, tick.Label);
  }
}

void DrawTimeBand(const TXYFrame& frame, IPlotCanvas& canvas, std::int32_t left,
                  std::int32_t right) {
  canvas.SetPen(frame.PenColor, 1, TPlotPenStyle::Solid);
  canvas.Line({0, 0}, {right - left, 0});
  for (const TTick& tick : TimeTicks(frame, left, right, TimeSpacing(frame, canvas))) {
    const std::int32_t x = tick.Pixel - left;
    canvas.Line({x, 0}, {x, TickLength});
    // A label the band would cut at its left or right end is left out.
    const std::int32_t labelLeft = x - canvas.TextWidth(tick.Label) / 2;
    if (labelLeft >= 0 && labelLeft + canvas.TextWidth(tick.Label) <= right - left + 1)
      canvas.TextOut({labelLeft, TickLength + LabelGap}, frame.PenColor, tick.Label);
  }
}

}  // namespace PlotScales
