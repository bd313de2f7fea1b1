/*
 * Makes each dialog window the first time it is used, as a child of the main window, and hands out
 * logic objects that reach a window only when they are executed. The rectifier parameters dialog
 * is handled apart: until it exists, the rectifier and the service view asked of it are held in
 * paramsRectifier_ and paramsServiceView_, and RectifierParams passes both on when it makes the
 * window. The calls that read or set these go to the dialog once it exists and to the held values
 * before that.
 */
#include "app/ui/item_dialogs.h"

#include "link/rectifier_info.h"
#include "link/ui/flash_data_dialog_window.h"
#include "link/ui/ir_comp_form_window.h"
#include "link/ui/rect_files_dlg_window.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "link/ui/term_resist_dlg_window.h"
#include "platform/ui/made_when_needed.h"
#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/new_device_dialog_window.h"

// The three properties members wrap lambdas that fetch a window's logic only when Execute runs, so
// building this object makes no window.
ItemDialogs::ItemDialogs(QWidget* mainWindow, TNetForm& net, TRectifierParamsDlg::IActions& actions)
    : mainWindow_(mainWindow),
      net_(net),
      actions_(actions),
      rectifierProperties_(
          [this]() -> IPropertiesDialog<TRectifier>& { return RectifierParams().Logic(); }),
      deviceProperties_([this]() -> IPropertiesDialog<TDevice>& { return DeviceParams().Logic(); }),
      electrolyteProperties_(
          [this]() -> IPropertiesDialog<TElectrolyte>& { return ElectrolyteParams().Logic(); }) {}

TItemDialogs ItemDialogs::Dialogs() {
  TItemDialogs dialogs;
  dialogs.Rectifier = &rectifierProperties_;
  dialogs.Device = &deviceProperties_;
  dialogs.Electrolyte = &electrolyteProperties_;
  dialogs.NewNumber = &newNumber_;
  return dialogs;
}

// Makes the new-device window on first use, then runs its logic with the same branch and number.
bool ItemDialogs::NewNumberWhenShown::Execute(TTreeNode* branch, std::uint16_t& number) {
  return dialogs_.NewDevice().Logic().Execute(branch, number);
}

DeviceParamsDlgWindow& ItemDialogs::DeviceParams() {
  return MadeWhenNeeded(deviceParams_, mainWindow_);
}

NewDeviceDialogWindow& ItemDialogs::NewDevice() {
  return MadeWhenNeeded(newDevice_, mainWindow_);
}

ElectrolyteParamsDlgWindow& ItemDialogs::ElectrolyteParams() {
  return MadeWhenNeeded(electrolyteParams_, mainWindow_);
}

RectFilesDlgWindow& ItemDialogs::RectFiles() {
  return MadeWhenNeeded(rectFiles_, mainWindow_);
}

RectifierParamsDlgWindow& ItemDialogs::RectifierParams() {
  if (!rectifierParams_) {
    // The files dialog is made first because the parameters dialog takes a reference to it.
    RectFilesDlgWindow& files = RectFiles();
    rectifierParams_ = new RectifierParamsDlgWindow(net_, actions_, files, mainWindow_);
    // What was asked of the dialog before it was there.
    rectifierParams_->Logic().SetRectifier(paramsRectifier_);
    // Cleared so that later reads go through the dialog, which now holds the rectifier.
    paramsRectifier_ = nullptr;
    if (paramsServiceView_)
      rectifierParams_->Logic().SetServiceView(*paramsServiceView_);
  }
  return *rectifierParams_;
}

FlashDataDialogWindow& ItemDialogs::FlashData() {
  return MadeWhenNeeded(flashData_,
                        [this] { return new FlashDataDialogWindow(net_, mainWindow_); });
}

IRCompFormWindow& ItemDialogs::IRComp() {
  return MadeWhenNeeded(irComp_, [this] { return new IRCompFormWindow(net_, mainWindow_); });
}

TermResistDlgWindow& ItemDialogs::TermResist() {
  return MadeWhenNeeded(termResist_, [this] { return new TermResistDlgWindow(net_, mainWindow_); });
}

// Asks the dialog when it exists; otherwise returns the pointer held for it.
TRectifier* ItemDialogs::ParamsRectifier() const {
  return rectifierParams_ ? rectifierParams_->Logic().Rectifier() : paramsRectifier_;
}

void ItemDialogs::SetParamsRectifier(TRectifier* rectifier) {
  if (rectifierParams_)
    rectifierParams_->Logic().SetRectifier(rectifier);
  else
    paramsRectifier_ = rectifier;
}

bool ItemDialogs::GetRectifierInfo() {
  // The read needs no window: the connection's handshake reads the block before anyone opened
  // the dialog.
  if (rectifierParams_)
    return rectifierParams_->Logic().GetRectifierInfo();
  // Without the window, the read goes straight to RectifierInfo with the held rectifier, and it is
  // false when none is held.
  return paramsRectifier_ != nullptr && RectifierInfo::GetRectifierInfo(net_, *paramsRectifier_);
}

void ItemDialogs::SetRectifierInfo() {
  // The values written are the dialog's.
  RectifierParams().Logic().SetRectifierInfo();
}

void ItemDialogs::FlashDataDialog(TRectifier& rectifier) {
  FlashData().Logic().Execute(rectifier);
}

void ItemDialogs::ShowIRCompForm(TRectifier& rectifier) {
  IRComp().Logic().ShowFor(&rectifier);
}

void ItemDialogs::ExecuteTermResistDlg() {
  TermResist().Logic().Execute();
}

void ItemDialogs::ExecuteRectFilesDlg() {
  // Runs the files dialog modally. It is the same window the parameters dialog was handed.
  RectFiles().exec();
}

void ItemDialogs::SetRectifierParamsServiceView(bool on) {
  if (rectifierParams_)
    rectifierParams_->Logic().SetServiceView(on);
  else
    paramsServiceView_ = on;
}
