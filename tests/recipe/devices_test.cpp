// Serial devices: the item, its numbering and devices.cfg.
#include "recipe/devices.h"

#include <gtest/gtest.h>

#include "link/log_list.h"
#include "link/objects_tree.h"
#include "recipe/devices_file.h"
#include "tests/support/failing_list_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace {

class DevicesTest : public testing::Test {
 protected:
  // The log list is shared, so it is cleared on both sides of each test, and the tests compare
  // only their own entries.
  DevicesTest() { SharedUtils::LogList.clear(); }
  ~DevicesTest() override { SharedUtils::LogList.clear(); }

  TDevice& Add(std::uint16_t number) {
    auto item = std::make_unique<TDevice>();
    item->Number = number;
    TDevice& device = *item;
    device.UpdateNode(3, tree.AddChild(root(), "New", std::move(item)));
    return device;
  }
  TTreeNode* root() { return tree.DevicesNode(); }
  // Assumes the node at index carries a TDevice; the dynamic_cast is dereferenced without a check.
  TDevice& At(int index) { return *dynamic_cast<TDevice*>(root()->Item(index)->Data()); }
  std::filesystem::path file() const { return folder / "devices.cfg"; }

  TempProgramFolder folder;
  TObjectsTree tree;
};

TEST_F(DevicesTest, NewDeviceHasItsDefaultsAndTheLowestFreeNumber) {
  Add(1);
  Add(2);
  TDevice& fourth = Add(4);
  // The lowest unused number is 3. The created device is not added to the tree, so the count stays
  // at 3.
  const std::unique_ptr<TDevice> created = Devices::NewDevice(tree);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Number, 3);
  EXPECT_EQ(created->Name, "New");
  EXPECT_EQ(created->PCPort, "COM1");
  EXPECT_EQ(created->NetAddress, "");
  EXPECT_EQ(created->CommandEndChars, leCR);
  EXPECT_EQ(created->ReplyTimeout, 1000);
  EXPECT_FALSE(created->Default);
  EXPECT_EQ(Devices::DeviceCount(tree), 3);
  EXPECT_EQ(Devices::FindDevice(tree, 4), &fourth);
  EXPECT_EQ(Devices::FindDevice(tree, 3), nullptr);

  // Once numbers 1 through 256 are all taken, NewDevice has no number left and returns null.
  for (int number = 5; number <= 256; ++number)
    Add(static_cast<std::uint16_t>(number));
  Add(3);
  EXPECT_EQ(Devices::NewDevice(tree), nullptr);
}

TEST_F(DevicesTest, NodeShowsImage4AndTheNoteInBracketsForTheDefault) {
  TDevice& device = Add(7);
  device.Name = "Pump";
  device.UpdateNode(2, nullptr);
  const TTreeNode& node = *root()->Item(0);
  EXPECT_EQ(node.Text(), "7: Pump");
  EXPECT_EQ(node.ImageIndex(), 4);
  EXPECT_EQ(node.SelectedIndex(), 4);
  device.SetDefault(true);
  device.UpdateNode(2, nullptr);
  EXPECT_EQ(node.Text(), "7: [Pump]");
}

TEST_F(DevicesTest, WritesOneBlockPerDeviceAndReadsItBack) {
  Add(1).Name = "Pump";
  TDevice& meter = Add(2);
  meter.Name = "Meter \xB5";
  meter.PCPort = "COM7";
  meter.NetAddress = "05";
  meter.CommandEndChars = leCRLF;
  meter.SetDefault(true);
  Add(3).CommandEndChars = leLFCR;

  ASSERT_TRUE(Devices::SaveDevices(*root()));
  // Each device is one section followed by a blank line. A Default=TRUE line appears only for the
  // default device. The same bytes come back after a load and a save.
  const std::string expected =
      "[SerialDevice]\r\nNumber=1\r\nNote=Pump\r\nPCPort=COM1\r\nNetAddress=\r\n"
      "CommandEndChars=CR\r\n\r\n"
      "[SerialDevice]\r\nNumber=2\r\nNote=Meter \xB5\r\nPCPort=COM7\r\nNetAddress=05\r\n"
      "CommandEndChars=CR+LF\r\nDefault=TRUE\r\n\r\n"
      "[SerialDevice]\r\nNumber=3\r\nNote=New\r\nPCPort=COM1\r\nNetAddress=\r\n"
      "CommandEndChars=LF+CR\r\n\r\n";
  EXPECT_EQ(ReadFileBytes(file()), expected);

  ASSERT_TRUE(Devices::LoadDevices(*root()));
  ASSERT_EQ(root()->Count(), 3);
  EXPECT_EQ(At(1).Name, "Meter \xB5");
  EXPECT_EQ(At(1).PCPort, "COM7");
  EXPECT_EQ(At(1).NetAddress, "05");
  EXPECT_EQ(At(1).CommandEndChars, leCRLF);
  EXPECT_TRUE(At(1).Default);
  EXPECT_EQ(root()->Item(1)->Text(), "2: [Meter \xB5]");
  ASSERT_TRUE(Devices::SaveDevices(*root()));
  EXPECT_EQ(ReadFileBytes(file()), expected);
  EXPECT_EQ(SharedUtils::LogList,
            (std::vector<std::string>{"SaveDevices......Success", "LoadDevices......Success",
                                      "SaveDevices......Success"}));
}

// The BOM is skipped, and "Number=99" before any section is ignored. "12x" yields 12, while "123"
// as an address keeps only "12". "Note = spaced" does not match the key, and ReplyTimeout is not
// read. "CRLF" is not an end name, whereas "lf" matches LF. The 300-char note is cut to 250.
TEST_F(DevicesTest, ReaderCases) {
  WriteFileBytes(file(),
                 "\xEF\xBB\xBF"
                 "Number=99\n"
                 "[SerialDevice]\nNumber=12x\nNetAddress=123\nCommandEndChars=LF+CR\n"
                 "Default=TRUE\nBaud=9600\nNote = spaced\nReplyTimeout=5\n\n"
                 "[SerialDevice]\r\nNumber=4\r\nCommandEndChars=CRLF\r\nDefault=true\r\n"
                 "Note=" +
                     std::string(300, 'n') +
                     "\r\n\r\n"
                     "[SerialDevice]\nCommandEndChars=lf\nDefault=FALSE");
  ASSERT_TRUE(Devices::LoadDevices(*root()));
  ASSERT_EQ(root()->Count(), 3);
  EXPECT_EQ(At(0).Number, 12) << "the digits before the bad character";
  EXPECT_EQ(At(0).NetAddress, "12");
  EXPECT_EQ(At(0).CommandEndChars, leLFCR);
  EXPECT_EQ(At(0).Name, "New");
  EXPECT_EQ(At(0).ReplyTimeout, 1000) << "never read";
  EXPECT_EQ(At(1).CommandEndChars, leCR) << "a name not in the table";
  EXPECT_EQ(At(1).Name, std::string(250, 'n'));
  EXPECT_TRUE(At(0).Default && At(1).Default) << "two defaults load as they are";
  EXPECT_EQ(At(2).CommandEndChars, leLF);
  EXPECT_FALSE(At(2).Default);
  EXPECT_EQ(root()->Item(0)->Text(), "12: [New]");

  // The next default set in the branch leaves one.
  At(2).ToggleDefault();
  EXPECT_FALSE(At(0).Default || At(1).Default);
  EXPECT_TRUE(At(2).Default);
}

TEST_F(DevicesTest, MissingAndUnreadableFiles) {
  Add(1);
  // A missing file fails the load and still empties the branch, removing the device added before.
  EXPECT_FALSE(Devices::LoadDevices(*root()));
  EXPECT_EQ(root()->Count(), 0);

  const std::string original =
      "[SerialDevice]\r\nNumber=1\r\n\r\n[SerialDevice]\r\nNumber=2\r\nNote=half\r\n\r\n";
  WriteFileBytes(file(), original);
  {
    FailingListFiles failing(5);  // inside the second block
    EXPECT_FALSE(Devices::LoadDevices(*root()));
  }
  ASSERT_EQ(root()->Count(), 1);
  EXPECT_EQ(At(0).Number, 1);
  // Only the first block survived the failing read. Saving keeps the previous file as
  // devices.cfg.bak.
  EXPECT_TRUE(Devices::SaveDevices(*root()));
  EXPECT_EQ(ReadFileBytes(folder / "devices.cfg.bak"), original);
  EXPECT_EQ(SharedUtils::LogList,
            (std::vector<std::string>{"LoadDevices......Failed", "LoadDevices......Failed",
                                      "SaveDevices......Success"}));
}

}  // namespace
