/*
 * Gives a serial device its starting note and draws its objects-tree node, where the flag bits
 * choose whether the image, the numbered label or both are set.
 */
#include "recipe/device.h"

#include "link/objects_tree.h"
#include "link/properties_dialog.h"

namespace {

constexpr int ImageDevice = 4;

}  // namespace

TDevice::TDevice() {
  Name = "New";
}

void TDevice::Properties(TItemDialogs& dialogs) {
  if (dialogs.Device != nullptr)
    dialogs.Device->Execute(*this);
}

void TDevice::UpdateNode(std::uint8_t flags, TTreeNode* node) {
  if (node == nullptr)
    node = TreeChildUnit::FindNode(this);
  if (node == nullptr)
    return;
  if (flags & 1) {
    node->SetImageIndex(ImageDevice);
    node->SetSelectedIndex(ImageDevice);
  }
  if (flags & 2)
    node->SetText(std::to_string(Number) + ": " + (Default ? "[" + Name + "]" : Name));
}
