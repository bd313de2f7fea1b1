// rectifiers.cfg: the bytes written, the reader's rules, missing and unreadable files.
#include "link/rectifiers_file.h"

#include <gtest/gtest.h>

#include "link/log_list.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "tests/support/failing_list_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_program_folder.h"

namespace {

// The lines of one rectifier with every field at its default, as the file has them.
std::string DefaultBlock(int number, bool isDefault = false) {
  std::string block = "[Rectifier]\r\nNumber=" + std::to_string(number) + "\r\nNote=New\r\n";
  // Only the default rectifier gets a Default line; the other blocks leave it out.
  if (isDefault)
    block += "Default=TRUE\r\n";
  block +=
      "Asymmetrical=FALSE\r\nMaxUc=10\r\nMaxUa=10\r\nUUnit=V\r\nMaxIc=100\r\nMaxIa=100\r\n"
      "IUnit=A\r\nMaxRefc=3\r\nMaxRefa=3\r\nRefUnit=mV\r\nCurrentMode=TRUE\r\nVoltageMode=TRUE\r\n"
      "RefMode=FALSE\r\nBothMode=FALSE\r\nPolarity=Bipolar\r\nEndMode=Idle\r\nMinTimeScale=1\r\n"
      "MinTimeUnit=ms\r\nReversePause=0\r\nPCPort=COM1\r\nNetAddress=\r\nSerialNumber=\r\n"
      "UseSerialNumber=FALSE\r\n\r\n[Samplers]\r\n";
  // Each rectifier block is followed by eight sampler channels, 0 to 7, of four lines each, and a
  // blank line closes the block.
  for (int k = 0; k < 8; ++k)
    block += "Channel=" + std::to_string(k) + "\r\nName=n/a\r\nEnabled=FALSE\r\nUnit=n/a\r\n";
  return block + "\r\n";
}

class RectifiersFileTest : public testing::Test {
 protected:
  // Starts from an empty shared log and a known option; the destructor puts both back so no test
  // leaks state into the next.
  RectifiersFileTest() {
    SharedUtils::LogList.clear();
    Options.ShowMaxRatingInTree = false;
  }
  ~RectifiersFileTest() override {
    SharedUtils::LogList.clear();
    Options = TOptions();
  }

  // The tree owns the new rectifier, so the reference returned stays valid while its node exists.
  TRectifier& Add(std::uint16_t number) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    TRectifier& rectifier = *item;
    tree.AddChild(root(), "New", std::move(item));
    return rectifier;
  }
  TTreeNode* root() { return tree.RectifiersNode(); }
  // Precondition: the item at index holds a TRectifier.
  TRectifier& At(int index) { return *dynamic_cast<TRectifier*>(root()->Item(index)->Data()); }
  std::filesystem::path file() const { return folder / "rectifiers.cfg"; }

  TempProgramFolder folder;
  TObjectsTree tree;
};

// Saves one default rectifier and one with every field changed, checks the bytes in order, then
// loads them and saves again to show the round trip gives the same bytes.
TEST_F(RectifiersFileTest, WritesEveryFieldInItsOrder) {
  Add(1);
  TRectifier& second = Add(12);
  second.SetDefault(true);
  second.Name = "Bath \xB5";
  second.Asymmetrical = true;
  second.MaxUc = 8;
  second.MaxUa = -4;
  second.UUnit = "mV";
  second.MaxIc = 2000;
  second.MaxIa = 500;
  second.IUnit = "mA";
  second.MaxRefc = 1500;
  second.MaxRefa = 750;
  second.RefUnit = "V";
  second.CurrentMode = false;
  second.RefMode = true;
  second.BothMode = true;
  second.Polarity = polUnipolar;
  second.EndMode = emZero;
  second.MinTimeScale = 50;
  second.MinTimeUnit = tuMicroseconds;
  second.ReversePause = 65535;
  second.PCPort = "COM3";
  second.NetAddress = "07";
  second.SerialNumber = "SN-1";
  second.UseSerialNumber = true;
  // Only channel 2 differs from the default disabled n/a channel.
  second.SamplerChannels[2] = {true, true, "pH", "-"};

  ASSERT_TRUE(Rectifiers::SaveRectifiers(*root()));
  std::string expected =
      DefaultBlock(1) +
      "[Rectifier]\r\nNumber=12\r\nNote=Bath \xB5\r\nDefault=TRUE\r\n"
      "Asymmetrical=TRUE\r\nMaxUc=8\r\nMaxUa=-4\r\nUUnit=mV\r\nMaxIc=2000\r\n"
      "MaxIa=500\r\nIUnit=mA\r\nMaxRefc=1500\r\nMaxRefa=750\r\nRefUnit=V\r\n"
      "CurrentMode=FALSE\r\nVoltageMode=TRUE\r\nRefMode=TRUE\r\nBothMode=TRUE\r\n"
      "Polarity=Unipolar\r\nEndMode=Zero\r\nMinTimeScale=50\r\n"
      "MinTimeUnit=\xB5s\r\nReversePause=65535\r\nPCPort=COM3\r\n"
      "NetAddress=07\r\nSerialNumber=SN-1\r\nUseSerialNumber=TRUE\r\n\r\n"
      "[Samplers]\r\n";
  for (int k = 0; k < 8; ++k)
    expected +=
        k == 2 ? "Channel=2\r\nName=pH\r\nEnabled=TRUE\r\nUnit=-\r\n"
               : "Channel=" + std::to_string(k) + "\r\nName=n/a\r\nEnabled=FALSE\r\nUnit=n/a\r\n";
  expected += "\r\n";
  EXPECT_EQ(ReadFileBytes(file()), expected);
  // A successful save logs exactly one line.
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"SaveRectifiers......Success"});

  // And back: every stored field, nothing reported, the channel's presence not stored.
  ASSERT_TRUE(Rectifiers::LoadRectifiers(*root()));
  ASSERT_EQ(root()->Count(), 2);
  const TRectifier& loaded = At(1);
  EXPECT_EQ(loaded.Number, 12);
  EXPECT_EQ(loaded.Name, "Bath \xB5");
  EXPECT_TRUE(loaded.Default);
  EXPECT_TRUE(loaded.Asymmetrical);
  EXPECT_EQ(loaded.MaxUa, -4);
  EXPECT_EQ(loaded.MaxIc, 2000);
  EXPECT_EQ(loaded.IUnit, "mA");
  EXPECT_EQ(loaded.MaxRefa, 750);
  EXPECT_EQ(loaded.RefUnit, "V");
  EXPECT_FALSE(loaded.CurrentMode);
  EXPECT_TRUE(loaded.RefMode);
  EXPECT_TRUE(loaded.BothMode);
  EXPECT_EQ(loaded.Polarity, polUnipolar);
  EXPECT_EQ(loaded.EndMode, emZero);
  EXPECT_EQ(loaded.MinTimeScale, 50);
  EXPECT_EQ(loaded.MinTimeUnit, tuMicroseconds);
  EXPECT_EQ(loaded.ReversePause, 65535);
  EXPECT_EQ(loaded.PCPort, "COM3");
  EXPECT_EQ(loaded.NetAddress, "07");
  EXPECT_EQ(loaded.SerialNumber, "SN-1");
  EXPECT_TRUE(loaded.UseSerialNumber);
  EXPECT_FALSE(loaded.SamplerChannels[2].Present);
  EXPECT_TRUE(loaded.SamplerChannels[2].Enabled);
  EXPECT_EQ(loaded.SamplerChannels[2].Name, "pH");
  EXPECT_EQ(loaded.SamplerChannels[2].Unit, "-");
  // The node text is the number followed by the name in brackets; a loaded rectifier gets image
  // and overlay 0.
  EXPECT_EQ(root()->Item(1)->Text(), "12: [Bath \xB5]");
  EXPECT_EQ(root()->Item(1)->ImageIndex(), 0);
  EXPECT_EQ(root()->Item(1)->OverlayIndex(), 0);
  // Saving what was loaded gives back the bytes written earlier.
  ASSERT_TRUE(Rectifiers::SaveRectifiers(*root()));
  EXPECT_EQ(ReadFileBytes(file()), expected);
}

// The file mixes LF and CRLF lines, keys the reader does not know, a Samplers block before any
// Rectifier, and values that are too long or out of range.
TEST_F(RectifiersFileTest, ReaderTakesWhatItFindsAndKeepsDefaultsForTheRest) {
  const std::string longNote(300, 'x');
  WriteFileBytes(
      file(),
      "\xEF\xBB\xBF[Samplers]\n"
      "Channel=1\nName=orphan\n\n"
      "[Rectifier]\n"
      "Number=3\nDefault=TRUE\nNetAddress=123\nPolarity=unipolar\nColour=red\n"
      "MaxIc = 7\nmaxuc=7\nEndMode=Sleep\nNote=" +
          longNote +
          "\n\n"
          "[Samplers]\n"
          "Name=zero\nChannel=9\nName=lost\nEnabled=TRUE\nChannel=4\nName=four\nEnabled=TRUE\n"
          "\n"
          "[Rectifier]\r\nNumber=2\r\nDefault=TRUE\r\nMinTimeScale=5\r\n\r\n"
          "[Samplers]\r\nChannel=1\r\nName=one\r\n");
  // Items already in the branch go first.
  Add(9);

  ASSERT_TRUE(Rectifiers::LoadRectifiers(*root()));
  ASSERT_EQ(root()->Count(), 2);
  const TRectifier& first = At(0);
  EXPECT_EQ(first.Number, 3);
  // NetAddress is cut to two characters, so 123 becomes 12.
  EXPECT_EQ(first.NetAddress, "12");
  EXPECT_EQ(first.Polarity, polUnipolar);
  EXPECT_EQ(first.EndMode, emRemote) << "a name not in the table gives the first";
  EXPECT_EQ(first.MaxIc, 100) << "a blank before = is another key";
  EXPECT_EQ(first.MaxUc, 10) << "keys are case-sensitive";
  EXPECT_EQ(first.MinTimeUnit, tuMilliseconds) << "missing key keeps the default";
  // "Note=" plus 300 x is 305 characters; cutting at 255 leaves 250 x.
  EXPECT_EQ(first.Name, std::string(250, 'x')) << "lines are cut to 255 characters";
  // Name=zero comes before any Channel line, so it goes to channel 0; Channel=9 selects none, so
  // Name=lost and its Enabled=TRUE land nowhere.
  EXPECT_EQ(first.SamplerChannels[0].Name, "zero");
  EXPECT_EQ(first.SamplerChannels[1].Name, "n/a") << "the orphan block is skipped";
  EXPECT_EQ(first.SamplerChannels[4].Name, "four");
  EXPECT_TRUE(first.SamplerChannels[4].Enabled);
  for (int k : {0, 1, 2, 3, 5, 6, 7})
    EXPECT_FALSE(first.SamplerChannels[k].Enabled) << "channel 9 selects none";
  const TRectifier& second = At(1);
  EXPECT_EQ(second.MinTimeScale, 5);
  EXPECT_EQ(second.SamplerChannels[1].Name, "one");
  EXPECT_TRUE(first.Default && second.Default) << "two defaults load as they are";
  // The cut 250-character name shows in the node text as loaded.
  EXPECT_EQ(root()->Item(0)->Text(), "3: [" + std::string(250, 'x') + "]");
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"LoadRectifiers......Success"});
}

// A missing file still empties the branch, returns false and logs Failed.
TEST_F(RectifiersFileTest, MissingFileLeavesAnEmptyBranch) {
  Add(1);
  EXPECT_FALSE(Rectifiers::LoadRectifiers(*root()));
  EXPECT_EQ(root()->Count(), 0);
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"LoadRectifiers......Failed"});

  // Nothing was there to lose: the save writes no backup.
  EXPECT_TRUE(Rectifiers::SaveRectifiers(*root()));
  // An empty branch saves as an empty file.
  EXPECT_EQ(ReadFileBytes(file()), "");
  EXPECT_FALSE(std::filesystem::exists(folder / "rectifiers.cfg.bak"));
}

TEST_F(RectifiersFileTest, UnreadableFileKeepsWhatWasReadAndIsBackedUpBeforeTheNextSave) {
  const std::string original = DefaultBlock(1) + DefaultBlock(2) + DefaultBlock(3);
  WriteFileBytes(file(), original);
  {
    // The reading fails inside the second block.
    FailingListFiles failing(70);
    EXPECT_FALSE(Rectifiers::LoadRectifiers(*root()));
  }
  // Only the rectifier read in full before the failure is kept.
  ASSERT_EQ(root()->Count(), 1);
  EXPECT_EQ(At(0).Number, 1);
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"LoadRectifiers......Failed"});

  // A backup that cannot be written stops the save: the whole file stays.
  std::filesystem::create_directory(folder / "rectifiers.cfg.bak");
  EXPECT_FALSE(Rectifiers::SaveRectifiers(*root()));
  EXPECT_EQ(ReadFileBytes(file()), original);
  std::filesystem::remove(folder / "rectifiers.cfg.bak");

  // With the path free, the save copies the unread original to .bak first, then writes what is in
  // memory.
  EXPECT_TRUE(Rectifiers::SaveRectifiers(*root()));
  EXPECT_EQ(ReadFileBytes(folder / "rectifiers.cfg.bak"), original);
  EXPECT_EQ(ReadFileBytes(file()), DefaultBlock(1));

  // Once saved, the file is whole again: later saves leave the backup alone.
  Add(5);
  EXPECT_TRUE(Rectifiers::SaveRectifiers(*root()));
  EXPECT_EQ(ReadFileBytes(folder / "rectifiers.cfg.bak"), original);
  // The log holds one line per load or save, in the order they ran.
  EXPECT_EQ(
      SharedUtils::LogList,
      (std::vector<std::string>{"LoadRectifiers......Failed", "SaveRectifiers......Failed",
                                "SaveRectifiers......Success", "SaveRectifiers......Success"}));
}

// A directory where the file should be makes the save return false; the directory is left as it
// was and one Failed line is logged.
TEST_F(RectifiersFileTest, FailedSaveKeepsTheOldFileAndRaisesNothing) {
  std::filesystem::create_directory(file());
  Add(1);
  EXPECT_FALSE(Rectifiers::SaveRectifiers(*root()));
  EXPECT_TRUE(std::filesystem::is_directory(file()));
  EXPECT_EQ(SharedUtils::LogList, std::vector<std::string>{"SaveRectifiers......Failed"});
}

}  // namespace
