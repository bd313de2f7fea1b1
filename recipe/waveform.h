#pragma once

#include <array>
#include <cstdint>

#include "link/name_tables.h"

class TRectifier;

// One point of a waveform track: a time in ticks of the waveform's XUnit and an amplitude in
// per-mille of the rectifier's full scale (-1000..1000). On a unipolar rectifier -1000 is zero
// output and 1000 full output; on a bipolar one 0 is zero output.
struct TWaveformPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;
};

// The charges of one waveform in coulombs: Qc the area of the positive (cathodic) current, Qa the
// area of the negative (anodic) current as a positive number, Q = Qc - Qa. Valid is False when the
// waveform has no meaningful charge (no rectifier, or a function other than Current).
struct TChargeData {
  bool Valid = false;
  double Qa = 0;
  double Qc = 0;
  double Q = 0;
};

// A track holds at most this many points (last index 200).
inline constexpr std::int32_t WaveformTrackSize = 201;
using TWaveformPoints = std::array<TWaveformPoint, WaveformTrackSize>;

// The waveform of a waveform element: a voltage and a current track of points in ascending X (two
// points at one X form a vertical edge), with the settings that say how the rectifier plays them.
// Both tracks live inside the object, so a waveform is copied, compiled and edited without
// allocation. The element owns one; the designer edits a copy. Main thread only.
//
// Every point operation works on the track ActiveParam selects (the active track). Readers never
// go past slot 200 or below slot 0, whatever the last-index fields hold.
class TWaveform {
 public:
  // Create: one point (0, 0) in each track, Current active, 100 ms on the axis, one cycle.
  TWaveform();

  // Copies every field and all slots of both tracks.
  void Assign(const TWaveform& source);

  // Empties both tracks (last indices -1).
  void Clear();

  // Last index of the active track, -1 when empty.
  std::int32_t GetHigh() const;
  // Sets the last index of the active track, kept within -1..200.
  void SetHigh(std::int32_t high);
  TWaveformPoints& GetPoints();
  const TWaveformPoints& GetPoints() const;

  // The same for a named track, whatever ActiveParam says.
  std::int32_t TrackHigh(TActiveParam track) const;
  void SetTrackHigh(TActiveParam track, std::int32_t high);
  TWaveformPoints& TrackPoints(TActiveParam track);
  const TWaveformPoints& TrackPoints(TActiveParam track) const;

  static bool PointsEqual(const TWaveformPoint& a, const TWaveformPoint& b);

  // The first index of the active track holding a point equal to point in X and Y.
  bool FindPoint(const TWaveformPoint& point, std::uint16_t& index) const;
  // True when the first point at or after time lies at time and the point after it too.
  bool HasVerticalEdgeAt(std::int32_t time) const;
  // The point rules of the designer: room left, no equal point, no vertical edge at its X.
  bool CanAddPoint(const TWaveformPoint& point) const;
  // A point at X = 0 may go only while a vertical edge stands at 0; any other point when present.
  bool CanDeletePoint(const TWaveformPoint& point) const;

  // Inserts after every point with X not above point.X and returns the index. A full track
  // refuses: 0, and nothing changes. No point rules are checked.
  std::uint16_t InsertPoint(const TWaveformPoint& point);
  // Removes the point at index; an index past the last point does nothing.
  void DeleteAt(std::uint16_t index);
  // Removes the first point equal to point; nothing when there is none.
  void DeletePoint(const TWaveformPoint& point);
  // Removes repeated neighbouring points that the point rules allow to go.
  void RemoveDuplicates();

  // The charges of the active track on rectifier (may be null).
  TChargeData CalcCharge(const TRectifier* rectifier) const;
  // Play time in microseconds, saturating. The two-track functions play until the later of their
  // two last points; the others until the last point of the active track.
  std::int64_t DurationUs() const;

  // True for the functions that play both tracks at once (CurrentVoltage, CurrentRef).
  static bool UsesBothTracks(TFuncType function);

  TActiveParam ActiveParam = apCurrent;
  std::int32_t XScale = 100;
  TTimeUnit XUnit = tuMilliseconds;
  TFuncType FuncType = ftCurrent;
  TYScale YScale = ysFull;
  std::int32_t Cycles = 1;
  std::int32_t VoltageHigh = 0;
  std::int32_t CurrentHigh = 0;
  TPrecision Precision = prPulse;
  TWaveformPoints VoltagePoints{};
  TWaveformPoints CurrentPoints{};
  TGridStyle GridStyle = gsLarge;
  bool GridEnable = true;
};
