#pragma once

#include <cstdint>
#include <string>

#include "link/listeners.h"
#include "link/tree_child_listener.h"

class TObjectsTree;
class TTreeNode;
struct TItemDialogs;

// Base of every objects-tree item: rectifiers, serial devices and electrolytes. The tree owns
// each item through the data of its node (see TObjectsTree) and keeps the item's pointer to its
// node (Node) current as it adds, detaches and deletes nodes. The tree's menus call the virtual
// operations without knowing the item's kind. An item announces its changes to its listeners
// (the tree that holds it, which draws the node and passes them on); its state changes draw no
// node and call no recipe window themselves. Main thread only.
class TTreeChild {
 public:
  TTreeChild() = default;
  virtual ~TTreeChild() = default;
  TTreeChild(const TTreeChild&) = delete;
  TTreeChild& operator=(const TTreeChild&) = delete;

  // Frees the item: announces that it goes, then removes its node from the tree when it has one
  // (the node owns the item), else deletes it. The item must not be used afterwards.
  virtual void Delete();
  // The properties dialog of the item's kind, from the dialogs the caller has.
  virtual void Properties(TItemDialogs& dialogs) { (void)dialogs; }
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

  // The node that carries the item; nullptr while it is in no tree.
  TTreeNode* Node() const { return node_; }

  // Who hears of the item's changes (not owned). The tree that holds the item is one; any other
  // listener must be removed before the item goes.
  void AddListener(ITreeChildListener& listener) { listeners_.Add(listener); }
  void RemoveListener(ITreeChildListener& listener) { listeners_.Remove(listener); }
  // Tells the listeners what changed.
  void Changed(TItemChanges what);

  bool Default = false;
  std::uint16_t Number = 0;
  std::string Name;  // at most 255 characters; stored as "Note="

 private:
  friend class TObjectsTree;

  TTreeNode* node_ = nullptr;
  TListeners<ITreeChildListener> listeners_;
};

namespace TreeChildUnit {

// The node whose data is item; nullptr when it is in no tree (or there is no item).
TTreeNode* FindNode(const TTreeChild* item);

// Number of the first child of node whose item is the branch's default; 0 when there is none.
std::uint16_t DefaultNumber(const TTreeNode* node);

}  // namespace TreeChildUnit
