#include "app/ui/item_dialogs.h"

#include "link/ui/flash_data_dialog_window.h"
#include "link/ui/ir_comp_form_window.h"
#include "link/ui/rect_files_dlg_window.h"
#include "link/ui/rectifier_params_dlg_window.h"
#include "link/ui/term_resist_dlg_window.h"
#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/new_device_dialog_window.h"

ItemDialogs::ItemDialogs(QWidget* mainWindow, TNetForm& net, TRectifierParamsDlg::IActions& actions)
    : deviceParams_(new DeviceParamsDlgWindow(mainWindow)),
      newDevice_(new NewDeviceDialogWindow(mainWindow)),
      electrolyteParams_(new ElectrolyteParamsDlgWindow(mainWindow)),
      rectFiles_(new RectFilesDlgWindow(mainWindow)),
      rectifierParams_(new RectifierParamsDlgWindow(net, actions, *rectFiles_, mainWindow)),
      flashData_(new FlashDataDialogWindow(net, mainWindow)),
      irComp_(new IRCompFormWindow(net, mainWindow)),
      termResist_(new TermResistDlgWindow(net, mainWindow)) {}

TItemDialogs ItemDialogs::Dialogs() const {
  TItemDialogs dialogs;
  dialogs.Rectifier = &rectifierParams_->Logic();
  dialogs.Device = &deviceParams_->Logic();
  dialogs.Electrolyte = &electrolyteParams_->Logic();
  dialogs.NewNumber = &newDevice_->Logic();
  return dialogs;
}

TRectifier* ItemDialogs::ParamsRectifier() const {
  return rectifierParams_->Logic().Rectifier();
}

void ItemDialogs::SetParamsRectifier(TRectifier* rectifier) {
  rectifierParams_->Logic().SetRectifier(rectifier);
}

bool ItemDialogs::GetRectifierInfo() {
  return rectifierParams_->Logic().GetRectifierInfo();
}

void ItemDialogs::SetRectifierInfo() {
  rectifierParams_->Logic().SetRectifierInfo();
}

void ItemDialogs::FlashDataDialog(TRectifier& rectifier) {
  flashData_->Logic().Execute(rectifier);
}

void ItemDialogs::ShowIRCompForm(TRectifier& rectifier) {
  irComp_->Logic().ShowFor(&rectifier);
}

void ItemDialogs::ExecuteTermResistDlg() {
  termResist_->Logic().Execute();
}

void ItemDialogs::ExecuteRectFilesDlg() {
  rectFiles_->exec();
}

void ItemDialogs::SetRectifierParamsServiceView(bool on) {
  rectifierParams_->Logic().SetServiceView(on);
}
