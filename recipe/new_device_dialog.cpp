/*
 * Validates a typed number for an item that is being renumbered, and runs the modal dialog around
 * that check. Execute stores the branch and the starting number, then shows the view. While the
 * dialog is open, the window calls OkClick on each OK; OkClick validates the text with CheckNumber
 * and keeps the result in accepted_. Execute hands accepted_ back to the caller only when the
 * dialog closed with OK.
 */
#include "recipe/new_device_dialog.h"

#include "link/branch_items.h"
#include "link/key_value_readers.h"
#include "link/objects_tree.h"
#include "link/rectifier.h"
#include "platform/prompter.h"
#include "recipe/device.h"

namespace NewDeviceDlg {

TNumberCheck CheckNumber(const TTreeNode* branch, std::string_view text) {
  std::int32_t value = 0;
  // Whatever the failed parse left in value is discarded, so a text that is not a number always
  // ends in the range message.
  if (!SharedUtils::TextToInteger(text, value))
    value = 0;
  if (value < 1 || value > 255)
    return {0, "A valid number is from 1 to 255"};
  const auto number = static_cast<std::uint16_t>(value);
  if (branch != nullptr) {
    const TObjectsTree& tree = branch->Tree();
    // Duplicates are looked for only under the tree's own Devices and Rectifiers nodes. The
    // message comes back together with the number, so only the message tells acceptance.
    if (branch == tree.DevicesNode() && BranchItems::Find<TDevice>(branch, number) != nullptr)
      return {number, "The device number already exists."};
    if (branch == tree.RectifiersNode() && BranchItems::Find<TRectifier>(branch, number) != nullptr)
      return {number, "The rectifier number already exists."};
  }
  return {number, ""};
}

}  // namespace NewDeviceDlg

bool TNewDeviceDialog::Execute(TTreeNode* branch, std::uint16_t& number) {
  branch_ = branch;
  accepted_ = number;
  const bool ok = view_.ShowModal(std::to_string(number));
  // Clearing branch_ means an OkClick outside Execute checks no branch, so any number from 1 to
  // 255 passes.
  branch_ = nullptr;
  if (ok)
    number = accepted_;
  return ok;
}

bool TNewDeviceDialog::OkClick(const std::string& text) {
  const NewDeviceDlg::TNumberCheck check = NewDeviceDlg::CheckNumber(branch_, text);
  if (!check.message.empty()) {
    MessageRequest request;
    request.caption = "Number error";
    request.text = check.message;
    request.icon = MessageIcon::Exclamation;
    request.buttons = mbOk;
    Prompter::Current().Message(request);
    return false;
  }
  accepted_ = check.number;
  return true;
}
