#pragma once

#include <cstdint>
#include <memory>

#include "recipe/electrolyte.h"

class TObjectsTree;

// The electrolyte list: the children of an objects tree's Electrolytes branch, in branch order;
// the caller hands in the tree. Main thread only.
namespace Electrolytes {

// The number of nodes in the Electrolytes branch.
int ElectrolyteCount(const TObjectsTree& tree);

// The first electrolyte in branch order with this number; nullptr when none has it.
TElectrolyte* FindElectrolyte(const TObjectsTree& tree, std::uint16_t number);

// A new electrolyte, not yet in the tree, with the lowest number from 1 to 256 that no
// electrolyte of the branch has; nullptr when all are taken.
std::unique_ptr<TElectrolyte> NewElectrolyte(const TObjectsTree& tree);

// Announces that the recipe windows bound to this electrolyte's number show it again (they
// hear it through the tree, last opened first).
void RefreshRecipes(TElectrolyte& electrolyte);

}  // namespace Electrolytes
