#pragma once

#include <QPointer>
#include <cstdint>
#include <functional>
#include <optional>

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
// RS-485 line test, the rectifier files), each made the first time it is needed as a child of the
// main window and kept until the main window frees it. Their logic goes to the items through
// Dialogs(); the block's exchanges and the flash-data dialog are the main window's
// IRectifierDialogs, the rest the menus reach through the main block's MainDialogWindows. The
// parameters dialog runs the main window's actions it is handed. Main thread only.
class ItemDialogs final : public IRectifierDialogs {
 public:
  // The engine and actions must outlive the dialogs.
  ItemDialogs(QWidget* mainWindow, TNetForm& net, TRectifierParamsDlg::IActions& actions);
  ItemDialogs(const ItemDialogs&) = delete;
  ItemDialogs& operator=(const ItemDialogs&) = delete;

  // The dialogs' logic, one per kind; each makes its window when it is first shown.
  TItemDialogs Dialogs();

  // The windows, made now when they were not yet.
  DeviceParamsDlgWindow& DeviceParams();
  NewDeviceDialogWindow& NewDevice();
  ElectrolyteParamsDlgWindow& ElectrolyteParams();
  RectifierParamsDlgWindow& RectifierParams();
  FlashDataDialogWindow& FlashData();
  IRCompFormWindow& IRComp();
  TermResistDlgWindow& TermResist();
  RectFilesDlgWindow& RectFiles();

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
  // An item's Properties shows the dialog's window, made then when it was not yet.
  template <class Item>
  class PropertiesWhenShown final : public IPropertiesDialog<Item> {
   public:
    explicit PropertiesWhenShown(std::function<IPropertiesDialog<Item>&()> logic)
        : logic_(std::move(logic)) {}
    bool Execute(Item& item) override { return logic_().Execute(item); }

   private:
    std::function<IPropertiesDialog<Item>&()> logic_;
  };
  class NewNumberWhenShown final : public INewNumberDialog {
   public:
    explicit NewNumberWhenShown(ItemDialogs& dialogs) : dialogs_(dialogs) {}
    bool Execute(TTreeNode* branch, std::uint16_t& number) override;

   private:
    ItemDialogs& dialogs_;
  };

  QWidget* mainWindow_;
  TNetForm& net_;
  TRectifierParamsDlg::IActions& actions_;
  PropertiesWhenShown<TRectifier> rectifierProperties_;
  PropertiesWhenShown<TDevice> deviceProperties_;
  PropertiesWhenShown<TElectrolyte> electrolyteProperties_;
  NewNumberWhenShown newNumber_{*this};
  // Until the parameters dialog is made: the rectifier its exchanges run on, and the service
  // view last asked for (none: never asked), which it takes when it is made.
  TRectifier* paramsRectifier_ = nullptr;
  std::optional<bool> paramsServiceView_;

  // Children of the main window, which frees them.
  QPointer<DeviceParamsDlgWindow> deviceParams_;
  QPointer<NewDeviceDialogWindow> newDevice_;
  QPointer<ElectrolyteParamsDlgWindow> electrolyteParams_;
  QPointer<RectFilesDlgWindow> rectFiles_;
  QPointer<RectifierParamsDlgWindow> rectifierParams_;
  QPointer<FlashDataDialogWindow> flashData_;
  QPointer<IRCompFormWindow> irComp_;
  QPointer<TermResistDlgWindow> termResist_;
};
