/*
 * Checks TTreeChild, an item owned by a node of TObjectsTree. It covers the default mark, which is
 * kept to one item per branch, and the relabelling of sibling nodes. It also covers deletion with
 * or without a node, how TreeChildUnit::FindNode follows an item through sorting, detaching and
 * nesting, and which of the tree's listeners hear an item's Delete. Item counts its own
 * destruction through an optional counter, so a test can see when the tree frees it. A last test
 * checks which fields TRectifier::ClearSystemInfo resets.
 */
#include "link/tree_child.h"

#include <gtest/gtest.h>

#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "tests/support/recording_item_listener.h"

namespace {

class Item : public TTreeChild {
 public:
  // A null counter means no one counts this item's destruction.
  explicit Item(std::uint16_t number, int* freed = nullptr) : freed_(freed) { Number = number; }
  ~Item() override {
    if (freed_)
      ++*freed_;
  }
  // Relabels only when the flag with value 2 is set, marking the default item with "[x]".
  void UpdateNode(std::uint8_t flags, TTreeNode* node) override {
    if (flags & 2)
      node->SetText(std::to_string(Number) + (Default ? ": [x]" : ": x"));
  }

 private:
  int* freed_;
};

class TreeChildTest : public testing::Test {
 protected:
  // The tree takes ownership of the item, so the returned pointer stays valid only while the item
  // stays in the tree.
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

  // Toggling a non-default item makes it the default and clears the mark on its siblings, while
  // items in other branches keep theirs.
  third->ToggleDefault();
  EXPECT_FALSE(first->Default);
  EXPECT_FALSE(second->Default);
  EXPECT_TRUE(third->Default);
  EXPECT_TRUE(rectifier->Default) << "branches are independent";
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.DevicesNode()), 3);

  // Toggling the default item again leaves the branch with none. DefaultNumber reports that as 0,
  // just as it does for a null node or an empty branch.
  third->ToggleDefault();
  EXPECT_FALSE(third->Default);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.DevicesNode()), 0);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(nullptr), 0);
  EXPECT_EQ(TreeChildUnit::DefaultNumber(tree.ElectrolytesNode()), 0);
}

TEST_F(TreeChildTest, DetachedItemMarksOnlyItself) {
  Item* attached = Add(tree.DevicesNode(), 1);
  attached->SetDefault(true);
  // An item outside any tree has no siblings to clear, so marking it leaves the tree's default in
  // place.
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
  // Labels follow node order, so the item added first is labelled first; the branch is not sorted.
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

TEST_F(TreeChildTest, FindNodeFollowsTheItemThroughSortAndDetach) {
  Item* a = Add(tree.RectifiersNode(), 3);
  Item* b = Add(tree.RectifiersNode(), 1);
  Item* c = Add(tree.ElectrolytesNode(), 1);
  EXPECT_EQ(TreeChildUnit::FindNode(c)->Parent(), tree.ElectrolytesNode());
  EXPECT_EQ(TreeChildUnit::FindNode(c)->Data(), c);
  // The comparator returns the difference of the Numbers, negative when x should come first.
  tree.SortChildren(tree.RectifiersNode(), [](const TTreeNode& x, const TTreeNode& y) {
    return x.Data()->Number - y.Data()->Number;
  });
  EXPECT_EQ(tree.RectifiersNode()->Item(0)->Data(), b);
  EXPECT_EQ(tree.RectifiersNode()->Item(1)->Data(), a);
  EXPECT_EQ(TreeChildUnit::FindNode(a), tree.RectifiersNode()->Item(1)) << "sorted, same node";
  // After the last child of the rectifiers branch, GetNext moves on to the next top-level node,
  // the devices branch.
  EXPECT_EQ(tree.GetNext(tree.RectifiersNode()->Item(1)), tree.DevicesNode());

  // A detached item has no node, and the tree no longer hears it; added again, it has its new one.
  std::vector<std::string> log;
  RecordingItemListener listener(log);
  tree.AddListener(listener);
  // Detach hands ownership back to the caller. Until the item is added again, its Changed reaches
  // no listener.
  std::unique_ptr<TTreeChild> detached = tree.Detach(TreeChildUnit::FindNode(a));
  EXPECT_EQ(TreeChildUnit::FindNode(a), nullptr);
  a->Changed(ItemChange::Bindings);
  EXPECT_TRUE(log.empty());
  TTreeNode* again = tree.AddChild(tree.DevicesNode(), "3", std::move(detached));
  EXPECT_EQ(TreeChildUnit::FindNode(a), again);
  a->Changed(ItemChange::Bindings);
  EXPECT_EQ(log, std::vector<std::string>{"3 changed bindings"});
  tree.RemoveListener(listener);
}

TEST_F(TreeChildTest, ANodeWithChildrenTakesTheirItemsOutOfTheTree) {
  int freed = 0;
  Item* parent = Add(tree.DevicesNode(), 1, &freed);
  auto child = std::make_unique<Item>(2, &freed);
  Item* inner = child.get();
  TTreeNode* innerNode = tree.AddChild(TreeChildUnit::FindNode(parent), "2", std::move(child));
  EXPECT_EQ(TreeChildUnit::FindNode(inner), innerNode);
  // Deleting the parent node frees both items, the nested child's with it.
  tree.Delete(TreeChildUnit::FindNode(parent));
  EXPECT_EQ(freed, 2);
  EXPECT_EQ(tree.DevicesNode()->Count(), 0);
}

TEST_F(TreeChildTest, DeleteTellsTheTreesListenersBeforeTheItemGoes) {
  std::vector<std::string> log;
  RecordingItemListener first(log, "first");
  RecordingItemListener second(log, "second");
  tree.AddListener(first);
  tree.AddListener(second);
  int freed = 0;
  Item* item = Add(tree.DevicesNode(), 6, &freed);
  struct Watcher final : ITreeChildListener {
    void ItemDeleting(TTreeChild& item) override { nodeWhenTold = item.Node(); }
    TTreeNode* nodeWhenTold = nullptr;
  } watcher;
  tree.AddListener(watcher);
  // The node is looked up before Delete, since the item and its node are gone afterwards.
  TTreeNode* node = TreeChildUnit::FindNode(item);

  item->Delete();
  EXPECT_EQ(watcher.nodeWhenTold, node) << "still in the tree when told";
  EXPECT_EQ(freed, 1);
  EXPECT_EQ(log, (std::vector<std::string>{"second 6 deleting", "first 6 deleting"}))
      << "the last added hears first";

  // The tree's own deletions (a list read again) are no item's Delete: no one is told.
  log.clear();
  Add(tree.DevicesNode(), 7);
  tree.DeleteChildren(tree.DevicesNode());
  EXPECT_TRUE(log.empty());
  // The listeners are locals while the tree belongs to the fixture, so each is removed before it
  // goes out of scope.
  for (ITreeChildListener* listener :
       {static_cast<ITreeChildListener*>(&first), static_cast<ITreeChildListener*>(&second),
        static_cast<ITreeChildListener*>(&watcher)})
    tree.RemoveListener(*listener);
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
  // ClearSystemInfo drops what the rectifier reported: version, maximum current, scope and channel
  // presence. It keeps the current unit, the channel's Enabled switch and its name, and sets
  // ControlModeOptions back to 7.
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
