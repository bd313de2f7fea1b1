// The previous binary recipe format, read from small hand-built files: every block in its place,
// the version limits, the element limit, the loops, unknown types and files cut short.
#include <gtest/gtest.h>

#include <cmath>

#include "recipe/file_filter.h"
#include "tests/recipe/recipe_window_fixture.h"
#include "tests/support/binary_bytes.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recipe_snapshot.h"

namespace {

using Version = std::array<std::uint8_t, 4>;
const Version Current = {3, 1, 0, 0};
const char* const ShortRead =
    "Error reading file\rRecipe file is propably an old version.\rTrying to convert file.";

class BinaryRecipeTest : public RecipeWindowTest {
 protected:
  // Rectifier 3 exists, so FullFile's rectifier number 3 resolves to a rectifier when loaded.
  BinaryRecipeTest() { AddRectifier(3); }

  std::string Path() const { return (folder / "old.vorn").string(); }

  // A window that has read the bytes as its recipe file.
  TMDIChild& Read(const std::string& bytes, bool expectRead = true) {
    WriteFileBytes(Path(), bytes);
    TMDIChild& w = NewWindow();
    // The prompter is cleared after the new window exists and before the load, so only this load's
    // messages and beeps are checked. expectRead is what LoadFromFile must return.
    prompter.shown.clear();
    prompter.beeps = 0;
    EXPECT_EQ(w.LoadFromFile(Path()), expectRead);
    return w;
  }

  // Four elements (a waveform, a serial device under its former name, the outputs, a serial
  // device) and a loop from the third back to the second.
  static std::string FullFile() {
    // The head carries rectifier number 3 and 4 elements. Each element is its type's name, then
    // its own fields, with its Names last.
    BinaryBytes file = BinaryBytes::RecipeHead(Current, "Nickel strike", "Ann", 3, 4);
    file.Text("Waveform").Names("Strike", "Bo", "strike.bmp");
    // Custom device is read as a serial device: number 7, the text inner, then a count of 2
    // commands, each in its own text.
    file.Text("Custom device").I32(7).Text("inner").U16(2).Text("PUMP 1").Text("RATE 20");
    file.Names("Pump on");
    // Eight bytes, one per output, read as the eight output states in order.
    file.Text("Immediate output").Text("unused").Raw(std::string("\x01\0\0\0\0\0\0\x01", 8));
    file.Names("Outs");
    file.Text("Serial device").I32(2).Text("").U16(0).Names("Idle");
    // Each loop triple is element, target, count: element 3 loops back to element 2 four times.
    return file.Tail({{3, 2, 4}}).str();
  }
};

TEST_F(BinaryRecipeTest, ValuesATextFileCannotHoldAreMadeValidOnceSoTheRecipeSavesAsItReads) {
  // Line breaks in names and a command, a byte order mark inside a name, an ohmic drop that is no
  // number.
  BinaryBytes file = BinaryBytes::RecipeHead(Current, "Nickel\r\nstrike", "Ann", 3, 2);
  file.Text("Serial device").I32(7).Text("").U16(2).Text("PUMP 1\r\nRATE 20\r").Text("GO");
  file.Names("Pump\non", "Bo\xEF\xBB\xBF", "a\rb.bmp");
  file.Text("Waveform").Names("\xEF\xBB\xBFStrike");
  // The tail gets an electrode name holding a line break, potential 241, and NaN as the ohmic
  // drop.
  TMDIChild& w = Read(file.Tail({}, "S\nCE", 241, std::nan("")).str());
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Warning");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompter.shown[0].text,
            "Values of the recipe file " + Path() +
                " that a recipe file cannot hold were changed:"
                "\rThe recipe's description: line breaks became blanks"
                "\rElement 1: a command holding line breaks became 2 commands"
                "\rElement 1's description: line breaks became blanks"
                "\rElement 1's picture file: line breaks became blanks"
                "\rThe reference electrode's name: line breaks became blanks"
                "\rThe ohmic drop: no number a recipe file can hold, now 0");
  const TRecipe& recipe = w.Recipe();
  // Each line-break character becomes one blank, so CR LF gives two blanks.
  EXPECT_EQ(recipe.Description, "Nickel  strike");
  const auto* pump = static_cast<const TDeviceLink*>(w.LinkAt(1));
  // The command holding CR LF and a trailing CR splits into two commands with no empty one; the
  // separate GO command follows.
  EXPECT_EQ(pump->CommandMemo, (std::vector<std::string>{"PUMP 1", "RATE 20", "GO"}));
  EXPECT_EQ(pump->Description, "Pump on");
  // Byte order marks inside a name are kept and are not reported.
  EXPECT_EQ(pump->Creator, "Bo\xEF\xBB\xBF");
  EXPECT_EQ(w.LinkAt(2)->Description, "\xEF\xBB\xBFStrike");
  EXPECT_EQ(recipe.RefElectrodeName, "S CE");
  EXPECT_EQ(recipe.Ohms, 0);

  // Saved as text and read again: the same recipe.
  const std::string read = RecipeSnapshot(recipe);
  const std::string text = (folder / "saved.vorn").string();
  // Because the values were mended, the text save succeeds, and reading it back gives the same
  // snapshot.
  ASSERT_TRUE(w.SaveToFile(text));
  TMDIChild& again = NewWindow();  // the first window goes
  ASSERT_TRUE(again.LoadFromFile(text));
  EXPECT_EQ(RecipeSnapshot(again.Recipe()), read);
}

TEST_F(BinaryRecipeTest, EveryBlockLandsInItsPlace) {
  TMDIChild& w = Read(FullFile());
  EXPECT_TRUE(prompter.shown.empty());
  const TRecipe& recipe = w.Recipe();
  EXPECT_EQ(recipe.Description, "Nickel strike");
  EXPECT_EQ(recipe.Creator, "Ann");
  EXPECT_EQ(recipe.RectifierNumber, 3);
  EXPECT_NE(recipe.Rectifier, nullptr);
  EXPECT_EQ(recipe.FileVersion, Current);

  ASSERT_EQ(recipe.LinkCount(), 4);
  std::vector<std::string> arts;
  for (const TStdLink* link = recipe.FirstLink(); link != nullptr; link = link->Next)
    arts.push_back(link->Art);
  // The Custom device element comes back as Serial device.
  EXPECT_EQ(arts, (std::vector<std::string>{"Waveform", "Serial device", "Immediate output",
                                            "Serial device"}));
  const TStdLink* strike = w.LinkAt(1);
  EXPECT_EQ(strike->Description, "Strike");
  EXPECT_EQ(strike->Creator, "Bo");
  EXPECT_EQ(strike->BitmapFileName, "strike.bmp");
  const auto* pump = static_cast<const TDeviceLink*>(w.LinkAt(2));
  EXPECT_EQ(pump->DeviceNumber, 7);
  EXPECT_EQ(pump->CommandMemo, (std::vector<std::string>{"PUMP 1", "RATE 20"}));
  EXPECT_EQ(pump->Description, "Pump on") << "the element block's own description comes last";
  const auto* outputs = static_cast<const TOutputLink*>(w.LinkAt(3));
  // The first and last of the eight bytes were set, so outputs 1 and 8 are on.
  EXPECT_EQ(outputs->States(), (TOutStates{true, false, false, false, false, false, false, true}));
  EXPECT_EQ(w.LinkAt(4)->Description, "Idle");

  EXPECT_EQ(w.LinkAt(3)->LoopTarget, w.LinkAt(2));
  EXPECT_EQ(w.LinkAt(3)->LoopCount, 4);
  // Values FullFile leaves to Tail's defaults.
  EXPECT_EQ(recipe.RefElectrodeName, "SCE");
  EXPECT_EQ(recipe.RefElectrodePotential, 241);
  EXPECT_EQ(recipe.Ohms, 0.125);
  EXPECT_TRUE(recipe.Compensate);
  EXPECT_EQ(recipe.DigitalCompensation, 7);
}

TEST_F(BinaryRecipeTest, OnlyVersionsFrom3_0_3_8To3_1_99_99AreRead) {
  const char* const obsolete = "Obsolete files are not supported, sorry!";
  const char* const tooNew = "File version is too new for this software.\rPlease get an update.";
  struct Case {
    Version version;
    const char* refusal;  // nullptr: read
  };
  const Case cases[] = {
      {{3, 0, 3, 8}, nullptr},  {{3, 1, 0, 0}, nullptr},        {{3, 1, 99, 99}, nullptr},
      {{3, 0, 3, 7}, obsolete}, {{2, 255, 255, 255}, obsolete}, {{3, 2, 0, 0}, tooNew},
      {{3, 1, 100, 0}, tooNew}, {{4, 0, 0, 0}, tooNew},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.version[0]) + "." + std::to_string(c.version[1]) + "." +
                 std::to_string(c.version[2]) + "." + std::to_string(c.version[3]));
    // A head with no elements and an empty tail, so only the version decides.
    Read(BinaryBytes::RecipeHead(c.version, "", "", 0, 0).Tail({}).str(), c.refusal == nullptr);
    if (c.refusal == nullptr) {
      EXPECT_TRUE(prompter.shown.empty());
      continue;
    }
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "File error");
    EXPECT_EQ(prompter.shown[0].text, c.refusal);
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Error);
    // Each refusal beeps once.
    EXPECT_EQ(prompter.beeps, 1);
  }
}

TEST_F(BinaryRecipeTest, AFileThatWouldMakeTheRecipeTooLargeIsRefusedBeforeAnyElement) {
  TMDIChild& w = NewWindow();
  // The open window's recipe already holds 50 elements.
  for (int i = 0; i < 50; ++i)
    AddStep(1);
  // Only a head claiming 60 elements, with no element bytes after it. 50 + 60 = 110 is over 100,
  // and the refusal must come before any element is read, or the missing bytes would give a read
  // error instead.
  WriteFileBytes(Path(), BinaryBytes::RecipeHead(Current, "", "", 0, 60).str());
  EXPECT_FALSE(TFileFilter(w.Recipe(), Path()).LoadFromFile());
  EXPECT_EQ(prompter.Texts(),
            std::vector<std::string>{"Opening the file " + Path() +
                                     " will make the\rrecipe too large. A maximum of 100 is "
                                     "allowed."});
  // The recipe keeps its 50 elements.
  EXPECT_EQ(w.Recipe().LinkCount(), 50);

  // Exactly 100 is allowed.
  BinaryBytes fifty = BinaryBytes::RecipeHead(Current, "", "", 0, 50);
  for (int i = 0; i < 50; ++i)
    fifty.Text("Waveform").Names("");
  WriteFileBytes(Path(), fifty.Tail({}).str());
  prompter.shown.clear();
  // The file's elements are added to the open recipe: 50 + 50 = 100, the limit itself.
  EXPECT_TRUE(TFileFilter(w.Recipe(), Path()).LoadFromFile());
  EXPECT_EQ(w.Recipe().LinkCount(), 100);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(BinaryRecipeTest, LoopsNamingNoElementOrBreakingTheChainsRulesAreSkipped) {
  BinaryBytes file = BinaryBytes::RecipeHead(Current, "", "", 0, 3);
  for (int i = 0; i < 3; ++i)
    file.Text("Waveform").Names("");
  // Each triple is element, target, count; of these only {3, 1, 2} is kept.
  TMDIChild& w = Read(file.Tail({{4, 1, 1},   // no fourth element
                                 {0, 0, 1},   // no element at 0
                                 {2, 2, 1},   // a loop onto itself
                                 {1, 2, 1},   // the target after the end
                                 {3, 1, 2},   // joined
                                 {2, 1, 5}})  // the first element already starts a loop
                          .str());
  // Skipped loops raise no message.
  EXPECT_TRUE(prompter.shown.empty());
  // Element 2 gets no loop from {2, 1, 5}, because element 1 already starts the loop read from {3,
  // 1, 2}.
  EXPECT_EQ(w.LinkAt(1)->LoopTarget, nullptr);
  EXPECT_EQ(w.LinkAt(2)->LoopTarget, nullptr);
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, w.LinkAt(1));
  EXPECT_EQ(w.LinkAt(3)->LoopCount, 2);
}

TEST_F(BinaryRecipeTest, AnUnregisteredTypeEndsTheLoadNamingTypeAndFile) {
  BinaryBytes file = BinaryBytes::RecipeHead(Current, "", "", 0, 2);
  file.Text("Waveform").Names("");
  // Forty zero bytes stand in the body position; the unknown type name ends the load before any of
  // it matters.
  file.Text("Plasma").Zeros(40).Names("");
  Read(file.Tail({}).str(), false);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "File error");
  EXPECT_EQ(prompter.shown[0].text, "Unknown element type \"Plasma\" in the file " + Path() + ".");
}

TEST_F(BinaryRecipeTest, AFileCutShortGivesOneMessageAndOpensOnlyWhenCutAfterTheElements) {
  const std::string full = FullFile();
  // The tail: loop count 2, one loop 6, the electrode 260, the ohmic drop 16.
  const std::size_t tail = full.size() - 2 - 6 - 260 - 16;
  struct Case {
    const char* where;
    std::size_t length;
    bool opens;
  };
  // In the commands case, 1024 is the waveform's type name and three names, four 256-byte text
  // blocks. After that come the device's type name, number, inner, command count, and 100 bytes
  // into the first command.
  const Case cases[] = {
      {"in the header block", 100, false},
      {"in the version", 258, false},
      {"in the element count", 775, false},
      {"in the serial device's commands", 776 + 1024 + 256 + 4 + 256 + 2 + 100, false},
      {"in the last element's names", tail - 10, false},
      {"in the loop count", tail + 1, false},
      {"in the loops", tail + 5, true},
      {"in the ohmic drop", full.size() - 10, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    TMDIChild& w = Read(full.substr(0, c.length), c.opens);
    // Cut before its version ends, it is no recipe of any version.
    const bool versioned = c.length >= 260;
    EXPECT_EQ(prompter.Texts(),
              std::vector<std::string>{versioned ? ShortRead : Path() + " is not a recipe file."});
    EXPECT_EQ(prompter.shown.at(0).caption, versioned ? "Error" : "File error");
    EXPECT_EQ(prompter.beeps, 1);
    // Cuts in the loops or the ohmic drop still open with all four elements; a cut in the loop
    // count does not.
    if (c.opens) {
      EXPECT_EQ(w.Recipe().LinkCount(), 4);
    }
  }

  // Cut in the ohmic drop: what came before it was read, the rest is a new recipe's.
  TMDIChild& w = Read(full.substr(0, full.size() - 10));
  EXPECT_EQ(w.Recipe().RefElectrodeName, "SCE");
  EXPECT_EQ(w.Recipe().RefElectrodePotential, 241);
  EXPECT_EQ(w.Recipe().Ohms, 0);
  EXPECT_EQ(w.LinkAt(3)->LoopTarget, w.LinkAt(2));
}

}  // namespace
