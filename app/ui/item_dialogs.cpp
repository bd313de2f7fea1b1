#include "app/ui/item_dialogs.h"

#include "recipe/ui/device_params_dlg_window.h"
#include "recipe/ui/electrolyte_params_dlg_window.h"
#include "recipe/ui/new_device_dialog_window.h"

ItemDialogs::ItemDialogs(QWidget* mainWindow)
    : deviceParams_(new DeviceParamsDlgWindow(mainWindow)),
      newDevice_(new NewDeviceDialogWindow(mainWindow)),
      electrolyteParams_(new ElectrolyteParamsDlgWindow(mainWindow)) {
  IPropertiesDialog<TDevice>::SetCurrent(&deviceParams_->Logic());
  TNewDeviceDialog::SetCurrent(&newDevice_->Logic());
  IPropertiesDialog<TElectrolyte>::SetCurrent(&electrolyteParams_->Logic());
}

ItemDialogs::~ItemDialogs() {
  if (IPropertiesDialog<TDevice>::Current() == &deviceParams_->Logic())
    IPropertiesDialog<TDevice>::SetCurrent(nullptr);
  if (TNewDeviceDialog::Current() == &newDevice_->Logic())
    TNewDeviceDialog::SetCurrent(nullptr);
  if (IPropertiesDialog<TElectrolyte>::Current() == &electrolyteParams_->Logic())
    IPropertiesDialog<TElectrolyte>::SetCurrent(nullptr);
}
