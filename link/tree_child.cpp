#include "link/tree_child.h"

#include "link/objects_tree.h"

void TTreeChild::Delete() {
  if (TTreeNode* node = TreeChildUnit::FindNode(this))
    node->Tree().Delete(node);
  else
    delete this;
}

void TTreeChild::UpdateNode(std::uint8_t /*flags*/, TTreeNode* /*node*/) {}

void TTreeChild::RefreshSiblings() {
  TTreeNode* node = TreeChildUnit::FindNode(this);
  if (node == nullptr || node->Parent() == nullptr)
    return;
  for (TTreeNode* child = node->Parent()->GetFirstChild(); child; child = child->GetNextSibling())
    if (TTreeChild* item = child->Data())
      item->UpdateNode(2, child);
}

void TTreeChild::SetDefault(bool value) {
  if (value) {
    TTreeNode* node = TreeChildUnit::FindNode(this);
    if (node != nullptr && node->Parent() != nullptr)
      for (TTreeNode* child = node->Parent()->GetFirstChild(); child;
           child = child->GetNextSibling())
        if (TTreeChild* item = child->Data())
          item->Default = false;
  }
  Default = value;
}

namespace TreeChildUnit {

TTreeNode* FindNode(const TTreeChild* item) {
  TObjectsTree* tree = ObjectsTree::Current();
  if (tree == nullptr || item == nullptr)
    return nullptr;
  for (TTreeNode* node = tree->GetFirstNode(); node; node = tree->GetNext(node))
    if (node->Data() == item)
      return node;
  return nullptr;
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
