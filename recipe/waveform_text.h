#pragma once

#include <string_view>

#include "recipe/waveform.h"

class LineWriter;

// A waveform element's own lines in a recipe file: its settings as key=value lines, then each
// track to be played as "ActiveParam=" with the track's name followed by one "Vertex=X,Y" line
// per point.
namespace WaveformText {

// The two-track functions write the track that is not active first, then the active one, so that
// reading them back leaves the same track active.
void Save(const TWaveform& waveform, LineWriter& file);

// Applies every key the line holds. Vertex lines go into the active track without the point
// rules (a full track drops them); with oldPointTimes their time is scaled by XScale div 100, the
// file's older time base. False for a line without "=".
bool LoadLine(TWaveform& waveform, std::string_view line, bool oldPointTimes);

}  // namespace WaveformText
