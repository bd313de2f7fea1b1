#pragma once

class QWidget;
class DeviceParamsDialog;
class ElectrolyteParamsDialog;
class NewDeviceDialog;

// The objects tree's item dialogs, created once with the main window and installed as the
// program's dialogs for device and electrolyte properties and for new numbers; removed again
// when they go. Main thread only.
class ItemDialogs {
 public:
  explicit ItemDialogs(QWidget* mainWindow);
  ~ItemDialogs();
  ItemDialogs(const ItemDialogs&) = delete;
  ItemDialogs& operator=(const ItemDialogs&) = delete;

  DeviceParamsDialog& DeviceParams() { return *deviceParams_; }
  NewDeviceDialog& NewDevice() { return *newDevice_; }
  ElectrolyteParamsDialog& ElectrolyteParams() { return *electrolyteParams_; }

 private:
  // Children of the main window, which frees them.
  DeviceParamsDialog* deviceParams_;
  NewDeviceDialog* newDevice_;
  ElectrolyteParamsDialog* electrolyteParams_;
};
