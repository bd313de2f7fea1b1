#include "recipe/waveform_preview.h"

#include <algorithm>

#include "link/rounding.h"

namespace {

std::int32_t LastX(const TWaveform& waveform, TActiveParam track) {
  const std::int32_t high = waveform.TrackHigh(track);
  return high < 0 ? 0 : waveform.TrackPoints(track)[high].X;
}

// Round(numerator / denominator) as a pixel, kept within a billion each way: far outside any
// preview, and a margin or a mid line added to it still fits in 32 bits.
std::int32_t RoundRatio(std::int64_t numerator, std::int64_t denominator) {
  constexpr std::int64_t Limit = 1'000'000'000;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(Rounding::Quotient(numerator, denominator), -Limit, Limit));
}

}  // namespace

namespace WaveformPreview {

std::int32_t TimeSpan(const TWaveform& waveform) {
  switch (waveform.FuncType) {
    case ftCurrent:
      return LastX(waveform, apCurrent);
    case ftVoltage:
    case ftReference:
      return LastX(waveform, apVoltage);
    case ftCurrentVoltage:
    case ftCurrentRef:
      break;
  }
  return std::max(LastX(waveform, apCurrent), LastX(waveform, apVoltage));
}

std::vector<TTrackLine> Lines(const TWaveform& waveform, std::int32_t width, std::int32_t height) {
  // The factors are ratios of whole numbers: fx = (width - 8) / span (1 for a span of 0) and
  // fy = (height - 8) / 2000; each point is rounded from its integer product.
  const std::int32_t span = TimeSpan(waveform);
  const std::int64_t fxTop = span == 0 ? 1 : std::int64_t{width} - 2 * Margin;
  const std::int64_t fxBottom = span == 0 ? 1 : span;
  const std::int64_t fyTop = std::int64_t{height} - 2 * Margin;
  const std::int32_t yMid = height / 2;

  std::vector<TActiveParam> tracks;
  if (TWaveform::UsesBothTracks(waveform.FuncType))
    tracks = {apCurrent, apVoltage};
  else
    tracks = {waveform.ActiveParam};

  std::vector<TTrackLine> lines;
  for (TActiveParam track : tracks) {
    const std::int32_t high = waveform.TrackHigh(track);
    if (high < 0)
      continue;
    TTrackLine line{track, track == apVoltage ? VoltageColour : CurrentColour, {}};
    for (std::int32_t i = 0; i <= high; ++i) {
      const TWaveformPoint& point = waveform.TrackPoints(track)[i];
      line.Points.push_back({RoundRatio(point.X * fxTop, fxBottom) + Margin,
                             yMid - RoundRatio(point.Y * fyTop, 2000)});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

TActiveParam TrackLeftActive(const TWaveform& waveform) {
  return TWaveform::UsesBothTracks(waveform.FuncType) ? apVoltage : waveform.ActiveParam;
}

}  // namespace WaveformPreview
