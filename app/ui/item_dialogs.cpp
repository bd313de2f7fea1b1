#include "app/ui/item_dialogs.h"

#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/new_device_dialog_window.h"

ItemDialogs::ItemDialogs(QWidget* mainWindow)
    : deviceParams_(new DeviceParamsDlgWindow(mainWindow)),
      newDevice_(new NewDeviceDialogWindow(mainWindow)),
      electrolyteParams_(new ElectrolyteParamsDlgWindow(mainWindow)) {}

TItemDialogs ItemDialogs::Dialogs() const {
  TItemDialogs dialogs;
  dialogs.Device = &deviceParams_->Logic();
  dialogs.Electrolyte = &electrolyteParams_->Logic();
  dialogs.NewNumber = &newDevice_->Logic();
  return dialogs;
}
