#pragma once

#include <cstdint>
#include <memory>

#include "link/objects_tree.h"

// Numbering and lookup shared by the three branches of the objects tree (rectifiers, devices,
// electrolytes). Main thread only.
namespace BranchItems {

// The highest number a new item may take.
inline constexpr int MaxNewNumber = 256;

// The first item of branch, in branch order, that is an Item with this number; nullptr when
// none is (or there is no branch).
template <class Item>
Item* Find(const TTreeNode* branch, std::uint16_t number) {
  if (branch == nullptr)
    return nullptr;
  for (TTreeNode* node = branch->GetFirstChild(); node; node = node->GetNextSibling())
    if (auto* item = dynamic_cast<Item*>(node->Data()); item && item->Number == number)
      return item;
  return nullptr;
}

// A new Item, not yet in the tree, with the lowest number from 1 to 256 that no item of branch
// has; nullptr when all are taken.
template <class Item>
std::unique_ptr<Item> New(const TTreeNode* branch) {
  for (int number = 1; number <= MaxNewNumber; ++number)
    if (Find<Item>(branch, static_cast<std::uint16_t>(number)) == nullptr) {
      auto item = std::make_unique<Item>();
      item->Number = static_cast<std::uint16_t>(number);
      return item;
    }
  return nullptr;
}

}  // namespace BranchItems
