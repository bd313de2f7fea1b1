/*
 * Thin lookups over the Devices branch of the tree passed in; the search and numbering are done by
 * BranchItems, and the number dialog is optional.
 */
#include "recipe/devices.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"
#include "recipe/new_device_dialog.h"

namespace Devices {

int DeviceCount(const TObjectsTree& tree) {
  return tree.DevicesNode()->Count();
}

TDevice* FindDevice(const TObjectsTree& tree, std::uint16_t number) {
  return BranchItems::Find<TDevice>(tree.DevicesNode(), number);
}

std::unique_ptr<TDevice> NewDevice(const TObjectsTree& tree) {
  return BranchItems::New<TDevice>(tree.DevicesNode());
}

bool AskDeviceNumber(INewNumberDialog* dialog, TTreeNode* branch, std::uint16_t& number) {
  // A missing dialog counts as Cancel.
  return dialog != nullptr && dialog->Execute(branch, number);
}

}  // namespace Devices
