#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "link/rectifier.h"

class TObjectsTree;

// The rectifier list: the children of an objects tree's Rectifiers branch, in branch order; the
// caller hands in the tree (the main window's). Main thread only.
namespace Rectifiers {

// The word of RunStateNames for a state.
std::string RunStateName(TRunState state);

// The number of nodes in the Rectifiers branch.
int RectifierCount(const TObjectsTree& tree);

// The first rectifier in branch order with this number; nullptr when none has it.
TRectifier* FindRectifier(const TObjectsTree& tree, std::uint16_t number);

// A new rectifier, not yet in the tree, with the lowest number from 1 to 256 that no rectifier
// of the branch has; nullptr when all are taken.
std::unique_ptr<TRectifier> NewRectifier(const TObjectsTree& tree);

// After connect-all: a connected rectifier that an earlier entry of the branch (or the same one)
// reaches at another port or net address by the same serial number is disconnected and marked
// with image 3. An empty serial number never conflicts. True when one was cut off.
bool CheckSerialConflicts(TObjectsTree& tree);

}  // namespace Rectifiers
