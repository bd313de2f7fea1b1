// The compiler's steps, each on its own, and whole compilations.
#include "recipe/waveform_compiler.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/recipe/same_waveform.h"

namespace WC = WaveformCompiler;

namespace {

using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Copies entries 0..TrackHigh into pairs so tracks compare directly in EXPECT_EQ. A high of -1
// gives an empty vector.
Points Track(const TWaveform& w, TActiveParam track) {
  Points points;
  for (std::int32_t i = 0; i <= w.TrackHigh(track); ++i)
    points.emplace_back(w.TrackPoints(track)[i].X, w.TrackPoints(track)[i].Y);
  return points;
}

void SetTrack(TWaveform& w, TActiveParam track, const Points& points) {
  // The high index is set before writing, so an empty list leaves the track at -1 with nothing
  // written.
  w.SetTrackHigh(track, static_cast<std::int32_t>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    w.TrackPoints(track)[i] = {points[i].first, points[i].second};
}

TWaveform Waveform(TFuncType function, const Points& voltage, const Points& current) {
  TWaveform w;
  w.FuncType = function;
  SetTrack(w, apVoltage, voltage);
  SetTrack(w, apCurrent, current);
  return w;
}

// Sets only chip, polarity and control signals. Other fields keep their defaults, and tests that
// need the Voc offset set it afterwards.
TCompileParams Params(TConverterChip chip, TPolarity polarity, bool pe = false) {
  TCompileParams p;
  p.Chip = chip;
  p.Polarity = polarity;
  p.peControlSignals = pe;
  return p;
}

using Step = std::tuple<int, int, int>;

// Flattens entries 0..N into (voltage code, current code, ticks) tuples. Entries past N are left
// out.
std::vector<Step> Steps(const TStepTable& table) {
  std::vector<Step> steps;
  for (std::int32_t i = 0; i <= table.N; ++i)
    steps.emplace_back(table.Steps[i].VoltageCode, table.Steps[i].CurrentCode,
                       table.Steps[i].Ticks);
  return steps;
}

// The code ScaleTrack gives a single per-mille value.
std::int32_t Code(std::int32_t y, const TCompileParams& params, TYScale yScale = ysFull) {
  TWaveform element;
  element.YScale = yScale;
  SetTrack(element, apCurrent, {{0, y}});
  TWaveform scaled;
  WC::ScaleTrack(element, apCurrent, params, scaled);
  return scaled.CurrentPoints[0].Y;
}

// Full-scale ends, midpoints and ties for each chip, polarity and Y scale. Exact halves go to the
// even code, so 1228.5 gives 1228. Decimal scale covers only about a tenth of the span: on AD7237
// bipolar, ±1000 gives 2048 ± about 205. Inputs beyond full scale, up to the int32 extremes, clamp
// to the chip's end codes.
TEST(WaveformCompiler, ScaleTrackCodes) {
  struct Case {
    TConverterChip chip;
    TPolarity polarity;
    TYScale yScale;
    std::int32_t y;
    std::int32_t code;
  } cases[] = {
      {ccAD7237, polBipolar, ysFull, 1000, 4095},
      {ccAD7237, polBipolar, ysFull, -1000, 0},
      {ccAD7237, polBipolar, ysFull, 0, 2048},
      {ccAD7237, polBipolar, ysFull, 500, 3072},  // 1023.5 to even
      {ccAD7237, polBipolar, ysFull, -500, 1024},
      {ccAD7237, polUnipolar, ysFull, -1000, 0},
      {ccAD7237, polUnipolar, ysFull, 0, 2048},
      {ccAD7237, polUnipolar, ysFull, 1000, 4095},
      {ccAD7237, polUnipolar, ysFull, -400, 1228},  // 1228.5: half-up would give 1229
      {ccAD7237, polUnipolar, ysFull, 400, 2866},   // 2866.5: half-up would give 2867
      {ccAD7543, polUnipolar, ysFull, 400, 2866},
      {ccAD7543, polBipolar, ysFull, 1000, 4095},
      {ccAD7233, polBipolar, ysFull, 1000, 2047},
      {ccAD7233, polBipolar, ysFull, -1000, -2048},
      {ccAD7233, polBipolar, ysFull, 500, 1024},
      {ccAD7233, polUnipolar, ysFull, 0, 1024},
      {ccAD7233, polUnipolar, ysFull, -1000, 0},
      {ccAD7233, polUnipolar, ysFull, 1000, 2047},
      {ccAD7233, polUnipolar, ysFull, -999, 1},  // -2046: (2) div 2
      {ccAD7237, polBipolar, ysDecimal, 1000, 2253},
      {ccAD7237, polBipolar, ysDecimal, -1000, 1843},  // -204.8
      {ccAD7237, polUnipolar, ysDecimal, 1000, 410},   // 409.5 to even
      {ccAD7233, polBipolar, ysDecimal, -1000, -205},
      // Values beyond full scale, as files may hold them, are cut to it.
      {ccAD7237, polBipolar, ysFull, 5000, 4095},
      {ccAD7237, polUnipolar, ysFull, -2147483647 - 1, 0},
      {ccAD7233, polBipolar, ysFull, 2147483647, 2047},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Code(c.y, Params(c.chip, c.polarity), c.yScale), c.code)
        << "chip " << int(c.chip) << " polarity " << int(c.polarity) << " y " << c.y;
  }
}

// The offset is added to voltage values before the clamp. Bipolar clamps to ±1000 and unipolar to
// 0..2000, as the case notes trace. For example, 300 + 0 gives 614.1, which rounds to 614, plus
// 2048, giving 2662.
TEST(WaveformCompiler, ScaleTrackVocOffsetAndItsClamps) {
  struct Case {
    TPolarity polarity;
    std::int32_t offset;
    std::int32_t y;
    std::int32_t code;  // AD7237
  } cases[] = {
      {polBipolar, 300, 0, 2662},        // 300 -> 614.1 -> 614 + 2048
      {polBipolar, 300, 900, 4095},      // 1200 clamps to 1000
      {polBipolar, -300, -900, 0},       // -1200 clamps to -1000
      {polUnipolar, -200, -1000, 2048},  // the unipolar clamp is 0..2000
      {polUnipolar, 600, 500, 4095},     // 1100 passes it, then full scale holds
      {polUnipolar, 2147483647, 1000, 4095},
  };
  for (const Case& c : cases) {
    TCompileParams p = Params(ccAD7237, c.polarity);
    p.VocApplies = true;
    p.VocOffset = c.offset;
    TWaveform element;
    SetTrack(element, apVoltage, {{0, c.y}});
    SetTrack(element, apCurrent, {{0, c.y}});
    TWaveform scaled;
    // Both tracks are scaled into the same target. Only the voltage one may move by the offset.
    WC::ScaleTrack(element, apVoltage, p, scaled);
    WC::ScaleTrack(element, apCurrent, p, scaled);
    EXPECT_EQ(scaled.VoltagePoints[0].Y, c.code) << c.offset << " " << c.y;
    // The current track of CurrentRef takes no offset.
    EXPECT_EQ(scaled.CurrentPoints[0].Y, Code(c.y, Params(ccAD7237, c.polarity)));
  }
}

// Times pass through untouched, including 70000 (past one step's tick ceiling) and a repeated
// time. The target's ActiveParam follows the scaled track, not the element's apCurrent.
TEST(WaveformCompiler, ScaleTrackKeepsTimesAndLastIndex) {
  TWaveform element;
  SetTrack(element, apVoltage, {{0, 0}, {70000, 1000}, {70000, -1000}});
  element.ActiveParam = apCurrent;
  TWaveform scaled;
  WC::ScaleTrack(element, apVoltage, Params(ccAD7237, polBipolar), scaled);
  EXPECT_EQ(Track(scaled, apVoltage), (Points{{0, 2048}, {70000, 4095}, {70000, 0}}));
  EXPECT_EQ(scaled.ActiveParam, apVoltage);
}

// On a vertical edge only the new level is kept, and a flat run stays as its endpoints. A ramp
// becomes one entry per tick, and an exact repeated point stays doubled.
TEST(WaveformCompiler, ExpandRampsFlatsEdgesAndRamps) {
  struct Case {
    const char* name;
    Points source;
    Points expanded;
  } cases[] = {
      {"flat and edge",
       {{0, 3072}, {10, 3072}, {10, 1024}, {20, 1024}},
       {{0, 3072}, {10, 1024}, {20, 1024}}},
      {"edge at zero", {{0, 2048}, {0, 4095}, {5, 4095}}, {{0, 4095}, {5, 4095}}},
      {"single point", {{7, 100}}, {{7, 100}}},
      // An exact repeated point counts as flat, not as an edge.
      {"repeated point",
       {{0, 10}, {5, 20}, {5, 20}, {6, 20}},
       {{0, 10}, {1, 12}, {2, 14}, {3, 16}, {4, 18}, {5, 20}, {5, 20}, {6, 20}}},
      // Slope 0.5: 0, 0.5, 1, 1.5, 2, 2.5 round to 0 0 1 2 2 2 (half-up: 3 at 2.5).
      {"halves to even",
       {{0, 100}, {6, 103}},
       {{0, 100}, {1, 100}, {2, 101}, {3, 102}, {4, 102}, {5, 102}, {6, 103}}},
      {"descending", {{0, 4}, {4, 0}}, {{0, 4}, {1, 3}, {2, 2}, {3, 1}, {4, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWaveform scaled;
    SetTrack(scaled, apCurrent, c.source);
    TWaveform work;
    WC::ExpandRamps(scaled, apCurrent, work);
    EXPECT_EQ(Track(work, apCurrent), c.expanded);
    EXPECT_EQ(work.ActiveParam, apCurrent);
  }
}

// With rise/14 * 7 the exact value is a tie, rise/2, but the double product lands slightly off it.
// So 29 gives 15 and 115 gives 57, not the even code. The expected codes follow that rounding of
// the double.
TEST(WaveformCompiler, ExpandRampsRoundsTheDoubleProduct) {
  // k * slope with slope = rise / 14 in double: at k = 7 the products fall just off the tie.
  struct Case {
    std::int32_t rise;
    std::int32_t atSeven;
  } cases[] = {{29, 15}, {115, 57}, {61, 30}, {225, 113}};
  for (const Case& c : cases) {
    TWaveform scaled;
    SetTrack(scaled, apCurrent, {{0, 1000}, {14, 1000 + c.rise}});
    TWaveform work;
    WC::ExpandRamps(scaled, apCurrent, work);
    EXPECT_EQ(work.CurrentPoints[7].Y, 1000 + c.atSeven) << c.rise;
  }
}

// After unipolar scaling the ramp runs 0 to 4095 over 300 ticks. That needs 301 entries, so
// expansion stops after X=199 and the final point (300,4095) closes the track as entry 200.
TEST(WaveformCompiler, ExpandRampsStopsAt200EntriesAndCloses) {
  // Unipolar (0,-1000) to (300,1000): 200 one-tick steps, then the final point.
  TWaveform element;
  SetTrack(element, apCurrent, {{0, -1000}, {300, 1000}});
  TWaveform scaled;
  WC::ScaleTrack(element, apCurrent, Params(ccAD7237, polUnipolar), scaled);
  TWaveform work;
  WC::ExpandRamps(scaled, apCurrent, work);
  ASSERT_EQ(work.CurrentHigh, 200);
  EXPECT_EQ(work.CurrentPoints[0].Y, 0);
  EXPECT_EQ(work.CurrentPoints[199].X, 199);
  EXPECT_EQ(work.CurrentPoints[199].Y, 2716);  // 199 * 4095 / 300 = 2716.35
  EXPECT_EQ(work.CurrentPoints[200].X, 300);
  EXPECT_EQ(work.CurrentPoints[200].Y, 4095);

  // Flat segments past the limit are dropped as well: never more than 201 entries.
  Points busy = {{0, 0}, {250, 100}};
  for (std::int32_t i = 1; i < 150; ++i)
    busy.emplace_back(250 + 2 * i, 100);  // flat steps
  busy.emplace_back(1000, 7);
  TWaveform longScaled;
  SetTrack(longScaled, apCurrent, busy);
  TWaveform longWork;
  WC::ExpandRamps(longScaled, apCurrent, longWork);
  EXPECT_EQ(longWork.CurrentHigh, 200);
  EXPECT_EQ(longWork.CurrentPoints[199].X, 199);
  EXPECT_EQ(longWork.CurrentPoints[200].X, 1000);
  EXPECT_EQ(longWork.CurrentPoints[200].Y, 7);
}

// SetEndCodes writes the other track at the same times, with companion codes picked by chip,
// polarity, control signals and active track. For example, AD7237 bipolar without signals and with
// current active gives 0 below 2048, 2048 at 2048 and 4095 above. With signals and current active
// it gives 4095 throughout. AD7233 gives its own end codes or 0.
TEST(WaveformCompiler, SetEndCodesForEveryChipPolarityAndSignalBranch) {
  struct Case {
    TConverterChip chip;
    TPolarity polarity;
    bool pe;
    TActiveParam active;
    std::vector<std::int32_t> codes;
    std::vector<std::int32_t> companions;
  } cases[] = {
      {ccAD7237, polBipolar, true, apCurrent, {0, 2048, 4095}, {4095, 4095, 4095}},
      {ccAD7237, polUnipolar, true, apCurrent, {0, 2048, 4095}, {4095, 4095, 4095}},
      {ccAD7237, polBipolar, true, apVoltage, {0, 2047, 2048, 4095}, {0, 0, 4095, 4095}},
      {ccAD7543, polUnipolar, true, apVoltage, {0, 2048, 4095}, {4095, 4095, 4095}},
      {ccAD7237, polBipolar, false, apCurrent, {0, 2047, 2048, 2049}, {0, 0, 2048, 4095}},
      {ccAD7543, polBipolar, false, apVoltage, {0, 2048, 4095}, {0, 2048, 4095}},
      {ccAD7237, polUnipolar, false, apCurrent, {0, 1, 4095}, {0, 4095, 4095}},
      {ccAD7543, polUnipolar, false, apVoltage, {0, 1, 4095}, {0, 4095, 4095}},
      {ccAD7233,
       polBipolar,
       false,
       apCurrent,
       {-2048, -1, 0, 1, 2047},
       {-2048, -2048, 0, 2047, 2047}},
      {ccAD7233, polBipolar, true, apVoltage, {-5, 0, 5}, {-2048, 0, 2047}},
      {ccAD7233, polUnipolar, false, apCurrent, {0, 1, 2047}, {0, 2047, 2047}},
      {ccAD7233, polUnipolar, true, apCurrent, {0, 1, 2047}, {0, 2047, 2047}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "chip " << int(c.chip) << " polarity " << int(c.polarity)
                                    << " pe " << c.pe << " active " << int(c.active));
    TWaveform work;
    Points active;
    // Times 0, 10, 20, ... so the companion track can be checked for copying them.
    for (std::size_t i = 0; i < c.codes.size(); ++i)
      active.emplace_back(static_cast<std::int32_t>(10 * i), c.codes[i]);
    SetTrack(work, c.active, active);
    WC::SetEndCodes(work, c.active, Params(c.chip, c.polarity, c.pe));
    const TActiveParam other = c.active == apVoltage ? apCurrent : apVoltage;
    Points expected;
    for (std::size_t i = 0; i < c.companions.size(); ++i)
      expected.emplace_back(static_cast<std::int32_t>(10 * i), c.companions[i]);
    EXPECT_EQ(Track(work, other), expected);
  }
}

// Voltage codes become magnitudes about 2048, as the cases show: 2048 maps to 0, both 0 and 4095
// to 4095, 3072 to 2049, and 2047 to 2. Every voltage entry is remapped whatever the current
// track's length, and current codes are left alone.
TEST(WaveformCompiler, RemapBipolarRemapsEveryVoltageEntry) {
  TWaveform work;
  SetTrack(work, apVoltage, {{0, 4095}, {1, 2048}, {2, 3072}, {3, 0}, {4, 1024}, {5, 2047}});
  SetTrack(work, apCurrent, {{0, 17}});  // fewer current entries: the voltage track still all
  WC::RemapBipolar(work);
  EXPECT_EQ(Track(work, apVoltage),
            (Points{{0, 4095}, {1, 0}, {2, 2049}, {3, 4095}, {4, 2048}, {5, 2}}));
  EXPECT_EQ(Track(work, apCurrent), (Points{{0, 17}}));
}

// MergeTracks as the lockstep of inserts into both tracks, for tracks that fit.
void LockstepMerge(TWaveform& w) {
  std::int32_t iV = 0, iC = 0;
  std::int32_t hV = w.VoltagePoints[0].Y, hC = w.CurrentPoints[0].Y;
  do {
    // InsertPoint works on the active track, so the target track has to be chosen before each
    // insert.
    w.ActiveParam = apCurrent;
    const bool vIn = iV <= w.VoltageHigh, cIn = iC <= w.CurrentHigh;
    if (vIn && (!cIn || w.VoltagePoints[iV].X < w.CurrentPoints[iC].X)) {
      w.InsertPoint({w.VoltagePoints[iV].X, hC});
    } else if (cIn && (!vIn || w.VoltagePoints[iV].X > w.CurrentPoints[iC].X)) {
      w.ActiveParam = apVoltage;
      w.InsertPoint({w.CurrentPoints[iC].X, hV});
    }
    // The held values are read after the insert, at the now-aligned index, so the next insert
    // repeats the level in force just before its time.
    hV = w.VoltagePoints[iV].Y;
    hC = w.CurrentPoints[iC].Y;
    ++iV;
    ++iC;
  } while (iC <= w.CurrentHigh || iV <= w.VoltageHigh);
}

// Each track keeps its level until its next point, and equal times pair up without inserts. An
// edge in one track duplicates the other track's entry at that time. MergeTracks must agree with
// the lockstep reference on every case.
TEST(WaveformCompiler, MergeTracksHoldsValuesAndPairsEqualTimes) {
  struct Case {
    const char* name;
    Points voltage, current, mergedVoltage, mergedCurrent;
  } cases[] = {
      {"held values",
       {{0, 200}, {8, 200}},
       {{0, 100}, {5, 100}},
       {{0, 200}, {5, 200}, {8, 200}},
       {{0, 100}, {5, 100}, {8, 100}}},
      {"pairs",
       {{0, 1}, {4, 2}, {9, 3}},
       {{0, 7}, {4, 8}, {9, 9}},
       {{0, 1}, {4, 2}, {9, 3}},
       {{0, 7}, {4, 8}, {9, 9}}},
      {"interleaved",
       {{0, 1}, {2, 2}, {6, 3}},
       {{1, 7}, {3, 8}},
       {{0, 1}, {1, 1}, {2, 2}, {3, 2}, {6, 3}},
       {{0, 7}, {1, 7}, {2, 7}, {3, 8}, {6, 8}}},
      {"edge in one track",
       {{0, 1}, {5, 1}, {5, 2}, {9, 2}},
       {{0, 7}, {5, 8}, {9, 9}},
       {{0, 1}, {5, 1}, {5, 2}, {9, 2}},
       {{0, 7}, {5, 8}, {5, 8}, {9, 9}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TWaveform work;
    SetTrack(work, apVoltage, c.voltage);
    SetTrack(work, apCurrent, c.current);
    TWaveform lockstep = work;
    WC::MergeTracks(work);
    EXPECT_EQ(Track(work, apVoltage), c.mergedVoltage);
    EXPECT_EQ(Track(work, apCurrent), c.mergedCurrent);
    LockstepMerge(lockstep);
    EXPECT_EQ(Track(lockstep, apVoltage), c.mergedVoltage);
    EXPECT_EQ(Track(lockstep, apCurrent), c.mergedCurrent);
  }
}

// Random tracks of 1..60 points with steps of 0..3 give many equal times and edges. MergeTracks
// must match LockstepMerge each time.
TEST(WaveformCompiler, MergeTracksGivesTheLockstepResult) {
  std::mt19937 random(20240611);
  for (int round = 0; round < 500; ++round) {
    TWaveform work;
    for (TActiveParam track : {apVoltage, apCurrent}) {
      std::uniform_int_distribution<std::int32_t> count(1, 60);
      std::uniform_int_distribution<std::int32_t> step(0, 3);
      std::uniform_int_distribution<std::int32_t> code(0, 4095);
      Points points;
      std::int32_t x = step(random);
      for (std::int32_t i = count(random); i > 0; --i) {
        points.emplace_back(x, code(random));
        x += step(random);
      }
      SetTrack(work, track, points);
    }
    TWaveform lockstep = work;
    WC::MergeTracks(work);
    LockstepMerge(lockstep);
    ASSERT_EQ(Track(work, apVoltage), Track(lockstep, apVoltage)) << round;
    ASSERT_EQ(Track(work, apCurrent), Track(lockstep, apCurrent)) << round;
  }
}

// Merging would give 402 entries at times 0..401. Only entries 0..199 are kept, then entry 200
// closes both tracks at time 401. Before its own first point at time 1, the current track holds
// its first value, 1000.
TEST(WaveformCompiler, MergeTracksPastCapacityKeepsTracksAlignedAndTheEnd) {
  // 201 even times against 201 odd times: 402 merged entries.
  TWaveform work;
  Points voltage, current;
  for (std::int32_t i = 0; i <= 200; ++i) {
    voltage.emplace_back(2 * i, i);
    current.emplace_back(2 * i + 1, 1000 + i);
  }
  SetTrack(work, apVoltage, voltage);
  SetTrack(work, apCurrent, current);
  WC::MergeTracks(work);
  ASSERT_EQ(work.VoltageHigh, 200);
  ASSERT_EQ(work.CurrentHigh, 200);
  for (std::int32_t i = 0; i < 200; ++i) {
    EXPECT_EQ(work.VoltagePoints[i].X, i);
    EXPECT_EQ(work.CurrentPoints[i].X, i);
    EXPECT_EQ(work.VoltagePoints[i].Y, i / 2);
    EXPECT_EQ(work.CurrentPoints[i].Y, i == 0 ? 1000 : 1000 + (i - 1) / 2);
  }
  // The last merged entry: the current track's final point, the voltage track holding its last.
  EXPECT_EQ(work.VoltagePoints[200].X, 401);
  EXPECT_EQ(work.VoltagePoints[200].Y, 200);
  EXPECT_EQ(work.CurrentPoints[200].X, 401);
  EXPECT_EQ(work.CurrentPoints[200].Y, 1200);
  EXPECT_EQ(WC::FillTable(work).N, 200);
}

// Ticks are the gap to the next time, capped at 65535: gaps of 70000 and 65536 both give 65535.
// Equal times give 0, and the closing entry gives 0. The entry past N stays all zero.
TEST(WaveformCompiler, FillTableTicksAndTheirCeiling) {
  TWaveform work;
  SetTrack(work, apVoltage, {{0, 1}, {10, 2}, {70010, 3}, {70010, 4}, {135546, 5}});
  SetTrack(work, apCurrent, {{0, 6}, {10, 7}, {70010, 8}, {70010, 9}, {135546, 10}});
  const TStepTable table = WC::FillTable(work);
  EXPECT_EQ(Steps(table),
            (std::vector<Step>{{1, 6, 10}, {2, 7, 65535}, {3, 8, 0}, {4, 9, 65535}, {5, 10, 0}}));
  EXPECT_EQ(table.Steps[5].Ticks, 0);
  EXPECT_EQ(table.Steps[5].VoltageCode, 0);
}

// Whole compilations: scaling, expansion, end codes, any remap, merging and the table. In the
// pulse case the voltage codes are the companions of current codes 3072 and 1024. A vertical edge
// at time 0 leaves one 10-tick step.
TEST(WaveformCompiler, CompileTableExamples) {
  struct Case {
    const char* name;
    TWaveform waveform;
    TCompileParams params;
    std::vector<Step> steps;
  } cases[] = {
      {"current pulse, companion voltage",
       Waveform(ftCurrent, {{0, 0}}, {{0, 500}, {10, 500}, {10, -500}, {20, -500}}),
       Params(ccAD7237, polBipolar),
       {{4095, 3072, 10}, {0, 1024, 10}, {0, 1024, 0}}},
      {"vertical edge at zero",
       Waveform(ftVoltage, {{0, 0}, {0, 1000}, {10, 1000}}, {{0, 0}}),
       Params(ccAD7237, polBipolar),
       {{4095, 4095, 10}, {4095, 4095, 0}}},
      {"single point",
       Waveform(ftCurrent, {{0, 0}}, {{0, 0}}),
       Params(ccAD7237, polBipolar),
       {{2048, 2048, 0}}},
      {"two tracks hold",
       Waveform(ftCurrentVoltage, {{0, 200}, {8, 200}}, {{0, 100}, {5, 100}}),
       Params(ccAD7237, polBipolar),
       {{2457, 2253, 5}, {2457, 2253, 3}, {2457, 2253, 0}}},
      // Bipolar with control signals: voltage codes become magnitudes about 2048.
      {"remapped",
       Waveform(ftVoltage, {{0, -1000}, {5, -1000}, {5, 1000}, {9, 1000}}, {{0, 0}}),
       Params(ccAD7237, polBipolar, true),
       {{4095, 0, 5}, {4095, 4095, 4}, {4095, 4095, 0}}},
      // AD7233 keeps its two's-complement codes: no remap.
      {"AD7233 not remapped",
       Waveform(ftVoltage, {{0, -1000}, {5, -1000}, {5, 1000}, {9, 1000}}, {{0, 0}}),
       Params(ccAD7233, polBipolar, true),
       {{-2048, -2048, 5}, {2047, 2047, 4}, {2047, 2047, 0}}},
      {"unipolar AD7233 ramp",
       Waveform(ftCurrent, {{0, 0}}, {{0, -1000}, {2, 1000}}),
       Params(ccAD7233, polUnipolar),
       {{0, 0, 1}, {2047, 1024, 1}, {2047, 2047, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Steps(WC::CompileTable(c.waveform, c.params)), c.steps);
  }
}

// For every function, with Voc offset and remap on and a mismatched ActiveParam, compiling must
// leave the input waveform exactly as it was.
TEST(WaveformCompiler, CompilingLeavesTheWaveformAsItWas) {
  for (TFuncType function : {ftCurrent, ftVoltage, ftReference, ftCurrentVoltage, ftCurrentRef}) {
    TWaveform w = Waveform(function, {{0, 10}, {3, 600}, {3, -600}, {9, 0}}, {{0, -5}, {7, 900}});
    w.ActiveParam = function == ftCurrent ? apVoltage : apCurrent;  // not what compiling uses
    const TWaveform before = w;
    TCompileParams p = Params(ccAD7237, polBipolar, true);
    p.VocApplies = true;
    p.VocOffset = 250;
    WC::CompileTable(w, p);
    EXPECT_TRUE(SameWaveform(w, before)) << int(function);
  }
}

}  // namespace
