/*
 * Implements the base tree item's deletion, its change announcements and its default marking,
 * which walks the item's siblings through its node's parent.
 */
#include "link/tree_child.h"

#include "link/objects_tree.h"

void TTreeChild::Delete() {
  // Listeners hear first, while the item is still whole and in its tree; after the next step this
  // object no longer exists.
  listeners_.Announce([this](ITreeChildListener& listener) { listener.ItemDeleting(*this); });
  if (node_ != nullptr)
    node_->Tree().Delete(node_);
  else
    delete this;
}

void TTreeChild::Changed(TItemChanges what) {
  listeners_.Announce(
      [this, what](ITreeChildListener& listener) { listener.ItemChanged(*this, what); });
}

// The base item has nothing to draw.
void TTreeChild::UpdateNode(std::uint8_t /*flags*/, TTreeNode* /*node*/) {}

void TTreeChild::RefreshSiblings() {
  // A root item has no parent node, so there is no branch to walk and nothing is refreshed.
  if (node_ == nullptr || node_->Parent() == nullptr)
    return;
  for (TTreeNode* child = node_->Parent()->GetFirstChild(); child; child = child->GetNextSibling())
    if (TTreeChild* item = child->Data())
      item->UpdateNode(2, child);
}

void TTreeChild::SetDefault(bool value) {
  // Clears every item of the branch, this one included, before the mark is set, so at most one
  // item there stays marked.
  if (value && node_ != nullptr && node_->Parent() != nullptr)
    for (TTreeNode* child = node_->Parent()->GetFirstChild(); child;
         child = child->GetNextSibling())
      if (TTreeChild* item = child->Data())
        item->Default = false;
  Default = value;
}

namespace TreeChildUnit {

TTreeNode* FindNode(const TTreeChild* item) {
  return item != nullptr ? item->Node() : nullptr;
}

std::uint16_t DefaultNumber(const TTreeNode* node) {
  if (node == nullptr)
    return 0;
  for (TTreeNode* child = node->GetFirstChild(); child; child = child->GetNextSibling())
    if (TTreeChild* item = child->Data(); item && item->Default)
      return item->Number;
  return 0;
}

}  // namespace TreeChildUnit
