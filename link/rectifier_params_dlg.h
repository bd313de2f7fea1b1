#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "link/properties_dialog.h"
#include "link/rectifier_info.h"

class TNetForm;
class TRectifier;

// "Rectifier properties": the one dialog in which the user sees and edits a rectifier (number,
// note, limits and units, control modes, polarity, end mode, PC port, net address, serial-number
// matching, default mark), connects and disconnects it and sees what it reported about itself;
// in the service view it also reads and writes the rectifier's flash data. It owns the two
// exchanges of the reported block on the rectifier it shows (Rectifier()). The logic holds every
// control's state (TControls); its window (RectifierParamsDlgWindow) shows them, writes the
// user's edits back into them and calls the handlers. Made once with the main window, which
// hands its actions (IActions) to it; main thread only.
class TRectifierParamsDlg final : public IPropertiesDialog<TRectifier> {
 public:
  struct TEdit {
    std::string Text;
    bool Enabled = true;
  };
  struct TCheck {
    bool Checked = false;
    bool Enabled = true;
  };
  // A drop-down list: its items and the selected one (-1: none).
  struct TChoice {
    std::vector<std::string> Items;
    int ItemIndex = -1;
  };
  // The labels of the group "Reported by rectifier".
  struct TReported {
    bool Enabled = false;  // while the rectifier is connected
    std::string SerialNumber, Type, Version, Date, FlashPresent, Applications, Manufacturer;
    std::string Memory, ExpPresent, DacType, CoulombMeter, DualShunt;
    int MemoryGauge = 0;
    bool MemoryGaugeVisible = false;
  };
  // End modes in the order of TEndMode.
  enum TEndModeIndex { Remote, Local, Idle, Zero };

  struct TControls {
    TEdit NumberEdit, NoteEdit;
    TEdit MaxUcEdit, MaxUaEdit, VoltageUnitEdit;
    TEdit MaxIcEdit, MaxIaEdit, CurrentUnitEdit;
    TEdit MaxRefcEdit, MaxRefaEdit, RefUnitEdit;
    TCheck AsymmetricalCheckBox;
    TCheck CurrentCheckBox, VoltageCheckBox, RefCheckBox, BothCheckBox;
    TCheck UnipolarRadioButton, BipolarRadioButton;
    std::array<TCheck, 4> EndModeRadioButtons;  // Remote, Local, Idle, Zero
    TEdit MinTimeScaleEdit;
    TChoice MinTimeUnitComboBox;
    bool MinTimeUnitEnabled = true;
    TEdit ReversePauseEdit;
    TChoice PCPortComboBox;
    bool PCPortEnabled = true;
    TEdit AddressEdit;
    TCheck UseSerialNumberCheckBox;
    std::string SerialNumberLabel;
    TCheck DefaultCheckBox;
    TReported Reported;
    // The group "Flash data", shown in the service view only, with its "Speed" group.
    bool FlashDataVisible = false;
    bool SpeedEnabled = false;
    TEdit FlashCycleEdit{std::string(), false};
    TEdit SerialNumberEdit, ApplicationsEdit, ManufacturerEdit;
    std::array<TCheck, 4> EndModeCheckBoxes;  // Remote, Local, Idle, Zero
    std::vector<std::string> DiskMemo;
    bool WriteDataEnabled = false;  // only a connected rectifier can be written
    // The lamp green and the button "Disconnect" while connected; red and "Connect" otherwise.
    bool ConnectedLamp = false;
    std::string ConnectCaption = "Connect";
  };

  // The controls a value check sends the focus to.
  enum class TControl {
    MaxUcEdit,
    MaxUaEdit,
    MaxIcEdit,
    MaxIaEdit,
    MaxRefcEdit,
    MaxRefaEdit,
    MinTimeScaleEdit,
    ReversePauseEdit,
    MinTimeUnitComboBox,
  };

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the controls modally until OK (true: the window asked OkClick first) or Cancel.
    virtual bool ShowModal() = 0;
    // The controls changed outside a handler the window called: show them again.
    virtual void ControlsChanged() = 0;
    virtual void FocusControl(TControl control) = 0;
  };

  // The main window's actions the dialog runs: connecting the selected rectifier, and reading
  // and writing the block of the dialog's rectifier with the task timer paused.
  class IActions {
   public:
    virtual ~IActions() = default;
    virtual void ConnectCmd() = 0;
    virtual void UploadFlashData() = 0;
    virtual void DownloadFlashData() = 0;
  };

  // The time units the list offers; "hrs" and "days" are not among them.
  static constexpr int TimeUnitItems = 4;
  static constexpr std::uint16_t HelpContext = 27;

  // Runs FormCreate. The engine, view and actions must outlive the dialog.
  TRectifierParamsDlg(TNetForm& net, IView& view, IActions& actions);

  // Shows the rectifier; OK stores the controls, relabels its branch and sorts it. The dialog
  // lets go of the rectifier when it closes: a rectifier deleted later is never reached.
  bool Execute(TRectifier& rectifier) override;
  // The rectifier the dialog shows and on which the two exchanges run; nullptr outside Execute
  // unless someone points it at one.
  TRectifier* Rectifier() const { return rectifier_; }
  void SetRectifier(TRectifier* rectifier) { rectifier_ = rectifier; }
  // Reads the rectifier's reported block; true when the port was granted and the block came.
  bool GetRectifierInfo();
  // Writes the dialog's values into the rectifier's flash.
  void SetRectifierInfo();
  // The service view shows the flash-data group and enables its "Speed" group.
  void SetServiceView(bool on);

  TControls& Controls() { return controls_; }
  const TControls& Controls() const { return controls_; }

  // --- Steps
  void FormCreate();
  void LoadFromRectifier();
  void SaveToRectifier();
  void UpdateControls();
  void ShowRectifierInfo();
  void ShowFlashParams();
  // What "Write data" sends, from the controls.
  RectifierInfo::TFlashWrite WriteValues() const;

  // --- Handlers (the window calls them after writing the user's edits into the controls)
  // OK: false, with the value box shown and the focus on the control, when a number is bad.
  bool OkClick();
  void ConnectButtonClick();
  // The mode check boxes, AsymmetricalCheckBox and the polarity buttons.
  void CurrentCheckBoxMouseUp();
  void MaxUcEditExit();
  void MaxIcEditExit();
  void MaxRefcEditExit();
  // "Read data" and "Write data".
  void ReadDataClick();
  void WriteDataClick();

 private:
  // The numbers OK stores, checked in the order it stores them; false after the value box.
  bool CheckValues();
  void FillFlashGroup();
  bool Connected() const;

  TNetForm& net_;
  IView& view_;
  IActions& actions_;
  TControls controls_;
  TRectifier* rectifier_ = nullptr;
  // Connected from the dialog with connection values it has not stored: Cancel disconnects it.
  bool connectedWithEditedValues_ = false;
};
