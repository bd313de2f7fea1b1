// Many odd waveforms and rectifiers, seeded: what must hold whatever the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "link/rectifier.h"
#include "recipe/waveform_compiler.h"
#include "tests/recipe/same_waveform.h"

namespace WC = WaveformCompiler;

namespace {

// Odd is a seeded source of irregular waveforms and rectifiers built on one mt19937. Each draw
// moves the same stream, so a given seed and call order replay the same inputs, and
// SCOPED_TRACE(round) is enough to find a failing case again.
class Odd {
 public:
  explicit Odd(std::uint32_t seed) : random_(seed) {}

  // Draws in 64 bits so the whole int32 range can be used as inclusive bounds. Every caller passes
  // bounds inside int32, so the cast back is exact.
  std::int32_t Between(std::int64_t low, std::int64_t high) {
    return static_cast<std::int32_t>(
        std::uniform_int_distribution<std::int64_t>(low, high)(random_));
  }
  // True for percent out of 100 draws. Because it uses the shared stream, adding or moving a
  // Chance call changes every later input for the same seed.
  bool Chance(int percent) { return Between(1, 100) <= percent; }

  // A per-mille value: mostly in range, sometimes far out, as files may hold them.
  std::int32_t Y() {
    // In 10% of draws, any int32 at all, including the extremes that scaling must clamp.
    if (Chance(10))
      return Between(std::numeric_limits<std::int32_t>::min(),
                     std::numeric_limits<std::int32_t>::max());
    // Of the rest, a fifth are exactly full scale. The others fall in -1200..1200, which reaches
    // 200 past full scale on both sides.
    if (Chance(20))
      return Chance(50) ? -1000 : 1000;
    return Between(-1200, 1200);
  }

  // Clears the track, then inserts points into it as the active track. The count is 0 in 5% of
  // draws (an empty track), 201 in 20% of the rest (over the 200-entry limit), and otherwise
  // 1..40.
  void FillTrack(TWaveform& w, TActiveParam track) {
    w.ActiveParam = track;
    w.SetHigh(-1);
    const std::int32_t count = Chance(5) ? 0 : (Chance(20) ? 201 : Between(1, 40));
    // A 200000 step can far exceed the 65535-tick ceiling of one table step. The 3 step gives
    // dense ramps.
    const std::int32_t maxStep = Chance(30) ? 200000 : (Chance(50) ? 400 : 3);
    std::int32_t x = Chance(80) ? 0 : Between(0, 50);
    for (std::int32_t i = 0; i < count; ++i) {
      w.InsertPoint({x, Y()});
      // A quarter of the time x stays put, so the next point shares its time: either a vertical
      // edge or an exact repeat.
      if (Chance(25))
        continue;  // a vertical edge or a repeated point next
      // Summed in 64 bits and capped at 2000000000, so x can never overflow int32, even after 201
      // steps of 200000.
      x = static_cast<std::int32_t>(
          std::min<std::int64_t>(std::int64_t{x} + Between(1, maxStep), 2000000000));
    }
  }

  // Fills both tracks, then draws header fields across their whole ranges. ActiveParam is drawn
  // again because FillTrack leaves it at apCurrent.
  TWaveform Waveform() {
    TWaveform w;
    FillTrack(w, apVoltage);
    FillTrack(w, apCurrent);
    // Draws five values for FuncType and six for XUnit, used only through the casts.
    w.FuncType = static_cast<TFuncType>(Between(0, 4));
    w.ActiveParam = Chance(50) ? apVoltage : apCurrent;
    w.YScale = Chance(30) ? ysDecimal : ysFull;
    w.Precision = Chance(50) ? prRamp : prPulse;
    w.XUnit = static_cast<TTimeUnit>(Between(0, 5));
    w.XScale = Between(-1000000, 1000000);
    w.Cycles =
        Between(std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    return w;
  }

  // The DacType text mixes cases, an empty string and an unknown name. SysVersion falls on either
  // side of the table-sending threshold checked below, and MaxRefc is sometimes zero.
  std::unique_ptr<TRectifier> Rectifier() {
    static const char* const chips[] = {"AD7237", "ad7543", "AD7233", "", "AD9999"};
    auto r = std::make_unique<TRectifier>();
    r->Polarity = Chance(50) ? polBipolar : polUnipolar;
    r->FlashData.DacType = chips[Between(0, 4)];
    r->FlashData.peControlSignals = Chance(50);
    r->SysVersion = Chance(80) ? 3.09 : 3.08;
    r->MaxRefc = Chance(10) ? 0 : Between(-5000, 5000);
    return r;
  }

  double Voc() { return std::uniform_real_distribution<double>(-5000, 5000)(random_); }

 private:
  std::mt19937 random_;
};

// The range of codes a converter takes.
std::pair<int, int> CodeRange(TConverterChip chip, TPolarity polarity) {
  // AD7233 takes two's-complement codes when bipolar and 0..2047 when unipolar. Every other chip,
  // including the fallback for unknown text, takes 0..4095.
  if (chip != ccAD7233)
    return {0, 4095};
  return polarity == polBipolar ? std::pair{-2048, 2047} : std::pair{0, 2047};
}

// The first and last time the merged table plays: every played track starts at its first point
// and the table ends at the later last point.
std::pair<std::int64_t, std::int64_t> PlayedSpan(const TWaveform& w) {
  // ftCurrent plays only the current track, two-track functions play both, and every other
  // function plays voltage. Indexing [0] needs each played track to be non-empty. The caller only
  // calls this after DownloadProblem returned empty, and that function refuses empty played
  // tracks.
  std::vector<TActiveParam> tracks;
  if (w.FuncType == ftCurrent || TWaveform::UsesBothTracks(w.FuncType))
    tracks.push_back(apCurrent);
  if (w.FuncType != ftCurrent)
    tracks.push_back(apVoltage);
  // Seeded at the int64 extremes, so the first played track always replaces both values.
  std::int64_t first = std::numeric_limits<std::int64_t>::max();
  std::int64_t last = std::numeric_limits<std::int64_t>::min();
  for (TActiveParam track : tracks) {
    first = std::min<std::int64_t>(first, w.TrackPoints(track)[0].X);
    last = std::max<std::int64_t>(last, w.TrackPoints(track)[w.TrackHigh(track)].X);
  }
  return {first, last};
}

TEST(WaveformCompilerRandom, HoldsForManyOddWaveforms) {
  Odd odd(0x6b657374);
  int checkedSums = 0;
  for (int round = 0; round < 3000; ++round) {
    SCOPED_TRACE(round);
    const TWaveform w = odd.Waveform();
    // A copy kept to prove at the end of the round that compiling and building lines left the
    // waveform untouched.
    const TWaveform before = w;
    const auto r = odd.Rectifier();
    const double voc = odd.Voc();
    const bool useVoc = odd.Chance(50);

    const TCompileParams params = WC::ParamsFor(w, r.get(), voc, useVoc);
    const TStepTable table = WC::CompileTable(w, params);
    // Entries are indexed 0..N, so this allows at most 201 entries. N is -1 for an empty table.
    ASSERT_LE(table.N, 200);
    const auto [low, high] = CodeRange(params.Chip, params.Polarity);
    std::int64_t ticks = 0;
    for (std::int32_t i = 0; i <= table.N; ++i) {
      ASSERT_GE(table.Steps[i].VoltageCode, low);
      ASSERT_LE(table.Steps[i].VoltageCode, high);
      ASSERT_GE(table.Steps[i].CurrentCode, low);
      ASSERT_LE(table.Steps[i].CurrentCode, high);
      ticks += table.Steps[i].Ticks;
    }
    if (table.N >= 0) {
      // The last entry is the closing point and carries no duration.
      ASSERT_EQ(table.Steps[table.N].Ticks, 0);
    }

    // Only 3.09 and 3.08 are drawn, so this threshold splits them as the table/points choice does.
    const bool sendsTable = r->SysVersion > 3.081;
    const std::string problem = WC::DownloadProblem(w, r.get(), voc, useVoc);
    // The steps' ticks add up to the played span. For example, the pulse (0,500) (10,500)
    // (10,-500) (20,-500) gives 10 + 10 + 0 = 20 = 20 - 0.
    if (sendsTable && problem.empty()) {
      const auto [first, last] = PlayedSpan(w);
      ASSERT_EQ(ticks, last - first);
      ++checkedSums;
    } else if (sendsTable && problem.find("longer than") != std::string::npos) {
      // The long step is cut to the longest count, never wrapped.
      ASSERT_TRUE(std::any_of(table.Steps.begin(), table.Steps.end(),
                              [](const TDownloadStep& s) { return s.Ticks == 65535; }));
    }

    std::vector<std::string> lines;
    WC::AddDownloadLines(w, r.get(), voc, useVoc, lines);
    if (sendsTable) {
      // Eight header lines plus the step count make 9, then three lines per entry: voltage code,
      // current code, ticks.
      ASSERT_EQ(lines.size(), 9u + 3u * static_cast<std::size_t>(table.N + 1));
      ASSERT_EQ(lines[8], std::to_string(table.N));
    } else {
      // The points path sends the active track: a count line, then X and Y per point.
      ASSERT_EQ(lines.size(), 9u + 2u * static_cast<std::size_t>(w.TrackHigh(w.ActiveParam) + 1));
    }
    ASSERT_TRUE(SameWaveform(w, before));
  }
  // Over 1000 of the 3000 rounds must reach the sum check, or the test proves little.
  EXPECT_GT(checkedSums, 1000);  // the tick sums were compared often enough to mean something
}

// Merging any two expanded tracks leaves them aligned, ending at the later end.
TEST(WaveformCompilerRandom, MergedTracksAreAligned) {
  Odd odd(1234567);
  for (int round = 0; round < 2000; ++round) {
    SCOPED_TRACE(round);
    TWaveform source;
    odd.FillTrack(source, apVoltage);
    odd.FillTrack(source, apCurrent);
    TWaveform work;
    // Both tracks are expanded from the same source into one work waveform.
    WC::ExpandRamps(source, apVoltage, work);
    WC::ExpandRamps(source, apCurrent, work);
    ASSERT_LE(work.VoltageHigh, 200);
    ASSERT_LE(work.CurrentHigh, 200);
    // With both tracks empty there is no end time, so the end check is skipped.
    const bool anyPoint = work.VoltageHigh >= 0 || work.CurrentHigh >= 0;
    std::int64_t end = std::numeric_limits<std::int64_t>::min();
    for (TActiveParam track : {apVoltage, apCurrent}) {
      if (work.TrackHigh(track) >= 0)
        end = std::max<std::int64_t>(end, work.TrackPoints(track)[work.TrackHigh(track)].X);
    }
    WC::MergeTracks(work);
    ASSERT_EQ(work.VoltageHigh, work.CurrentHigh);
    ASSERT_LE(work.VoltageHigh, 200);
    for (std::int32_t i = 0; i <= work.VoltageHigh; ++i)
      ASSERT_EQ(work.VoltagePoints[i].X, work.CurrentPoints[i].X);
    // Times may repeat, which marks a vertical edge, but must never go back.
    for (std::int32_t i = 0; i < work.VoltageHigh; ++i)
      ASSERT_LE(work.VoltagePoints[i].X, work.VoltagePoints[i + 1].X);
    if (anyPoint) {
      ASSERT_EQ(work.VoltagePoints[work.VoltageHigh].X, end);
    }
  }
}

}  // namespace
