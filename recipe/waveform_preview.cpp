#include "recipe/waveform_preview.h"

#include <algorithm>
#include <cmath>

namespace {

std::int32_t LastX(const TWaveform& waveform, TActiveParam track) {
  const std::int32_t high = waveform.TrackHigh(track);
  return high < 0 ? 0 : waveform.TrackPoints(track)[high].X;
}

// Nearest integer, halves to the even neighbour.
std::int32_t Round(double value) {
  return static_cast<std::int32_t>(std::nearbyint(value));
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
  const std::int32_t span = TimeSpan(waveform);
  const double fx = span == 0 ? 1.0 : static_cast<double>(width - 2 * Margin) / span;
  const double fy = static_cast<double>(height - 2 * Margin) / 2000;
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
      line.Points.push_back({Round(point.X * fx) + Margin, yMid - Round(point.Y * fy)});
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace WaveformPreview
