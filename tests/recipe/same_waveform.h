/*
 * Gives tests one whole-waveform equality check. It compares the scalar settings first, then every
 * voltage and current slot through TWaveform::PointsEqual.
 */
#pragma once

#include "recipe/waveform.h"

// True when every field and every slot of both tracks are equal.
inline bool SameWaveform(const TWaveform& a, const TWaveform& b) {
  if (a.ActiveParam != b.ActiveParam || a.XScale != b.XScale || a.XUnit != b.XUnit ||
      a.FuncType != b.FuncType || a.YScale != b.YScale || a.Cycles != b.Cycles ||
      a.VoltageHigh != b.VoltageHigh || a.CurrentHigh != b.CurrentHigh ||
      a.Precision != b.Precision || a.GridStyle != b.GridStyle || a.GridEnable != b.GridEnable)
    return false;
  // Every index up to WaveformTrackSize is compared on both tracks, so two waveforms that differ
  // in any slot are unequal.
  for (std::int32_t i = 0; i < WaveformTrackSize; ++i) {
    if (!TWaveform::PointsEqual(a.VoltagePoints[i], b.VoltagePoints[i]) ||
        !TWaveform::PointsEqual(a.CurrentPoints[i], b.CurrentPoints[i]))
      return false;
  }
  return true;
}
