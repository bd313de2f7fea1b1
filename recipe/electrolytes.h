#pragma once

#include <cstdint>
#include <memory>

#include "recipe/electrolyte.h"

// The electrolyte list: the children of the program's objects tree's Electrolytes branch, in
// branch order. Main thread only.
namespace Electrolytes {

// The number of nodes in the Electrolytes branch.
int ElectrolyteCount();

// The first electrolyte in branch order with this number; nullptr when none has it.
TElectrolyte* FindElectrolyte(std::uint16_t number);

// A new electrolyte, not yet in the tree, with the lowest number from 1 to 256 that no
// electrolyte of the branch has; nullptr when all are taken.
std::unique_ptr<TElectrolyte> NewElectrolyte();

// Redraws the electrolyte display of every recipe window bound to this electrolyte's number,
// last window first.
void RefreshRecipes(const TElectrolyte& electrolyte);

}  // namespace Electrolytes
