// Electrolytes: the item, its numbering, what it announces to the recipe windows and
// electrolytes.cfg.
#include "recipe/electrolytes.h"

#include <gtest/gtest.h>

#include "link/log_list.h"
#include "link/objects_tree.h"
#include "link/properties_dialog.h"
#include "recipe/electrolytes_file.h"
#include "tests/support/failing_list_file.h"
#include "tests/support/file_bytes.h"
#include "tests/support/recording_item_listener.h"
#include "tests/support/temp_program_folder.h"

namespace {

class ElectrolytesTest : public testing::Test {
 protected:
  // The log list is shared, so it is cleared before and after each test.
  ElectrolytesTest() { SharedUtils::LogList.clear(); }
  ~ElectrolytesTest() override { SharedUtils::LogList.clear(); }

  TElectrolyte& Add(std::uint16_t number) {
    auto item = std::make_unique<TElectrolyte>();
    item->Number = number;
    TElectrolyte& electrolyte = *item;
    electrolyte.UpdateNode(3, tree.AddChild(root(), "New", std::move(item)));
    return electrolyte;
  }
  TTreeNode* root() { return tree.ElectrolytesNode(); }
  TElectrolyte& At(int index) { return *dynamic_cast<TElectrolyte*>(root()->Item(index)->Data()); }
  std::filesystem::path file() const { return folder / "electrolytes.cfg"; }

  TempProgramFolder folder;
  TObjectsTree tree;
};

TEST_F(ElectrolytesTest, NewElectrolyteHasItsDefaultsAndTheLowestFreeNumber) {
  Add(1);
  Add(2);
  TElectrolyte& fourth = Add(4);
  // The lowest unused number is 3, and the created item stays outside the tree until it is added
  // below.
  std::unique_ptr<TElectrolyte> created = Electrolytes::NewElectrolyte(tree);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->Number, 3);
  EXPECT_EQ(created->Name, "??");
  EXPECT_EQ(created->Metal, "");
  EXPECT_EQ(created->Density, 1.0f);
  EXPECT_EQ(created->AtomicWeight, 1.0f);
  EXPECT_EQ(created->OxidationState, 1);
  EXPECT_EQ(created->Efficiency, 100.0f);
  EXPECT_EQ(Electrolytes::ElectrolyteCount(tree), 3);
  EXPECT_EQ(Electrolytes::FindElectrolyte(tree, 4), &fourth);

  TTreeNode* node = tree.AddChild(root(), "New", std::move(created));
  node->Data()->UpdateNode(3, node);
  EXPECT_EQ(node->Text(), "3: ??");
  // Electrolyte nodes use image 7 where devices use 4, and the default's name is shown in brackets
  // the same way.
  EXPECT_EQ(node->ImageIndex(), 7);
  EXPECT_EQ(node->SelectedIndex(), 7);
  node->Data()->SetDefault(true);
  node->Data()->UpdateNode(2, nullptr);
  EXPECT_EQ(node->Text(), "3: [??]");

  // With 1 through 256 all in use, there is no free number left.
  for (int number = 5; number <= 256; ++number)
    Add(static_cast<std::uint16_t>(number));
  EXPECT_EQ(Electrolytes::NewElectrolyte(tree), nullptr);
}

TEST_F(ElectrolytesTest, PropertiesRefreshesTheWindowsBoundToItsNumberAfterOk) {
  struct Dialog final : IPropertiesDialog<TElectrolyte> {
    bool Execute(TElectrolyte&) override { return answer; }
    bool answer = false;
  } dialog;
  std::vector<std::string> notices;
  RecordingItemListener listener(notices);
  tree.AddListener(listener);
  TElectrolyte& electrolyte = Add(2);

  TItemDialogs dialogs;
  // Without an electrolyte dialog, Properties does nothing. A dialog answering false sends no
  // notice either. Only OK tells the listener that bindings for number 2 changed.
  electrolyte.Properties(dialogs);  // no electrolyte dialog: nothing
  dialogs.Electrolyte = &dialog;
  electrolyte.Properties(dialogs);
  EXPECT_TRUE(notices.empty());
  dialog.answer = true;
  electrolyte.Properties(dialogs);
  EXPECT_EQ(notices, std::vector<std::string>{"2 changed bindings"});
  tree.RemoveListener(listener);
}

TEST_F(ElectrolytesTest, WritesNumbersWithAPointAndReadsThemBack) {
  TElectrolyte& copper = Add(1);
  copper.Name = "Copper acid";
  copper.Metal = "Cu";
  copper.Density = 8.96f;
  copper.AtomicWeight = 63.546f;
  copper.OxidationState = 2;
  TElectrolyte& nickel = Add(2);
  nickel.Name = "Watts \xB5";
  nickel.Metal = "Ni";
  nickel.Density = 8.908f;
  nickel.AtomicWeight = 58.6934f;
  nickel.OxidationState = -3;
  nickel.Efficiency = 95.55f;
  nickel.SetDefault(true);

  ASSERT_TRUE(Electrolytes::SaveElectrolytes(*root()));
  // Density and AtomicWeight are written with three decimals and Efficiency with one, so 58.6934
  // becomes 58.693 and 95.55 becomes 95.6. Rewriting the loaded, rounded values gives the same
  // bytes.
  const std::string expected =
      "[Electrolyte]\r\nNumber=1\r\nName=Copper acid\r\nMetal=Cu\r\nDensity=8.960\r\n"
      "AtomicWeight=63.546\r\nOxidationState=2\r\nEfficiency=100.0\r\n\r\n"
      "[Electrolyte]\r\nNumber=2\r\nName=Watts \xB5\r\nMetal=Ni\r\nDensity=8.908\r\n"
      "AtomicWeight=58.693\r\nOxidationState=-3\r\nEfficiency=95.6\r\nDefault=TRUE\r\n\r\n";
  EXPECT_EQ(ReadFileBytes(file()), expected);

  ASSERT_TRUE(Electrolytes::LoadElectrolytes(*root()));
  ASSERT_EQ(root()->Count(), 2);
  EXPECT_EQ(At(0).Name, "Copper acid");
  EXPECT_EQ(At(0).Density, 8.96f);
  EXPECT_EQ(At(0).AtomicWeight, 63.546f);
  EXPECT_EQ(At(1).OxidationState, -3);
  EXPECT_TRUE(At(1).Default);
  EXPECT_EQ(root()->Item(1)->Text(), "2: [Watts \xB5]");
  ASSERT_TRUE(Electrolytes::SaveElectrolytes(*root()));
  EXPECT_EQ(ReadFileBytes(file()), expected);
  EXPECT_EQ(SharedUtils::LogList, (std::vector<std::string>{"SaveElectrolytes......Success",
                                                            "LoadElectrolytes......Success",
                                                            "SaveElectrolytes......Success"}));
}

TEST_F(ElectrolytesTest, ReaderCases) {
  // OxidationState=258 keeps the low byte, 258 − 256 = 2. "abc" and "3x" are rejected whole and
  // keep the defaults, while "1.5E1" parses to 15. "Efficiency = 50" with spaces does not match
  // its key, and Colour is ignored. The third block has no Number, so it loads as 0.
  WriteFileBytes(file(),
                 "\xEF\xBB\xBF[Electrolyte]\nNumber=1\nOxidationState=258\nDensity=abc\n"
                 "Default=TRUE\nColour=blue\n\n"
                 "[Electrolyte]\r\nNumber=2\r\nOxidationState=3x\r\nAtomicWeight=1.5E1\r\n"
                 "Default=TRUE\r\nEfficiency = 50\r\n\r\n"
                 "[Electrolyte]\nName=" +
                     std::string(300, 'e') + "\n");
  ASSERT_TRUE(Electrolytes::LoadElectrolytes(*root()));
  ASSERT_EQ(root()->Count(), 3);
  EXPECT_EQ(At(0).OxidationState, 2) << "the low 8 bits";
  EXPECT_EQ(At(0).Density, 1.0f) << "not a number";
  EXPECT_EQ(At(1).OxidationState, 1) << "stored only when the reader answered True";
  EXPECT_EQ(At(1).AtomicWeight, 15.0f);
  EXPECT_EQ(At(1).Efficiency, 100.0f) << "a missing key keeps the default";
  EXPECT_TRUE(At(0).Default && At(1).Default);
  EXPECT_EQ(At(2).Name, std::string(250, 'e'));
  EXPECT_EQ(At(2).Number, 0);
}

TEST_F(ElectrolytesTest, MissingAndUnreadableFiles) {
  Add(1);
  // The failed load still empties the branch.
  EXPECT_FALSE(Electrolytes::LoadElectrolytes(*root()));
  EXPECT_EQ(root()->Count(), 0);

  const std::string original =
      "[Electrolyte]\r\nNumber=1\r\n\r\n[Electrolyte]\r\nNumber=2\r\nName=half\r\n\r\n";
  WriteFileBytes(file(), original);
  {
    FailingListFiles failing(5);  // inside the second block
    EXPECT_FALSE(Electrolytes::LoadElectrolytes(*root()));
  }
  ASSERT_EQ(root()->Count(), 1);
  EXPECT_EQ(At(0).Number, 1);
  // Only the first block was kept. Saving writes the old file to electrolytes.cfg.bak first.
  EXPECT_TRUE(Electrolytes::SaveElectrolytes(*root()));
  EXPECT_EQ(ReadFileBytes(folder / "electrolytes.cfg.bak"), original);
  EXPECT_EQ(SharedUtils::LogList, (std::vector<std::string>{"LoadElectrolytes......Failed",
                                                            "LoadElectrolytes......Failed",
                                                            "SaveElectrolytes......Success"}));
}

}  // namespace
