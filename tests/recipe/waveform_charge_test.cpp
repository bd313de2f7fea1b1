/*
 * Tests TWaveform::CalcCharge, which integrates the current track into cathodic charge Qc
 * (positive y) and anodic charge Qa (negative y) for a rectifier. CurrentWaveform builds a track
 * from (x, y) points, and Rectifier makes one with MaxIc 10 of a chosen polarity and current unit.
 * ExpectCharge checks validity, both parts, and that Q = Qc - Qa. The cases cover polarity, zero
 * crossings, scaling by units and cycles, and the inputs that make the result invalid.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/rectifier.h"
#include "recipe/waveform.h"

namespace {

TWaveform CurrentWaveform(const std::vector<std::pair<std::int32_t, std::int32_t>>& points) {
  TWaveform w;
  // Clear drops the default contents, so the track holds only the points inserted below.
  w.Clear();
  for (const auto& [x, y] : points)
    w.InsertPoint({x, y});
  return w;
}

std::unique_ptr<TRectifier> Rectifier(TPolarity polarity, std::string iUnit = "A") {
  auto r = std::make_unique<TRectifier>();
  r->Polarity = polarity;
  // y is per mille of MaxIc. With 10, y = 1000 means 10 current units, and y = 500 for 1 ms is 5 A
  // x 1e-3 s = 0.005 C.
  r->MaxIc = 10;
  r->IUnit = std::move(iUnit);
  return r;
}

::testing::AssertionResult Near(double actual, double expected) {
  // Relative tolerance for magnitudes above 1 and absolute 1e-12 below, so results near zero are
  // still checked tightly.
  const double tolerance = 1e-12 * std::max(1.0, std::fabs(expected));
  if (std::fabs(actual - expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}

void ExpectCharge(const TChargeData& c, double qc, double qa) {
  EXPECT_TRUE(c.Valid);
  EXPECT_TRUE(Near(c.Qc, qc));
  EXPECT_TRUE(Near(c.Qa, qa));
  EXPECT_TRUE(Near(c.Q, qc - qa));
}

// (0,500) (10,500) (10,-500) (20,-500) in ms on a 10 A rectifier.
const std::vector<std::pair<std::int32_t, std::int32_t>> Example = {
    {0, 500}, {10, 500}, {10, -500}, {20, -500}};

TEST(WaveformCharge, WorkedExampleOnBothPolarities) {
  const TWaveform w = CurrentWaveform(Example);
  const auto bipolar = Rectifier(polBipolar);
  const auto unipolar = Rectifier(polUnipolar);
  // 500 per mille of 10 A is 5 A for 10 ms, which gives 0.05 C cathodic. The negative half gives
  // the same charge anodic.
  ExpectCharge(w.CalcCharge(bipolar.get()), 0.05, 0.05);
  // Unipolar output is y + 1000: 1500 and 500 over 10 ms each, all cathodic.
  ExpectCharge(w.CalcCharge(unipolar.get()), 0.1, 0);
}

TEST(WaveformCharge, RampsSplitAtZeroOnlyOnABipolarRectifier) {
  const auto bipolar = Rectifier(polBipolar);
  const auto unipolar = Rectifier(polUnipolar);
  // Each half of the crossing ramp is a triangle of 5 ms x 1000.
  const TWaveform crossing = CurrentWaveform({{0, -1000}, {10, 1000}});
  ExpectCharge(crossing.CalcCharge(bipolar.get()), 0.025, 0.025);
  // Off-centre crossing: zero at x = 2.5, triangles 2.5 x 250 and 7.5 x 750.
  const TWaveform offCentre = CurrentWaveform({{0, -250}, {10, 750}});
  // The 1e-5 factor turns ms x per mille into coulombs on 10 A: 1e-3 s x 10 A / 1000.
  ExpectCharge(offCentre.CalcCharge(bipolar.get()), 7.5 * 750 / 2 * 1e-5, 2.5 * 250 / 2 * 1e-5);
  // Unipolar: y + 1000 rises from 0 to 2000, one area, halved by the unipolar scale.
  ExpectCharge(crossing.CalcCharge(unipolar.get()), 10.0 * 2000 / 2 / 2 * 1e-5, 0);
  // A zero end has no sign: the ramp is taken whole, on the side of its other end.
  const TWaveform fromZero = CurrentWaveform({{0, 0}, {10, -1000}, {20, 0}, {30, 1000}});
  // The ramps 0 to -1000 and -1000 to 0 are both taken whole as anodic: 2 x 10 x 1000 / 2 x 1e-5 =
  // 0.1. The ramp 0 to 1000 gives 0.05 cathodic.
  ExpectCharge(fromZero.CalcCharge(bipolar.get()), 0.05, 0.1);
}

TEST(WaveformCharge, ScalesByAmplitudeTimeUnitCyclesAndCurrentUnit) {
  // One tick at 1000 per-mille: 1000 ticks-per-mille before scaling, MaxIc 10 -> 10 A x 1 tick.
  struct Case {
    const char* name;
    TTimeUnit unit;
    const char* iUnit;
    TYScale yScale;
    std::int32_t cycles;
    TPolarity polarity;
    double coulombs;
  } cases[] = {
      {"us", tuMicroseconds, "A", ysFull, 1, polBipolar, 10e-6},
      {"ms", tuMilliseconds, "A", ysFull, 1, polBipolar, 10e-3},
      {"s", tuSeconds, "A", ysFull, 1, polBipolar, 10},
      {"min", tuMinutes, "A", ysFull, 1, polBipolar, 600},
      {"hrs", tuHours, "A", ysFull, 1, polBipolar, 36000},
      {"days", tuDays, "A", ysFull, 1, polBipolar, 864000},
      {"kA", tuSeconds, "kA", ysFull, 1, polBipolar, 10e3},
      {"mA", tuSeconds, "mA", ysFull, 1, polBipolar, 10e-3},
      {"micro A (CP1252)", tuSeconds,
       "\xB5"
       "A",
       ysFull, 1, polBipolar, 10e-6},
      {"nA", tuSeconds, "nA", ysFull, 1, polBipolar, 10e-9},
      {"kA before mA", tuSeconds, "mA/kA", ysFull, 1, polBipolar, 10e3},
      {"decimal", tuSeconds, "A", ysDecimal, 1, polBipolar, 1},
      {"cycles", tuSeconds, "A", ysFull, 7, polBipolar, 70},
      // Unipolar: y + 1000 = 2000 over the tick, then halved.
      {"unipolar", tuSeconds, "A", ysFull, 1, polUnipolar, 10},
      {"unipolar decimal", tuSeconds, "A", ysDecimal, 3, polUnipolar, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One tick at full amplitude on MaxIc 10 is 10 A for one unit of XUnit, for example 10 A x 60
    // s = 600 C in minutes. ysDecimal divides by ten and Cycles multiplies. A unit naming both kA
    // and mA scales as kA.
    TWaveform w = CurrentWaveform({{0, 1000}, {1, 1000}});
    w.XUnit = c.unit;
    w.YScale = c.yScale;
    w.Cycles = c.cycles;
    const auto r = Rectifier(c.polarity, c.iUnit);
    ExpectCharge(w.CalcCharge(r.get()), c.coulombs, 0);
  }
}

TEST(WaveformCharge, NotValidWithoutARectifierOrForOtherFunctions) {
  TWaveform w = CurrentWaveform(Example);
  // Without a rectifier the result is invalid and Q stays 0.
  const TChargeData none = w.CalcCharge(nullptr);
  EXPECT_FALSE(none.Valid);
  EXPECT_EQ(none.Q, 0);
  const auto r = Rectifier(polBipolar);
  // Each of these functions gives an invalid result with all three charges at zero.
  for (TFuncType function : {ftVoltage, ftReference, ftCurrentVoltage, ftCurrentRef}) {
    w.FuncType = function;
    const TChargeData c = w.CalcCharge(r.get());
    EXPECT_FALSE(c.Valid) << int(function);
    EXPECT_EQ(c.Qa, 0);
    EXPECT_EQ(c.Qc, 0);
    EXPECT_EQ(c.Q, 0);
  }
}

TEST(WaveformCharge, ActiveTrackOnlyAndEmptyTracksHaveNoArea) {
  const auto r = Rectifier(polBipolar);
  TWaveform w = CurrentWaveform({{0, 1000}, {10, 1000}});
  w.ActiveParam = apVoltage;  // the voltage track is the default single point
  // Only the active track is integrated. With voltage active, the current points give zero, and
  // the result is still valid.
  ExpectCharge(w.CalcCharge(r.get()), 0, 0);
  w.ActiveParam = apCurrent;
  ExpectCharge(w.CalcCharge(r.get()), 0.1, 0);
  // An emptied track has no area, but the result is still valid.
  w.Clear();
  ExpectCharge(w.CalcCharge(r.get()), 0, 0);
}

}  // namespace
