#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "link/listeners.h"
#include "link/tree_child_listener.h"

class TTreeChild;
class TObjectsTree;

// One node of the objects tree: a root (Rectifiers, Devices, Electrolytes: no item) or an item
// node that owns its rectifier, device or electrolyte. Nodes are owned by their parent node, roots
// by the tree. Main thread only.
class TTreeNode {
 public:
  ~TTreeNode();
  TTreeNode(const TTreeNode&) = delete;
  TTreeNode& operator=(const TTreeNode&) = delete;

  const std::string& Text() const { return text_; }
  int ImageIndex() const { return imageIndex_; }
  int SelectedIndex() const { return selectedIndex_; }
  int OverlayIndex() const { return overlayIndex_; }  // -1: no overlay
  TTreeChild* Data() const { return data_.get(); }

  void SetText(const std::string& text);
  void SetImageIndex(int index);
  void SetSelectedIndex(int index);
  void SetOverlayIndex(int index);

  TTreeNode* Parent() const { return parent_; }
  TObjectsTree& Tree() const { return *tree_; }
  int Count() const { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const { return children_.at(index).get(); }
  TTreeNode* GetFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
  TTreeNode* GetNextSibling() const;
  // Position among the parent's children (or among the roots); -1 for none.
  int Index() const;

 private:
  friend class TObjectsTree;
  TTreeNode(TObjectsTree& tree, TTreeNode* parent, std::string text,
            std::unique_ptr<TTreeChild> data);

  TObjectsTree* tree_;
  TTreeNode* parent_;
  std::string text_;
  int imageIndex_ = -1;
  int selectedIndex_ = -1;
  int overlayIndex_ = -1;
  std::unique_ptr<TTreeChild> data_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
};

// What a window showing the tree needs to hear. All calls come after the change, except
// NodeRemoving, which comes before the node (and its children) go.
class IObjectsTreeView {
 public:
  virtual ~IObjectsTreeView() = default;
  virtual void NodeAdded(TTreeNode& node) = 0;
  virtual void NodeRemoving(TTreeNode& node) = 0;
  virtual void NodeChanged(TTreeNode& node) = 0;
  virtual void ChildrenReordered(TTreeNode& parent) = 0;
  // The tree is painted again when the program next handles events.
  virtual void Repaint() = 0;
  // The handshake blocks the main thread: the view must paint now, not at the next event.
  virtual void RepaintNow() = 0;
};

// The objects tree of the main window, without any widget: three roots and the item nodes under
// them. The main window owns one and hands it to whoever looks items up; the tree owns the nodes
// and, through them, every rectifier, device and electrolyte. It keeps each item's pointer to its
// node and listens to the items it holds: a change of an item's icon or label is drawn on its
// node at once, and every notice of an item then goes to the tree's own listeners, the last
// added first (so the recipe windows hear it last opened first). Views (the tree widget) follow
// the nodes. Main thread only.
class TObjectsTree : private ITreeChildListener {
 public:
  TObjectsTree();
  ~TObjectsTree();
  TObjectsTree(const TObjectsTree&) = delete;
  TObjectsTree& operator=(const TObjectsTree&) = delete;

  TTreeNode* RectifiersNode() const { return roots_[0].get(); }
  TTreeNode* DevicesNode() const { return roots_[1].get(); }
  TTreeNode* ElectrolytesNode() const { return roots_[2].get(); }
  int RootCount() const { return static_cast<int>(roots_.size()); }
  TTreeNode* Root(int index) const { return roots_.at(index).get(); }
  // The first node in tree order (the first root).
  TTreeNode* GetFirstNode() const { return roots_.front().get(); }
  // The node after this one in tree order (depth first), nullptr after the last.
  TTreeNode* GetNext(const TTreeNode* node) const;

  // Appends a node under parent carrying item (which the node then owns).
  TTreeNode* AddChild(TTreeNode* parent, const std::string& text, std::unique_ptr<TTreeChild> item);
  // Removes the node with its children and frees their items. Roots cannot be removed.
  void Delete(TTreeNode* node);
  // Removes the node, handing its item back to the caller; its children go with it.
  std::unique_ptr<TTreeChild> Detach(TTreeNode* node);
  void DeleteChildren(TTreeNode* parent);
  // Stable sort of parent's children (not recursive); compare returns <0, 0 or >0.
  void SortChildren(TTreeNode* parent,
                    const std::function<int(const TTreeNode&, const TTreeNode&)>& compare);
  // The tree's own sort of parent's children: SortChildren with ObjectsTree::CompareNodes.
  void AlphaSort(TTreeNode* parent);

  // Who hears of the items' changes (not owned; removed before it goes).
  void AddListener(ITreeChildListener& listener) { listeners_.Add(listener); }
  void RemoveListener(ITreeChildListener& listener) { listeners_.Remove(listener); }
  // Who shows the nodes (not owned; removed before it goes).
  void AddView(IObjectsTreeView& view) { views_.Add(view); }
  void RemoveView(IObjectsTreeView& view) { views_.Remove(view); }
  // Asks the views to paint the tree again at the next event, or at once.
  void Repaint();
  void RepaintNow();

 private:
  friend class TTreeNode;
  // ITreeChildListener: the items this tree holds.
  void ItemChanged(TTreeChild& item, TItemChanges what) override;
  void ItemDeleting(TTreeChild& item) override;

  void Changed(TTreeNode& node);
  // The node's item, and the items of every node under it, leave the tree.
  void Release(TTreeNode& node);
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(const TTreeNode& node);

  std::vector<std::unique_ptr<TTreeNode>> roots_;
  TListeners<IObjectsTreeView> views_;
  TListeners<ITreeChildListener> listeners_;
};

namespace ObjectsTree {

// The tree's order of two nodes (-1, 0, 1): when both texts are whole decimal integers, by their
// numbers; otherwise the texts ordinally, case included. Item labels ("10: Bath") are not whole
// integers, so they sort as text.
int CompareNodes(const TTreeNode& a, const TTreeNode& b);

}  // namespace ObjectsTree
