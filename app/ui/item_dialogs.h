#pragma once

#include "app/rectifier_dialogs.h"
#include "link/properties_dialog.h"
#include "link/rectifier_params_dlg.h"

class QWidget;
class DeviceParamsDlgWindow;
class ElectrolyteParamsDlgWindow;
class FlashDataDialogWindow;
class IRCompFormWindow;
class NewDeviceDialogWindow;
class RectFilesDlgWindow;
class RectifierParamsDlgWindow;
class TermResistDlgWindow;
class TNetForm;

// The objects tree's item dialogs as windows (rectifier, device and electrolyte properties and
// the new-number dialog) and the rectifier's utility dialogs (flash data, IR compensation, the
// RS-485 line test, the rectifier files), made once as children of the main window (which frees
// them). Their logic goes to the items; the block's exchanges and the flash-data dialog are the
// main window's IRectifierDialogs, the rest the menus reach through the main block's
// MainDialogWindows. The parameters dialog runs the main window's actions it is handed. Main
// thread only.
class ItemDialogs final : public IRectifierDialogs {
 public:
  // The engine and actions must outlive the dialogs.
  ItemDialogs(QWidget* mainWindow, TNetForm& net, TRectifierParamsDlg::IActions& actions);
  ItemDialogs(const ItemDialogs&) = delete;
  ItemDialogs& operator=(const ItemDialogs&) = delete;

  // The dialogs' logic, one per kind.
  TItemDialogs Dialogs() const;

  DeviceParamsDlgWindow& DeviceParams() { return *deviceParams_; }
  NewDeviceDialogWindow& NewDevice() { return *newDevice_; }
  ElectrolyteParamsDlgWindow& ElectrolyteParams() { return *electrolyteParams_; }
  RectifierParamsDlgWindow& RectifierParams() { return *rectifierParams_; }
  FlashDataDialogWindow& FlashData() { return *flashData_; }
  IRCompFormWindow& IRComp() { return *irComp_; }
  TermResistDlgWindow& TermResist() { return *termResist_; }
  RectFilesDlgWindow& RectFiles() { return *rectFiles_; }

  // IRectifierDialogs
  TRectifier* ParamsRectifier() const override;
  void SetParamsRectifier(TRectifier* rectifier) override;
  bool GetRectifierInfo() override;
  void SetRectifierInfo() override;
  bool FlashDataOffered() const override { return true; }
  void FlashDataDialog(TRectifier& rectifier) override;

  // What the menus open (through the main window's IMainDialogs).
  void ShowIRCompForm(TRectifier& rectifier);
  void ExecuteTermResistDlg();
  void ExecuteRectFilesDlg();
  void SetRectifierParamsServiceView(bool on);

 private:
  // Children of the main window, which frees them.
  DeviceParamsDlgWindow* deviceParams_;
  NewDeviceDialogWindow* newDevice_;
  ElectrolyteParamsDlgWindow* electrolyteParams_;
  RectFilesDlgWindow* rectFiles_;
  RectifierParamsDlgWindow* rectifierParams_;
  FlashDataDialogWindow* flashData_;
  IRCompFormWindow* irComp_;
  TermResistDlgWindow* termResist_;
};
