#pragma once

#include <cstdint>
#include <memory>

#include "recipe/device.h"

class INewNumberDialog;
class TObjectsTree;
class TTreeNode;

// The device list: the children of an objects tree's Devices branch, in branch order; the caller
// hands in the tree (the main window's, or the one a recipe window was given). Main thread only.
namespace Devices {

// The number of nodes in the Devices branch.
int DeviceCount(const TObjectsTree& tree);

// The first device in branch order with this number; nullptr when none has it.
TDevice* FindDevice(const TObjectsTree& tree, std::uint16_t number);

// A new device, not yet in the tree, with the lowest number from 1 to 256 that no device of the
// branch has; nullptr when all are taken.
std::unique_ptr<TDevice> NewDevice(const TObjectsTree& tree);

// The new-number dialog for an item of branch (any of the three): true with the accepted number
// in number on OK; false with number unchanged on Cancel, or when there is no dialog.
bool AskDeviceNumber(INewNumberDialog* dialog, TTreeNode* branch, std::uint16_t& number);

}  // namespace Devices
