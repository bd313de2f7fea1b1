/*
 * Tests the output element. Its eight output boxes take their captions from the options when the
 * element is made. Its ticks are carried as a bit mask in the download lines, as OutBit lines in
 * text files and as eight state bytes in binary records. Edits and copies change the ticks only
 * under the conditions shown. The owner fake records modified and online calls and supplies the
 * dialog.
 */
#include "recipe/out_link.h"

#include <gtest/gtest.h>

#include <sstream>

#include "platform/line_writer.h"
#include "recipe/binary_records.h"
#include "recipe/device_links.h"
#include "tests/recipe/link_owner_fake.h"

namespace {

using Lines = std::vector<std::string>;

// Output numbers count from 1, so output n sets index n - 1; an empty list gives all false.
TOutStates Ticked(std::initializer_list<int> outputs) {
  TOutStates states{};
  for (int output : outputs)
    states[output - 1] = true;
  return states;
}

class OutputLink : public testing::Test {
 protected:
  DefaultOptions options;
  RecordingOwner owner;
};

TEST_F(OutputLink, CreationValuesTakeTheOutputNamesOfTheMoment) {
  // Only the exact lowercase "n/a" disables a box: "N/A", and "n/a " with a trailing blank, stay
  // enabled, as the table below shows.
  Options.OutBit = {"Pump", "n/a", "Heater", "N/A", "n/a ", "Valve", "n/a", "Alarm"};
  TOutputLink link(&owner);
  EXPECT_EQ(link.Art, "StdLink");  // the creating code names it
  EXPECT_EQ(link.Description, "Do nothing");
  EXPECT_EQ(link.Hint, "Do nothing");
  EXPECT_TRUE(link.HasDuration);
  EXPECT_EQ(link.Duration, 0);
  EXPECT_TRUE(link.Charge.Valid);
  const bool enabled[] = {true, false, true, true, true, true, false, true};
  for (std::size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(link.OutBoxes[i].Caption, Options.OutBit[i]);
    EXPECT_EQ(link.OutBoxes[i].Enabled, enabled[i]) << i;
    EXPECT_FALSE(link.OutBoxes[i].Checked);
  }

  // Captions are copied when the element is made: the later option change leaves this element's
  // first caption as "Pump", while a new element shows "Rinse".
  Options.OutBit[0] = "Rinse";
  EXPECT_EQ(link.OutBoxes[0].Caption, "Pump");
  EXPECT_EQ(TOutputLink(&owner).OutBoxes[0].Caption, "Rinse");
  TLinkPtr made(link.NewLink(&owner));
  EXPECT_NE(dynamic_cast<TOutputLink*>(made.get()), nullptr);
}

TEST_F(OutputLink, TheMaskHasOutputOneInBitZero) {
  struct Case {
    TOutStates states;
    const char* mask;
  };
  // Output n adds 2 to the power n - 1: outputs 1 and 3 give 1 + 4 = 5, and outputs 1 and 8 give 1
  // + 128 = 129.
  const Case cases[] = {{Ticked({}), "0"},
                        {Ticked({1, 3}), "5"},
                        {Ticked({1, 8}), "129"},
                        {Ticked({8}), "128"},
                        {Ticked({1, 2, 3, 4, 5, 6, 7, 8}), "255"}};
  for (const Case& c : cases) {
    TOutputLink link(&owner);
    link.SetStates(c.states);
    EXPECT_EQ(link.DownloadLineCount(), 1);
    Lines lines = {"LoadLink"};
    link.AddDownloadLines(lines);
    // The element appends its two lines after what the list already holds.
    EXPECT_EQ(lines, (Lines{"LoadLink", "OutputControl", c.mask}));
  }
}

TEST_F(OutputLink, TextLinesBothWays) {
  TOutputLink link(&owner);
  link.SetStates(Ticked({2, 8}));
  LineWriter file;
  link.SaveToText(file);
  EXPECT_EQ(file.contents(),
            "OutBit0=FALSE\r\nOutBit1=TRUE\r\nOutBit2=FALSE\r\nOutBit3=FALSE\r\nOutBit4=FALSE\r\n"
            "OutBit5=FALSE\r\nOutBit6=FALSE\r\nOutBit7=TRUE\r\n");

  TOutputLink read(&owner);
  std::istringstream in(file.contents());
  // Each saved line ends in "\r\n"; getline drops the "\n" and substr drops the "\r".
  for (std::string line; std::getline(in, line);)
    read.LoadTextLine(line.substr(0, line.size() - 1));
  EXPECT_EQ(read.States(), link.States());

  TOutputLink alone(&owner);
  // The key OutBit8 and the lowercase outbit5 are ignored, so only output 4 is ticked; a value of
  // "yes" is not TRUE, so it unticks output 4 again.
  alone.LoadTextLine("OutBit3=TRUE");
  alone.LoadTextLine("OutBit8=TRUE");
  alone.LoadTextLine("outbit5=TRUE");
  EXPECT_EQ(alone.States(), Ticked({4}));
  alone.LoadTextLine("OutBit3=yes");
  EXPECT_EQ(alone.States(), Ticked({}));
}

TEST_F(OutputLink, BinaryRecordSkipsItsTextBlockAndTicksNonZeroBytes) {
  // A 256-byte block whose content does not become the description, then one byte per output: the
  // non-zero bytes 0x01, 0xFF and 0x02 tick outputs 1, 3 and 8.
  std::string record(256, 'z');
  record[0] = 3;
  record += std::string("\x01\x00\xFF\x00\x00\x00\x00\x02", 8);
  std::istringstream in(record);
  TBinaryRecordReader reader(in);
  TOutputLink link(&owner);
  link.LoadFromBinary(reader);
  EXPECT_EQ(link.States(), Ticked({1, 3, 8}));
  EXPECT_EQ(link.Description, "Do nothing");

  // 100 cuts inside the block, 256 ends right after it and 263 is one byte short of the eight
  // states; each throws EFileRead.
  for (std::size_t length : {std::size_t{100}, std::size_t{256}, std::size_t{263}}) {
    std::istringstream shortRecord(record.substr(0, length));
    TBinaryRecordReader shortReader(shortRecord);
    TOutputLink other(&owner);
    EXPECT_THROW(other.LoadFromBinary(shortReader), EFileRead) << length;
  }
}

TEST_F(OutputLink, EditTakesTheDialogsTicksOnOkOnly) {
  TOutputLink link(&owner);
  link.SetStates(Ticked({2}));
  TOutStates shown{};
  bool ok = false;
  // The dialog sees the current ticks and may change them; the element takes them only when it
  // returns true.
  owner.dialogs.outDialog = [&](TOutStates& states) {
    shown = states;
    if (ok)
      states = Ticked({5, 6});
    else
      states = Ticked({1});  // a dialog that scribbles and is cancelled
    return ok;
  };
  link.Edit();
  EXPECT_EQ(shown, Ticked({2}));
  EXPECT_EQ(link.States(), Ticked({2}));
  // A cancelled edit marks nothing modified.
  EXPECT_TRUE(owner.modified.empty());

  ok = true;
  link.Edit();
  EXPECT_EQ(link.States(), Ticked({5, 6}));
  EXPECT_EQ(owner.modified, std::vector<bool>{true});
  EXPECT_EQ(owner.online, (std::vector<bool>{false, false}));
}

TEST_F(OutputLink, CopyFromTakesTheTicksByIndex) {
  Options.OutBit[0] = "Pump";
  TOutputLink source(&owner);
  source.Art = "Immediate output";
  source.SetStates(Ticked({1, 7}));
  Options.OutBit[0] = "Rinse";
  TOutputLink copy(&owner);
  // Art and ticks are copied by index, while captions come from the options of the moment.
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Art, "Immediate output");
  EXPECT_EQ(copy.States(), Ticked({1, 7}));
  EXPECT_EQ(copy.OutBoxes[0].Caption, "Rinse");

  TDeviceLink device(&owner);
  TOutputLink other(&owner);
  other.SetStates(Ticked({3}));
  // Copying from a device element leaves the ticks as they were.
  other.CopyFrom(device);
  EXPECT_EQ(other.States(), Ticked({3}));
}

}  // namespace
