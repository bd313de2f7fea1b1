/*
 * Point editing and derived figures for a waveform. Each point operation goes through GetHigh and
 * GetPoints, which pick the voltage or current track by ActiveParam and clamp the stored last
 * index to -1..200. As a result, stray field values never index past the arrays. InsertPoint keeps
 * a track in ascending X, and FindPoint, HasVerticalEdgeAt and CanDeletePoint rely on that order.
 * CalcCharge integrates the active track's segments into coulombs, and DurationUs turns the last
 * point's X into microseconds.
 */
#include "recipe/waveform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string_view>

#include "link/rectifier.h"

namespace {

constexpr std::int32_t LastSlot = WaveformTrackSize - 1;

// -1 marks an empty track; for example, 250 reads as 200 and -5 as -1.
std::int32_t ClampHigh(std::int32_t high) {
  return std::clamp(high, std::int32_t{-1}, LastSlot);
}

// Microseconds per tick of a time unit.
std::int64_t MicrosecondsPerTick(TTimeUnit unit) {
  // Returns 64 bits because hours and days exceed 32-bit range. Microseconds and any other value
  // give 1.
  switch (unit) {
    case tuMilliseconds:
      return 1000;
    case tuSeconds:
      return 1000000;
    case tuMinutes:
      return 60000000;
    case tuHours:
      return 3600000000;
    case tuDays:
      return 86400000000;
    case tuMicroseconds:
      break;
  }
  return 1;
}

// Ticks of a time unit to seconds, in the order the sums are scaled.
double TicksToSeconds(double value, TTimeUnit unit) {
  // For example, 500 ticks of tuMilliseconds give 0.5 s.
  switch (unit) {
    case tuMilliseconds:
      return value / 1000;
    case tuSeconds:
      return value;
    case tuMinutes:
      return value * 60;
    case tuHours:
      return value * 3600;
    case tuDays:
      return value * 86400;
    case tuMicroseconds:
      break;
  }
  return value / 1000000;
}

// The current unit text is 8-bit text: the micro sign is the single byte B5.
double AmpereFactor(std::string_view unit) {
  // Checked in this order; a unit text without any of these prefixes counts as plain amperes
  // (factor 1).
  if (unit.find("kA") != std::string_view::npos)
    return 1000;
  if (unit.find("mA") != std::string_view::npos)
    return 0.001;
  if (unit.find("\xB5"
                "A") != std::string_view::npos)
    return 0.000001;
  if (unit.find("nA") != std::string_view::npos)
    return 0.000000001;
  return 1;
}

// On overflow, gives the int64 minimum when exactly one factor is negative and the maximum
// otherwise. For example, 10^12 times 86400000000 gives the maximum.
std::int64_t SaturatingProduct(std::int64_t a, std::int64_t b) {
  std::int64_t product = 0;
  if (!__builtin_mul_overflow(a, b, &product))
    return product;
  return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                            : std::numeric_limits<std::int64_t>::max();
}

}  // namespace

TWaveform::TWaveform() = default;

void TWaveform::Assign(const TWaveform& source) {
  *this = source;
}

// Only the last indices change; old points stay in their slots but are no longer reached.
void TWaveform::Clear() {
  VoltageHigh = -1;
  CurrentHigh = -1;
}

std::int32_t TWaveform::GetHigh() const {
  return TrackHigh(ActiveParam);
}

void TWaveform::SetHigh(std::int32_t high) {
  SetTrackHigh(ActiveParam, high);
}

TWaveformPoints& TWaveform::GetPoints() {
  return TrackPoints(ActiveParam);
}

const TWaveformPoints& TWaveform::GetPoints() const {
  return TrackPoints(ActiveParam);
}

std::int32_t TWaveform::TrackHigh(TActiveParam track) const {
  return ClampHigh(track == apVoltage ? VoltageHigh : CurrentHigh);
}

void TWaveform::SetTrackHigh(TActiveParam track, std::int32_t high) {
  (track == apVoltage ? VoltageHigh : CurrentHigh) = ClampHigh(high);
}

TWaveformPoints& TWaveform::TrackPoints(TActiveParam track) {
  return track == apVoltage ? VoltagePoints : CurrentPoints;
}

const TWaveformPoints& TWaveform::TrackPoints(TActiveParam track) const {
  return track == apVoltage ? VoltagePoints : CurrentPoints;
}

bool TWaveform::PointsEqual(const TWaveformPoint& a, const TWaveformPoint& b) {
  return a.X == b.X && a.Y == b.Y;
}

bool TWaveform::FindPoint(const TWaveformPoint& point, std::uint16_t& index) const {
  const TWaveformPoints& points = GetPoints();
  const std::int32_t high = GetHigh();
  // A linear scan of slots 0..high; index is left untouched when nothing matches.
  for (std::int32_t i = 0; i <= high; ++i) {
    if (PointsEqual(points[i], point)) {
      index = static_cast<std::uint16_t>(i);
      return true;
    }
  }
  return false;
}

bool TWaveform::HasVerticalEdgeAt(std::int32_t time) const {
  const TWaveformPoints& points = GetPoints();
  const std::int32_t high = GetHigh();
  for (std::int32_t i = 0; i <= high; ++i) {
    // Relies on ascending X. For X values 0,10,10,20, time 10 stops at slot 1 and sees slot 2 at
    // 10, giving true. Time 5 stops at slot 1 with X 10 and gives false.
    if (points[i].X >= time)
      return i < high && points[i].X == time && points[i + 1].X == time;
  }
  return false;
}

bool TWaveform::CanAddPoint(const TWaveformPoint& point) const {
  std::uint16_t index = 0;
  return GetHigh() < LastSlot && !FindPoint(point, index) && !HasVerticalEdgeAt(point.X);
}

bool TWaveform::CanDeletePoint(const TWaveformPoint& point) const {
  std::uint16_t index = 0;
  if (!FindPoint(point, index))
    return false;
  // Because of this rule, removing one of two points at X = 0 still leaves a point at 0.
  return point.X != 0 || HasVerticalEdgeAt(0);
}

std::uint16_t TWaveform::InsertPoint(const TWaveformPoint& point) {
  // Reads the raw field, so a stored value of 200 or more refuses, just as a full track does.
  const std::int32_t stored = ActiveParam == apVoltage ? VoltageHigh : CurrentHigh;
  if (stored >= LastSlot)
    return 0;
  TWaveformPoints& points = GetPoints();
  const std::int32_t high = GetHigh();
  std::int32_t at = 0;
  // Moves past every point with X up to point.X, so a new point at an existing X goes after it.
  // Inserting X=10 into 0,10,20 gives index 2.
  while (at <= high && points[at].X <= point.X)
    ++at;
  // Shifts from the end backwards so no slot is overwritten before it is copied. The refusal above
  // keeps i + 1 within slot 200.
  for (std::int32_t i = high; i >= at; --i)
    points[i + 1] = points[i];
  points[at] = point;
  SetHigh(high + 1);
  return static_cast<std::uint16_t>(at);
}

void TWaveform::DeleteAt(std::uint16_t index) {
  const std::int32_t high = GetHigh();
  // On an empty track high is -1, so every index returns here.
  if (index > high)
    return;
  TWaveformPoints& points = GetPoints();
  for (std::int32_t i = index; i < high; ++i)
    points[i] = points[i + 1];
  SetHigh(high - 1);
}

void TWaveform::DeletePoint(const TWaveformPoint& point) {
  std::uint16_t index = 0;
  if (FindPoint(point, index))
    DeleteAt(index);
}

void TWaveform::RemoveDuplicates() {
  const TWaveformPoints& points = GetPoints();
  std::int32_t i = 0;
  // GetHigh is read again on each pass because a deletion shrinks the track. i stays put after a
  // deletion, so a run of three equal points shrinks to one.
  while (i < GetHigh()) {
    const TWaveformPoint point = points[i];
    if (PointsEqual(point, points[i + 1]) && CanDeletePoint(point))
      DeletePoint(point);
    else
      ++i;
  }
}

TChargeData TWaveform::CalcCharge(const TRectifier* rectifier) const {
  TChargeData charge;
  // Valid stays false here, and all three charges stay 0.
  if (rectifier == nullptr || FuncType != ftCurrent)
    return charge;
  charge.Valid = true;

  // The area under each sloped segment, split by sign. On a unipolar rectifier the output is
  // y + 1000 (-1000 is zero output) and never changes sign.
  const bool unipolar = rectifier->Polarity == polUnipolar;
  double positive = 0;
  double negative = 0;
  auto add = [&](double area) {
    if (area > 0)
      positive += area;
    else
      negative += std::fabs(area);
  };
  const TWaveformPoints& points = GetPoints();
  const std::int32_t high = GetHigh();
  // With fewer than two points there are no segments, and the result is Valid with zero charges.
  for (std::int32_t i = 0; i < high; ++i) {
    const TWaveformPoint& p0 = points[i];
    const TWaveformPoint& p1 = points[i + 1];
    if (p0.X >= p1.X)
      continue;  // a vertical edge has no area
    const double x0 = p0.X;
    const double x1 = p1.X;
    // The line y = m·x + b through both points. Its primitive m/2·x² + b·x gives the signed area
    // between two X values.
    const double m = (static_cast<double>(p1.Y) - p0.Y) / (x1 - x0);
    double b = p0.Y - x0 * m;
    if (unipolar)
      b = b + 1000;
    auto primitive = [m, b](double x) { return m / 2 * x * x + b * x; };
    // A segment that only touches zero at an end is not split.
    const bool crossesZero = (p0.Y < 0 && p1.Y > 0) || (p0.Y > 0 && p1.Y < 0);
    if (!unipolar && crossesZero) {
      // Splits at the zero of the line. For example, (0,-500) to (10,500) has m = 100, b = -500
      // and xz = 5. That gives an area of -1250 before the zero and +1250 after it.
      const double xz = -b / m;
      add(primitive(xz) - primitive(x0));
      add(primitive(x1) - primitive(xz));
    } else {
      add(primitive(x1) - primitive(x0));
    }
  }

  // Per-mille ticks to coulombs. MaxIc rates both directions.
  auto scale = [&](double sum) {
    const double maxIc = rectifier->MaxIc;
    if (YScale == ysDecimal)
      sum = sum * (maxIc / 2000 / 5);
    else
      sum = sum * (maxIc / 2000 * 2);
    if (unipolar)
      sum = sum / 2;  // y + 1000 spans 0..2000 for 0..MaxIc
    sum = TicksToSeconds(sum, XUnit);
    sum = sum * Cycles;
    return sum * AmpereFactor(rectifier->IUnit);
  };
  charge.Qc = scale(positive);
  charge.Qa = scale(negative);
  // The net charge, positive when cathodic current outweighs anodic.
  charge.Q = charge.Qc - charge.Qa;
  return charge;
}

std::int64_t TWaveform::DurationUs() const {
  std::int64_t lastX = 0;
  if (UsesBothTracks(FuncType)) {
    bool any = false;
    for (TActiveParam track : {apVoltage, apCurrent}) {
      const std::int32_t high = TrackHigh(track);
      // An empty track is skipped. When both tracks are empty, lastX stays 0.
      if (high < 0)
        continue;
      const std::int64_t x = TrackPoints(track)[high].X;
      lastX = any ? std::max(lastX, x) : x;
      any = true;
    }
  } else if (GetHigh() >= 0) {
    lastX = GetPoints()[GetHigh()].X;
  }
  // lastX·Cycles is two 32-bit values multiplied in 64 bits, so only the scaling to microseconds
  // can overflow. For example, a last X of 100 ms and 3 cycles give 300000 µs.
  return SaturatingProduct(lastX * Cycles, MicrosecondsPerTick(XUnit));
}

bool TWaveform::UsesBothTracks(TFuncType function) {
  return function == ftCurrentVoltage || function == ftCurrentRef;
}
