#pragma once

#include "link/properties_dialog.h"

class QWidget;
class DeviceParamsDlgWindow;
class ElectrolyteParamsDlgWindow;
class NewDeviceDialogWindow;

// The objects tree's item dialogs as windows: device and electrolyte properties and the new-number
// dialog, made once as children of the main window (which frees them), whose logic hands them to
// the items. The rectifier's parameters dialog is still to come. Main thread only.
class ItemDialogs {
 public:
  explicit ItemDialogs(QWidget* mainWindow);
  ItemDialogs(const ItemDialogs&) = delete;
  ItemDialogs& operator=(const ItemDialogs&) = delete;

  // The dialogs' logic, one per kind.
  TItemDialogs Dialogs() const;

  DeviceParamsDlgWindow& DeviceParams() { return *deviceParams_; }
  NewDeviceDialogWindow& NewDevice() { return *newDevice_; }
  ElectrolyteParamsDlgWindow& ElectrolyteParams() { return *electrolyteParams_; }

 private:
  // Children of the main window, which frees them.
  DeviceParamsDlgWindow* deviceParams_;
  NewDeviceDialogWindow* newDevice_;
  ElectrolyteParamsDlgWindow* electrolyteParams_;
};
