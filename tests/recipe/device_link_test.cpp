/*
 * Tests the device-link element on its own: its creation values, device number and label, text and
 * binary records, edit dialog, tree drag-and-drop, copying and download lines. The DeviceLink
 * fixture owns an objects tree with device items and a RecordingOwner that points at it. Links
 * look up devices, open dialogs and report modifications through that owner, and the tests read
 * its recorded calls back. TextBlock and Int32 build the byte records that LoadFromBinary reads.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "platform/line_writer.h"
#include "recipe/binary_records.h"
#include "recipe/device.h"
#include "recipe/device_links.h"
#include "recipe/out_link.h"
#include "tests/recipe/link_owner_fake.h"

namespace {

using Lines = std::vector<std::string>;

// Builds a 256-byte block: a length byte, then the text, then zero padding.
std::string TextBlock(const std::string& text) {
  std::string block(256, '\0');
  block[0] = static_cast<char>(text.size());
  block.replace(1, text.size(), text);
  return block;
}

// Little-endian: 0x00050002 becomes the bytes 02 00 05 00.
std::string Int32(std::uint32_t value) {
  std::string bytes;
  for (int i = 0; i < 4; ++i)
    bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
  return bytes;
}

// An objects tree with devices, and a window for the elements that was handed the tree.
class DeviceLink : public testing::Test {
 protected:
  DeviceLink() { owner.tree = &tree; }

  TTreeNode* AddDevice(std::uint16_t number, bool isDefault = false) {
    auto device = std::make_unique<TDevice>();
    device->Number = number;
    device->Default = isDefault;
    return tree.AddChild(tree.DevicesNode(), std::to_string(number), std::move(device));
  }

  DefaultOptions options;
  TObjectsTree tree;
  RecordingOwner owner;
};

// Device 3 is the default, so it is taken over device 1 even though 1 comes first.
TEST_F(DeviceLink, CreationValuesTakeTheDefaultDevice) {
  AddDevice(1);
  AddDevice(3, true);
  TDeviceLink link(&owner);
  EXPECT_EQ(link.Art, "StdLink");  // the creating code names it
  EXPECT_EQ(link.Description, "Do nothing");
  EXPECT_EQ(link.DescriptionMemo, "Do nothing");
  EXPECT_EQ(link.Hint, "Do nothing");
  EXPECT_TRUE(link.HasDuration);
  EXPECT_EQ(link.Duration, 0);
  EXPECT_TRUE(link.Charge.Valid);
  EXPECT_EQ(link.Charge.Q, 0);
  EXPECT_EQ(link.DeviceNumber, 3);
  EXPECT_EQ(link.DeviceNumberLabel, "Device no: 3");
  EXPECT_TRUE(link.CommandMemo.empty());
  TLinkPtr made(link.NewLink(&owner));
  EXPECT_NE(dynamic_cast<TDeviceLink*>(made.get()), nullptr);
}

TEST_F(DeviceLink, WithoutADefaultDeviceThereIsNone) {
  AddDevice(1);
  EXPECT_EQ(TDeviceLink(&owner).DeviceNumberLabel, "No device");
  // With no tree to search, the link gets number 0.
  owner.tree = nullptr;
  TDeviceLink link(&owner);
  EXPECT_EQ(link.DeviceNumber, 0);
  EXPECT_EQ(link.DeviceNumberLabel, "No device");
}

TEST_F(DeviceLink, TheLabelNamesOnlyADeviceThatExists) {
  AddDevice(4);
  TDeviceLink link(&owner);
  link.SetDeviceNumber(4);
  EXPECT_EQ(link.DeviceNumberLabel, "Device no: 4");
  // A missing number is still stored; only the label reverts to "No device".
  link.SetDeviceNumber(9);
  EXPECT_EQ(link.DeviceNumber, 9);
  EXPECT_EQ(link.DeviceNumberLabel, "No device");
  link.SetDeviceNumber(0);
  EXPECT_EQ(link.DeviceNumberLabel, "No device");
}

TEST_F(DeviceLink, TheDescriptionShowsInTheMemo) {
  TDeviceLink link(&owner);
  link.SetDescription("Start pump");
  EXPECT_EQ(link.DescriptionMemo, "Start pump");
  EXPECT_EQ(link.Hint, "Do nothing");
}

TEST_F(DeviceLink, TextLinesBothWays) {
  AddDevice(5);
  TDeviceLink link(&owner);
  link.SetDeviceNumber(5);
  // The empty line and the '=' inside "Go=now" test that every command is written, and that it is
  // split only at the first '='.
  link.CommandMemo = {"SetFlow 2.5", "", "Go=now"};
  LineWriter file;
  link.SaveToText(file);
  EXPECT_EQ(file.contents(),
            "DeviceNumber=5\r\nCommandMemo=SetFlow 2.5\r\nCommandMemo=\r\nCommandMemo=Go=now\r\n");

  TDeviceLink read(&owner);
  // "Description=x" and the lower-case "commandmemo" add no command, so the loaded memo equals the
  // saved one exactly.
  for (const char* line : {"DeviceNumber=5", "CommandMemo=SetFlow 2.5", "Description=x",
                           "CommandMemo=", "CommandMemo=Go=now", "commandmemo=no"})
    read.LoadTextLine(line);
  EXPECT_EQ(read.DeviceNumber, 5);
  EXPECT_EQ(read.DeviceNumberLabel, "Device no: 5");
  EXPECT_EQ(read.CommandMemo, link.CommandMemo);

  read.LoadTextLine("DeviceNumber=8");
  EXPECT_EQ(read.DeviceNumberLabel, "No device");
}

TEST_F(DeviceLink, BinaryRecord) {
  AddDevice(2);
  // Layout: an int32 device number, whose high half 0x0005 is ignored, then the description block,
  // a 2-byte little-endian command count, and that many command blocks. The trailing "next" checks
  // that reading stops exactly at the record's end.
  const std::string record = Int32(0x00050002) + TextBlock("Pump on") + std::string("\x02\x00", 2) +
                             TextBlock("Start") + TextBlock("Flow 3") + "next";
  std::istringstream in(record);
  TBinaryRecordReader reader(in);
  TDeviceLink link(&owner);
  link.LoadFromBinary(reader);
  EXPECT_EQ(link.DeviceNumber, 2);  // the low 16 bits
  EXPECT_EQ(link.DeviceNumberLabel, "Device no: 2");
  EXPECT_EQ(link.Description, "Pump on");
  EXPECT_EQ(link.DescriptionMemo, "Pump on");
  EXPECT_EQ(link.Hint, "Pump on");
  EXPECT_EQ(link.CommandMemo, (Lines{"Start", "Flow 3"}));
  char next[4];
  reader.ReadBytes(next, 4);
  EXPECT_EQ(std::string(next, 4), "next");
}

TEST_F(DeviceLink, AShortBinaryRecordIsAFileReadError) {
  // whole is 4 + 256 + 2 + 256 = 518 bytes.
  const std::string whole =
      Int32(1) + TextBlock("Pump") + std::string("\x01\x00", 2) + TextBlock("Start");
  // The cuts fall inside the number (3), inside the description (200), between the count's two
  // bytes (261) and one byte short of the last command (517).
  for (std::size_t length :
       {std::size_t{3}, std::size_t{200}, std::size_t{261}, whole.size() - 1}) {
    std::istringstream in(whole.substr(0, length));
    TBinaryRecordReader reader(in);
    TDeviceLink link(&owner);
    EXPECT_THROW(link.LoadFromBinary(reader), EFileRead) << length;
  }
}

TEST_F(DeviceLink, EditTakesTheDialogsLinesOnOkOnly) {
  TDeviceLink link(&owner);
  link.CommandMemo = {"Old"};
  link.ReceiveMemo = {"Ack:Old"};
  Lines shownReplies;
  bool ok = false;
  // The dialog receives the replies to show and may overwrite the commands. Only a true result
  // makes the link keep them and report a modification.
  owner.dialogs.deviceDlg = [&](Lines& commands, const Lines& replies) {
    shownReplies = replies;
    if (ok)
      commands = {"New", "Lines"};
    return ok;
  };

  link.Edit();
  EXPECT_EQ(shownReplies, Lines{"Ack:Old"});
  EXPECT_EQ(link.CommandMemo, Lines{"Old"});
  EXPECT_TRUE(owner.modified.empty());
  EXPECT_EQ(owner.online, std::vector<bool>{false});

  ok = true;
  link.Edit();
  EXPECT_EQ(link.CommandMemo, (Lines{"New", "Lines"}));
  EXPECT_EQ(owner.modified, std::vector<bool>{true});
}

TEST_F(DeviceLink, OnlyADeviceNodeMayBeDropped) {
  TTreeNode* device = AddDevice(6);
  TTreeNode* rectifier = tree.AddChild(tree.RectifiersNode(), "1", std::make_unique<TRectifier>());
  TTreeNode* electrolyte =
      tree.AddChild(tree.ElectrolytesNode(), "1", std::make_unique<TTreeChild>());
  TDeviceLink link(&owner);

  // Rectifiers, electrolytes, the devices branch itself and null are all refused, and dropping
  // them changes nothing.
  for (const TTreeNode* node :
       {rectifier, electrolyte, tree.DevicesNode(), static_cast<TTreeNode*>(nullptr)}) {
    EXPECT_FALSE(link.FrameDragOver(node));
    link.FrameDragDrop(node);
  }
  EXPECT_EQ(link.DeviceNumber, 0);
  EXPECT_TRUE(owner.modified.empty());

  EXPECT_TRUE(link.FrameDragOver(device));
  link.FrameDragDrop(device);
  EXPECT_EQ(link.DeviceNumber, 6);
  EXPECT_EQ(link.DeviceNumberLabel, "Device no: 6");
  EXPECT_EQ(owner.modified, std::vector<bool>{true});
}

TEST_F(DeviceLink, CopyDownloadAndHint) {
  AddDevice(7);
  TDeviceLink source(&owner);
  source.Art = "Serial device";
  source.SetDeviceNumber(7);
  source.CommandMemo = {"A", "B"};
  source.SetDescription("Dose");

  TDeviceLink copy(&owner);
  copy.CopyFrom(source);
  EXPECT_EQ(copy.Art, "Serial device");
  EXPECT_EQ(copy.DeviceNumber, 7);
  EXPECT_EQ(copy.DeviceNumberLabel, "Device no: 7");
  EXPECT_EQ(copy.CommandMemo, source.CommandMemo);
  EXPECT_EQ(copy.DescriptionMemo, "Dose");

  // Another type gives only the common data.
  TOutputLink output(&owner);
  TDeviceLink other(&owner);
  other.CommandMemo = {"Keep"};
  // CopyFrom from a different link type leaves the device-specific commands alone.
  other.CopyFrom(output);
  EXPECT_EQ(other.CommandMemo, Lines{"Keep"});

  // The download contributes one line, "NoLink", appended after what the list already holds.
  EXPECT_EQ(copy.DownloadLineCount(), 1);
  Lines lines = {"LoadLink"};
  copy.AddDownloadLines(lines);
  EXPECT_EQ(lines, (Lines{"LoadLink", "NoLink"}));

  copy.TxLabelMouseEnter();
  // The hint joins the commands with CR LF.
  EXPECT_EQ(copy.TxHint, "A\r\nB");
}

}  // namespace
