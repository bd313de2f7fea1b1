// Recipe files stored in the rectifier, and its reported block.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/emulator/line_fixture.h"

namespace {

using Lines = std::vector<std::string>;

// rfind with position 0 is a prefix test, so this returns the first line starting with key. It
// returns "(none)" when no line does, giving a readable value in a failed comparison.
std::string Find(const Lines& lines, const std::string& key) {
  for (const std::string& line : lines)
    if (line.rfind(key, 0) == 0)
      return line;
  return "(none)";
}

}  // namespace

TEST(StoredFile, PutFileIsAcknowledgedLineByLineAndComesBackWhole) {
  // CAL.DAT is preset in the unit's directory, so Dir and Format can be seen to treat it apart
  // from the stored recipe.
  LineFixture fixture({With({{"dir", "CAL.DAT"}})});
  // The first file line is the recipe's path, and Dir later lists the file under it.
  Lines file = {"C:\\recipes\\nickel.vorn"};
  // 1200 body lines follow the path, and every seventh one (i = 0, 7, 14, ...) is empty. This
  // checks that empty lines are stored and acknowledged too.
  for (int i = 0; i < 1200; ++i)
    file.push_back(i % 7 == 0 ? "" : "Line " + std::to_string(i));
  file[5] = "*1";  // a file line "Run", as quick commands send it

  EXPECT_EQ(fixture.Send({"PutFile"}), Lines{"Ok"});
  // Each line, empty ones included, draws one Ok, so 1201 lines give 1201 replies.
  Lines acks = fixture.Send(file);
  EXPECT_EQ(acks.size(), file.size());
  EXPECT_TRUE(std::all_of(acks.begin(), acks.end(), [](const auto& l) { return l == "Ok"; }));
  EXPECT_EQ(fixture.Send({"\x1A"}), Lines{});  // the end mark is not answered

  Lines expected = file;
  // The stored quick number comes back as its command name, and EndOfInfo closes the file.
  expected[5] = "Run";
  expected.push_back("EndOfInfo");
  EXPECT_EQ(fixture.Send({"GetFile", "1"}), expected);
  EXPECT_EQ(fixture.Send({"Dir"}), (Lines{"C:\\recipes\\nickel.vorn", "CAL.DAT", "EndOfInfo"}));
  // Storing a recipe marks an experiment present but arms no chain: the state stays Passive.
  EXPECT_EQ(fixture.Send({"IsExpPresent"}), Lines{"Yes"});
  EXPECT_EQ(fixture.Send({"RunStatus"}), Lines{"Passive"});

  // Format removes the stored recipe but keeps CAL.DAT. Afterwards GetFile 1 gives only EndOfInfo.
  fixture.Send({"Format"});
  EXPECT_EQ(fixture.Send({"IsExpPresent", "GetFile", "1"}), (Lines{"No", "EndOfInfo"}));
  EXPECT_EQ(fixture.Send({"Dir"}), (Lines{"CAL.DAT", "EndOfInfo"}));
}

TEST(FlashBlock, NumericFormIsTheDefaultAnswer) {
  // The vin option adds a "Vin3:Temperature;C" line; its last field does not appear in the block.
  // The flash option adds the "peControlSignals" line. Every other line is the block's default,
  // with all numbers in numeric form.
  LineFixture fixture({With({{"vin", "3,Temperature,C,21.5"}, {"flash", "peControlSignals"}})});
  EXPECT_EQ(fixture.Send({"GetRectifierInfo"}), (Lines{"FlashCycle:1",
                                                       "SerialNumber:KR-000001",
                                                       "MaxIc:100",
                                                       "MaxIa:100",
                                                       "IUnit:A",
                                                       "MaxUc:10",
                                                       "MaxUa:10",
                                                       "UUnit:V",
                                                       "MaxRefc:2000",
                                                       "MaxRefa:2000",
                                                       "RefUnit:mV",
                                                       "Symmetrical",
                                                       "peControlSignals",
                                                       "Polarity:1",
                                                       "EndModeOptions:15",
                                                       "ControlModeOptions:15",
                                                       "MinTimeScaleValue:1",
                                                       "MinTimeScaleUnit:1",
                                                       "ReversePause:1",
                                                       "Applications:Pulse plating",
                                                       "Manufacturer:Kestrum",
                                                       "DacType:AD7237",
                                                       "QMeter",
                                                       "QRes:-3",
                                                       "Vin3:Temperature;C",
                                                       "Scope",
                                                       "EndOfInfo"}));
}

TEST(FlashBlock, TextFormNamesPolarityModesAndUnit) {
  // In text form the same defaults read differently: polarity 1 becomes Bipolar, the end modes 5
  // become "[Remote,Idle]", and time unit 0 is shown by its symbol. Modes set as a name list come
  // back as that list.
  LineFixture fixture({With({{"info-form", "text"},
                             {"flash", "ControlModeOptions=[Current,Voltage]"},
                             {"flash", "MinTimeScaleUnit=0"},
                             {"flash", "EndModeOptions=5"}})});
  Lines info = fixture.Send({"GetRectifierInfo"});
  EXPECT_EQ(Find(info, "Polarity:"), "Polarity:Bipolar");
  EXPECT_EQ(Find(info, "EndModeOptions:"), "EndModeOptions:[Remote,Idle]");
  EXPECT_EQ(Find(info, "ControlModeOptions:"), "ControlModeOptions:[Current,Voltage]");
  EXPECT_EQ(Find(info, "MinTimeScaleUnit:"), "MinTimeScaleUnit:\xB5s");
}

TEST(FlashBlock, WriteFlashDataTakesStagedValuesAllOrNothing) {
  // One staged write: the Set commands sent, the reply WriteFlashData must give, and three block
  // lines afterwards.
  struct Case {
    Lines staged;
    const char* reply;
    const char* controlModes;
    const char* maxIc;
    // A trailing comma and an empty list are accepted, and a plain number is taken as is. One bad
    // value anywhere, such as the mode name Power, 12.5, polarity 2 or -1, refuses the whole
    // write. The MaxIc 20 staged beside it is lost with it.
    const char* flashCycle;
  } cases[] = {
      {{"SetControlModeOptions", "[Current,Voltage,]", "SetMaxIc", "20"},
       "Ok",
       "ControlModeOptions:3",
       "MaxIc:20",
       "FlashCycle:2"},
      {{"SetControlModeOptions", "[]"}, "Ok", "ControlModeOptions:0", "MaxIc:100", "FlashCycle:2"},
      {{"SetControlModeOptions", "5"}, "Ok", "ControlModeOptions:5", "MaxIc:100", "FlashCycle:2"},
      {{"SetMaxIc", "20", "SetControlModeOptions", "[Current,Power]"},
       "Error",
       "ControlModeOptions:15",
       "MaxIc:100",
       "FlashCycle:1"},
      {{"SetMaxIc", "12.5"}, "Error", "ControlModeOptions:15", "MaxIc:100", "FlashCycle:1"},
      {{"SetPolarity", "2"}, "Error", "ControlModeOptions:15", "MaxIc:100", "FlashCycle:1"},
      {{"SetMinTimeScaleUnit", "-1"},
       "Error",
       "ControlModeOptions:15",
       "MaxIc:100",
       "FlashCycle:1"},
  };
  for (const Case& c : cases) {
    LineFixture fixture;
    // Staging is silent; only WriteFlashData replies.
    EXPECT_EQ(fixture.Send(c.staged), Lines{});
    EXPECT_EQ(fixture.Send({"WriteFlashData"}), Lines{c.reply}) << c.staged[1];
    Lines info = fixture.Send({"GetRectifierInfo"});
    EXPECT_EQ(Find(info, "ControlModeOptions:"), c.controlModes) << c.staged[1];
    EXPECT_EQ(Find(info, "MaxIc:"), c.maxIc) << c.staged[1];
    // FlashCycle goes from 1 to 2 on each accepted write and stays at 1 when the write is refused.
    EXPECT_EQ(Find(info, "FlashCycle:"), c.flashCycle) << c.staged[1];
    // Accepted or refused, the write leaves nothing staged.
    EXPECT_NE(fixture.Control("show").find("staged=none"), std::string::npos);
  }
}

TEST(FlashBlock, TheWholeParameterWriteLandsInTheBlock) {
  LineFixture fixture;
  // The whole write goes as quick numbers, most followed by one value. A few take none, so
  // commands and values do not alternate evenly.
  fixture.Send({"*42", "SN-9", "*43", "50",  "*44",  "40",  "*61", "mA",  "*45", "12",
                "*46", "11",   "*62", "mV",  "*47",  "900", "*48", "800", "*63", "V",
                "*50", "*51",  "0",   "*52", "12",   "*53", "2",   "*54", "5",   "*55",
                "2",   "*56",  "100", "*57", "Gold", "*58", "Acme"});
  // The whole staged write is taken at once and answered with a single Ok.
  EXPECT_EQ(fixture.Send({"*59"}), Lines{"Ok"});
  Lines info = fixture.Send({"*35"});
  // Each sent value must appear as its own line in the block read back, in whatever order the
  // block gives them.
  for (const char* expected :
       {"SerialNumber:SN-9", "MaxIc:50", "MaxIa:40", "IUnit:mA", "MaxUc:12", "MaxUa:11", "UUnit:mV",
        "MaxRefc:900", "MaxRefa:800", "RefUnit:V", "Asymmetrical", "Polarity:0",
        "EndModeOptions:12", "ControlModeOptions:2", "MinTimeScaleValue:5", "MinTimeScaleUnit:2",
        "ReversePause:100", "Applications:Gold", "Manufacturer:Acme"})
    EXPECT_NE(std::find(info.begin(), info.end(), expected), info.end()) << expected;
  // The serial number read on its own matches the block's.
  EXPECT_EQ(fixture.Send({"*34"}), Lines{"SN-9"});
}
