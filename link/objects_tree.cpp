/*
 * Keeps a tree of nodes under three fixed roots, each node owning its children and at most one
 * item. Adding a node links its item back to it and makes the tree that item's listener; Detach
 * undoes both for a whole branch. Node edits and structural changes are announced to the
 * registered views, and item changes redraw the node before the tree's own listeners hear of them.
 * Sorting puts nodes whose texts are whole numbers in numeric order and all others in byte order.
 */
#include "link/objects_tree.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "link/tree_child.h"

TTreeNode::TTreeNode(TObjectsTree& tree, TTreeNode* parent, std::string text,
                     std::unique_ptr<TTreeChild> data)
    : tree_(&tree), parent_(parent), text_(std::move(text)), data_(std::move(data)) {}

TTreeNode::~TTreeNode() = default;

// Each setter returns early on an equal value, so views hear only of real changes.
void TTreeNode::SetText(const std::string& text) {
  if (text_ == text)
    return;
  text_ = text;
  tree_->Changed(*this);
}

void TTreeNode::SetImageIndex(int index) {
  if (imageIndex_ == index)
    return;
  imageIndex_ = index;
  tree_->Changed(*this);
}

void TTreeNode::SetSelectedIndex(int index) {
  if (selectedIndex_ == index)
    return;
  selectedIndex_ = index;
  tree_->Changed(*this);
}

void TTreeNode::SetOverlayIndex(int index) {
  if (overlayIndex_ == index)
    return;
  overlayIndex_ = index;
  tree_->Changed(*this);
}

// Scans the siblings one by one, so the cost grows with their number. Answers -1 when the node is
// not among them.
int TTreeNode::Index() const {
  const auto& siblings = tree_->SiblingsOf(*this);
  for (std::size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this)
      return static_cast<int>(i);
  return -1;
}

// Built on Index, so it costs a scan of the siblings. Answers nullptr for the last sibling.
TTreeNode* TTreeNode::GetNextSibling() const {
  const auto& siblings = tree_->SiblingsOf(*this);
  int index = Index();
  if (index < 0 || index + 1 >= static_cast<int>(siblings.size()))
    return nullptr;
  return siblings[index + 1].get();
}

// The roots have no parent and no item. Detach refuses parentless nodes, so the roots last as long
// as the tree.
TObjectsTree::TObjectsTree() {
  for (const char* text : {"Rectifiers", "Devices", "Electrolytes"})
    roots_.push_back(std::unique_ptr<TTreeNode>(new TTreeNode(*this, nullptr, text, nullptr)));
}

TObjectsTree::~TObjectsTree() {
  // Items may look at the tree while they go (FindNode): empty it branch by branch first, with
  // no view left to tell.
  views_.Announce([this](IObjectsTreeView& view) { views_.Remove(view); });
  for (auto& root : roots_)
    DeleteChildren(root.get());
}

// A parentless node is one of the roots, so the roots list serves as its siblings.
std::vector<std::unique_ptr<TTreeNode>>& TObjectsTree::SiblingsOf(const TTreeNode& node) {
  return node.parent_ ? node.parent_->children_ : roots_;
}

// Walks in pre-order: the first child if there is one, else the next sibling of the node or of its
// nearest ancestor that has one. After the last node of the last branch it answers nullptr.
TTreeNode* TObjectsTree::GetNext(const TTreeNode* node) const {
  if (node == nullptr)
    return nullptr;
  if (TTreeNode* child = node->GetFirstChild())
    return child;
  for (const TTreeNode* up = node; up != nullptr; up = up->Parent())
    if (TTreeNode* next = up->GetNextSibling())
      return next;
  return nullptr;
}

// A null parent throws, so no further root can be added here. The item is linked and listened to
// before any view hears of the node.
TTreeNode* TObjectsTree::AddChild(TTreeNode* parent, const std::string& text,
                                  std::unique_ptr<TTreeChild> item) {
  if (parent == nullptr)
    throw std::invalid_argument("objects tree: a node needs a parent");
  parent->children_.push_back(
      std::unique_ptr<TTreeNode>(new TTreeNode(*this, parent, text, std::move(item))));
  TTreeNode* node = parent->children_.back().get();
  if (TTreeChild* added = node->Data()) {
    added->node_ = node;
    added->AddListener(*this);
  }
  views_.Announce([node](IObjectsTreeView& view) { view.NodeAdded(*node); });
  return node;
}

// Views are told while the branch is still whole. Release then unlinks every item below, so items
// freed along with the children no longer report to the tree. The node's own item goes to the
// caller; a null node or a root gives nullptr and changes nothing.
std::unique_ptr<TTreeChild> TObjectsTree::Detach(TTreeNode* node) {
  if (node == nullptr || node->parent_ == nullptr)
    return nullptr;
  views_.Announce([node](IObjectsTreeView& view) { view.NodeRemoving(*node); });
  Release(*node);
  auto& siblings = node->parent_->children_;
  auto it = std::find_if(siblings.begin(), siblings.end(),
                         [node](const auto& sibling) { return sibling.get() == node; });
  std::unique_ptr<TTreeNode> owned = std::move(*it);
  siblings.erase(it);
  // The children go first, so that an item freed here never finds a half-removed branch.
  while (!owned->children_.empty())
    owned->children_.pop_back();
  return std::move(owned->data_);
}

// The item Detach hands back is freed here at once.
void TObjectsTree::Delete(TTreeNode* node) {
  Detach(node).reset();
}

// Always removes the last child, so no remaining sibling shifts place.
void TObjectsTree::DeleteChildren(TTreeNode* parent) {
  while (parent != nullptr && !parent->children_.empty())
    Delete(parent->children_.back().get());
}

void TObjectsTree::SortChildren(
    TTreeNode* parent, const std::function<int(const TTreeNode&, const TTreeNode&)>& compare) {
  if (parent == nullptr)
    return;
  // The sort is stable, so nodes that compare equal keep their previous order.
  std::stable_sort(parent->children_.begin(), parent->children_.end(),
                   [&compare](const auto& a, const auto& b) { return compare(*a, *b) < 0; });
  views_.Announce([parent](IObjectsTreeView& view) { view.ChildrenReordered(*parent); });
}

void TObjectsTree::AlphaSort(TTreeNode* parent) {
  SortChildren(parent, ObjectsTree::CompareNodes);
}

void TObjectsTree::Repaint() {
  views_.Announce([](IObjectsTreeView& view) { view.Repaint(); });
}

void TObjectsTree::RepaintNow() {
  views_.Announce([](IObjectsTreeView& view) { view.RepaintNow(); });
}

void TObjectsTree::Changed(TTreeNode& node) {
  views_.Announce([&node](IObjectsTreeView& view) { view.NodeChanged(node); });
}

void TObjectsTree::Release(TTreeNode& node) {
  for (const auto& child : node.children_)
    Release(*child);
  if (TTreeChild* item = node.Data()) {
    item->RemoveListener(*this);
    item->node_ = nullptr;
  }
}

void TObjectsTree::ItemChanged(TTreeChild& item, TItemChanges what) {
  // The node is drawn before anyone else hears: a listener sees the tree as it now is.
  const TItemChanges drawn = what & (ItemChange::Image | ItemChange::Label);
  if (drawn != 0 && item.Node() != nullptr)
    item.UpdateNode(drawn, item.Node());
  listeners_.AnnounceLastFirst(
      [&item, what](ITreeChildListener& listener) { listener.ItemChanged(item, what); });
}

void TObjectsTree::ItemDeleting(TTreeChild& item) {
  listeners_.AnnounceLastFirst(
      [&item](ITreeChildListener& listener) { listener.ItemDeleting(item); });
}

namespace ObjectsTree {
namespace {

// The whole text as a signed 32-bit decimal number.
std::optional<std::int32_t> WholeNumber(std::string_view text) {
  // A single leading '+' is stripped here because from_chars accepts only '-'. For example, "+7"
  // gives 7 and "-7" gives -7, while "+-7" and "++7" give nothing.
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
      return std::nullopt;
  }
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters ("12a"), empty text and values outside 32 bits all fail.
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

}  // namespace

// Texts compare as numbers only when both are whole numbers, so "9" comes before "10". Against
// "B", "10" compares by bytes. The result is always -1, 0 or 1.
int CompareNodes(const TTreeNode& a, const TTreeNode& b) {
  const std::optional<std::int32_t> numberA = WholeNumber(a.Text());
  const std::optional<std::int32_t> numberB = WholeNumber(b.Text());
  if (numberA && numberB)
    return *numberA < *numberB ? -1 : (*numberA > *numberB ? 1 : 0);
  const int order = a.Text().compare(b.Text());
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

}  // namespace ObjectsTree
