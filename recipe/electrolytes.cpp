/*
 * Thin lookups over the Electrolytes branch through BranchItems, plus the notice that bound recipe
 * windows should show an electrolyte again.
 */
#include "recipe/electrolytes.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"

namespace Electrolytes {

int ElectrolyteCount(const TObjectsTree& tree) {
  return tree.ElectrolytesNode()->Count();
}

TElectrolyte* FindElectrolyte(const TObjectsTree& tree, std::uint16_t number) {
  return BranchItems::Find<TElectrolyte>(tree.ElectrolytesNode(), number);
}

std::unique_ptr<TElectrolyte> NewElectrolyte(const TObjectsTree& tree) {
  return BranchItems::New<TElectrolyte>(tree.ElectrolytesNode());
}

void RefreshRecipes(TElectrolyte& electrolyte) {
  // The notice goes out as an ItemChange::Bindings change of the item itself.
  electrolyte.Changed(ItemChange::Bindings);
}

}  // namespace Electrolytes
