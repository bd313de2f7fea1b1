#include "recipe/devices.h"

#include "link/branch_items.h"
#include "link/objects_tree.h"
#include "recipe/new_device_dialog.h"

namespace Devices {
namespace {

TTreeNode* Branch() {
  TObjectsTree* tree = ObjectsTree::Current();
  return tree ? tree->DevicesNode() : nullptr;
}

}  // namespace

int DeviceCount() {
  const TTreeNode* branch = Branch();
  return branch ? branch->Count() : 0;
}

TDevice* FindDevice(std::uint16_t number) {
  return BranchItems::Find<TDevice>(Branch(), number);
}

std::unique_ptr<TDevice> NewDevice() {
  return BranchItems::New<TDevice>(Branch());
}

bool AskDeviceNumber(TTreeNode* branch, std::uint16_t& number) {
  TNewDeviceDialog* dialog = TNewDeviceDialog::Current();
  return dialog != nullptr && dialog->Execute(branch, number);
}

}  // namespace Devices
