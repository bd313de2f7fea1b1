#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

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
  // The handshake blocks the main thread: the view must paint now, not at the next event.
  virtual void RepaintNow() = 0;
};

// The objects tree of the main window, without any widget: three roots and the item nodes under
// them. The main window owns one and makes it current; the tree owns the nodes and, through them,
// every rectifier, device and electrolyte. Main thread only.
class TObjectsTree {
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

  void SetView(IObjectsTreeView* view) { view_ = view; }
  void RepaintNow();

 private:
  friend class TTreeNode;
  void Changed(TTreeNode& node);
  std::vector<std::unique_ptr<TTreeNode>>& SiblingsOf(const TTreeNode& node);

  std::vector<std::unique_ptr<TTreeNode>> roots_;
  IObjectsTreeView* view_ = nullptr;
};

namespace ObjectsTree {

// The tree's order of two nodes (-1, 0, 1): when both texts are whole decimal integers, by their
// numbers; otherwise the texts ordinally, case included. Item labels ("10: Bath") are not whole
// integers, so they sort as text.
int CompareNodes(const TTreeNode& a, const TTreeNode& b);

// The program's objects tree (the main window's), or nullptr before it exists.
TObjectsTree* Current();
void SetCurrent(TObjectsTree* tree);

}  // namespace ObjectsTree
