#pragma once

#include <cstdint>
#include <vector>

#include "recipe/link_view.h"
#include "recipe/waveform.h"

// The small picture of a waveform in its element's frame: each drawn track as a line through its
// points, the time axis stretched over the width and -1000..1000 over the height, 4 pixels of
// margin. Pure functions of the waveform and the picture's size; the element that draws it leaves
// its waveform on the track TrackLeftActive names.
namespace WaveformPreview {

inline constexpr TCanvasColour VoltageColour = 0x0000FF;  // blue
inline constexpr TCanvasColour CurrentColour = 0x008000;  // green
inline constexpr std::int32_t PenWidth = 2;
inline constexpr std::int32_t Margin = 4;

struct TTrackLine {
  TActiveParam Track = apCurrent;
  TCanvasColour Colour = CurrentColour;
  std::vector<TCanvasPoint> Points;
};

// The time span the width shows: the last point of the current track for Current, of the voltage
// track for Voltage and Reference, the later of the two for the two-track functions.
std::int32_t TimeSpan(const TWaveform& waveform);

// The lines in drawing order: current then voltage for the two-track functions, else the active
// track alone. An empty track gives no line.
std::vector<TTrackLine> Lines(const TWaveform& waveform, std::int32_t width, std::int32_t height);

// The track a waveform is left on once its preview is drawn: the voltage track, drawn last, for
// the two-track functions; the active one otherwise.
TActiveParam TrackLeftActive(const TWaveform& waveform);

}  // namespace WaveformPreview
