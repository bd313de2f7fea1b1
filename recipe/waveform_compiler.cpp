/*
 * Turns a waveform into the lines sent to the rectifier. CompileTable first converts per-mille
 * values to converter codes with ScaleTrack, adding the Voc offset to the voltage track where it
 * applies. ExpandRamps then gives each ramp one entry per tick, and SetEndCodes adds a companion
 * track for single-track functions. An optional bipolar remap follows, then MergeTracks
 * interleaves both tracks by time into pairs of codes, and FillTable turns time gaps into 16-bit
 * tick counts. AddDownloadLines, DownloadLineCount and DownloadProblem each choose between that
 * table and the raw active-track points by firmware version.
 */
#include "recipe/waveform_compiler.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "link/firmware_gates.h"
#include "link/rectifier.h"
#include "link/rounding.h"

namespace WaveformCompiler {
namespace {

// Ramp expansion stops once this many entries are filled; the last point still closes the track.
constexpr std::int32_t ExpansionLimit = WaveformTrackSize - 1;
// A step's tick count is stored as a 16-bit unsigned value.
constexpr std::int64_t MaxTicks = std::numeric_limits<std::uint16_t>::max();

bool IsBipolar(const TCompileParams& params) {
  return params.Polarity != polUnipolar;
}

TActiveParam OtherTrack(TActiveParam track) {
  return track == apVoltage ? apCurrent : apVoltage;
}

// Round to nearest, ties to even, of a value computed in double precision as the converter's
// codes and a ramp's slope are. Every value rounded here derives from 32-bit inputs and lies far
// inside 64 bits.
std::int64_t Round(double value) {
  return static_cast<std::int64_t>(Rounding::Round(value));
}

// Saturates instead of wrapping: values beyond int32 become its minimum or maximum.
std::int32_t ToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The converter code of a per-mille value y (-1000..1000). AD7237 and AD7543 take offset-binary
// codes 0..4095; AD7233 takes two's complement -2048..2047, or 0..2047 on a unipolar rectifier.
std::int32_t ConverterCode(std::int32_t y, const TCompileParams& params, bool decimal) {
  // k differs by sign because offset-binary codes run 2048 below the mid code and 2047 above it.
  const double value = y;
  const double k = y < 0 ? 2048 : 2047;
  // Decimal plays the amplitudes at one tenth.
  auto scaled = [decimal](double v) { return decimal ? v / 10 : v; };
  if (params.Chip == ccAD7233) {
    // For a unipolar rectifier, (code + 2048) / 2 maps -2048..2047 to 0..2047. y = 1000 gives 2047
    // and y = -1000 gives 0.
    const std::int64_t code = Round(scaled(value / 2000 * 2 * k));
    return static_cast<std::int32_t>(IsBipolar(params) ? code : (code + 2048) / 2);
  }
  if (IsBipolar(params))
    return static_cast<std::int32_t>(Round(scaled(value / 2000 * 2 * k)) + 2048);
  // For example, y = 0 gives 2047.5, which rounds to the even 2048.
  return static_cast<std::int32_t>(Round(scaled((value + 1000) / 2000 * 4095)));
}

// The code the track a single-track function does not design gets beside active code a.
std::int32_t CompanionCode(std::int32_t a, TActiveParam activeTrack, const TCompileParams& params) {
  const bool bipolar = IsBipolar(params);
  if (params.Chip == ccAD7233) {
    if (a == 0)
      return 0;
    // A nonzero active code gives the companion full scale, with its sign following the active
    // code only when bipolar.
    return !bipolar || a > 0 ? 2047 : -2048;
  }
  // With control signals, the companion stays at 4095 except on a bipolar voltage design, where it
  // gives 4095 or 0 by the active code's side of the mid code 2048.
  if (params.peControlSignals) {
    if (activeTrack == apCurrent || !bipolar)
      return 4095;
    return a >= 2048 ? 4095 : 0;
  }
  if (bipolar)
    return a == 2048 ? 2048 : (a > 2048 ? 4095 : 0);
  return a == 0 ? 0 : 4095;
}

std::int16_t ToCode16(std::int32_t code) {
  return static_cast<std::int16_t>(std::clamp<std::int32_t>(code, -32768, 32767));
}

// The merged work waveform of CompileTable, before it becomes a table.
TWaveform CompileTracks(const TWaveform& waveform, const TCompileParams& params) {
  TWaveform scaled;
  TWaveform work;
  auto singleTrack = [&](TActiveParam track) {
    ScaleTrack(waveform, track, params, scaled);
    ExpandRamps(scaled, track, work);
    SetEndCodes(work, track, params);
  };
  switch (waveform.FuncType) {
    case ftCurrent:
      singleTrack(apCurrent);
      break;
    case ftVoltage:
    case ftReference:
      singleTrack(apVoltage);
      break;
    case ftCurrentVoltage:
    case ftCurrentRef:
      // Both tracks are designed: no companion codes.
      ScaleTrack(waveform, apVoltage, params, scaled);
      ScaleTrack(waveform, apCurrent, params, scaled);
      ExpandRamps(scaled, apVoltage, work);
      ExpandRamps(scaled, apCurrent, work);
      break;
  }
  // The remap reshapes offset-binary codes; AD7233 codes are two's complement and stay.
  if (IsBipolar(params) && params.peControlSignals && params.Chip != ccAD7233)
    RemapBipolar(work);
  MergeTracks(work);
  return work;
}

std::string Decimal(std::int64_t value) {
  // 24 bytes hold any int64 in decimal; to_chars adds no terminator, so the string is built from
  // the written range.
  char text[24];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

const char* FunctionWord(TFuncType function) {
  switch (function) {
    case ftCurrent:
      return "I(t)";
    case ftVoltage:
      return "U(t)";
    case ftReference:
      return "Ur(t)";
    case ftCurrentVoltage:
      return "UI(t)";
    case ftCurrentRef:
      return "UrI(t)";
  }
  return "Unknown";
}

const char* TimeUnitWord(TTimeUnit unit) {
  switch (unit) {
    case tuMilliseconds:
      return "TUms";
    case tuSeconds:
      return "TUsec";
    case tuMinutes:
      return "TUmin";
    case tuHours:
      return "TUhrs";
    case tuDays:
      return "TUdays";
    case tuMicroseconds:
      break;
  }
  return "TUus";
}

double FirmwareVersion(const TRectifier* rectifier) {
  // Without a rectifier, the firmware gates decide on version 0.
  return rectifier != nullptr ? rectifier->SysVersion : 0;
}

std::string EmptyTrackProblem(TActiveParam track) {
  return std::string("The ") + (track == apVoltage ? "voltage" : "current") +
         " track of the waveform has no points.";
}

}  // namespace

TCompileParams ParamsFor(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                         bool useVoc) {
  TCompileParams params;
  if (rectifier != nullptr) {
    params.Polarity = rectifier->Polarity;
    params.Chip = SharedUtils::StrToConverterChip(rectifier->FlashData.DacType);
    params.peControlSignals = rectifier->FlashData.peControlSignals;
  }
  // Voc applies only to the reference functions, and only when the caller asks. Without a
  // rectifier, VocOffset keeps its default.
  params.VocApplies =
      useVoc && (waveform.FuncType == ftReference || waveform.FuncType == ftCurrentRef);
  if (params.VocApplies && rectifier != nullptr)
    params.VocOffset = rectifier->RefToDac(voc);
  return params;
}

TStepTable CompileTable(const TWaveform& waveform, const TCompileParams& params) {
  return FillTable(CompileTracks(waveform, params));
}

void ScaleTrack(const TWaveform& element, TActiveParam track, const TCompileParams& params,
                TWaveform& scaled) {
  // Only the voltage track of a reference function takes the offset.
  const bool withVoc = params.VocApplies && track == apVoltage;
  const bool decimal = element.YScale == ysDecimal;
  const TWaveformPoints& from = element.TrackPoints(track);
  TWaveformPoints& to = scaled.TrackPoints(track);
  const std::int32_t high = element.TrackHigh(track);
  for (std::int32_t i = 0; i <= high; ++i) {
    std::int64_t y = from[i].Y;
    if (withVoc) {
      y += params.VocOffset;
      // The offset result is bounded by polarity: -1000..1000 when bipolar, 0..2000 when unipolar.
      // For example, bipolar 900 with offset 300 gives 1200, then 1000.
      y = IsBipolar(params) ? std::clamp<std::int64_t>(y, -1000, 1000)
                            : std::clamp<std::int64_t>(y, 0, 2000);
    }
    // The converter's range ends at full scale, whatever the file or the offset gave.
    y = std::clamp<std::int64_t>(y, -1000, 1000);
    to[i] = {from[i].X, ConverterCode(static_cast<std::int32_t>(y), params, decimal)};
  }
  scaled.ActiveParam = track;
  // Only slots 0..high are written; the last index comes from the element.
  scaled.SetTrackHigh(track, high);
}

// For example, (0,0), (3,6), (5,6) become (0,0), (1,2), (2,4) for the ramp, (3,6) for the flat
// step and (5,6) as the closing point, so the last index is 4.
void ExpandRamps(const TWaveform& scaled, TActiveParam track, TWaveform& work) {
  const TWaveformPoints& from = scaled.TrackPoints(track);
  TWaveformPoints& to = work.TrackPoints(track);
  const std::int32_t high = scaled.TrackHigh(track);
  work.ActiveParam = track;
  if (high < 0) {
    work.SetTrackHigh(track, -1);
    return;
  }
  std::int32_t filled = 0;
  for (std::int32_t i = 0; i < high; ++i) {
    const TWaveformPoint& a = from[i];
    const TWaveformPoint& b = from[i + 1];
    if (a.Y == b.Y) {
      // Flat, also when the point repeats: the segment is one step.
      if (filled < ExpansionLimit)
        to[filled++] = a;
    } else if (a.X != b.X) {
      // A ramp: one step per tick. A vertical edge gives nothing; its second point starts the
      // next segment.
      const std::int64_t length = static_cast<std::int64_t>(b.X) - a.X;
      const double slope = (static_cast<double>(b.Y) - a.Y) / static_cast<double>(length);
      for (std::int64_t k = 0; filled < ExpansionLimit && k < length; ++k) {
        const double rise = static_cast<double>(k) * slope;
        to[filled++] = {static_cast<std::int32_t>(a.X + k), ToInt32(a.Y + Round(rise))};
      }
    }
  }
  // filled is at most 200 here, so the closing point always fits, even when expansion stopped
  // early.
  to[filled] = from[high];
  work.SetTrackHigh(track, filled);
}

void SetEndCodes(TWaveform& work, TActiveParam track, const TCompileParams& params) {
  const TActiveParam other = OtherTrack(track);
  const TWaveformPoints& active = work.TrackPoints(track);
  TWaveformPoints& companion = work.TrackPoints(other);
  const std::int32_t high = work.TrackHigh(track);
  for (std::int32_t i = 0; i <= high; ++i)
    companion[i] = {active[i].X, CompanionCode(active[i].Y, track, params)};
  work.SetTrackHigh(other, high);
}

void RemapBipolar(TWaveform& work) {
  TWaveformPoints& voltage = work.VoltagePoints;
  const std::int32_t high = work.TrackHigh(apVoltage);
  for (std::int32_t i = 0; i <= high; ++i) {
    const double code = voltage[i].Y;
    // Maps the distance from the mid code 2048 onto 0..4095: 2048 gives 0, while both 4095 and 0
    // give 4095.
    voltage[i].Y = ToInt32(code >= 2048 ? Round((code - 2048) * 4095 / 2047)
                                        : Round((2048 - code) * 4095 / 2048));
  }
}

void MergeTracks(TWaveform& work) {
  // Copies are needed because emit overwrites the arrays in place while the loop still reads the
  // originals.
  const TWaveformPoints voltage = work.VoltagePoints;
  const TWaveformPoints current = work.CurrentPoints;
  const std::int32_t voltageHigh = work.TrackHigh(apVoltage);
  const std::int32_t currentHigh = work.TrackHigh(apCurrent);
  // A track that lacks a point at a time holds its previous code; before its first point, the
  // code of slot 0.
  std::int32_t heldVoltage = voltage[0].Y;
  std::int32_t heldCurrent = current[0].Y;
  std::int32_t merged = 0;
  auto emit = [&](std::int32_t x) {
    // Past the last slot only the latest entry is kept: the table still ends where the waveform
    // ends.
    const std::int32_t slot = std::min(merged, WaveformTrackSize - 1);
    work.VoltagePoints[slot] = {x, heldVoltage};
    work.CurrentPoints[slot] = {x, heldCurrent};
    ++merged;
  };
  std::int32_t iV = 0;
  std::int32_t iC = 0;
  while (iV <= voltageHigh || iC <= currentHigh) {
    const bool voltageLeft = iV <= voltageHigh;
    const bool currentLeft = iC <= currentHigh;
    // For example, voltage X 0,5 and current X 0,3 emit 0 (a pair), then 3 (current changes,
    // voltage held), then 5 (voltage changes, current held).
    if (voltageLeft && (!currentLeft || voltage[iV].X < current[iC].X)) {
      heldVoltage = voltage[iV].Y;
      emit(voltage[iV++].X);
    } else if (currentLeft && (!voltageLeft || voltage[iV].X > current[iC].X)) {
      heldCurrent = current[iC].Y;
      emit(current[iC++].X);
    } else {
      // Equal times pair up.
      heldVoltage = voltage[iV].Y;
      heldCurrent = current[iC].Y;
      emit(voltage[iV++].X);
      ++iC;
    }
  }
  // With both tracks empty, merged is 0 and the last index becomes -1.
  const std::int32_t high = std::min(merged, WaveformTrackSize) - 1;
  work.SetTrackHigh(apVoltage, high);
  work.SetTrackHigh(apCurrent, high);
}

TStepTable FillTable(const TWaveform& work) {
  TStepTable table;
  const TWaveformPoints& voltage = work.VoltagePoints;
  const TWaveformPoints& current = work.CurrentPoints;
  // After MergeTracks both tracks share X and last index, so the voltage times serve for both.
  table.N = work.GetHigh();
  for (std::int32_t i = 0; i <= table.N; ++i) {
    TDownloadStep& step = table.Steps[i];
    step.VoltageCode = ToCode16(voltage[i].Y);
    step.CurrentCode = ToCode16(current[i].Y);
    if (i < table.N) {
      const std::int64_t ticks = static_cast<std::int64_t>(voltage[i + 1].X) - voltage[i].X;
      // The last step gets no tick count here. A negative gap becomes 0, and one over 65535
      // becomes 65535; DownloadProblem reports the latter beforehand.
      step.Ticks = static_cast<std::uint16_t>(std::clamp<std::int64_t>(ticks, 0, MaxTicks));
    }
  }
  return table;
}

void AddDownloadLines(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                      bool useVoc, std::vector<std::string>& lines) {
  const auto cycles = static_cast<std::uint32_t>(waveform.Cycles);
  lines.emplace_back("Waveform");
  lines.emplace_back(FunctionWord(waveform.FuncType));
  // Cycles go down as high and low 16-bit halves; 70000 gives 1 and 4464.
  lines.push_back(Decimal(cycles >> 16));
  lines.push_back(Decimal(cycles & 65535));
  lines.emplace_back(waveform.YScale == ysDecimal ? "Decimal" : "Full");
  lines.emplace_back(waveform.Precision == prRamp ? "Ramp" : "Pulse");
  lines.emplace_back(TimeUnitWord(waveform.XUnit));
  // Integer division: an XScale of 250 writes 2.
  lines.push_back(Decimal(waveform.XScale / 100));

  if (FirmwareGates::TakesStepTable(FirmwareVersion(rectifier))) {
    const TStepTable table = CompileTable(waveform, ParamsFor(waveform, rectifier, voc, useVoc));
    // The step count line is the last index N, followed by three lines per step.
    lines.push_back(Decimal(table.N));
    for (std::int32_t i = 0; i <= table.N; ++i) {
      lines.push_back(Decimal(table.Steps[i].VoltageCode));
      lines.push_back(Decimal(table.Steps[i].CurrentCode));
      lines.push_back(Decimal(table.Steps[i].Ticks));
    }
    return;
  }
  // Older firmware takes the designer's points of the active track as they are.
  const TActiveParam track = waveform.ActiveParam;
  const TWaveformPoints& points = waveform.TrackPoints(track);
  const std::int32_t high = waveform.TrackHigh(track);
  // The last index, then an X line and a Y line per point; an empty track writes -1 and no points.
  lines.push_back(Decimal(high));
  for (std::int32_t i = 0; i <= high; ++i) {
    lines.push_back(Decimal(points[i].X));
    lines.push_back(Decimal(points[i].Y));
  }
}

TActiveParam TrackLeftActive(const TWaveform& waveform, const TRectifier* rectifier) {
  // The track the waveform should end with active. Older firmware keeps ActiveParam, while
  // step-table firmware takes voltage for the voltage and reference functions and current
  // otherwise.
  if (!FirmwareGates::TakesStepTable(FirmwareVersion(rectifier)))
    return waveform.ActiveParam;
  switch (waveform.FuncType) {
    case ftVoltage:
    case ftReference:
      return apVoltage;
    case ftCurrent:
    case ftCurrentVoltage:
    case ftCurrentRef:
      break;
  }
  return apCurrent;
}

std::int32_t DownloadLineCount(const TWaveform& waveform, const TRectifier* rectifier) {
  if (FirmwareGates::CountsSixLinesPerPoint(FirmwareVersion(rectifier)))
    return 9 + (waveform.TrackHigh(apVoltage) + 1) * 6;
  return 9 + (waveform.TrackHigh(waveform.ActiveParam) + 1) * 2;
}

std::string DownloadProblem(const TWaveform& waveform, const TRectifier* rectifier, double voc,
                            bool useVoc) {
  // An empty string means there is no problem to report.
  if (!FirmwareGates::TakesStepTable(FirmwareVersion(rectifier))) {
    const TActiveParam track = waveform.ActiveParam;
    return waveform.TrackHigh(track) < 0 ? EmptyTrackProblem(track) : std::string();
  }
  const bool both = TWaveform::UsesBothTracks(waveform.FuncType);
  const bool playsVoltage =
      both || waveform.FuncType == ftVoltage || waveform.FuncType == ftReference;
  const bool playsCurrent = both || waveform.FuncType == ftCurrent;
  if (playsVoltage && waveform.TrackHigh(apVoltage) < 0)
    return EmptyTrackProblem(apVoltage);
  if (playsCurrent && waveform.TrackHigh(apCurrent) < 0)
    return EmptyTrackProblem(apCurrent);

  // A step's ticks go down as a 16-bit count.
  const TWaveform work = CompileTracks(waveform, ParamsFor(waveform, rectifier, voc, useVoc));
  const TWaveformPoints& times = work.VoltagePoints;
  const std::int32_t high = work.GetHigh();
  for (std::int32_t i = 0; i < high; ++i) {
    if (static_cast<std::int64_t>(times[i + 1].X) - times[i].X > MaxTicks)
      return "The waveform step at X=" + Decimal(times[i].X) + " is longer than " +
             Decimal(MaxTicks) + " ticks.";
  }
  return std::string();
}

}  // namespace WaveformCompiler
