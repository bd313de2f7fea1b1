/*
 * Tests TWaveformLink, the element that owns a TWaveform and reports to its window through an
 * ILinkOwner. Creation defaults come from the window's rectifier, and editing runs the window's
 * designer dialog. The element recalculates duration and charge, takes status lines, saves and
 * loads text, and gets download lines from WaveformCompiler. RecordingOwner plays the window and
 * records what the element tells it. Its rectifier pointer starts unset, and cases bind the
 * fixture's rectifier when needed. Several tests pin which track PaintPreview and AddDownloadLines
 * leave active, because saving writes the active track last and reading back restores it.
 */
#include "recipe/wf_link.h"

#include <gtest/gtest.h>

#include <sstream>

#include "link/quantity_texts.h"
#include "platform/line_writer.h"
#include "recipe/binary_records.h"
#include "recipe/device_links.h"
#include "recipe/waveform_compiler.h"
#include "tests/recipe/link_owner_fake.h"
#include "tests/recipe/same_waveform.h"
#include "tests/support/scripted_prompter.h"

namespace {

using Lines = std::vector<std::string>;
using Points = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Reads either track by its own last index, whatever ActiveParam is.
Points Track(const TWaveform& w, TActiveParam track) {
  Points points;
  for (std::int32_t i = 0; i <= w.TrackHigh(track); ++i)
    points.emplace_back(w.TrackPoints(track)[i].X, w.TrackPoints(track)[i].Y);
  return points;
}

// Writes slots directly, skipping InsertPoint's sorting and the full-track refusal, with the last
// index set to size - 1.
void SetTrack(TWaveform& w, TActiveParam track, const Points& points) {
  w.SetTrackHigh(track, static_cast<std::int32_t>(points.size()) - 1);
  for (std::size_t i = 0; i < points.size(); ++i)
    w.TrackPoints(track)[i] = {points[i].first, points[i].second};
}

// Splits the saved text on line feeds and checks that each line ends in a carriage return, so the
// element writes CR LF line ends; both are stripped from the result.
Lines SavedLines(const TStdLink& link) {
  LineWriter file;
  link.SaveToText(file);
  Lines lines;
  std::istringstream in(file.contents());
  for (std::string line; std::getline(in, line);) {
    EXPECT_EQ(line.back(), '\r');
    line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// Reads lines into a new element as the recipe reader does: its waveform emptied first.
void LoadLines(TWaveformLink& link, const Lines& lines) {
  // Clear empties both tracks, so only the loaded Vertex lines end up in them, not the point each
  // new element starts with.
  link.Waveform.Clear();
  for (const std::string& line : lines)
    link.LoadTextLine(line);
}

// A preview box of the frame's size that draws nothing.
struct BlankCanvas final : ILinkCanvas {
  std::int32_t Width() const override { return 120; }
  std::int32_t Height() const override { return 100; }
  void Polyline(TCanvasColour, std::int32_t, const std::vector<TCanvasPoint>&) override {}
};

class WaveformLink : public testing::Test {
 protected:
  // The owner has no rectifier bound until a test sets owner.rectifier to this object.
  WaveformLink() { rectifier.Number = 2; }

  DefaultOptions options;
  ScriptedPrompter prompter;
  TRectifier rectifier;
  RecordingOwner owner;
};

TEST_F(WaveformLink, CreationValues) {
  TWaveformLink link(&owner);
  EXPECT_EQ(link.Art, "Waveform");
  EXPECT_EQ(link.Description, "New waveform");
  EXPECT_EQ(link.Hint, "New waveform");
  EXPECT_TRUE(link.HasDuration);
  EXPECT_EQ(link.Duration, 0);
  EXPECT_FALSE(link.Charge.Valid);
  EXPECT_EQ(link.Charge.Q, 0);
  EXPECT_EQ(link.RemainsLabel, "");
  EXPECT_EQ(link.DurationLabel, "00:00:00");
  EXPECT_EQ(link.Height, 139);
  EXPECT_EQ(link.Width, 130);
  // NewLink builds a fresh element of the same class for the given owner.
  TLinkPtr made(link.NewLink(&owner));
  EXPECT_NE(dynamic_cast<TWaveformLink*>(made.get()), nullptr);
}

TEST_F(WaveformLink, TheFirstPointIsZeroOutputAndTheTimeUnitTheRectifiersSmallest) {
  struct Case {
    bool bound;
    TPolarity polarity;
    TTimeUnit minimum;
    std::int32_t y;
    TTimeUnit unit;
  };
  const Case cases[] = {
      {false, polBipolar, tuSeconds, -1000, tuMilliseconds},
      {true, polBipolar, tuMicroseconds, 0, tuMilliseconds},
      {true, polBipolar, tuMilliseconds, 0, tuMilliseconds},
      {true, polUnipolar, tuSeconds, -1000, tuSeconds},
      {true, polBipolar, tuDays, 0, tuDays},
  };
  // With no rectifier, or a unipolar one, the first point sits at Y -1000, and a bipolar rectifier
  // puts it at 0. The time unit is the rectifier's minimum unless that is finer than milliseconds,
  // and milliseconds with no rectifier.
  for (const Case& c : cases) {
    rectifier.Polarity = c.polarity;
    rectifier.MinTimeUnit = c.minimum;
    owner.rectifier = c.bound ? &rectifier : nullptr;
    TWaveformLink link(&owner);
    EXPECT_EQ(Track(link.Waveform, apCurrent), (Points{{0, c.y}}));
    EXPECT_EQ(Track(link.Waveform, apVoltage), (Points{{0, c.y}}));
    EXPECT_EQ(link.Waveform.XUnit, c.unit);
  }
}

TEST_F(WaveformLink, EditWithoutARectifierOnlyExplains) {
  int designerRuns = 0;
  owner.dialogs.editWaveform = [&](ILinkOwner&, TWaveformLink&) { ++designerRuns; };
  TWaveformLink link(&owner);
  const TWaveform before = link.Waveform;

  // Without a rectifier, Edit shows one error box and stops before the designer.
  link.Edit();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text,
            "The recipe does not have a rectifier relation.\rDrag a rectifier from the Objects "
            "Tree onto the recipe window.");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
  EXPECT_EQ(designerRuns, 0);
  EXPECT_TRUE(owner.modified.empty());
  EXPECT_TRUE(SameWaveform(link.Waveform, before));
  EXPECT_EQ(owner.online, std::vector<bool>{false});  // the base part ran first
}

TEST_F(WaveformLink, EditRunsTheDesignerThenRecalculatesAndMarksModifiedWhateverItDid) {
  owner.rectifier = &rectifier;
  TWaveformLink link(&owner);
  ILinkOwner* seenWindow = nullptr;
  TWaveformLink* seenElement = nullptr;
  // The designer receives the window and the element itself and changes the waveform in place.
  owner.dialogs.editWaveform = [&](ILinkOwner& window, TWaveformLink& element) {
    seenWindow = &window;
    seenElement = &element;
    element.Waveform.InsertPoint({20, 500});
  };
  link.Edit();
  EXPECT_EQ(seenWindow, &owner);
  EXPECT_EQ(seenElement, &link);
  // The added point at 20 ms, times one cycle, gives 20000 microseconds.
  EXPECT_EQ(link.Duration, 20000);
  EXPECT_EQ(link.DurationLabel, SharedUtils::DurationToText(20000));
  EXPECT_TRUE(link.Charge.Valid);
  EXPECT_EQ(owner.modified, std::vector<bool>{true});
  EXPECT_TRUE(prompter.shown.empty());

  // A designer that changes nothing, or none at all, still marks the recipe modified.
  owner.dialogs.editWaveform = [](ILinkOwner&, TWaveformLink&) {};
  link.Edit();
  owner.dialogs.editWaveform = nullptr;
  // A null designer is skipped, yet the recipe is still marked modified.
  link.Edit();
  EXPECT_EQ(owner.modified, (std::vector<bool>{true, true, true}));
}

TEST_F(WaveformLink, RecalculateTakesDurationAndChargeFromTheWaveform) {
  TWaveformLink link(&owner);
  SetTrack(link.Waveform, apCurrent, {{0, 500}, {10, 500}, {10, -500}, {20, -500}});
  link.Waveform.Cycles = 3;
  link.Recalculate();
  // Last X 20 ms times 3 cycles is 60 ms, or 60000 microseconds.
  EXPECT_EQ(link.Duration, 60000);
  EXPECT_EQ(link.DurationLabel, SharedUtils::DurationToText(60000));
  EXPECT_FALSE(link.Charge.Valid);  // no rectifier

  owner.rectifier = &rectifier;
  link.Recalculate();
  EXPECT_TRUE(link.Charge.Valid);
  // A tolerance of 0 demands exactly the charge CalcCharge gives with the bound rectifier.
  EXPECT_NEAR(link.Charge.Qc, link.Waveform.CalcCharge(&rectifier).Qc, 0);

  link.HasDuration = false;
  link.Waveform.Cycles = 1;
  link.Recalculate();
  // With HasDuration false, Recalculate keeps the old 60000 instead of the 20000 one cycle would
  // give.
  EXPECT_EQ(link.Duration, 60000);
}

TEST_F(WaveformLink, UpdateStatusTakesItsLinesAndShowsWhatRemains) {
  struct Case {
    Lines in;
    TChainDuration design;
    bool forever;
    Lines left;
    std::string remains;
    std::optional<std::int64_t> elapsed;
    Lines chainRemains;
  };
  const std::int64_t second = 1000000;
  // Duration: and Total: lines are taken out and the others left. In the first case, 12 s used of
  // the element's 60 s leaves 48 s, Total 30 is reported as elapsed, and 100 - 30 leaves 70 s for
  // the chain. Unreadable numbers count as 0, but their lines still go. Without a design duration
  // nothing is reported to the window. With no Duration: line the remains label is empty.
  // Repeating forever reports Forever instead of a time.
  const Case cases[] = {
      {{"Qc:1.5", "Duration:12", "Total:30", "Q:7"},
       {true, 100 * second},
       false,
       {"Qc:1.5", "Q:7"},
       SharedUtils::DurationToText(48 * second),
       30,
       {SharedUtils::DurationToText(70 * second)}},
      {{"Duration:abc", "Total:x"},
       {true, 100 * second},
       false,
       {},
       SharedUtils::DurationToText(60 * second),
       0,
       {SharedUtils::DurationToText(100 * second)}},
      {{"Total:30", "Vin1:2"}, {false, 0}, false, {"Vin1:2"}, "", std::nullopt, {}},
      {{"Total:30"}, {true, 100 * second}, true, {}, "", 30, {"Forever"}},
  };
  for (const Case& c : cases) {
    RecordingOwner window;
    window.designDuration = c.design;
    window.repeatForever = c.forever;
    TWaveformLink link(&window);
    // The element's own duration, from which the Duration: value is subtracted.
    link.Duration = 60 * second;
    Lines lines = c.in;
    link.UpdateStatus(lines);
    EXPECT_EQ(lines, c.left);
    EXPECT_EQ(link.RemainsLabel, c.remains);
    EXPECT_EQ(window.elapsedSeconds, c.elapsed);
    EXPECT_EQ(window.chainRemains, c.chainRemains);
  }
}

TEST_F(WaveformLink, DeselectingClearsTheRemainingTime) {
  TWaveformLink link(&owner);
  link.RemainsLabel = "48s 0ms";
  link.SetSelected(true);
  EXPECT_EQ(link.RemainsLabel, "48s 0ms");
  // Only deselecting clears the label; selecting keeps it.
  link.SetSelected(false);
  EXPECT_EQ(link.RemainsLabel, "");
}

TEST_F(WaveformLink, CopyFromTakesTheWaveformOnlyFromAWaveformElement) {
  TWaveformLink source(&owner), copy(&owner);
  SetTrack(source.Waveform, apCurrent, {{0, 100}, {5, 100}});
  source.Waveform.Cycles = 9;
  source.SetDescription("Strike");
  // From another waveform element, both the waveform and the description are copied.
  copy.CopyFrom(source);
  EXPECT_TRUE(SameWaveform(copy.Waveform, source.Waveform));
  EXPECT_EQ(copy.Description, "Strike");

  TDeviceLink device(&owner);
  device.Art = "Serial device";
  TWaveformLink other(&owner);
  const TWaveform before = other.Waveform;
  // From a different element kind, the device's Art and description are taken and the waveform
  // stays untouched.
  other.CopyFrom(device);
  EXPECT_EQ(other.Art, "Serial device");
  EXPECT_EQ(other.Description, "Do nothing");
  EXPECT_TRUE(SameWaveform(other.Waveform, before));
}

TEST_F(WaveformLink, TextLinesOfASingleTrackElement) {
  TWaveformLink link(&owner);
  // Clear followed by InsertPoint leaves the voltage track empty, so only current Vertex lines are
  // written.
  link.Waveform.Clear();
  for (auto [x, y] : Points{{0, 500}, {10, 500}, {10, -500}, {20, -500}})
    link.Waveform.InsertPoint({x, y});
  const Lines expected = {"XScale=100",      "XUnit=ms",        "FuncType=Current",
                          "YScale=Full",     "Cycles=1",        "Precision=Pulse",
                          "GridStyle=Large", "GridEnable=TRUE", "ActiveParam=Current",
                          "Vertex=0,500",    "Vertex=10,500",   "Vertex=10,-500",
                          "Vertex=20,-500"};
  // Settings come first in a fixed order, then an ActiveParam line and one Vertex line per point
  // of the active track.
  EXPECT_EQ(SavedLines(link), expected);

  TWaveformLink read(&owner);
  LoadLines(read, expected);
  EXPECT_TRUE(SameWaveform(read.Waveform, link.Waveform));
}

TEST_F(WaveformLink, TwoTrackElementsWriteTheInactiveTrackFirst) {
  TWaveformLink link(&owner);
  link.Waveform.FuncType = ftCurrentVoltage;
  link.Waveform.ActiveParam = apCurrent;
  link.Waveform.XUnit = tuMicroseconds;
  link.Waveform.Precision = prRamp;
  link.Waveform.GridStyle = gsSmall;
  link.Waveform.GridEnable = false;
  link.Waveform.Cycles = 4;
  SetTrack(link.Waveform, apVoltage, {{0, 200}, {8, 200}});
  SetTrack(link.Waveform, apCurrent, {{0, 100}, {5, 100}});
  // The inactive voltage track comes first under its own ActiveParam line and the active track
  // last, so reading back ends on the right track.
  const Lines expected = {"XScale=100",      "XUnit=\xB5s",      "FuncType=CurrentVoltage",
                          "YScale=Full",     "Cycles=4",         "Precision=Ramp",
                          "GridStyle=Small", "GridEnable=FALSE", "ActiveParam=Voltage",
                          "Vertex=0,200",    "Vertex=8,200",     "ActiveParam=Current",
                          "Vertex=0,100",    "Vertex=5,100"};
  EXPECT_EQ(SavedLines(link), expected);
  // Saving switches tracks only while writing and restores the active one.
  EXPECT_EQ(link.Waveform.ActiveParam, apCurrent);

  TWaveformLink read(&owner);
  LoadLines(read, expected);
  EXPECT_TRUE(SameWaveform(read.Waveform, link.Waveform));
  EXPECT_EQ(read.Waveform.ActiveParam, apCurrent);
}

TEST_F(WaveformLink, FunctionLinesChooseTheTrackOfSingleTrackFunctionsOnly) {
  struct Case {
    const char* line;
    TActiveParam before;
    TActiveParam after;
  };
  const Case cases[] = {{"FuncType=Current", apVoltage, apCurrent},
                        {"FuncType=Voltage", apCurrent, apVoltage},
                        {"FuncType=Reference", apCurrent, apVoltage},
                        {"FuncType=CurrentVoltage", apVoltage, apVoltage},
                        {"FuncType=CurrentRef", apCurrent, apCurrent}};
  for (const Case& c : cases) {
    TWaveformLink link(&owner);
    link.Waveform.ActiveParam = c.before;
    link.LoadTextLine(c.line);
    // Single-track functions select the track they play, and two-track functions keep whatever was
    // active.
    EXPECT_EQ(link.Waveform.ActiveParam, c.after) << c.line;
  }
}

TEST_F(WaveformLink, ReadingKeepsAmplitudesFullScaleAndIgnoresOtherLines) {
  TWaveformLink link(&owner);
  link.Waveform.YScale = ysDecimal;
  const TWaveform before = [&] {
    TWaveform w;
    w.Assign(link.Waveform);
    w.YScale = ysFull;
    return w;
  }();
  // After these lines YScale is Full, though it was Decimal and a YScale=Decimal line was read;
  // the other lines leave the waveform unchanged.
  for (const char* line : {"YScale=Decimal", "Description=Strike", "xunit=s", "XUnit", "Art="})
    link.LoadTextLine(line);
  EXPECT_TRUE(SameWaveform(link.Waveform, before));
}

TEST_F(WaveformLink, OldFilesScalePointTimesByTheBlocksXScale) {
  struct Case {
    bool old;
    std::int32_t x;
  };
  for (const Case c : {Case{true, 50}, Case{false, 5}}) {
    // With the owner's old-point-time flag set, X 5 read after XScale=1000 becomes 50; without it,
    // X stays 5.
    owner.oldPointTimes = c.old;
    TWaveformLink link(&owner);
    LoadLines(link, {"XScale=1000", "Vertex=5,100"});
    EXPECT_EQ(Track(link.Waveform, apCurrent), (Points{{c.x, 100}}));
  }
}

TEST_F(WaveformLink, AFullTrackDropsFurtherVertices) {
  TWaveformLink link(&owner);
  Lines lines;
  // Lines for X 0 through 201: the track keeps 201 points, ending at X 200, and X 201 is dropped.
  for (int i = 0; i <= 201; ++i)
    lines.push_back("Vertex=" + std::to_string(i) + ",0");
  LoadLines(link, lines);
  ASSERT_EQ(link.Waveform.TrackHigh(apCurrent), 200);
  EXPECT_EQ(link.Waveform.CurrentPoints[200].X, 200);
  // Loading cleared the voltage track, and no line selected it.
  EXPECT_EQ(link.Waveform.TrackHigh(apVoltage), -1);
}

TEST_F(WaveformLink, DownloadLinesComeFromTheCompilerWithTheWindowsVocAndTheSetting) {
  rectifier.SysVersion = 3.09;
  rectifier.MaxRefc = 3000;
  owner.rectifier = &rectifier;
  owner.voc = 1200;
  TWaveformLink link(&owner);
  link.Waveform.FuncType = ftReference;
  link.Waveform.ActiveParam = apVoltage;
  SetTrack(link.Waveform, apVoltage, {{0, 0}, {10, 0}, {10, 800}, {20, 800}});
  for (bool useVoc : {true, false}) {
    // UseVoc is read at download time, so each pass is compared with the compiler given the same
    // flag and the window's voc of 1200.
    Options.UseVoc = useVoc;
    Lines lines = {"LoadLink"}, expected = {"LoadLink"};
    // The element appends after lines already present, so LoadLink stays first.
    link.AddDownloadLines(lines);
    WaveformCompiler::AddDownloadLines(link.Waveform, &rectifier, 1200, useVoc, expected);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(link.DownloadProblem(),
              WaveformCompiler::DownloadProblem(link.Waveform, &rectifier, 1200, useVoc));
  }
  EXPECT_EQ(link.DownloadLineCount(),
            WaveformCompiler::DownloadLineCount(link.Waveform, &rectifier));

  // An empty played track is a problem the download refuses on.
  link.Waveform.SetTrackHigh(apVoltage, -1);
  EXPECT_NE(link.DownloadProblem(), "");
}

TEST_F(WaveformLink, APreviewLeavesATwoTrackElementOnTheVoltageTrackItDrawsLast) {
  // Read with the current track written last, which leaves it active.
  const Lines file = {
      "FuncType=CurrentVoltage", "ActiveParam=Voltage", "Vertex=0,200", "Vertex=8,200",
      "ActiveParam=Current",     "Vertex=0,100",        "Vertex=5,100"};
  TWaveformLink link(&owner);
  LoadLines(link, file);
  ASSERT_EQ(link.Waveform.ActiveParam, apCurrent);
  rectifier.SysVersion = 3.09;
  owner.rectifier = &rectifier;
  Lines table;
  // Built while the current track is active, for comparison with the element's later output.
  WaveformCompiler::AddDownloadLines(link.Waveform, &rectifier, 0, false, table);

  BlankCanvas canvas;
  link.PaintPreview(canvas);
  // Painting a two-track element ends on the voltage track it drew last.
  EXPECT_EQ(link.Waveform.ActiveParam, apVoltage);
  // Saved, the voltage track now comes last.
  const Lines saved = SavedLines(link);
  EXPECT_EQ(Lines(saved.end() - 6, saved.end()),
            (Lines{"ActiveParam=Current", "Vertex=0,100", "Vertex=5,100", "ActiveParam=Voltage",
                   "Vertex=0,200", "Vertex=8,200"}));

  // Older firmware is sent the voltage points, and the track stays.
  rectifier.SysVersion = 3.08;
  Lines lines;
  link.AddDownloadLines(lines);
  // Version 3.08 sends eight leading lines, then 1, then X and Y for each point of the active
  // voltage track, 9 + 2 * 2 = 13 lines in all.
  EXPECT_EQ(Lines(lines.begin() + 8, lines.end()), (Lines{"1", "0", "200", "8", "200"}));
  EXPECT_EQ(link.DownloadLineCount(), 9 + 2 * 2);
  EXPECT_EQ(link.Waveform.ActiveParam, apVoltage);
  // Newer firmware is sent the same table whichever track is active; the table is built with the
  // current track active, which stays so.
  rectifier.SysVersion = 3.09;
  lines.clear();
  link.AddDownloadLines(lines);
  // At 3.09 the output matches the table built earlier with the current track active, and the
  // element ends on the current track.
  EXPECT_EQ(lines, table);
  EXPECT_EQ(link.Waveform.ActiveParam, apCurrent);
}

TEST_F(WaveformLink, ThePreviewAndTheDownloadLeaveTheTrackTheyWorkedOnActive) {
  struct Case {
    TFuncType function;
    TActiveParam afterPreview;  // from either track
    TActiveParam afterTable;    // from either track
  };
  // After the table, single-track functions end on the track they play whichever track was active
  // before, and two-track functions end on current.
  const Case cases[] = {{ftCurrent, apCurrent, apCurrent},
                        {ftVoltage, apVoltage, apVoltage},
                        {ftReference, apVoltage, apVoltage},
                        {ftCurrentVoltage, apVoltage, apCurrent},
                        {ftCurrentRef, apVoltage, apCurrent}};
  owner.rectifier = &rectifier;
  BlankCanvas canvas;
  for (const Case& c : cases) {
    for (TActiveParam before : {apVoltage, apCurrent}) {
      SCOPED_TRACE(testing::Message() << int(c.function) << " from " << int(before));
      TWaveformLink link(&owner);
      link.Waveform.FuncType = c.function;
      SetTrack(link.Waveform, apVoltage, {{0, 200}, {8, 200}});
      SetTrack(link.Waveform, apCurrent, {{0, 100}, {5, 100}});
      link.Waveform.ActiveParam = before;
      link.PaintPreview(canvas);
      // A single-track function's preview draws the active track and leaves it.
      EXPECT_EQ(link.Waveform.ActiveParam,
                TWaveform::UsesBothTracks(c.function) ? c.afterPreview : before);

      // The points for firmware up to 3.080001 leave the track as it is.
      Lines lines;
      // Both versions take the point-list path and keep the track, so the switch to the table lies
      // above 3.080001 and at or below 3.0801.
      for (double version : {3.08, 3.080001}) {
        rectifier.SysVersion = version;
        link.Waveform.ActiveParam = before;
        link.AddDownloadLines(lines);
        EXPECT_EQ(link.Waveform.ActiveParam, before);
      }
      rectifier.SysVersion = 3.0801;
      link.AddDownloadLines(lines);
      EXPECT_EQ(link.Waveform.ActiveParam, c.afterTable);
    }
  }
}

TEST_F(WaveformLink, ReadsNoBinaryRecord) {
  TWaveformLink link(&owner);
  std::istringstream empty;
  TBinaryRecordReader reader(empty);
  // Loading from an empty binary stream reads nothing and does not throw.
  EXPECT_NO_THROW(link.LoadFromBinary(reader));
}

}  // namespace
