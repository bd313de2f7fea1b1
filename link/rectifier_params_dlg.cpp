/*
 * Drives the rectifier parameters dialog through a TControls model that the view displays. Execute
 * binds a rectifier, and LoadFromRectifier fills the controls from its configuration, or from its
 * reported flash block when it is connected and AlwaysUseFlashParams is set. After the modal run,
 * OK copies the controls back with SaveToRectifier, while cancel drops a connection made with
 * edited connection values. UpdateControls derives which controls are enabled from the connection
 * and the checked modes, and runs after each such change. The Connect, Read and Write buttons hand
 * off to IActions, then refresh the controls and the reported labels, which question the rectifier
 * while it is connected.
 */
#include "link/rectifier_params_dlg.h"

#include <limits>

#include "link/com_setup.h"
#include "link/firmware_gates.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/rectifier.h"
#include "link/shared_texts.h"
#include "link/str_to_int.h"
#include "link/value_error.h"
#include "platform/prompter.h"

namespace {

// The item index is cast straight to TTimeUnit when saving, so this order must follow that type's
// first values.
constexpr const char* TimeUnitNames[] = {"\xB5s", "ms", "s", "min"};
// The bits of the reported end modes, in the order of TEndMode, and the order in which a
// replacement is chosen when the checked one is not allowed.
constexpr int EndModeBits[] = {1, 2, 4, 8};
constexpr int EndModeFallback[] = {emIdle, emZero, emRemote, emLocal};
// Bits of the control mode mask, used both to read the reported ControlModeOptions and to build
// the written ControlModeMask.
constexpr int ControlCurrent = 1;
constexpr int ControlVoltage = 2;
constexpr int ControlRef = 4;
constexpr int ControlBoth = 8;

using TEdit = TRectifierParamsDlg::TEdit;

std::string Decimal(std::int64_t value) {
  return std::to_string(value);
}

std::string YesNo(bool value) {
  return value ? "Yes" : "No";
}

// The limit and unit edits and the asymmetry from the configuration or the reported block, which
// name them alike.
template <class Limits>
void ShowLimits(const Limits& l, TRectifierParamsDlg::TControls& c) {
  c.MaxUcEdit.Text = Decimal(l.MaxUc);
  c.MaxUaEdit.Text = Decimal(l.MaxUa);
  c.VoltageUnitEdit.Text = l.UUnit;
  c.MaxIcEdit.Text = Decimal(l.MaxIc);
  c.MaxIaEdit.Text = Decimal(l.MaxIa);
  c.CurrentUnitEdit.Text = l.IUnit;
  c.MaxRefcEdit.Text = Decimal(l.MaxRefc);
  c.MaxRefaEdit.Text = Decimal(l.MaxRefa);
  c.RefUnitEdit.Text = l.RefUnit;
  c.AsymmetricalCheckBox.Checked = l.Asymmetrical;
}

}  // namespace

// FormCreate runs once here, so the lists and cleared labels persist across later Execute calls.
TRectifierParamsDlg::TRectifierParamsDlg(TNetForm& net, IView& view, IActions& actions)
    : net_(net), view_(view), actions_(actions) {
  FormCreate();
}

void TRectifierParamsDlg::FormCreate() {
  TControls& c = controls_;
  c.DiskMemo.clear();
  TReported& r = c.Reported;
  r.Type.clear();
  r.Version.clear();
  r.FlashPresent.clear();
  r.ExpPresent.clear();
  r.Memory.clear();
  r.CoulombMeter.clear();
  r.DualShunt.clear();
  c.MinTimeUnitComboBox.Items.assign(std::begin(TimeUnitNames), std::end(TimeUnitNames));
  c.PCPortComboBox.Items.clear();
  // Ports are numbered from 1, so combo index i names port i+1. Loading and saving match the port
  // by its name, not its number.
  for (int number = 1; number <= ComSetup::NoOfComPorts; ++number)
    c.PCPortComboBox.Items.push_back(ComSetup::PortSettings[number].Name);
}

// False while no rectifier is bound, so UpdateControls then treats every control as free.
bool TRectifierParamsDlg::Connected() const {
  return rectifier_ != nullptr && rectifier_->Connected;
}

bool TRectifierParamsDlg::Execute(TRectifier& rectifier) {
  rectifier_ = &rectifier;
  // Reset before loading, so a connection made in an earlier run is never dropped by this run's
  // cancel.
  connectedWithEditedValues_ = false;
  LoadFromRectifier();
  const bool ok = view_.ShowModal();
  if (ok)
    SaveToRectifier();
  // The connection values the dialog connected with were never stored.
  else if (connectedWithEditedValues_ && rectifier.Connected)
    rectifier.Disconnect();
  connectedWithEditedValues_ = false;
  // From here on Connected() is false, and GetRectifierInfo and SetRectifierInfo do nothing.
  rectifier_ = nullptr;
  if (!ok)
    return false;
  // A new default takes the brackets from the old one: the whole branch is relabelled.
  rectifier.UpdateNode(1, nullptr);
  rectifier.RefreshSiblings();
  // Sorting the parent's children puts the relabelled branch back in order.
  if (TTreeNode* node = TreeChildUnit::FindNode(&rectifier); node && node->Parent())
    node->Tree().AlphaSort(node->Parent());
  return true;
}

void TRectifierParamsDlg::LoadFromRectifier() {
  const TRectifier& r = *rectifier_;
  TControls& c = controls_;
  c.NumberEdit.Text = Decimal(r.Number);
  c.NoteEdit.Text = r.Name;
  ShowLimits(r, c);
  c.CurrentCheckBox.Checked = r.CurrentMode;
  c.VoltageCheckBox.Checked = r.VoltageMode;
  c.RefCheckBox.Checked = r.RefMode;
  c.BothCheckBox.Checked = r.BothMode;
  c.UnipolarRadioButton.Checked = r.Polarity == polUnipolar;
  c.BipolarRadioButton.Checked = r.Polarity == polBipolar;
  // EndMode is compared with the button index 0..3; a value outside that range leaves every button
  // unchecked.
  for (int mode = 0; mode < 4; ++mode)
    c.EndModeRadioButtons[mode].Checked = r.EndMode == mode;
  c.MinTimeScaleEdit.Text = Decimal(r.MinTimeScale);
  // A unit beyond the listed items selects nothing, and SaveToRectifier then keeps the rectifier's
  // unit.
  c.MinTimeUnitComboBox.ItemIndex = r.MinTimeUnit < TimeUnitItems ? r.MinTimeUnit : -1;
  c.ReversePauseEdit.Text = Decimal(r.ReversePause);
  // The port is found by name; a port not in the list leaves nothing selected.
  c.PCPortComboBox.ItemIndex = -1;
  for (std::size_t i = 0; i < c.PCPortComboBox.Items.size(); ++i)
    if (c.PCPortComboBox.Items[i] == r.PCPort)
      c.PCPortComboBox.ItemIndex = static_cast<int>(i);
  c.AddressEdit.Text = r.NetAddress;
  c.UseSerialNumberCheckBox.Checked = r.UseSerialNumber;
  c.SerialNumberLabel = r.SerialNumber;
  c.DefaultCheckBox.Checked = r.Default;
  // The flash group shows this rectifier's block, never the one shown before.
  FillFlashGroup();

  // The reported block overrides the configured values only when the rectifier is connected and
  // AlwaysUseFlashParams is set. Either branch ends in UpdateControls.
  if (r.Connected && Options.AlwaysUseFlashParams)
    ShowFlashParams();
  else
    UpdateControls();
  // While the rectifier is connected, this questions it over the port, so opening the dialog does
  // exchanges.
  ShowRectifierInfo();
}

void TRectifierParamsDlg::FillFlashGroup() {
  const TRectifier& r = *rectifier_;
  TControls& c = controls_;
  c.FlashCycleEdit.Text = Decimal(r.FlashData.FlashCycle);
  c.SerialNumberEdit.Text = r.ReportedSerial;
  c.ApplicationsEdit.Text = r.FlashData.Applications;
  c.ManufacturerEdit.Text = r.FlashData.Manufacturer;
  // Each box follows one bit of the reported end modes. EndModeOptions 5 checks boxes 0 and 2.
  for (int mode = 0; mode < 4; ++mode)
    c.EndModeCheckBoxes[mode].Checked = (r.FlashData.EndModeOptions & EndModeBits[mode]) != 0;
}

void TRectifierParamsDlg::UpdateControls() {
  TControls& c = controls_;
  const bool connected = Connected();
  const bool free = !connected;
  // 1. The item's own texts.
  c.NumberEdit.Enabled = free;
  c.NoteEdit.Enabled = free;
  c.SerialNumberLabel = rectifier_ != nullptr ? rectifier_->SerialNumber : std::string();
  // 2. Only a bipolar rectifier can be asymmetrical.
  if (c.BipolarRadioButton.Checked) {
    c.AsymmetricalCheckBox.Enabled = free;
  } else {
    c.AsymmetricalCheckBox.Enabled = false;
    c.AsymmetricalCheckBox.Checked = false;
  }
  // 3. The anodic limits are the user's only when asymmetrical; else they repeat the cathodic.
  if (c.AsymmetricalCheckBox.Checked) {
    c.MaxIaEdit.Enabled = free && c.CurrentCheckBox.Checked;
    c.MaxUaEdit.Enabled = free && c.VoltageCheckBox.Checked;
    c.MaxRefaEdit.Enabled = free && c.RefCheckBox.Checked;
  } else {
    // With symmetry, each anodic edit takes the cathodic text and is disabled: MaxIc "300" makes
    // MaxIa "300".
    c.MaxIaEdit = {c.MaxIcEdit.Text, false};
    c.MaxUaEdit = {c.MaxUcEdit.Text, false};
    c.MaxRefaEdit = {c.MaxRefcEdit.Text, false};
  }
  // 4. Simultaneous control needs current and one of voltage or reference.
  if (!(c.CurrentCheckBox.Checked && (c.VoltageCheckBox.Checked || c.RefCheckBox.Checked)))
    c.BothCheckBox.Checked = false;
  // 5. A limit and its unit belong to their control mode.
  c.MaxIcEdit.Enabled = c.CurrentUnitEdit.Enabled = free && c.CurrentCheckBox.Checked;
  c.MaxUcEdit.Enabled = c.VoltageUnitEdit.Enabled = free && c.VoltageCheckBox.Checked;
  c.MaxRefcEdit.Enabled = c.RefUnitEdit.Enabled = free && c.RefCheckBox.Checked;
  for (TCheck* box : {&c.CurrentCheckBox, &c.VoltageCheckBox, &c.RefCheckBox, &c.BothCheckBox})
    box->Enabled = free;
  // 6. The end modes the rectifier offers, and the polarity.
  const int offered = Options.AlwaysUseFlashParams && rectifier_ != nullptr
                          ? rectifier_->FlashData.EndModeOptions
                          : 0xF;
  for (int mode = 0; mode < 4; ++mode)
    c.EndModeRadioButtons[mode].Enabled = free && (offered & EndModeBits[mode]) != 0;
  c.UnipolarRadioButton.Enabled = c.BipolarRadioButton.Enabled = free;
  // 7. Speed and connection.
  c.MinTimeScaleEdit.Enabled = free;
  c.MinTimeUnitEnabled = free;
  c.ReversePauseEdit.Enabled = free;
  c.PCPortEnabled = free;
  c.AddressEdit.Enabled = free;
  c.UseSerialNumberCheckBox.Enabled = free;
  // 8. The lamp and the button.
  c.ConnectedLamp = connected;
  c.ConnectCaption = connected ? "Disconnect" : "Connect";
  c.WriteDataEnabled = connected;
}

void TRectifierParamsDlg::ShowRectifierInfo() {
  TRectifier& r = *rectifier_;
  TControls& c = controls_;
  TReported& shown = c.Reported;
  const bool connected = r.Connected;
  // Type, version and flash presence are refreshed only while connected; disconnected, they keep
  // their last text under the disabled group.
  shown.Enabled = connected;
  shown.SerialNumber = r.ReportedSerial;
  if (connected) {
    shown.Type = Decimal(r.SysArt);
    shown.Version = SharedUtils::FixedText(r.SysVersion, 2);
    shown.FlashPresent = YesNo(r.FlashData.Flashable);
  }
  shown.Date = r.SysDate;
  shown.Applications = r.FlashData.Applications;
  shown.Manufacturer = r.FlashData.Manufacturer;

  // Memory, files and a stored recipe are asked only of firmware that reports them.
  if (connected && FirmwareGates::ReportsStoredFiles(r.SysVersion)) {
    // Each line below is its own exchange. No answer shows 0 b free and a 25 gauge.
    shown.Memory = Decimal(r.GetMemory(net_)) + " b free";
    shown.MemoryGauge = r.GetRamUsage(net_);
    shown.MemoryGaugeVisible = true;
    r.Dir(net_, c.DiskMemo);
    shown.ExpPresent = YesNo(r.IsExpPresent(net_));
  } else if (!connected) {
    shown.Memory.clear();
    shown.MemoryGauge = 0;
    shown.MemoryGaugeVisible = false;
    c.DiskMemo.clear();
    shown.ExpPresent.clear();
  }

  // Shown even when disconnected, from the last block read. The suffix marks peControlSignals.
  shown.DacType = r.FlashData.DacType + (r.FlashData.peControlSignals ? " (pe)" : "");
  if (connected) {
    shown.CoulombMeter =
        r.FlashData.QMeter ? "Yes (res=10e" + Decimal(r.FlashData.QRes) + ")" : std::string("No");
    shown.DualShunt = YesNo(r.FlashData.DualShunt);
  }
}

// The flash group and the enabling are refreshed either way; the limits, modes and speed are
// overridden only when AlwaysUseFlashParams is set.
void TRectifierParamsDlg::ShowFlashParams() {
  FillFlashGroup();
  if (Options.AlwaysUseFlashParams) {
    const TFlashData& f = rectifier_->FlashData;
    TControls& c = controls_;
    ShowLimits(f, c);
    // A reported polarity above polBipolar leaves the radio buttons as they were.
    if (f.Polarity <= polBipolar) {
      c.UnipolarRadioButton.Checked = f.Polarity == polUnipolar;
      c.BipolarRadioButton.Checked = f.Polarity == polBipolar;
    }
    // The checked end mode stays when the rectifier offers it; else the first it offers.
    int checked = -1;
    for (int mode = 0; mode < 4; ++mode)
      if (c.EndModeRadioButtons[mode].Checked)
        checked = mode;
    // Suppose Local (bit 2) is checked and the block offers 5 (bits 1 and 4). Of Idle, Zero,
    // Remote and Local, Idle is the first whose bit is set, so Idle is checked. With options 0 no
    // button stays checked.
    if (checked < 0 || (f.EndModeOptions & EndModeBits[checked]) == 0) {
      checked = -1;
      for (int mode : EndModeFallback)
        if (checked < 0 && (f.EndModeOptions & EndModeBits[mode]) != 0)
          checked = mode;
      for (int mode = 0; mode < 4; ++mode)
        c.EndModeRadioButtons[mode].Checked = mode == checked;
    }
    // Set straight from the mask; UpdateControls afterwards may still clear Both.
    c.CurrentCheckBox.Checked = (f.ControlModeOptions & ControlCurrent) != 0;
    c.VoltageCheckBox.Checked = (f.ControlModeOptions & ControlVoltage) != 0;
    c.RefCheckBox.Checked = (f.ControlModeOptions & ControlRef) != 0;
    c.BothCheckBox.Checked = (f.ControlModeOptions & ControlBoth) != 0;
    c.MinTimeScaleEdit.Text = Decimal(f.MinTimeScaleValue);
    c.MinTimeUnitComboBox.ItemIndex = f.MinTimeScaleUnit < TimeUnitItems ? f.MinTimeScaleUnit : -1;
    c.ReversePauseEdit.Text = Decimal(f.ReversePause);
  }
  UpdateControls();
}

// Checks the edits in this order, shows the first bad text, focuses its control and stops. The
// limits and time scale must fit 32 bits; the reverse pause must be 0..65535.
bool TRectifierParamsDlg::CheckValues() {
  const TControls& c = controls_;
  const std::pair<const TEdit*, TControl> limits[] = {
      {&c.MaxUcEdit, TControl::MaxUcEdit},
      {&c.MaxUaEdit, TControl::MaxUaEdit},
      {&c.MaxIcEdit, TControl::MaxIcEdit},
      {&c.MaxIaEdit, TControl::MaxIaEdit},
      {&c.MaxRefcEdit, TControl::MaxRefcEdit},
      {&c.MaxRefaEdit, TControl::MaxRefaEdit},
      {&c.MinTimeScaleEdit, TControl::MinTimeScaleEdit},
  };
  for (const auto& [edit, control] : limits)
    if (!ValueError::IsInt32(edit->Text)) {
      ValueError::ShowNotInteger(edit->Text);
      view_.FocusControl(control);
      return false;
    }
  if (!ValueError::IsInteger(c.ReversePauseEdit.Text, 0,
                             std::numeric_limits<std::uint16_t>::max())) {
    ValueError::ShowNotInteger(c.ReversePauseEdit.Text);
    view_.FocusControl(TControl::ReversePauseEdit);
    return false;
  }
  return true;
}

bool TRectifierParamsDlg::OkClick() {
  return CheckValues();
}

void TRectifierParamsDlg::SaveToRectifier() {
  TRectifier& r = *rectifier_;
  const TControls& c = controls_;
  // The note is cut to 255 characters and the address below to 2.
  r.Name = c.NoteEdit.Text.substr(0, 255);
  r.Asymmetrical = c.AsymmetricalCheckBox.Checked;
  r.MaxUc = SharedUtils::StrToInt(c.MaxUcEdit.Text);
  r.MaxUa = SharedUtils::StrToInt(c.MaxUaEdit.Text);
  r.UUnit = c.VoltageUnitEdit.Text;
  r.MaxIc = SharedUtils::StrToInt(c.MaxIcEdit.Text);
  r.MaxIa = SharedUtils::StrToInt(c.MaxIaEdit.Text);
  r.IUnit = c.CurrentUnitEdit.Text;
  r.MaxRefc = SharedUtils::StrToInt(c.MaxRefcEdit.Text);
  r.MaxRefa = SharedUtils::StrToInt(c.MaxRefaEdit.Text);
  r.RefUnit = c.RefUnitEdit.Text;
  r.CurrentMode = c.CurrentCheckBox.Checked;
  r.VoltageMode = c.VoltageCheckBox.Checked;
  r.RefMode = c.RefCheckBox.Checked;
  r.BothMode = c.BothCheckBox.Checked;
  r.Polarity = c.UnipolarRadioButton.Checked ? polUnipolar : polBipolar;
  // Walking down from 3 leaves the lowest checked index in EndMode. With none checked, EndMode is
  // unchanged.
  for (int mode = 3; mode >= 0; --mode)
    if (c.EndModeRadioButtons[mode].Checked)
      r.EndMode = static_cast<TEndMode>(mode);
  r.MinTimeScale = SharedUtils::StrToInt(c.MinTimeScaleEdit.Text);
  // "hrs" and "days" are not listed: with no item chosen the unit stays.
  if (c.MinTimeUnitComboBox.ItemIndex >= 0)
    r.MinTimeUnit = static_cast<TTimeUnit>(c.MinTimeUnitComboBox.ItemIndex);
  // The cast keeps the low 16 bits; CheckValues accepts only 0..65535 here.
  r.ReversePause = static_cast<std::uint16_t>(SharedUtils::StrToInt(c.ReversePauseEdit.Text));
  // A port that is not installed is not listed: with none chosen the port stays.
  if (c.PCPortComboBox.ItemIndex >= 0)
    r.PCPort = c.PCPortComboBox.Items[static_cast<std::size_t>(c.PCPortComboBox.ItemIndex)];
  r.NetAddress = c.AddressEdit.Text.substr(0, 2);
  r.UseSerialNumber = c.UseSerialNumberCheckBox.Checked;
  // Goes through SetDefault rather than the field, which is why Execute relabels the whole branch.
  r.SetDefault(c.DefaultCheckBox.Checked);
}

void TRectifierParamsDlg::MaxUcEditExit() {
  // With symmetry, the anodic value always mirrors the cathodic one as the edit is left.
  if (!controls_.AsymmetricalCheckBox.Checked)
    controls_.MaxUaEdit.Text = controls_.MaxUcEdit.Text;
}

void TRectifierParamsDlg::MaxIcEditExit() {
  if (!controls_.AsymmetricalCheckBox.Checked)
    controls_.MaxIaEdit.Text = controls_.MaxIcEdit.Text;
}

void TRectifierParamsDlg::MaxRefcEditExit() {
  if (!controls_.AsymmetricalCheckBox.Checked)
    controls_.MaxRefaEdit.Text = controls_.MaxRefcEdit.Text;
}

// Any mode check box changes what is enabled and may clear Both, so the whole enabling is
// recomputed.
void TRectifierParamsDlg::CurrentCheckBoxMouseUp() {
  UpdateControls();
}

void TRectifierParamsDlg::ConnectButtonClick() {
  TRectifier& r = *rectifier_;
  const TControls& c = controls_;
  if (!r.Connected) {
    // The edited connection values serve this attempt only; OK stores them.
    const bool savedUseSerialNumber = r.UseSerialNumber;
    const std::string savedNetAddress = r.NetAddress;
    const std::string savedPCPort = r.PCPort;
    // The edited values are placed into the rectifier only so that ConnectCmd sees them.
    r.UseSerialNumber = c.UseSerialNumberCheckBox.Checked;
    r.NetAddress = c.AddressEdit.Text.substr(0, 2);
    if (c.PCPortComboBox.ItemIndex >= 0)
      r.PCPort = c.PCPortComboBox.Items[static_cast<std::size_t>(c.PCPortComboBox.ItemIndex)];
    const bool edited = r.UseSerialNumber != savedUseSerialNumber ||
                        r.NetAddress != savedNetAddress || r.PCPort != savedPCPort;
    actions_.ConnectCmd();
    if (r.Connected && Options.AlwaysUseFlashParams)
      ShowFlashParams();
    else
      UpdateControls();
    // The reported labels ask the rectifier where it was just connected.
    ShowRectifierInfo();
    // Whatever ConnectCmd did, the stored values are put back, so only the connection state
    // survives the click.
    r.UseSerialNumber = savedUseSerialNumber;
    r.NetAddress = savedNetAddress;
    r.PCPort = savedPCPort;
    // Lets Execute disconnect on cancel, because the stored values no longer match this
    // connection.
    connectedWithEditedValues_ = r.Connected && edited;
    return;
  }
  // The warning is only informational; the disconnect goes ahead after it.
  if (RunningState(r.RunState)) {
    MessageRequest box;
    box.caption = SharedUtils::ProgramName;
    box.text =
        "The rectifier you are disconnecting is running.\r\rIf you change the End Mode, this "
        "will only take \reffect after the next recipe download.";
    Prompter::Current().Message(box);
  }
  r.Disconnect();
  connectedWithEditedValues_ = false;
  UpdateControls();
  ShowRectifierInfo();
}

void TRectifierParamsDlg::ReadDataClick() {
  actions_.UploadFlashData();
  // ShowFlashParams refills the flash group and, with the option set, the limits, whether or not
  // the upload succeeded.
  ShowFlashParams();
}

void TRectifierParamsDlg::WriteDataClick() {
  if (!CheckValues())
    return;
  // WriteSteps sends the item index as the unit, so an unselected -1 would be written.
  if (controls_.MinTimeUnitComboBox.ItemIndex < 0) {
    ValueError::Show("Select a time unit.");
    view_.FocusControl(TControl::MinTimeUnitComboBox);
    return;
  }
  actions_.DownloadFlashData();
}

// False without a bound rectifier, as well as when the port is refused or the block does not come.
bool TRectifierParamsDlg::GetRectifierInfo() {
  return rectifier_ != nullptr && RectifierInfo::GetRectifierInfo(net_, *rectifier_);
}

void TRectifierParamsDlg::SetRectifierInfo() {
  if (rectifier_ != nullptr)
    RectifierInfo::SetRectifierInfo(net_, *rectifier_, WriteValues());
}

RectifierInfo::TFlashWrite TRectifierParamsDlg::WriteValues() const {
  const TControls& c = controls_;
  RectifierInfo::TFlashWrite v;
  v.SerialNumber = c.SerialNumberEdit.Text;
  v.MaxIc = c.MaxIcEdit.Text;
  v.MaxIa = c.MaxIaEdit.Text;
  v.IUnit = c.CurrentUnitEdit.Text;
  v.MaxUc = c.MaxUcEdit.Text;
  v.MaxUa = c.MaxUaEdit.Text;
  v.UUnit = c.VoltageUnitEdit.Text;
  v.MaxRefc = c.MaxRefcEdit.Text;
  v.MaxRefa = c.MaxRefaEdit.Text;
  v.RefUnit = c.RefUnitEdit.Text;
  v.Asymmetrical = c.AsymmetricalCheckBox.Checked;
  v.Unipolar = c.UnipolarRadioButton.Checked;
  // The end modes written come from the flash group's check boxes, not from the chosen radio
  // button.
  for (int mode = 0; mode < 4; ++mode)
    if (c.EndModeCheckBoxes[mode].Checked)
      v.EndModeMask |= EndModeBits[mode];
  // Current and reference, for example, give 1 | 4 = 5.
  v.ControlModeMask = (c.CurrentCheckBox.Checked ? ControlCurrent : 0) |
                      (c.VoltageCheckBox.Checked ? ControlVoltage : 0) |
                      (c.RefCheckBox.Checked ? ControlRef : 0) |
                      (c.BothCheckBox.Checked ? ControlBoth : 0);
  v.MinTimeScale = c.MinTimeScaleEdit.Text;
  v.MinTimeUnitIndex = c.MinTimeUnitComboBox.ItemIndex;
  v.ReversePause = c.ReversePauseEdit.Text;
  v.Applications = c.ApplicationsEdit.Text;
  v.Manufacturer = c.ManufacturerEdit.Text;
  return v;
}

void TRectifierParamsDlg::SetServiceView(bool on) {
  controls_.FlashDataVisible = on;
  controls_.SpeedEnabled = on;
  // The view is told so it can redraw the flash group and speed controls it shows.
  view_.ControlsChanged();
}
