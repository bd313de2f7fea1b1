/*
 * Checks that TreeDrag encodes a node as the slash-separated indices from the top level down, so
 * "1/1" is the second child of the second top-level branch. Decode walks such a text back to the
 * same node. A text that is malformed, too deep or out of range decodes to null.
 */
#include "link/tree_drag.h"

#include <gtest/gtest.h>

#include <memory>

#include "link/objects_tree.h"
#include "link/tree_child.h"

namespace {

TEST(TreeDrag, APayloadLeadsBackToItsNode) {
  TObjectsTree tree;
  tree.AddChild(tree.DevicesNode(), "1", std::make_unique<TTreeChild>());
  TTreeNode* second = tree.AddChild(tree.DevicesNode(), "2", std::make_unique<TTreeChild>());
  TTreeNode* electrolyte =
      tree.AddChild(tree.ElectrolytesNode(), "1", std::make_unique<TTreeChild>());

  EXPECT_EQ(TreeDrag::Encode(*second), "1/1");
  EXPECT_EQ(TreeDrag::Decode(tree, TreeDrag::Encode(*second)), second);
  EXPECT_EQ(TreeDrag::Decode(tree, TreeDrag::Encode(*electrolyte)), electrolyte);
  // Index 0 at the top level is the rectifiers branch.
  EXPECT_EQ(TreeDrag::Decode(tree, "0"), tree.RectifiersNode());
}

TEST(TreeDrag, APayloadThatLeadsNowhereFindsNothing) {
  TObjectsTree tree;
  tree.AddChild(tree.DevicesNode(), "1", std::make_unique<TTreeChild>());
  // With one device, "1/1" points past it, and "3" points past the top-level branches. A stray
  // blank, a sign or a missing index refuses the whole text.
  for (const char* payload : {"", "1/1", "3", "1/0/0", "-1", "1/", "/0", "x", "1/0x", "0 "})
    EXPECT_EQ(TreeDrag::Decode(tree, payload), nullptr) << payload;
}

}  // namespace
