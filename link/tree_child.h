#pragma once

#include <cstdint>
#include <string>

class TTreeNode;

// Base of every objects-tree item: rectifiers, serial devices and electrolytes. The tree owns
// each item through the data of its node (see TObjectsTree); an item never stores its node and
// finds it with TreeChildUnit::FindNode. The tree's menus call the virtual operations without
// knowing the item's kind. Main thread only.
class TTreeChild {
 public:
  TTreeChild() = default;
  virtual ~TTreeChild() = default;
  TTreeChild(const TTreeChild&) = delete;
  TTreeChild& operator=(const TTreeChild&) = delete;

  // Frees the item: removes its node from the tree when it has one (the node owns the item),
  // else deletes it. The item must not be used afterwards.
  virtual void Delete();
  virtual void Properties() {}
  virtual void Hook3() {}
  virtual void Hook4() {}
  virtual void Hook5() {}
  virtual void ToggleDefault() { SetDefault(!Default); }
  virtual void Hook7() {}
  // Flags bit 0 refreshes the node's image, bit 1 its text. Node nullptr: the item's own node.
  virtual void UpdateNode(std::uint8_t flags, TTreeNode* node);
  // UpdateNode with flags 2 on every item of this item's branch, itself included, in tree order.
  virtual void RefreshSiblings();

  // True: clears the mark of every item in this item's branch, then marks this one. False: clears
  // this item's mark only. Node texts are not refreshed here.
  void SetDefault(bool value);

  bool Default = false;
  std::uint16_t Number = 0;
  std::string Name;  // at most 255 characters; stored as "Note="
};

namespace TreeChildUnit {

// The node whose data is item, searching the program's objects tree depth first; nullptr when
// no node carries it or there is no tree.
TTreeNode* FindNode(const TTreeChild* item);

// Number of the first child of node whose item is the branch's default; 0 when there is none.
std::uint16_t DefaultNumber(const TTreeNode* node);

}  // namespace TreeChildUnit
