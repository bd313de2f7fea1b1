/*
 * Writes a waveform's settings and tracks as key=value lines and reads them back one line at a
 * time. Save writes XScale first, then the other settings, then each track as an ActiveParam line
 * followed by its vertices. LoadLine applies whatever key a line carries, so each ActiveParam line
 * picks the track that the Vertex lines after it fill, and XScale is known before the vertices it
 * rescales.
 */
#include "recipe/waveform_text.h"

#include <algorithm>
#include <limits>
#include <string>

#include "link/key_value_readers.h"
#include "link/name_tables.h"
#include "platform/line_writer.h"

namespace {

using namespace SharedUtils;

// An empty track, with TrackHigh -1, writes its ActiveParam line and no Vertex lines.
void SaveTrack(const TWaveform& waveform, TActiveParam track, LineWriter& file) {
  file.Line("ActiveParam=" + ActiveParamName(track));
  const TWaveformPoints& points = waveform.TrackPoints(track);
  for (std::int32_t i = 0; i <= waveform.TrackHigh(track); ++i)
    file.Line("Vertex=" + std::to_string(points[i].X) + "," + std::to_string(points[i].Y));
}

// Only whole hundreds of xScale count. With XScale 250 the factor is 2, so a stored time of 30
// becomes 60. The product is clamped to the int32 range.
std::int32_t ScaledTime(std::int32_t x, std::int32_t xScale) {
  const std::int64_t scaled = static_cast<std::int64_t>(x) * (xScale / 100);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      scaled, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

namespace WaveformText {

void Save(const TWaveform& waveform, LineWriter& file) {
  file.Line("XScale=" + std::to_string(waveform.XScale));
  file.Line("XUnit=" + TimeUnitName(waveform.XUnit));
  file.Line("FuncType=" + FuncTypeName(waveform.FuncType));
  file.Line("YScale=" + YScaleName(waveform.YScale));
  file.Line("Cycles=" + std::to_string(waveform.Cycles));
  file.Line("Precision=" + PrecisionName(waveform.Precision));
  file.Line("GridStyle=" + GridStyleName(waveform.GridStyle));
  file.Line(std::string("GridEnable=") + (waveform.GridEnable ? "TRUE" : "FALSE"));
  const TActiveParam active = waveform.ActiveParam;
  if (TWaveform::UsesBothTracks(waveform.FuncType))
    SaveTrack(waveform, active == apCurrent ? apVoltage : apCurrent, file);
  SaveTrack(waveform, active, file);
}

bool LoadLine(TWaveform& waveform, std::string_view line, bool oldPointTimes) {
  std::string key;
  std::string value;
  if (!SplitKeyValue(line, key, value))
    return false;

  // Each reader checks the key itself, so a line with another key leaves the field alone. A line
  // with an unknown key still returns true.
  ReadIntegerValue("XScale", line, waveform.XScale);
  if (key == "XUnit")
    waveform.XUnit = StrToTimeUnit(value);
  // A single-track function fixes the active track. The two-track functions keep whatever a later
  // ActiveParam line sets.
  if (key == "FuncType") {
    waveform.FuncType = StrToFuncType(value);
    if (waveform.FuncType == ftCurrent)
      waveform.ActiveParam = apCurrent;
    else if (waveform.FuncType == ftVoltage || waveform.FuncType == ftReference)
      waveform.ActiveParam = apVoltage;
  }
  if (key == "ActiveParam")
    waveform.ActiveParam = StrToActiveParam(value);
  if (key == "YScale")
    waveform.YScale = ysFull;  // amplitudes are always per-mille of full scale
  ReadIntegerValue("Cycles", line, waveform.Cycles);
  if (key == "Precision")
    waveform.Precision = StrToPrecision(value);
  if (key == "GridStyle")
    waveform.GridStyle = StrToGridStyle(value);
  ReadBoolValue("GridEnable", line, waveform.GridEnable);
  IntPair vertex;
  if (ReadIntPair("Vertex", line, vertex)) {
    TWaveformPoint point{vertex.first, vertex.second};
    if (oldPointTimes)
      point.X = ScaledTime(point.X, waveform.XScale);
    waveform.InsertPoint(point);
  }
  return true;
}

}  // namespace WaveformText
