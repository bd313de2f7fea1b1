// The lines a waveform element sends, their count for the gauge, and the refusals.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "link/rectifier.h"
#include "recipe/waveform_compiler.h"

namespace WC = WaveformCompiler;

namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

void SetTrack(TWaveform& w, TActiveParam track, const Points& points) {
  w.SetTrackHigh(track, static_cast<std::int32_t>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    w.TrackPoints(track)[i] = {points[i].first, points[i].second};
}

// (0,500) (10,500) (10,-500) (20,-500) as a Current waveform.
TWaveform Pulse() {
  TWaveform w;
  SetTrack(w, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  return w;
}

std::unique_ptr<TRectifier> Rectifier(double version, std::string dacType = "AD7237") {
  auto r = std::make_unique<TRectifier>();
  r->SysVersion = version;
  r->Polarity = polBipolar;
  r->FlashData.DacType = std::move(dacType);
  return r;
}

// The leading line stays in place, which shows AddDownloadLines appends. Line indexes are
// therefore 1-based, as HeaderLines counts them.
Lines Download(const TWaveform& w, const TRectifier* r, double voc = 0, bool useVoc = false) {
  Lines lines = {"LoadLink"};  // lines are appended
  WC::AddDownloadLines(w, r, voc, useVoc, lines);
  return lines;
}

// From(lines, 9) skips the leading line and eight header lines, so it starts at the count line.
Lines From(const Lines& lines, std::size_t first) {
  return Lines(lines.begin() + static_cast<std::ptrdiff_t>(first), lines.end());
}

TEST(WaveformDownloadLines, StepTableOfTheCurrentPulse) {
  const auto r = Rectifier(3.09);
  const Lines lines = Download(Pulse(), r.get());
  // The count line "2" is N. Each entry follows as voltage code, current code and ticks.
  EXPECT_EQ(lines, (Lines{"LoadLink", "Waveform", "I(t)", "0", "1", "Full", "Pulse", "TUms", "1",
                          "2", "4095", "3072", "10", "0", "1024", "10", "0", "1024", "0"}));
}

// Every header line is the same on the table and the points path. Cycles go as two 16-bit words:
// 70000 = 1 * 65536 + 4464, and -2 gives 65535 and 65534. XScale is divided by 100 and truncated
// toward zero, so 250 gives 2, -250 gives -2 and 99 gives 0.
TEST(WaveformDownloadLines, HeaderLines) {
  struct Case {
    const char* name;
    void (*set)(TWaveform&);
    std::size_t line;  // 1-based, as the rectifier counts them
    std::string text;
  } cases[] = {
      {"Voltage", [](TWaveform& w) { w.FuncType = ftVoltage; }, 2, "U(t)"},
      {"Reference", [](TWaveform& w) { w.FuncType = ftReference; }, 2, "Ur(t)"},
      {"CurrentVoltage", [](TWaveform& w) { w.FuncType = ftCurrentVoltage; }, 2, "UI(t)"},
      {"CurrentRef", [](TWaveform& w) { w.FuncType = ftCurrentRef; }, 2, "UrI(t)"},
      {"unknown function", [](TWaveform& w) { w.FuncType = static_cast<TFuncType>(9); }, 2,
       "Unknown"},
      {"cycles high word", [](TWaveform& w) { w.Cycles = 70000; }, 3, "1"},
      {"cycles low word", [](TWaveform& w) { w.Cycles = 70000; }, 4, "4464"},
      {"negative cycles high", [](TWaveform& w) { w.Cycles = -2; }, 3, "65535"},
      {"negative cycles low", [](TWaveform& w) { w.Cycles = -2; }, 4, "65534"},
      {"decimal", [](TWaveform& w) { w.YScale = ysDecimal; }, 5, "Decimal"},
      {"ramp", [](TWaveform& w) { w.Precision = prRamp; }, 6, "Ramp"},
      {"us", [](TWaveform& w) { w.XUnit = tuMicroseconds; }, 7, "TUus"},
      {"s", [](TWaveform& w) { w.XUnit = tuSeconds; }, 7, "TUsec"},
      {"min", [](TWaveform& w) { w.XUnit = tuMinutes; }, 7, "TUmin"},
      {"hrs", [](TWaveform& w) { w.XUnit = tuHours; }, 7, "TUhrs"},
      {"days", [](TWaveform& w) { w.XUnit = tuDays; }, 7, "TUdays"},
      {"XScale div 100", [](TWaveform& w) { w.XScale = 250; }, 8, "2"},
      {"negative XScale toward zero", [](TWaveform& w) { w.XScale = -250; }, 8, "-2"},
      {"XScale below 100", [](TWaveform& w) { w.XScale = 99; }, 8, "0"},
  };
  for (const Case& c : cases) {
    TWaveform w = Pulse();
    c.set(w);
    for (double version : {3.0, 3.09}) {
      const auto r = Rectifier(version);
      EXPECT_EQ(Download(w, r.get())[c.line], c.text) << c.name << " " << version;
    }
  }
}

// The lines switch to the table at 3.080002, while 3.080001, 3.08 and a null rectifier get points.
// DownloadLineCount switches only above 3.081, where it reckons three lines for each of the six
// times 0, 4, 8, 10, 10 and 20.
TEST(WaveformDownloadLines, FirmwareGatesChooseLinesAndCount) {
  struct Case {
    double version;
    bool table;
    std::int32_t count;
  } cases[] = {
      {0, false, 9 + 4 * 2},       {3.08, false, 9 + 4 * 2},    {3.080001, false, 9 + 4 * 2},
      {3.080002, true, 9 + 4 * 2}, {3.0801, true, 9 + 4 * 2},   {3.080999, true, 9 + 4 * 2},
      {3.081, true, 9 + 4 * 2},    {3.081001, true, 9 + 3 * 6}, {3.2, true, 9 + 3 * 6},
  };
  TWaveform w = Pulse();
  SetTrack(w, apVoltage, {{0, 0}, {4, 0}, {8, 0}});  // the six-line count reckons these
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    const auto r = Rectifier(c.version);
    const Lines lines = Download(w, c.version == 0 ? nullptr : r.get());
    const Lines expected =
        c.table ? Lines{"2", "4095", "3072", "10", "0", "1024", "10", "0", "1024", "0"}
                : Lines{"3", "0", "500", "10", "500", "10", "-500", "20", "-500"};
    EXPECT_EQ(From(lines, 9), expected);
    EXPECT_EQ(WC::DownloadLineCount(w, c.version == 0 ? nullptr : r.get()), c.count);
  }
}

// The points path sends whichever track ActiveParam names, whatever FuncType is. Values go
// unscaled and untruncated, including -1000 and X=70000. The count line is the track's high index.
TEST(WaveformDownloadLines, PointsGoAsStoredFromTheTrackThatPlays) {
  const auto r = Rectifier(3.08);
  TWaveform w;
  SetTrack(w, apVoltage, {{0, -1000}, {70000, 1000}});
  SetTrack(w, apCurrent, {{0, 5}, {3, 6}, {9, 7}});
  struct Case {
    TFuncType function;
    TActiveParam active;
    Lines points;
    std::int32_t count;
  } cases[] = {
      {ftCurrent, apCurrent, {"2", "0", "5", "3", "6", "9", "7"}, 9 + 3 * 2},
      {ftCurrent, apVoltage, {"1", "0", "-1000", "70000", "1000"}, 9 + 2 * 2},
      {ftVoltage, apVoltage, {"1", "0", "-1000", "70000", "1000"}, 9 + 2 * 2},
      // Two-track functions send their active track too.
      {ftCurrentVoltage, apCurrent, {"2", "0", "5", "3", "6", "9", "7"}, 9 + 3 * 2},
      {ftCurrentRef, apVoltage, {"1", "0", "-1000", "70000", "1000"}, 9 + 2 * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.function));
    w.FuncType = c.function;
    w.ActiveParam = c.active;
    EXPECT_EQ(From(Download(w, r.get()), 9), c.points);
    EXPECT_EQ(WC::DownloadLineCount(w, r.get()), c.count);
  }
}

// The chip text is matched without regard to case. Empty text, an unknown name or a leading space
// falls back to AD7237.
TEST(WaveformDownloadLines, ConverterChipFromTheReportedText) {
  struct Case {
    const char* dacType;
    TConverterChip chip;
  } cases[] = {{"AD7237", ccAD7237}, {"ad7543", ccAD7543}, {"Ad7233", ccAD7233},
               {"", ccAD7237},       {"AD7999", ccAD7237}, {" AD7233", ccAD7237}};
  for (const Case& c : cases) {
    const auto r = Rectifier(3.09, c.dacType);
    EXPECT_EQ(WC::ParamsFor(Pulse(), r.get(), 0, false).Chip, c.chip) << c.dacType;
  }
  // On the lines: AD7233 codes for the pulse.
  const auto r = Rectifier(3.09, "ad7233");
  EXPECT_EQ(From(Download(Pulse(), r.get()), 9),
            (Lines{"2", "2047", "1024", "10", "-2048", "-1024", "10", "-2048", "-1024", "0"}));
}

// The offset applies only to the reference functions with useVoc set. It is 1200 against MaxRefc
// 3000, which gives 400 per mille, and a null rectifier gives 0. On the lines, 0 + 400 gives 2867,
// and 800 + 400 clamps to 1000, giving 4095.
TEST(WaveformDownloadLines, VocOffsetForReferenceFunctionsOnly) {
  auto r = Rectifier(3.09);
  r->MaxRefc = 3000;
  TWaveform w = Pulse();
  struct Case {
    TFuncType function;
    bool useVoc;
    bool applies;
  } cases[] = {{ftReference, true, true},   {ftCurrentRef, true, true},
               {ftReference, false, false}, {ftCurrent, true, false},
               {ftVoltage, true, false},    {ftCurrentVoltage, true, false}};
  for (const Case& c : cases) {
    w.FuncType = c.function;
    const TCompileParams p = WC::ParamsFor(w, r.get(), 1200, c.useVoc);
    EXPECT_EQ(p.VocApplies, c.applies) << int(c.function) << c.useVoc;
    EXPECT_EQ(p.VocOffset, c.applies ? 400 : 0);
  }
  w.FuncType = ftReference;
  EXPECT_EQ(WC::ParamsFor(w, nullptr, 1200, true).VocOffset, 0);

  // Reference pulse on the voltage track, moved up by 400.
  SetTrack(w, apVoltage, {{0, 0}, {10, 0}, {10, 800}, {20, 800}});
  EXPECT_EQ(From(Download(w, r.get(), 1200, true), 9),
            (Lines{"2", "2867", "4095", "10", "4095", "4095", "10", "4095", "4095", "0"}));
}

// Any step over 65535 ticks is refused, naming the X where it starts. The compiled table still
// caps it at 65535 instead of wrapping to 70000 - 65536.
TEST(WaveformDownloadLines, OverlongStepsAreRefusedAndNeverWrap) {
  const auto r = Rectifier(3.09);
  TWaveform w;
  SetTrack(w, apCurrent, {{0, 500}, {70000, 500}, {70000, 0}, {70010, 0}});
  EXPECT_EQ(WC::DownloadProblem(w, r.get(), 0, false),
            "The waveform step at X=0 is longer than 65535 ticks.");
  // Compiled anyway, the step holds 65535 ticks, not 70000 - 65536.
  EXPECT_EQ(From(Download(w, r.get()), 9),
            (Lines{"2", "4095", "3072", "65535", "2048", "2048", "10", "2048", "2048", "0"}));

  // A truncated ramp leaves a long last step, named where it starts.
  SetTrack(w, apCurrent, {{0, 0}, {66000, 1000}});
  EXPECT_EQ(WC::DownloadProblem(w, r.get(), 0, false),
            "The waveform step at X=199 is longer than 65535 ticks.");

  // Exactly 65535 ticks is fine, and the points path knows no ticks.
  SetTrack(w, apCurrent, {{0, 500}, {65535, 500}});
  EXPECT_EQ(WC::DownloadProblem(w, r.get(), 0, false), "");
  SetTrack(w, apCurrent, {{0, 500}, {900000, 500}});
  const auto old = Rectifier(3.08);
  EXPECT_EQ(WC::DownloadProblem(w, old.get(), 0, false), "");
}

// A played track with no points is refused, naming the track. On the points path only the active
// track is sent, so ftCurrentRef with its voltage track emptied passes there.
TEST(WaveformDownloadLines, EmptyPlayedTracksAreRefused) {
  const auto table = Rectifier(3.09);
  const auto points = Rectifier(3.0);
  struct Case {
    TFuncType function;
    TActiveParam emptied;
    const char* onTable;
    const char* onPoints;
  } cases[] = {
      {ftCurrent, apCurrent, "The current track of the waveform has no points.",
       "The current track of the waveform has no points."},
      {ftCurrent, apVoltage, "", ""},  // not played
      {ftReference, apVoltage, "The voltage track of the waveform has no points.",
       "The voltage track of the waveform has no points."},
      // Older firmware is sent the active track only, the current track here.
      {ftCurrentVoltage, apCurrent, "The current track of the waveform has no points.",
       "The current track of the waveform has no points."},
      {ftCurrentRef, apVoltage, "The voltage track of the waveform has no points.", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.function));
    TWaveform w = Pulse();
    w.FuncType = c.function;
    w.ActiveParam = c.function == ftReference ? apVoltage : apCurrent;
    w.SetTrackHigh(c.emptied, -1);
    EXPECT_EQ(WC::DownloadProblem(w, table.get(), 0, false), c.onTable);
    EXPECT_EQ(WC::DownloadProblem(w, points.get(), 0, false), c.onPoints);
  }
}

}  // namespace
