#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/name_tables.h"
#include "recipe/waveform.h"

class TRectifier;

// One step of the table newer firmware plays: the voltage and current converter codes and the
// ticks (of the waveform's XUnit) until the next step, 0 on the last.
struct TDownloadStep {
  std::int16_t VoltageCode = 0;
  std::int16_t CurrentCode = 0;
  std::uint16_t Ticks = 0;
};

// What the table depends on besides the waveform.
struct TCompileParams {
  TPolarity Polarity = polBipolar;
  TConverterChip Chip = ccAD7237;
  bool peControlSignals = false;
  // The preset Voc moves the reference track (the voltage track of Reference and CurrentRef) by
  // VocOffset per-mille when VocApplies.
  bool VocApplies = false;
  std::int32_t VocOffset = 0;
};

// The compiled table: steps 0..N, the rest zero. N is -1 when nothing is played.
struct TStepTable {
  std::array<TDownloadStep, WaveformTrackSize> Steps{};
  std::int32_t N = -1;
};

// Turns a waveform into the lines a waveform element sends after "LoadLink": the designer's points
// for older firmware, otherwise a table of 12-bit converter-code pairs with tick counts for the
// rectifier's polarity, converter chip and control signals. Pure functions on values: nothing is
// allocated while compiling and the waveform is never changed; the element that sends the lines
// leaves its waveform on the track TrackLeftActive names. Any thread.
namespace WaveformCompiler {

// The parameters for rectifier (may be null: bipolar AD7237 without control signals, no Voc
// offset). The preset Voc (in mV) applies when useVoc is on and the function is Reference or
// CurrentRef.
TCompileParams ParamsFor(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                         bool useVoc);

TStepTable CompileTable(const TWaveform& waveform, const TCompileParams& params);

// The steps of CompileTable, in the order it runs them. Work waveforms hold codes in Y.

// The given track of element into the same track of scaled, each Y turned into a converter code.
void ScaleTrack(const TWaveform& element, TActiveParam track, const TCompileParams& params,
                TWaveform& scaled);
// The given track of scaled into the same track of work, each ramp expanded into one-tick steps.
// At most 200 entries are expanded; the last point always closes the track.
void ExpandRamps(const TWaveform& scaled, TActiveParam track, TWaveform& work);
// For single-track functions: the other track of work, at the same times, with the companion
// code for each code of the given track.
void SetEndCodes(TWaveform& work, TActiveParam track, const TCompileParams& params);
// Offset-binary voltage codes become magnitudes on either side of 2048 (bipolar rectifiers with
// control signals).
void RemapBipolar(TWaveform& work);
// Gives both tracks of work the same times, each track holding its previous code where it had no
// point. More than 201 merged times keep the first 200 and the last.
void MergeTracks(TWaveform& work);
// The table from merged tracks; a step longer than 65535 ticks is cut to 65535.
TStepTable FillTable(const TWaveform& work);

// The lines after "LoadLink": the nine header lines, then the points of the active track
// (firmware 3.080001 or lower, or no rectifier) or the compiled steps. Appended to lines.
void AddDownloadLines(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                      bool useVoc, std::vector<std::string>& lines);

// The track a waveform is left on once AddDownloadLines has made its lines: the step table is
// built on the current track for Current and the two-track functions and on the voltage track for
// Voltage and Reference; the points leave the active track as it is.
TActiveParam TrackLeftActive(const TWaveform& waveform, const TRectifier* rectifier);

// The number of lines the download gauge reckons for this element.
std::int32_t DownloadLineCount(const TWaveform& waveform, const TRectifier* rectifier);

// Empty when the waveform can be sent as AddDownloadLines would send it; otherwise why not.
std::string DownloadProblem(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                            bool useVoc);

}  // namespace WaveformCompiler
