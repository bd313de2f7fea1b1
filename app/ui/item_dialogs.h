#pragma once

class QWidget;
class DeviceParamsDlgWindow;
class ElectrolyteParamsDlgWindow;
class NewDeviceDialogWindow;

// The objects tree's item dialogs, created once with the main window and installed as the
// program's dialogs for device and electrolyte properties and for new numbers; removed again
// when they go. Main thread only.
class ItemDialogs {
 public:
  explicit ItemDialogs(QWidget* mainWindow);
  ~ItemDialogs();
  ItemDialogs(const ItemDialogs&) = delete;
  ItemDialogs& operator=(const ItemDialogs&) = delete;

  DeviceParamsDlgWindow& DeviceParams() { return *deviceParams_; }
  NewDeviceDialogWindow& NewDevice() { return *newDevice_; }
  ElectrolyteParamsDlgWindow& ElectrolyteParams() { return *electrolyteParams_; }

 private:
  // Children of the main window, which frees them.
  DeviceParamsDlgWindow* deviceParams_;
  NewDeviceDialogWindow* newDevice_;
  ElectrolyteParamsDlgWindow* electrolyteParams_;
};
