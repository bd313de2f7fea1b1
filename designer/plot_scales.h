#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "designer/plot_canvas.h"
#include "designer/xy_frame.h"

// The scales a zoomed plot shows at the edges of the part in view, where its own axes have been
// scrolled away: the values along the left edge, the times along the bottom edge. Their ticks
// are a step of 1, 2 or 5 times a power of ten apart, the smallest that leaves room for the
// labels, so that a scale reads the same at every zoom. Each scale is drawn on a band of its own
// beside the plot, in the plot's font and axis colour. Plain functions of the frame's geometry
// (the last paint's); main thread only.
namespace PlotScales {

// A tick of a scale: where it stands (a pixel of the plot along the scale) and its label.
struct TTick {
  std::int32_t Pixel = 0;
  std::string Label;

  bool operator==(const TTick&) const = default;
};

// The value ticks between the plot's rows top and bottom (inclusive), at least minSpacing
// pixels apart, top down; none without a scale (YMax 0).
std::vector<TTick> ValueTicks(const TXYFrame& frame, std::int32_t top, std::int32_t bottom,
                              std::int32_t minSpacing);
// The time ticks between the plot's columns left and right (inclusive), at least minSpacing
// pixels apart, left to right; only times of the axis (0 to XMax).
std::vector<TTick> TimeTicks(const TXYFrame& frame, std::int32_t left, std::int32_t right,
                             std::int32_t minSpacing);

// The width of the value band and the height of the time band for the plot's rows top to
// bottom, in the canvas's font: the labels, a tick and gaps.
std::int32_t ValueBandWidth(const TXYFrame& frame, const IPlotCanvas& canvas, std::int32_t top,
                            std::int32_t bottom);
std::int32_t TimeBandHeight(const IPlotCanvas& canvas);

// Draws the value scale on a band whose right edge stands beside the plot: the band's rows
// match the plot's rows from top (band row 0) down to bottom; labels right-aligned against the
// ticks at its right edge, but for those the band would cut.
void DrawValueBand(const TXYFrame& frame, IPlotCanvas& canvas, std::int32_t width, std::int32_t top,
                   std::int32_t bottom);
// Draws the time scale on a band whose top edge stands under the plot: its columns match the
// plot's from left (band column 0) to right; ticks down from its top, labels under them but for
// those the band would cut.
void DrawTimeBand(const TXYFrame& frame, IPlotCanvas& canvas, std::int32_t left,
                  std::int32_t right);

}  // namespace PlotScales
