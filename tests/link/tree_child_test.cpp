#include "link/tree_child.h"

#include <gtest/gtest.h>

#include "link/objects_tree.h"
#include "link/rectifier.h"

namespace {

class Item : public TTreeChild {
 public:
  explicit Item(std::uint16_t number, int* freed = nullptr) : freed_(freed) { Number = number; }
  ~Item() override {
    if (freed_)
      ++*freed_;
  }
  void UpdateNode(std::uint8_t flags, TTreeNode* node) override {
    if (flags & 2)
      node->SetText(std::to_string(Number) + (Default ? ": [x]" : ": x"));
  }

 private:
  int* freed_;
};

class TreeChildTest : public testing::Test {
 protected:
  TreeChildTest() { ObjectsTree::SetCurrent(&tree); }

  Item* Add(TTreeNode* branch, std::uint16_t number, int* freed = nullptr) {
    auto item = std::make_unique<Item>(number, freed);
    Item* raw = item.get();
    tree.AddChild(branch, "New", std::move(item));
    return raw;
  }

  TObjectsTree tree;
};

TEST_F(TreeChildTest, ToggleDefaultKeepsOneDefaultPerBranch) {
  Item* first = Add(tree.DevicesNode(), 1);
  Item* second = Add(tree.DevicesNode(), 2);
  Item* third = Add(tree.DevicesNode(), 3);
  Item* rectifier = Add(tree.RectifiersNode(), 1);
  rectifier->SetDefault(true);
  second->SetDefault(true);

  third->ToggleDefault();
  EXPECT_FALSE(first->Default);
  EXPECT_FALSE(second->Default);
  EXPECT_TRUE(third->Default);
  EXPECT_TRUE(rectifier->Default) << "branches are independent";
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.DevicesNode()), 3);

  third->ToggleDefault();
  EXPECT_FALSE(third->Default);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.DevicesNode()), 0);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(nullptr), 0);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.ElectrolytesNode()), 0);
}

TEST_F(TreeChildTest, DetachedItemMarksOnlyItself) {
  Item* attached = Add(tree.DevicesNode(), 1);
  attached->SetDefault(true);
  Item loose(2);
  loose.SetDefault(true);
  EXPECT_TRUE(loose.Default);
  EXPECT_TRUE(attached->Default);
  EXPECT_EQ(TreeChildUnit::FindNode(&loose), nullptr);
}

TEST_F(TreeChildTest, RefreshSiblingsRelabelsTheBranchInOrder) {
  Item* first = Add(tree.ElectrolytesNode(), 5);
  Add(tree.ElectrolytesNode(), 2);
  first->SetDefault(true);
  first->RefreshSiblings();
  EXPECT_EQ(tree.ElectrolytesNode()->Item(0)->Text(), "5: [x]");
  EXPECT_EQ(tree.ElectrolytesNode()->Item(1)->Text(), "2: x");
}

TEST_F(TreeChildTest, DeleteFreesTheItemWithOrWithoutNode) {
  int freed = 0;
  Item* attached = Add(tree.DevicesNode(), 1, &freed);
  attached->Delete();
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(tree.DevicesNode()->Count(), 0);
  (new Item(2, &freed))->Delete();
  EXPECT_EQ(freed, 2);
}

TEST_F(TreeChildTest, FindNodeSearchesDepthFirstAndSortIsStable) {
  Item* a = Add(tree.RectifiersNode(), 3);
  Item* b = Add(tree.RectifiersNode(), 1);
  Item* c = Add(tree.ElectrolytesNode(), 1);
  EXPECT_EQ(TreeChildUnit::FindNode(c)->Parent(), tree.ElectrolytesNode());
  tree.SortChildren(tree.RectifiersNode(), [](const TTreeNode& x, const TTreeNode& y) {
    return x.Data()->Number - y.Data()->Number;
  });
  EXPECT_EQ(tree.RectifiersNode()->Item(0)->Data(), b);
  EXPECT_EQ(tree.RectifiersNode()->Item(1)->Data(), a);
  EXPECT_EQ(tree.GetNext(tree.RectifiersNode()->Item(1)), tree.DevicesNode());
}

TEST(Rectifier, ClearSystemInfoKeepsWhatTheUserSet) {
  TRectifier rectifier;
  EXPECT_EQ(rectifier.Name, "New");
  EXPECT_EQ(rectifier.RunState, Passive);
  rectifier.SysVersion = 3.2;
  rectifier.FlashData.MaxIc = 50;
  rectifier.FlashData.IUnit = "mA";
  rectifier.HasScope = true;
  rectifier.SamplerChannels[3] = {true, true, "pH", "-"};
  rectifier.ClearSystemInfo();
  EXPECT_EQ(rectifier.SysVersion, 0);
  EXPECT_EQ(rectifier.FlashData.MaxIc, 0);
  EXPECT_EQ(rectifier.FlashData.IUnit, "mA");
  EXPECT_EQ(rectifier.FlashData.ControlModeOptions, 7);
  EXPECT_FALSE(rectifier.HasScope);
  EXPECT_FALSE(rectifier.SamplerChannels[3].Present);
  EXPECT_TRUE(rectifier.SamplerChannels[3].Enabled);
  EXPECT_EQ(rectifier.SamplerChannels[3].Name, "pH");
}

}  // namespace
