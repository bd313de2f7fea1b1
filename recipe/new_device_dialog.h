#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "link/properties_dialog.h"

class TTreeNode;

namespace NewDeviceDlg {

// What the new-number dialog makes of the text in its edit for an item of branch.
struct TNumberCheck {
  std::uint16_t number = 0;
  std::string message;  // the "Number error" message; empty when the number is accepted
};

// A text that is not a whole number counts as 0. Outside 1..255: the range message. In the
// Devices or Rectifiers branch, a number an item of the branch has (the item being renumbered
// included): that branch's "already exists" message. Any other branch takes every number in
// range.
TNumberCheck CheckNumber(const TTreeNode* branch, std::string_view text);

}  // namespace NewDeviceDlg

// The new-number dialog ("New device") that renumbers rectifiers, devices and electrolytes: the
// number goes into an edit, and OK closes the dialog only with an accepted number. Its window
// (NewDeviceDialogWindow) holds it and shows the edit; the main window keeps one among its item
// dialogs. Main thread only.
class TNewDeviceDialog final : public INewNumberDialog {
 public:
  // The dialog's help context in the help file.
  static constexpr std::uint32_t HelpContext = 0;

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the dialog modally with text in the edit; true when it closed with OK.
    virtual bool ShowModal(const std::string& text) = 0;
  };

  explicit TNewDeviceDialog(IView& view) : view_(view) {}

  // Asks for a number for an item of branch, starting from number: true with the accepted
  // number; false with number unchanged on Cancel.
  bool Execute(TTreeNode* branch, std::uint16_t& number) override;

  // OK with text in the edit: true when the number is accepted and the dialog may close;
  // otherwise the message box has been shown and the dialog stays.
  bool OkClick(const std::string& text);

 private:
  IView& view_;
  TTreeNode* branch_ = nullptr;
  std::uint16_t accepted_ = 0;
};
