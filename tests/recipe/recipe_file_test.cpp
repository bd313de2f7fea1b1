// The recipe text file: what the writer puts down byte for byte, what the reader takes back, and
// what it does with files that are short, reordered, damaged or from elsewhere.
#include <gtest/gtest.h>

#include "recipe/file_filter.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/file_size_limit.h"

namespace {

// Adds CRLF after every line, the last one included. An empty last entry therefore ends the text
// with a blank line.
std::string Crlf(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines)
    text += std::string(line) + "\r\n";
  return text;
}

// The tail of a recipe with the window's default settings, from [RefElectrode] on.
const char* const DefaultTail[] = {"[RefElectrode]",
                                   "Name=(None)",
                                   "Potential=0",
                                   "Voc= 0.00000000000000E+0000",
                                   "",
                                   "[Ohmic drop]",
                                   "Ohms=0.000000",
                                   "Compensate=FALSE",
                                   "DigitalCompensation=0",
                                   "",
                                   "[Substrate]",
                                   "Area=1.00",
                                   "",
                                   "[XL]",
                                   "SampleInterval=2",
                                   "SampleMask=0",
                                   "",
                                   "[Scope]",
                                   "Channel=0",
                                   "TimeBase=0",
                                   "",
                                   "[Misc]",
                                   "RepeatForever=FALSE",
                                   ""};

// The given lines usually end in an empty entry, which puts a blank line between them and the
// tail's [RefElectrode].
std::string WithDefaultTail(std::initializer_list<const char*> lines) {
  std::string text = Crlf(lines);
  for (const char* line : DefaultTail)
    text += std::string(line) + "\r\n";
  return text;
}

// Every section the writer knows, with non-default values and in the writer's order, so reading
// and then saving must give these exact bytes. Element numbers are 1-based: Loop=3,1,4 makes
// element 3 loop back to element 1 four times.
const std::string FullRecipe = Crlf({"[Header]",
                                     "Application=Kestrum",
                                     "Version=3.1.1.0",
                                     "Description=Copper 5 \xB5m",
                                     "Creator=Ann",
                                     "",
                                     "[Link]",
                                     "Art=Waveform",
                                     "Description=Strike",
                                     "Creator=Bo",
                                     "BitmapFileName=",
                                     "XScale=100",
                                     "XUnit=\xB5s",
                                     "FuncType=Current",
                                     "YScale=Full",
                                     "Cycles=3",
                                     "Precision=Pulse",
                                     "GridStyle=Large",
                                     "GridEnable=TRUE",
                                     "ActiveParam=Current",
                                     "Vertex=0,500",
                                     "Vertex=250,500",
                                     "Vertex=250,-200",
                                     "Vertex=1000,-200",
                                     "",
                                     "[Link]",
                                     "Art=Serial device",
                                     "Description=Pump on",
                                     "Creator=",
                                     "BitmapFileName=",
                                     "DeviceNumber=0",
                                     "CommandMemo=PUMP 1",
                                     "CommandMemo=RATE 20",
                                     "",
                                     "[Link]",
                                     "Art=Immediate output",
                                     "Description=Do nothing",
                                     "Creator=",
                                     "BitmapFileName=",
                                     "OutBit0=TRUE",
                                     "OutBit1=FALSE",
                                     "OutBit2=FALSE",
                                     "OutBit3=FALSE",
                                     "OutBit4=FALSE",
                                     "OutBit5=FALSE",
                                     "OutBit6=FALSE",
                                     "OutBit7=TRUE",
                                     "",
                                     "[Loops]",
                                     "Loop=3,1,4",
                                     "",
                                     "[RefElectrode]",
                                     "Name=Ag/AgCl",
                                     "Potential=-45",
                                     "Voc= 2.22000000000000E+0002",
                                     "",
                                     "[Ohmic drop]",
                                     "Ohms=1.250000",
                                     "Compensate=TRUE",
                                     "DigitalCompensation=17",
                                     "",
                                     "[Rectifier]",
                                     "Number=3",
                                     "Asymmetrical=FALSE",
                                     "MaxUc=10",
                                     "MaxUa=10",
                                     "UUnit=V",
                                     "MaxIc=100",
                                     "MaxIa=100",
                                     "IUnit=A",
                                     "",
                                     "[Electrolyte]",
                                     "Number=2",
                                     "Metal=Ni",
                                     "Density=8.900",
                                     "AtomicWeight=58.690",
                                     "OxidationState=2",
                                     "Efficiency=95.0",
                                     "",
                                     "[Substrate]",
                                     "Area=12.50",
                                     "",
                                     "[XL]",
                                     "SampleInterval=1",
                                     "SampleMask=5",
                                     "",
                                     "[Scope]",
                                     "Channel=3",
                                     "TimeBase=4",
                                     "",
                                     "[Misc]",
                                     "RepeatForever=TRUE",
                                     ""});

// Rectifier 3 and electrolyte 2 exist in every test, so FullRecipe's numbers bind. The
// electrolyte's values match its [Electrolyte] section, so the saved section comes out byte for
// byte.
class RecipeFileTest : public RecipeWindowTest {
 protected:
  RecipeFileTest() {
    AddRectifier(3);
    TElectrolyte& nickel = AddElectrolyte(2, "Nickel");
    nickel.Metal = "Ni";
    nickel.Density = 8.9f;
    nickel.AtomicWeight = 58.69f;
    nickel.OxidationState = 2;
    nickel.Efficiency = 95;
  }

  std::string Path(const char* name) const { return (folder / name).string(); }

  // A new window that has read bytes from a file.
  TMDIChild& Read(const std::string& bytes, bool expectRead = true) {
    // Every read uses the same file name, so each read overwrites the previous input. expectRead
    // false lets a test check a refused file without a failure here.
    WriteFileBytes(Path("in.vorn"), bytes);
    // Each read gets its own new window, so nothing from an earlier read carries over.
    TMDIChild& w = NewWindow();
    EXPECT_EQ(w.LoadFromFile(Path("in.vorn")), expectRead);
    return w;
  }

  std::string Saved(TMDIChild& w) {
    // The saved file is read back as bytes, so comparisons include line ends and section order.
    EXPECT_TRUE(w.SaveToFile(Path("out.vorn")));
    return ReadFileBytes(Path("out.vorn"));
  }
};

// With the rectifiers deleted and no elements, nothing is bound and there are no element blocks.
// [Loops] is still written, with no lines.
TEST_F(RecipeFileTest, AnEmptyRecipeIsWrittenAsLaidOut) {
  tree.DeleteChildren(tree.RectifiersNode());
  TMDIChild& w = NewWindow();
  EXPECT_EQ(Saved(w), WithDefaultTail({"[Header]", "Application=Kestrum", "Version=3.1.1.0",
                                       "Description=", "Creator=", "", "[Loops]", ""}));
  EXPECT_EQ(host.messages, (std::vector<std::string>{"File saved succesfully"}));
  EXPECT_FALSE(w.Recipe().Modified);
  EXPECT_EQ(w.Recipe().FileName, "Not Valid Filename");
}

// The read shows no box and fills every field, and saving gives FullRecipe again, so nothing is
// lost, reordered or reformatted.
TEST_F(RecipeFileTest, AFullRecipeReadsBackAndSavesTheSameBytes) {
  TMDIChild& w = Read(FullRecipe);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(w.Recipe().Description, "Copper 5 \xB5m");
  EXPECT_EQ(w.Recipe().Creator, "Ann");
  EXPECT_EQ(w.Recipe().FileVersion, (std::array<std::uint8_t, 4>{3, 1, 1, 0}));
  EXPECT_FALSE(w.Recipe().OldPointTimes);
  ASSERT_EQ(w.Recipe().LinkCount(), 3);
  auto* waveform = dynamic_cast<TWaveformLink*>(w.LinkAt(1));
  ASSERT_NE(waveform, nullptr);
  EXPECT_EQ(waveform->Description, "Strike");
  EXPECT_EQ(waveform->Creator, "Bo");
  EXPECT_EQ(waveform->Waveform.XUnit, tuMicroseconds);
  // CurrentHigh is the index of the last current vertex: 4 vertices give 3. Index 2 is the third
  // vertex, (250,-200).
  EXPECT_EQ(waveform->Waveform.CurrentHigh, 3);
  EXPECT_EQ(waveform->Waveform.CurrentPoints[2].Y, -200);
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, w.LinkAt(1));
  EXPECT_EQ(w.LinkAt(3)->LoopCount, 4);
  EXPECT_EQ(w.Recipe().RefElectrodeName, "Ag/AgCl");
  EXPECT_EQ(w.Recipe().RefElectrodePotential, -45);
  EXPECT_EQ(w.Recipe().Voc, 222.0);
  EXPECT_EQ(w.Recipe().Ohms, 1.25);
  EXPECT_TRUE(w.Recipe().Compensate);
  EXPECT_EQ(w.Recipe().DigitalCompensation, 17);
  EXPECT_EQ(w.Recipe().RectifierNumber, 3);
  EXPECT_EQ(w.Recipe().ElectrolyteNumber, 2);
  EXPECT_EQ(w.Recipe().Area, 12.5f);
  EXPECT_EQ(w.Recipe().SampleInterval, 1);
  // Sample interval index 1 gives a timer interval of 10000.
  EXPECT_EQ(w.Shown.XLTimerInterval, 10000);
  EXPECT_EQ(w.Recipe().SampleMask, 5);
  EXPECT_EQ(w.Recipe().ScopeChannel, 3);
  EXPECT_EQ(w.Recipe().TimeBase, 4);
  // Time base 4 is shown as 5 s.
  EXPECT_EQ(w.Shown.TimeLabel, "5 s");
  EXPECT_TRUE(w.Recipe().RepeatForever);
  EXPECT_TRUE(w.Recipe().DesignDuration.Valid);  // totals from the recalculated elements

  EXPECT_EQ(Saved(w), FullRecipe);
}

TEST_F(RecipeFileTest, TheWriterKeepsEveryValueOnOneLineAndWritesOnlyBoundObjects) {
  tree.DeleteChildren(tree.RectifiersNode());
  TMDIChild& w = NewWindow();
  // Breaks inside a value become spaces so each value stays on one line: CRLF gives two spaces,
  // and a lone LF or CR gives one.
  w.Recipe().Description = "two\r\nlines";
  w.Recipe().Creator = "a\nb";
  TStdLink* link = w.Recipe().AddLink("Serial device", nullptr);
  link->SetDescription("memo\rtext");
  // No electrolyte 9 exists, and with the rectifiers deleted none is bound, so neither section is
  // written.
  w.Recipe().ElectrolyteNumber = 9;  // names no electrolyte
  const std::string saved = Saved(w);
  EXPECT_NE(saved.find("Description=two  lines\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Creator=a b\r\n"), std::string::npos);
  EXPECT_NE(saved.find("Description=memo text\r\n"), std::string::npos);
  EXPECT_EQ(saved.find("[Rectifier]"), std::string::npos);
  EXPECT_EQ(saved.find("[Electrolyte]"), std::string::npos);

  // Read back, the element keeps all its lines.
  TMDIChild& again = Read(saved);
  ASSERT_EQ(again.Recipe().LinkCount(), 1);
  EXPECT_EQ(again.LinkAt(1)->Description, "memo text");
}

TEST_F(RecipeFileTest, AFailedSaveLeavesThePreviousFileWhole) {
  TMDIChild& w = NewWindow();
  WriteFileBytes(Path("out.vorn"), "old");
  {
    // With the size limit the write fails partway; the file written before must still hold its old
    // bytes afterwards.
    FileSizeLimit limit(16);
    EXPECT_FALSE(w.SaveToFile(Path("out.vorn")));
  }
  // The limit is out of scope here, so this read is not affected by it.
  EXPECT_EQ(ReadFileBytes(Path("out.vorn")), "old");
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Error");
  EXPECT_EQ(prompter.shown[0].text, "Can't create file " + Path("out.vorn") + ".");
  // A failed save shows the error box and no success message.
  EXPECT_TRUE(host.messages.empty());

  // A folder that does not exist fails as well and adds a second box.
  EXPECT_FALSE(w.SaveToFile((folder / "missing" / "x.vorn").string()));
  EXPECT_EQ(prompter.shown.size(), 2u);
}

// Each input is too short, empty, or text not in the recipe layout, the bracketed header with
// nothing after it included. Each gives one File error box, one beep and a recipe with no
// elements.
TEST_F(RecipeFileTest, FilesThatAreNotTextRecipesAreReadInThePreviousBinaryFormat) {
  // Too short for the version bytes, or text where they belong (an Intel HEX file, a note): no
  // recipe of any version, one box, nothing opened.
  std::string hex;
  for (int line = 0; line < 20; ++line)
    hex += ":10000000214601360121470136007EFE09D2190140\r\n";
  std::string note = "Bath 3 was cleaned on Monday; the anodes go back on Friday.\n";
  // The note is doubled until it is at least 300 bytes, long enough that length alone cannot
  // refuse it.
  while (note.size() < 300)
    note += note;
  for (const std::string& bytes : {std::string("[header]\r\n\r\n"), std::string("\x01\x02"),
                                   std::string(), hex, note, std::string(300, '\0')}) {
    SCOPED_TRACE(bytes.substr(0, 20));
    prompter.shown.clear();
    prompter.beeps = 0;
    TMDIChild& w = Read(bytes, false);
    EXPECT_EQ(w.Recipe().LinkCount(), 0);
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "File error");
    EXPECT_EQ(prompter.shown[0].text, Path("in.vorn") + " is not a recipe file.");
    EXPECT_EQ(prompter.beeps, 1);
  }
  TMDIChild& w = NewWindow();
  // A missing file makes ReadTextFile give NotTextRecipe. The full load then reports that the file
  // cannot be opened.
  TFileFilter filter(w.Recipe(), Path("none.vorn"));
  EXPECT_EQ(filter.ReadTextFile(), TFileFilter::NotTextRecipe);
  prompter.shown.clear();
  EXPECT_FALSE(filter.LoadFromFile());
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Can't open file " + Path("none.vorn") + "."});
}

TEST_F(RecipeFileTest, LineEndsOrderAndOtherSectionsDoNotMatter) {
  std::string lf = FullRecipe;
  // Each pass removes the CR of the first CRLF left, until only LF line ends remain.
  for (std::size_t at; (at = lf.find("\r\n")) != std::string::npos;)
    lf.erase(at, 1);
  // An LF-only file behind a UTF-8 byte-order mark is read and saved back as FullRecipe's CRLF
  // bytes.
  EXPECT_EQ(Saved(Read("\xEF\xBB\xBF" + lf)), FullRecipe);

  // [Misc] and an unknown section first, [Loops] before the elements, [Header] last but one.
  const std::string reordered = Crlf({"[Header]",
                                      "Application=Kestrum",
                                      "",
                                      "[Misc]",
                                      "RepeatForever=TRUE",
                                      "",
                                      "[Comments]",
                                      "Number=1",
                                      "",
                                      "[Loops]",
                                      "Loop=2,1,3",
                                      "",
                                      "[Link]",
                                      "Art=Immediate output",
                                      "Description=First",
                                      "",
                                      "stray line",
                                      "[Link]",
                                      "Art=Immediate output",
                                      "",
                                      "[Header]",
                                      "Description=Late",
                                      "",
                                      "[Substrate]",
                                      "Area=4",
                                      ""});
  // [Header] appears twice and the later Description wins. The unknown [Comments] section and the
  // stray line between blocks are ignored, and [Loops] before the elements still applies once they
  // exist.
  TMDIChild& w = Read(reordered);
  EXPECT_TRUE(w.Recipe().RepeatForever);
  EXPECT_EQ(w.Recipe().Description, "Late");
  ASSERT_EQ(w.Recipe().LinkCount(), 2);
  EXPECT_EQ(w.LinkAt(1)->Description, "First");
  EXPECT_EQ(w.LinkAt(2)->Description, "Do nothing");  // a block without one keeps the default
  EXPECT_EQ(w.LinkAt(2)->LoopTarget, w.LinkAt(1));
  EXPECT_EQ(w.LinkAt(2)->LoopCount, 3);
  EXPECT_EQ(w.Recipe().Area, 4.0f);
  // With no Version line, the current version is assumed.
  EXPECT_EQ(w.Recipe().FileVersion, (std::array<std::uint8_t, 4>{3, 1, 1, 0}));  // none: current
}

// [Substrate] is not closed by a blank line, and the [Misc] header and its line are expected to be
// read as part of it, so RepeatForever stays false. [XL], after a blank line, is read normally.
TEST_F(RecipeFileTest, AnUnclosedSectionSwallowsTheNextOne) {
  TMDIChild& w = Read(Crlf({"[Header]", "", "[Substrate]", "Area=3", "[Misc]", "RepeatForever=TRUE",
                            "", "[XL]", "SampleMask=7", ""}));
  EXPECT_EQ(w.Recipe().Area, 3.0f);
  EXPECT_FALSE(w.Recipe().RepeatForever);
  EXPECT_EQ(w.Recipe().SampleMask, 7);
}

TEST_F(RecipeFileTest, OlderFilesReadPointTimesInTheirTimeBase) {
  struct Case {
    const char* version;
    bool old;
    std::int32_t x;
  };
  for (const Case& c : {Case{"Version=3.1.0.15", true, 500}, Case{"Version=3.1.0.16", false, 250},
                        Case{"Version=3.1.1.0", false, 250}, Case{"Version=3.0", true, 500},
                        Case{"Application=Kestrum", false, 250}}) {
    SCOPED_TRACE(c.version);
    TMDIChild& w = Read(
        Crlf({"[Header]", c.version, "", "[Link]", "Art=Waveform", "XScale=200", "FuncType=Current",
              "ActiveParam=Current", "Vertex=0,100", "Vertex=250,100", ""}));
    EXPECT_EQ(w.Recipe().OldPointTimes, c.old);
    auto* waveform = dynamic_cast<TWaveformLink*>(w.LinkAt(1));
    ASSERT_NE(waveform, nullptr);
    EXPECT_EQ(waveform->Waveform.CurrentPoints[1].X, c.x);
    // No voltage point in the file: the track keeps the one point a new element has.
    EXPECT_EQ(waveform->Waveform.VoltageHigh, 0);
    EXPECT_EQ(waveform->Waveform.VoltagePoints[0].Y, -1000);
  }
}

TEST_F(RecipeFileTest, LongTextsReadBackWhole) {
  const std::string long255(255 - 12, 'd');  // "Description=" and 243 more: a 255-character line
  TMDIChild& w = NewWindow();
  w.Recipe().Description = std::string(255, 'h');
  // The element's description is 255 characters, so its line with the key runs to 267, past 255,
  // and still reads back whole.
  w.Recipe().AddLink("Waveform", nullptr)->SetDescription(long255 + "0123456789AB");
  TMDIChild& again = Read(Saved(w));
  EXPECT_EQ(again.Recipe().Description, std::string(255, 'h'));
  ASSERT_EQ(again.Recipe().LinkCount(), 1);
  EXPECT_EQ(again.LinkAt(1)->Description, long255 + "0123456789AB");
  // The waveform saved with no added vertices reads back with a single current point, index 0.
  EXPECT_EQ(dynamic_cast<TWaveformLink*>(again.LinkAt(1))->Waveform.CurrentHigh, 0);

  // A longer value keeps its first 255 characters.
  TMDIChild& cut = Read(Crlf({"[Header]", ("Creator=" + std::string(300, 'c')).c_str(), ""}));
  EXPECT_EQ(cut.Recipe().Creator, std::string(255, 'c'));
}

// Loop=end,start,count is taken only when end comes after start, both name existing elements, and
// count is a number of 0 or more. Equal or reversed ends, element 0 or 4, a negative or
// non-numeric value, or a missing field drop the line.
TEST_F(RecipeFileTest, LoopLinesThatBreakTheChainsRulesAreSkipped) {
  struct Case {
    const char* line;
    bool applied;
  };
  for (const Case& c :
       {Case{"Loop=3,1,2", true}, Case{"Loop=3,1,0", true}, Case{"Loop=2,2,1", false},
        Case{"Loop=1,3,1", false}, Case{"Loop=4,1,1", false}, Case{"Loop=0,1,1", false},
        Case{"Loop=3,1,-1", false}, Case{"Loop=3,x,1", false}, Case{"Loop=3,1", false}}) {
    SCOPED_TRACE(c.line);
    TMDIChild& w = Read(Crlf({"[Header]", "", "[Link]", "Art=Immediate output", "", "[Link]",
                              "Art=Immediate output", "", "[Link]", "Art=Immediate output", "",
                              "[Loops]", c.line, ""}));
    ASSERT_EQ(w.Recipe().LinkCount(), 3);
    // Only element 3 is checked, so for every applied case it must be the one holding the loop
    // target.
    EXPECT_EQ(w.LinkAt(3)->LoopTarget != nullptr, c.applied);
  }
  // An element bounds one loop at most: the later line goes.
  TMDIChild& w = Read(Crlf({"[Header]", "", "[Link]", "Art=Immediate output", "", "[Link]",
                            "Art=Immediate output", "", "[Link]", "Art=Immediate output", "",
                            "[Loops]", "Loop=2,1,1", "Loop=3,2,1", "Loop=3,1,1", ""}));
  EXPECT_EQ(w.LinkAt(2)->LoopTarget, w.LinkAt(1));
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, nullptr);
  // Skipped loop lines show no box.
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(RecipeFileTest, AnElementOfUnknownTypeIsLeftOutWithItsLoopsAndNamed) {
  // The Plasma block is dropped and the elements after it renumber, so file blocks 3 and 4 become
  // elements 2 and 3.
  TMDIChild& w = Read(Crlf({"[Header]",
                            "",
                            "[Link]",
                            "Description=before Art",
                            "Art=Waveform",
                            "",
                            "[Link]",
                            "Art=Plasma",
                            "Description=Not mine",
                            "",
                            "[Link]",
                            "Art=Serial device",
                            "",
                            "[Link]",
                            "Art=Immediate output",
                            "Description=Last",
                            "",
                            "[Loops]",
                            "Loop=2,1,1",
                            "Loop=4,3,2",
                            ""}));
  ASSERT_EQ(w.Recipe().LinkCount(), 3);
  // The element exists only once Art is read, so a Description line above Art has nothing to go
  // to.
  EXPECT_EQ(w.LinkAt(1)->Description, "New waveform");  // lines before Art reach nothing
  EXPECT_EQ(w.LinkAt(2)->Art, "Serial device");
  EXPECT_EQ(w.LinkAt(2)->Description, "Do nothing");  // nothing of the unknown block
  EXPECT_EQ(w.LinkAt(3)->Description, "Last");
  EXPECT_EQ(w.LinkAt(1)->LoopTarget, nullptr);
  // Loop=2,1,1 touches the dropped block and goes. Loop=4,3,2 is renumbered to elements 3 and 2.
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, w.LinkAt(2));  // file blocks 4 and 3
  EXPECT_EQ(w.LinkAt(3)->LoopCount, 2);
  // A single warning lists the dropped element by its file number and type and counts the dropped
  // loops; the parts are joined with CR.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Warning");
  EXPECT_EQ(prompter.shown[0].text, "Parts of the recipe file " + Path("in.vorn") +
                                        " were left out:\rElement 2 of the unknown type "
                                        "\"Plasma\"\r1 loop joined to a left-out element");
}

TEST_F(RecipeFileTest, MalformedValuesStoreWhatTheReadersStore) {
  TMDIChild& w = Read(Crlf({"[Header]", "", "[Substrate]", "Area=-2", "", "[RefElectrode]",
                            "Voc=abc", "Potential=12x", "", "[Scope]", "Channel=300", "TimeBase=-1",
                            "", "[Rectifier]", "Number=77", "", "[XL]", "SampleInterval=9", ""}));
  EXPECT_EQ(w.Recipe().Area, 1.0f);                 // only positive areas are taken
  EXPECT_EQ(w.Recipe().Voc, 0.0);                   // a malformed double leaves the value
  EXPECT_EQ(w.Recipe().RefElectrodePotential, 12);  // the digits before the bad character
  // Channel keeps the low byte of 300, which is 44, and TimeBase -1 becomes 255.
  EXPECT_EQ(w.Recipe().ScopeChannel, 300 & 0xFF);
  EXPECT_EQ(w.Recipe().TimeBase, 0xFF);
  EXPECT_EQ(w.Recipe().RectifierNumber, 0);  // no such rectifier: none bound
  EXPECT_EQ(w.Recipe().SampleInterval, 9);
  // Interval 9 is stored but has no table entry, so the timer stays off.
  EXPECT_FALSE(w.Shown.XLTimerEnabled);
}

// Once an out-of-table interval has stopped sampling, a later valid index in the same read is
// stored and sets the interval, but the timer stays off.
TEST_F(RecipeFileTest, AnIntervalOutsideTheTableStopsSamplingForTheRestOfTheRead) {
  TMDIChild& w = Read(
      Crlf({"[Header]", "", "[XL]", "SampleInterval=9", "SampleInterval=1", "SampleMask=0", ""}));
  EXPECT_EQ(w.Recipe().SampleInterval, 1);
  EXPECT_EQ(w.Shown.XLTimerInterval, 10000);
  EXPECT_FALSE(w.Shown.XLTimerEnabled);  // a later valid index does not start it again
}

}  // namespace
