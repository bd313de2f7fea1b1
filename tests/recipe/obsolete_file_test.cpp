// Obsolete experiment files (".exp") converted into text recipes: the waveform items as
// elements, the other items left out with their loops, the version warning, and files that are
// too large, cut short, or would replace a recipe the user keeps.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>

#include "recipe/file_filter_unit.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recipe_snapshot.h"

namespace {

namespace fs = std::filesystem;

// A point as the old payload stores it: two 32-bit integers, x then y, so each point takes 8
// bytes.
struct OldPoint {
  std::int32_t x;
  std::int32_t y;
};

// A waveform item's 1636-byte payload.
std::string WaveformPayload(std::uint16_t xScale, std::uint8_t yScale, std::uint16_t cycles,
                            std::uint8_t precision, const std::vector<OldPoint>& points,
                            std::uint16_t count) {
  BinaryBytes payload;
  // Field offsets are x scale at 0, y scale at 12, cycles at 14, point count at 16 and precision
  // at 20. The point count is written apart from the points, so a test can claim more points than
  // it supplies.
  payload.U16(xScale).Zeros(10).U8(yScale).Zeros(1).U16(cycles).U16(count).Zeros(2).U8(precision);
  // The points start at offset 32, since 2+10+1+1+2+2+2+1+11 bytes come before them.
  payload.Zeros(3 + 8);  // up to the first point at 24 + 8
  for (const OldPoint& point : points)
    payload.I32(point.x).I32(point.y);
  std::string bytes = payload.str();
  // Padding with zero bytes to 1636 keeps every waveform item the same length, whatever number of
  // points is given.
  bytes.resize(1636, '\0');
  return bytes;
}

// The head of an experiment file: header, version, names and the item count.
BinaryBytes ExpHead(double version, std::uint16_t items) {
  BinaryBytes file;
  // The head holds the 9 header bytes, an 8-byte double version, the description and creator
  // texts, and a 16-bit item count; the cut-short cases count on these sizes.
  file.Raw("KESTRUMEX").Double(version).Text("Old bath").Text("Eve").U16(items);
  return file;
}

// What follows the items: the loops, the electrode, the ohmic drop, a spare byte and the
// process parameters.
BinaryBytes& ExpTail(BinaryBytes& file, std::initializer_list<std::array<std::uint16_t, 3>> loops) {
  // Going by the first test's expectations, Tail writes the loop list, electrode name, electrode
  // potential, ohmic drop, compensation flag and digital compensation; the 364 zero bytes after
  // the spare byte stand for the process parameters.
  file.Tail(loops, "Ag", 200, 0.5, true, 3);
  return file.Zeros(1).Zeros(364);
}

// This is expected as the only message for every file cut short, wherever the cut falls.
const char* const ShortRead =
    "Error reading file\rExperiment file is propably an old version.\rTrying to convert file.";

class ObsoleteFileTest : public RecipeWindowTest {
 protected:
  // Both paths sit in the fixture's folder; the converter names its output after the input with
  // the ".vorn" extension, as the first test checks.
  std::string Exp() const { return (folder / "bath.exp").string(); }
  std::string Converted() const { return (folder / "bath.vorn").string(); }

  // Writes the experiment file and converts it.
  bool Convert(const std::string& bytes) {
    // The prompter's record and beep count are cleared before converting, so each call's messages
    // are checked on their own.
    WriteFileBytes(Exp(), bytes);
    prompter.shown.clear();
    prompter.beeps = 0;
    return FileFilterUnit::ConvertObsoleteFile(Exp());
  }
  // A window that has read the converted file.
  TMDIChild& ReadConverted() {
    // The helper uses EXPECT rather than ASSERT because it returns a reference; a failed read
    // still yields the window.
    TMDIChild& w = NewWindow();
    EXPECT_TRUE(w.LoadFromFile(Converted()));
    return w;
  }
  // One waveform item of the points given.
  static std::string OneWaveform(double version, std::uint8_t yScale = 0,
                                 std::uint8_t precision = 1) {
    // Kind byte 0 marks a waveform item; it is followed by x scale 200, five cycles and two
    // points, then the item's description, creator and bitmap names.
    BinaryBytes file = ExpHead(version, 1);
    file.U8(0).Raw(WaveformPayload(200, yScale, 5, precision, {{10, 500}, {20, -300}}, 2));
    file.Names("Pulse", "Bo", "p.bmp");
    return ExpTail(file, {}).str();
  }
};

TEST_F(ObsoleteFileTest, AWaveformItemBecomesAWaveformElementOfATextRecipe) {
  ASSERT_TRUE(Convert(OneWaveform(2.26)));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(FileFilterUnit::ConvertedFileName(Exp()), Converted());
  // rfind at position 0 tests that the file starts with the section header, so the output is a
  // text recipe.
  EXPECT_EQ(ReadFileBytes(Converted()).rfind("[Header]\r\n", 0), 0u);

  TMDIChild& w = ReadConverted();
  EXPECT_TRUE(prompter.shown.empty());
  const TRecipe& recipe = w.Recipe();
  EXPECT_EQ(recipe.Description, "Old bath");
  EXPECT_EQ(recipe.Creator, "Eve");
  // No rectifier is bound in a converted recipe.
  EXPECT_EQ(recipe.RectifierNumber, 0);
  EXPECT_EQ(recipe.RefElectrodeName, "Ag");
  EXPECT_EQ(recipe.RefElectrodePotential, 200);
  EXPECT_EQ(recipe.Ohms, 0.5);
  EXPECT_TRUE(recipe.Compensate);
  EXPECT_EQ(recipe.DigitalCompensation, 3);
  ASSERT_EQ(recipe.LinkCount(), 1);
  const auto& link = *static_cast<const TWaveformLink*>(w.LinkAt(1));
  EXPECT_EQ(link.Description, "Pulse");
  EXPECT_EQ(link.Creator, "Bo");
  EXPECT_EQ(link.BitmapFileName, "p.bmp");
  const TWaveform& wave = link.Waveform;
  EXPECT_EQ(wave.XScale, 200);
  EXPECT_EQ(wave.XUnit, tuMilliseconds);
  EXPECT_EQ(wave.FuncType, ftCurrent);
  EXPECT_NE(ReadFileBytes(Converted()).find("\r\nYScale=Full\r\n"), std::string::npos);
  EXPECT_EQ(wave.Cycles, 5);
  EXPECT_EQ(wave.Precision, prRamp);
  EXPECT_EQ(wave.GridStyle, gsLarge);
  EXPECT_TRUE(wave.GridEnable);
  // TrackHigh is the highest index: the file's two points follow a point at {0, 0}, so the track
  // holds three.
  ASSERT_EQ(wave.TrackHigh(apCurrent), 2);
  const TWaveformPoints& points = wave.TrackPoints(apCurrent);
  EXPECT_TRUE(TWaveform::PointsEqual(points[0], {0, 0}));
  EXPECT_TRUE(TWaveform::PointsEqual(points[1], {10, 500}));
  EXPECT_TRUE(TWaveform::PointsEqual(points[2], {20, -300}));

  // Values outside their tables take the first one.
  fs::remove(Converted());
  // Here y scale 9 and precision 7 lie outside their tables.
  ASSERT_TRUE(Convert(OneWaveform(2.26, 9, 7)));
  EXPECT_NE(ReadFileBytes(Converted()).find("\r\nYScale=Full\r\n"), std::string::npos);
  const TWaveform& first = static_cast<const TWaveformLink*>(ReadConverted().LinkAt(1))->Waveform;
  EXPECT_EQ(first.Precision, prPulse);
}

TEST_F(ObsoleteFileTest, ValuesARecipeFileCannotHoldAreMadeValidOnceSoTheFileReadsBackAsWritten) {
  // Amplitudes at one tenth, points out of time order, a line break in a name, an ohmic drop
  // that is no number.
  BinaryBytes file = ExpHead(2.3, 1);
  // A y scale of 1 gives amplitudes at one tenth; the three points are out of time order, with two
  // of them at time 10.
  file.U8(0).Raw(WaveformPayload(200, 1, 5, 0, {{20, -305}, {10, 505}, {10, 250}}, 3));
  file.Names("Pulse\r\nA", "Bo", "p.bmp");
  // Tail is written directly because ExpTail fixes the ohmic drop at 0.5; here the drop is
  // infinity.
  file.Tail({}, "Ag", 200, std::numeric_limits<double>::infinity(), true, 3).Zeros(1).Zeros(364);
  ASSERT_TRUE(Convert(file.str()));
  // All four changes come in one warning, one line each after the file's name.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Warning");
  EXPECT_EQ(prompter.shown[0].text,
            "Values of the experiment file " + Exp() +
                " that a recipe file cannot hold were changed:"
                "\rElement 1: its amplitudes at one tenth became a tenth of full scale"
                "\rElement 1: its points were put in time order"
                "\rElement 1's description: line breaks became blanks"
                "\rThe ohmic drop: no number a recipe file can hold, now 0");

  // The converted file is exactly what the program writes for the recipe it reads back.
  TMDIChild& w = ReadConverted();
  const TWaveform& wave = static_cast<const TWaveformLink*>(w.LinkAt(1))->Waveform;
  EXPECT_EQ(wave.YScale, ysFull);
  ASSERT_EQ(wave.TrackHigh(apCurrent), 3);
  const TWaveformPoints& points = wave.TrackPoints(apCurrent);
  // Sorting by time is stable: the two points at 10 keep their file order, 505 before 250, and
  // each amplitude is divided by ten.
  EXPECT_TRUE(TWaveform::PointsEqual(points[0], {0, 0}));
  EXPECT_TRUE(TWaveform::PointsEqual(points[1], {10, 50}));  // 50.5 to even
  EXPECT_TRUE(TWaveform::PointsEqual(points[2], {10, 25}));
  EXPECT_TRUE(TWaveform::PointsEqual(points[3], {20, -30}));  // -30.5 to even
  EXPECT_EQ(w.LinkAt(1)->Description, "Pulse  A");
  EXPECT_EQ(w.Recipe().Ohms, 0);
  const std::string read = RecipeSnapshot(w.Recipe());
  const std::string saved = (folder / "saved.vorn").string();
  ASSERT_TRUE(w.SaveToFile(saved));
  // Byte equality with a fresh save shows the converter wrote the values already made valid, so a
  // later save changes nothing.
  EXPECT_EQ(ReadFileBytes(saved), ReadFileBytes(Converted()));
  TMDIChild& again = NewWindow();  // the first window goes
  ASSERT_TRUE(again.LoadFromFile(saved));
  EXPECT_EQ(RecipeSnapshot(again.Recipe()), read);
}

TEST_F(ObsoleteFileTest, AConvertedRecipeSamplesAndShowsTheScopeAsANewWindowDoes) {
  const TRecipe& fresh = NewWindow().Recipe();
  // The sampling and scope values of a new window, taken before any conversion, are what the
  // converted recipe must match.
  const std::array<int, 4> newWindow = {fresh.SampleInterval, fresh.SampleMask, fresh.ScopeChannel,
                                        fresh.TimeBase};
  ASSERT_TRUE(Convert(OneWaveform(2.3)));
  const std::string bytes = ReadFileBytes(Converted());
  EXPECT_NE(bytes.find("[XL]\r\nSampleInterval=2\r\nSampleMask=0\r\n"), std::string::npos);
  EXPECT_NE(bytes.find("[Scope]\r\nChannel=0\r\nTimeBase=0\r\n"), std::string::npos);

  TMDIChild& w = ReadConverted();
  const TRecipe& read = w.Recipe();
  EXPECT_EQ(
      (std::array<int, 4>{read.SampleInterval, read.SampleMask, read.ScopeChannel, read.TimeBase}),
      newWindow);
  EXPECT_EQ(w.Shown.XLTimerInterval, 60000);  // a row a minute
}

TEST_F(ObsoleteFileTest, FilesBefore2_26AreConvertedAfterAWarning) {
  for (double version : {2.25, 2.26, 1.0, 2.3}) {
    SCOPED_TRACE(version);
    // The output is removed each round so that no replace question comes up.
    fs::remove(Converted());
    ASSERT_TRUE(Convert(OneWaveform(version)));
    // Comparing with 2.255 splits 2.25 from 2.26 without testing doubles for equality; 2.25 and
    // 1.0 take the warning branch.
    if (version < 2.255) {
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].text,
                "Obsolete Kestrum file.\rTrying to convert file (no guarantee).");
      EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Information);
      // A single beep goes with the warning.
      EXPECT_EQ(prompter.beeps, 1);
    } else {
      EXPECT_TRUE(prompter.shown.empty());
    }
    EXPECT_EQ(ReadConverted().Recipe().LinkCount(), 1);
  }
}

TEST_F(ObsoleteFileTest, ItemsOtherThanWaveformsAreLeftOutWithTheLoopsJoinedToThem) {
  // There are six items: waveforms A, B and C at items 1, 3 and 5, with kinds 3, 9 and 6 between
  // them. Kinds 3 and 6 carry 2 and 16 bytes, and kind 9 carries none.
  BinaryBytes file = ExpHead(2.3, 6);
  const std::string pulse = WaveformPayload(100, 0, 1, 0, {{10, 100}}, 1);
  file.U8(0).Raw(pulse).Names("A");
  file.U8(3).Zeros(2).Names("kind 3");
  file.U8(0).Raw(pulse).Names("B");
  file.U8(9).Names("unknown kind");
  file.U8(0).Raw(pulse).Names("C");
  file.U8(6).Zeros(16).Names("kind 6");
  // Read against the expectations, each triple is a loop's end item, target item and count. The
  // loop from item 3 to item 1 joins B to A with count 2. The loops 5 to 4 and 6 to 5 touch an
  // item left out, so they are dropped.
  ExpTail(file, {{3, 1, 2}, {5, 4, 1}, {6, 5, 1}});
  ASSERT_TRUE(Convert(file.str()));
  // The three items left out are counted in one message.
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"3 items of the experiment file " + Exp() +
                                     " could not be converted: only waveforms have elements in a "
                                     "recipe."});

  TMDIChild& w = ReadConverted();
  ASSERT_EQ(w.Recipe().LinkCount(), 3);
  EXPECT_EQ(w.LinkAt(1)->Description, "A");
  EXPECT_EQ(w.LinkAt(2)->Description, "B");
  EXPECT_EQ(w.LinkAt(3)->Description, "C");
  EXPECT_EQ(w.LinkAt(2)->LoopTarget, w.LinkAt(1)) << "the loop follows its elements";
  EXPECT_EQ(w.LinkAt(2)->LoopCount, 2);
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, nullptr);
}

TEST_F(ObsoleteFileTest, AWaveformOfMoreThan200PointsIsNotConverted) {
  BinaryBytes file = ExpHead(2.3, 1);
  // The count field says 201 while no points are written, so the refusal rests on the count alone.
  file.U8(0).Raw(WaveformPayload(100, 0, 1, 0, {}, 201)).Names("");
  EXPECT_FALSE(Convert(ExpTail(file, {}).str()));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "The experiment file " + Exp() +
                                        " holds a waveform of 201 points.\rAt most 200 can be "
                                        "converted; the file was not converted.");
  // On refusal nothing is written.
  EXPECT_FALSE(fs::exists(Converted()));
}

TEST_F(ObsoleteFileTest, AnExistingRecipeIsReplacedOnlyWhenTheUserAgrees) {
  // A file already at the output path stands for a recipe the user keeps.
  WriteFileBytes(Converted(), "kept");
  prompter.Answer(mbNo);
  EXPECT_FALSE(Convert(OneWaveform(2.3)));
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, Converted() + " already exists.\rDo you want to replace it?");
  // Yes and No are offered, with No as the default.
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbYes | mbNo});
  EXPECT_EQ(prompter.shown[0].defaultButton, unsigned{mbNo});
  // After No, the old content is untouched.
  EXPECT_EQ(ReadFileBytes(Converted()), "kept");

  prompter.Answer(mbYes);
  EXPECT_TRUE(Convert(OneWaveform(2.3)));
  EXPECT_EQ(ReadConverted().Recipe().LinkCount(), 1);
}

TEST_F(ObsoleteFileTest, AFileCutShortGivesOneMessageAndIsWrittenOnlyWhenCutAfterTheItems) {
  const std::string full = OneWaveform(2.3);
  // tail is the offset where the bytes after the item begin. It takes off the end the spare byte,
  // the 364 process-parameter bytes and the 16 + 260 + 2 bytes the test counts for Tail with no
  // loops.
  const std::size_t tail = full.size() - 1 - 364 - 16 - 260 - 2;
  struct Case {
    const char* where;
    std::size_t length;
    bool written;
  };
  // Length 5 ends inside the 9 header bytes, and 12 ends three bytes into the 8-byte version. The
  // third case reaches 40 bytes into the waveform payload, past the first point at 32 to 39 but
  // short of the second. tail - 1 stops one byte before the item ends, and only the last two cuts
  // fall after the items.
  const Case cases[] = {
      {"in the header", 5, false},
      {"in the version", 12, false},
      {"in the waveform's points", 9 + 8 + 512 + 2 + 1 + 40, false},
      {"in the item's names", tail - 1, false},
      {"in the electrode", tail + 2 + 100, true},
      {"in the process parameters", full.size() - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    fs::remove(Converted());
    // The return value tells whether a recipe was written.
    EXPECT_EQ(Convert(full.substr(0, c.length)), c.written);
    EXPECT_EQ(prompter.Texts(), std::vector<std::string>{ShortRead});
    EXPECT_EQ(fs::exists(Converted()), c.written);
  }
}

TEST_F(ObsoleteFileTest, FilesThatCannotBeReadOrWrittenAreNamed) {
  // A missing input gives one message naming it.
  EXPECT_FALSE(FileFilterUnit::ConvertObsoleteFile((folder / "none.exp").string()));
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Can't open file " + (folder / "none.exp").string() + "."});

  // A folder stands where the recipe would go.
  fs::create_directory(Converted());
  // Yes answers the replace question that the folder raises, which is why the cannot-create
  // message comes second.
  prompter.Answer(mbYes);
  EXPECT_FALSE(Convert(OneWaveform(2.3)));
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].text, "Can't create file " + Converted() + ".");
  // The folder is left in place.
  EXPECT_TRUE(fs::is_directory(Converted()));
}

}  // namespace
