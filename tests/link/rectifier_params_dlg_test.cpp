// "Rectifier properties" as logic: the controls it fills, the rules that free and lock them, the
// value check of OK and "Write data", what OK stores, connecting from the dialog, and the
// reported labels against the rectifier emulator.
#include "link/rectifier_params_dlg.h"

#include <gtest/gtest.h>

#include <functional>

#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/net_settings.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "tests/link/emulator_line_rig.h"

namespace {

using Lines = std::vector<std::string>;
using TControl = TRectifierParamsDlg::TControl;

// The window as a test plays it: while "shown", a script acts on the controls; OK is pressed
// (OkClick first) when the script answers true.
class ScriptedView final : public TRectifierParamsDlg::IView {
 public:
  // With no script, ShowModal acts as Cancel. A script that wants OK calls OkClick itself, and its
  // result decides what Execute returns.
  bool ShowModal() override {
    ++shows;
    return script ? script() : false;
  }
  void ControlsChanged() override { ++changes; }
  void FocusControl(TControl control) override { focused.push_back(control); }

  std::function<bool()> script;
  std::vector<TControl> focused;
  int shows = 0;
  int changes = 0;
};

// The main window's actions: the connection values the rectifier had when Connect ran, and the
// block's exchanges on the dialog's rectifier.
class RecordingActions final : public TRectifierParamsDlg::IActions {
 public:
  // The port, address and serial flag are recorded as the rectifier holds them during the call,
  // which shows the values the dialog put on it for the attempt. The connects flag decides whether
  // the attempt succeeds.
  void ConnectCmd() override {
    calls.push_back("ConnectCmd " + rectifier->PCPort + " " + rectifier->NetAddress +
                    (rectifier->UseSerialNumber ? " serial" : ""));
    if (connects)
      rectifier->SetConnected(true);
  }
  // The dialog is called back the way the main window would, so ReadDataClick's result shows in
  // the controls.
  void UploadFlashData() override {
    calls.push_back("UploadFlashData");
    if (dialog != nullptr)
      dialog->GetRectifierInfo();
  }
  void DownloadFlashData() override { calls.push_back("DownloadFlashData"); }

  TRectifier* rectifier = nullptr;
  TRectifierParamsDlg* dialog = nullptr;
  bool connects = true;
  Lines calls;
};

class ParamsDialog : public EmulatorLineRig {
 protected:
  ParamsDialog() {
    // Three ports at indices 1 to 3; the combo box lists them as COM1, COM3, COM6.
    ComSetup::NoOfComPorts = 3;
    ComSetup::PortSettings[1].Name = "COM1";
    ComSetup::PortSettings[2].Name = "COM3";
    ComSetup::PortSettings[3].Name = "COM6";
    dialog = std::make_unique<TRectifierParamsDlg>(net, view, actions);
    actions.dialog = dialog.get();
    // The dialog already exists when rectifier 2 on COM3 is added. The port list checked in the
    // first test was filled without it.
    rectifier = &Add(2, "COM3");
    actions.rectifier = rectifier;
  }
  // The global port table is put back for tests that follow.
  ~ParamsDialog() override { ComSetup::InitPortTable(); }

  TRectifier& Add(std::uint16_t number, const std::string& port) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    item->PCPort = port;
    TRectifier& added = *item;
    TTreeNode* node = tree.AddChild(tree.RectifiersNode(), "New", std::move(item));
    added.UpdateNode(3, node);
    return added;
  }
  // Opens the dialog on the rectifier and leaves it "shown" for the test to act on: pointed at
  // the rectifier, as while its window shows.
  TRectifierParamsDlg::TControls& Open(TRectifier& shown) {
    // Executing without a script shows the dialog and cancels, which fills the controls and lets
    // go of the rectifier. SetRectifier then points the dialog back at it, so handlers can be
    // called as if the window were open.
    view.script = nullptr;
    dialog->Execute(shown);
    EXPECT_EQ(dialog->Rectifier(), nullptr) << "let go when closed";
    dialog->SetRectifier(&shown);
    return dialog->Controls();
  }
  TObjectsTree tree;
  ScriptedView view;
  RecordingActions actions;
  std::unique_ptr<TRectifierParamsDlg> dialog;
  TRectifier* rectifier = nullptr;
};

TEST_F(ParamsDialog, ThePortListHoldsTheInstalledPortsAndSelectsOnlyAnExactMatch) {
  EXPECT_EQ(dialog->Controls().PCPortComboBox.Items, (Lines{"COM1", "COM3", "COM6"}));
  // Only an exact, case-sensitive name is selected: COM3 gives 1, COM1 gives 0, and COM9 and
  // "com1" give -1.
  EXPECT_EQ(Open(*rectifier).PCPortComboBox.ItemIndex, 1);
  TRectifier& first = Add(1, "COM1");
  EXPECT_EQ(Open(first).PCPortComboBox.ItemIndex, 0);
  TRectifier& unlisted = Add(3, "COM9");
  EXPECT_EQ(Open(unlisted).PCPortComboBox.ItemIndex, -1);
  TRectifier& lower = Add(4, "com1");
  EXPECT_EQ(Open(lower).PCPortComboBox.ItemIndex, -1);

  // OK with no port chosen keeps the configured one.
  view.script = [&] { return dialog->OkClick(); };
  EXPECT_TRUE(dialog->Execute(unlisted));
  EXPECT_EQ(unlisted.PCPort, "COM9");
}

TEST_F(ParamsDialog, UpdateControlsFreesWhatTheModesAndTheConnectionAllow) {
  // Without flash params the rectifier's own settings fill the controls. Unipolar locks asymmetry
  // and copies MaxIc 40 into the locked MaxIa. The stored BothMode does not survive with voltage
  // and reference off.
  Options.AlwaysUseFlashParams = false;
  rectifier->Polarity = polUnipolar;
  rectifier->Asymmetrical = true;
  rectifier->MaxIc = 40;
  rectifier->MaxIa = 10;
  rectifier->VoltageMode = false;
  rectifier->BothMode = true;
  TRectifierParamsDlg::TControls& c = Open(*rectifier);
  // Unipolar: no asymmetry, the anodic limits repeat the cathodic ones.
  EXPECT_FALSE(c.AsymmetricalCheckBox.Checked);
  EXPECT_FALSE(c.AsymmetricalCheckBox.Enabled);
  EXPECT_EQ(c.MaxIaEdit.Text, "40");
  EXPECT_FALSE(c.MaxIaEdit.Enabled);
  // Both needs current and voltage or reference; a limit goes with its mode.
  EXPECT_FALSE(c.BothCheckBox.Checked);
  EXPECT_TRUE(c.MaxIcEdit.Enabled);
  EXPECT_TRUE(c.CurrentUnitEdit.Enabled);
  EXPECT_FALSE(c.MaxUcEdit.Enabled);
  EXPECT_FALSE(c.VoltageUnitEdit.Enabled);
  EXPECT_EQ(c.ConnectCaption, "Connect");
  EXPECT_FALSE(c.ConnectedLamp);
  EXPECT_FALSE(c.WriteDataEnabled);

  // Bipolar and asymmetrical: the anodic current limit is the user's while current is on.
  c.BipolarRadioButton.Checked = true;
  c.UnipolarRadioButton.Checked = false;
  c.AsymmetricalCheckBox.Checked = true;
  c.MaxIaEdit.Text = "12";
  // The handler re-runs the rules after the direct control changes. Bipolar and asymmetrical free
  // MaxIa, keeping its 12, while MaxUa stays locked because voltage is off.
  dialog->CurrentCheckBoxMouseUp();
  EXPECT_TRUE(c.AsymmetricalCheckBox.Enabled);
  EXPECT_TRUE(c.MaxIaEdit.Enabled);
  EXPECT_FALSE(c.MaxUaEdit.Enabled);
  EXPECT_EQ(c.MaxIaEdit.Text, "12");
  // Leaving a cathodic edit copies it only while symmetrical.
  c.MaxIcEdit.Text = "50";
  // Asymmetrical here, so leaving MaxIc must not overwrite MaxIa. Unchecking it lets the copy
  // happen.
  dialog->MaxIcEditExit();
  EXPECT_EQ(c.MaxIaEdit.Text, "12");
  c.AsymmetricalCheckBox.Checked = false;
  dialog->MaxIcEditExit();
  EXPECT_EQ(c.MaxIaEdit.Text, "50");
  c.MaxUcEdit.Text = "7";
  dialog->MaxUcEditExit();
  EXPECT_EQ(c.MaxUaEdit.Text, "7");
  c.MaxRefcEdit.Text = "900";
  dialog->MaxRefcEditExit();
  EXPECT_EQ(c.MaxRefaEdit.Text, "900");

  // Connected: nothing of the configuration is free.
  rectifier->SetConnected(true);
  // Connected, every configuration control locks, the button reads "Disconnect", and Write data
  // becomes available.
  dialog->UpdateControls();
  for (const TRectifierParamsDlg::TEdit* edit :
       {&c.NoteEdit, &c.MaxIcEdit, &c.CurrentUnitEdit, &c.MinTimeScaleEdit, &c.ReversePauseEdit,
        &c.AddressEdit})
    EXPECT_FALSE(edit->Enabled);
  EXPECT_FALSE(c.CurrentCheckBox.Enabled);
  EXPECT_FALSE(c.BipolarRadioButton.Enabled);
  EXPECT_FALSE(c.EndModeRadioButtons[0].Enabled);
  EXPECT_FALSE(c.PCPortEnabled);
  EXPECT_FALSE(c.MinTimeUnitEnabled);
  EXPECT_FALSE(c.UseSerialNumberCheckBox.Enabled);
  EXPECT_EQ(c.ConnectCaption, "Disconnect");
  EXPECT_TRUE(c.ConnectedLamp);
  EXPECT_TRUE(c.WriteDataEnabled);
}

TEST_F(ParamsDialog, EndModesFollowTheReportedOptionsOnlyWithFlashParams) {
  rectifier->FlashData.EndModeOptions = 4 | 8;  // Idle and Zero
  for (bool flashParams : {true, false}) {
    Options.AlwaysUseFlashParams = flashParams;
    TRectifierParamsDlg::TControls& c = Open(*rectifier);
    // With flash params only the reported modes 2 and 3 are free; without them all four are.
    const bool expected[] = {!flashParams, !flashParams, true, true};
    for (int mode = 0; mode < 4; ++mode)
      EXPECT_EQ(c.EndModeRadioButtons[mode].Enabled, expected[mode]) << flashParams << mode;
  }
}

TEST_F(ParamsDialog, ShowFlashParamsTakesTheReportedValuesAndAnAllowedEndMode) {
  struct Case {
    int endMode;
    int options;
    int checked;  // -1: none
  } cases[] = {
      {emLocal, 2, emLocal}, {emLocal, 15, emLocal}, {emLocal, 1 | 8, emZero},
      {emIdle, 1, emRemote}, {emZero, 2, emLocal},   {emRemote, 4 | 8, emIdle},
      {emRemote, 0, -1},
  };
  Options.AlwaysUseFlashParams = true;
  for (const Case& test : cases) {
    rectifier->EndMode = static_cast<TEndMode>(test.endMode);
    rectifier->FlashData.EndModeOptions = static_cast<std::uint8_t>(test.options);
    TFlashData& f = rectifier->FlashData;
    f.MaxIc = 25;
    f.IUnit = "mA";
    f.Polarity = 0;
    // Control options 2|8 turn on voltage only, which the checks below show.
    f.ControlModeOptions = 2 | 8;
    f.MinTimeScaleValue = 5;
    // A unit index not in the list leaves the combo box at -1.
    f.MinTimeScaleUnit = 4;  // hrs: not listed
    f.ReversePause = 9;
    TRectifierParamsDlg::TControls& c = Open(*rectifier);
    dialog->ShowFlashParams();
    for (int mode = 0; mode < 4; ++mode)
      EXPECT_EQ(c.EndModeRadioButtons[mode].Checked, mode == test.checked)
          << test.endMode << " " << test.options;
    EXPECT_EQ(c.MaxIcEdit.Text, "25");
    EXPECT_EQ(c.CurrentUnitEdit.Text, "mA");
    EXPECT_TRUE(c.UnipolarRadioButton.Checked);
    EXPECT_FALSE(c.CurrentCheckBox.Checked);
    EXPECT_TRUE(c.VoltageCheckBox.Checked);
    EXPECT_FALSE(c.RefCheckBox.Checked);
    // Both needs current: UpdateControls takes it off again.
    EXPECT_FALSE(c.BothCheckBox.Checked);
    EXPECT_EQ(c.MinTimeScaleEdit.Text, "5");
    EXPECT_EQ(c.MinTimeUnitComboBox.ItemIndex, -1);
    EXPECT_EQ(c.ReversePauseEdit.Text, "9");
  }
}

TEST_F(ParamsDialog, TheFlashGroupShowsTheRectifierShownNeverThePreviousOne) {
  rectifier->ReportedSerial = "SN-2";
  rectifier->FlashData.FlashCycle = 4;
  rectifier->FlashData.Applications = "Chrome";
  rectifier->FlashData.Manufacturer = "Acme";
  rectifier->FlashData.EndModeOptions = 1 | 4;
  TRectifier& other = Add(5, "COM1");
  Open(*rectifier);
  // Opening a rectifier with an empty block blanks the flash group ("0" for the cycle), so nothing
  // from the previous one shows. Reopening the first restores its values.
  const TRectifierParamsDlg::TControls& c = Open(other);
  EXPECT_EQ(c.SerialNumberEdit.Text, "");
  EXPECT_EQ(c.FlashCycleEdit.Text, "0");
  EXPECT_EQ(c.ApplicationsEdit.Text, "");
  EXPECT_EQ(c.ManufacturerEdit.Text, "");
  Open(*rectifier);
  EXPECT_EQ(c.SerialNumberEdit.Text, "SN-2");
  EXPECT_EQ(c.FlashCycleEdit.Text, "4");
  EXPECT_EQ(c.ApplicationsEdit.Text, "Chrome");
  EXPECT_EQ(c.ManufacturerEdit.Text, "Acme");
  // Options 1|4 check the boxes for modes 0 and 2.
  const bool expected[] = {true, false, true, false};
  for (int mode = 0; mode < 4; ++mode)
    EXPECT_EQ(c.EndModeCheckBoxes[mode].Checked, expected[mode]) << mode;
}

TEST_F(ParamsDialog, OkWithABadNumberStoresNothingAndKeepsTheDialogOpen) {
  struct Case {
    std::string TRectifierParamsDlg::TEdit::*unused;
    std::function<TRectifierParamsDlg::TEdit&(TRectifierParamsDlg::TControls&)> edit;
    const char* text;
    TControl focus;
  };
  using C = TRectifierParamsDlg::TControls;
  // Each case leaves one edit invalid: text, an empty or fractional entry, one past a signed
  // 32-bit maximum, or outside 0 to 65535. The unused member is nullptr in every case.
  const Case cases[] = {{nullptr, [](C & c) -> auto& {return c.MaxUcEdit;
}
, "12x", TControl::MaxUcEdit
}  // namespace
, {nullptr, [](C& c) -> auto& {return c.MaxIaEdit;
}
, "", TControl::MaxIaEdit
}
, {nullptr, [](C& c) -> auto& {return c.MaxRefaEdit;
}
, "1.5", TControl::MaxRefaEdit
}
, {nullptr, [](C& c) -> auto& {return c.MinTimeScaleEdit;
}
, "2147483648", TControl::MinTimeScaleEdit
}
, {nullptr, [](C& c) -> auto& {return c.ReversePauseEdit;
}
, "65536", TControl::ReversePauseEdit
}
, {nullptr, [](C& c) -> auto& {return c.ReversePauseEdit;
}
, "-1", TControl::ReversePauseEdit
}
,
}
;
for (const Case& test : cases) {
  prompter.shown.clear();
  view.focused.clear();
  rectifier->Name = "Before";
  int attempts = 0;
  view.script = [&] {
    C& c = dialog->Controls();
    c.NoteEdit.Text = "After";
    // The Note change shows that a failed OK stores nothing, not even the fields that were valid.
    test.edit(c).Text = test.text;
    ++attempts;
    return dialog->OkClick();
  };
  EXPECT_FALSE(dialog->Execute(*rectifier)) << test.text;
  // The failed OK returns false, so the script ends the show. The single attempt, the one box and
  // the focus on the bad edit are what a failed OK leaves.
  EXPECT_EQ(attempts, 1);
  EXPECT_EQ(rectifier->Name, "Before");
  ASSERT_EQ(prompter.shown.size(), 1u) << test.text;
  EXPECT_EQ(prompter.shown[0].caption, "Value error");
  EXPECT_EQ(prompter.shown[0].text,
            std::string("'") + test.text + "' is not a valid integer value.");
  EXPECT_EQ(view.focused, std::vector<TControl>{test.focus});
}
// The largest values that fit go through.
view.script = [&] {
  C& c = dialog->Controls();
  c.MinTimeScaleEdit.Text = "-2147483648";
  c.ReversePauseEdit.Text = "65535";
  return dialog->OkClick();
};
EXPECT_TRUE(dialog->Execute(*rectifier));
// The expected minimum is written as -2147483647 - 1 because the literal 2147483648 does not fit
// in int.
EXPECT_EQ(rectifier->MinTimeScale, -2147483647 - 1);
EXPECT_EQ(rectifier->ReversePause, 65535);
}

TEST_F(ParamsDialog, OkStoresTheControlsRelabelsTheBranchAndSortsIt) {
  Options.AlwaysUseFlashParams = false;
  TRectifier& ten = Add(10, "COM1");
  // Rectifier 10 is made the default and its label refreshed, so moving the default can be seen on
  // both nodes.
  ten.SetDefault(true);
  ten.RefreshSiblings();
  rectifier->MinTimeUnit = tuHours;
  view.script = [&] {
    TRectifierParamsDlg::TControls& c = dialog->Controls();
    c.NoteEdit.Text = "Line A";
    c.BipolarRadioButton.Checked = true;
    c.UnipolarRadioButton.Checked = false;
    c.AsymmetricalCheckBox.Checked = true;
    c.MaxUcEdit.Text = "12";
    c.MaxUaEdit.Text = "8";
    c.VoltageUnitEdit.Text = "kV";
    c.MaxIcEdit.Text = "300";
    c.MaxIaEdit.Text = "200";
    c.CurrentUnitEdit.Text = "mA";
    c.MaxRefcEdit.Text = "1000";
    c.MaxRefaEdit.Text = "900";
    c.RefUnitEdit.Text = "V";
    c.RefCheckBox.Checked = true;
    c.BothCheckBox.Checked = true;
    for (int mode = 0; mode < 4; ++mode)
      c.EndModeRadioButtons[mode].Checked = mode == emZero;
    c.MinTimeScaleEdit.Text = "20";
    c.ReversePauseEdit.Text = "150";
    // Index 2 is COM6. The address "07x" is stored as "07".
    c.PCPortComboBox.ItemIndex = 2;
    c.AddressEdit.Text = "07x";
    c.UseSerialNumberCheckBox.Checked = true;
    c.DefaultCheckBox.Checked = true;
    return dialog->OkClick();
  };
  ASSERT_TRUE(dialog->Execute(*rectifier));
  const TRectifier& r = *rectifier;
  EXPECT_EQ(r.Name, "Line A");
  EXPECT_EQ(r.Polarity, polBipolar);
  EXPECT_TRUE(r.Asymmetrical);
  EXPECT_EQ(r.MaxUc, 12);
  EXPECT_EQ(r.MaxUa, 8);
  EXPECT_EQ(r.UUnit, "kV");
  EXPECT_EQ(r.MaxIc, 300);
  EXPECT_EQ(r.MaxIa, 200);
  EXPECT_EQ(r.IUnit, "mA");
  EXPECT_EQ(r.MaxRefc, 1000);
  EXPECT_EQ(r.MaxRefa, 900);
  EXPECT_EQ(r.RefUnit, "V");
  EXPECT_TRUE(r.RefMode);
  EXPECT_TRUE(r.BothMode);
  EXPECT_EQ(r.EndMode, emZero);
  EXPECT_EQ(r.MinTimeScale, 20);
  // No unit is selected in the combo box, so OK keeps the stored hours.
  EXPECT_EQ(r.MinTimeUnit, tuHours);  // not listed: kept
  EXPECT_EQ(r.ReversePause, 150);
  EXPECT_EQ(r.PCPort, "COM6");
  EXPECT_EQ(r.NetAddress, "07");
  EXPECT_TRUE(r.UseSerialNumber);
  EXPECT_TRUE(r.Default);
  EXPECT_FALSE(ten.Default);
  // The old default lost its brackets, and "10: …" sorts before "2: …" as text.
  TTreeNode* root = tree.RectifiersNode();
  ASSERT_EQ(root->Count(), 2);
  // The literal is split so the \xB1 escape does not take the following "10" as more hex digits.
  EXPECT_EQ(root->Item(0)->Text(),
            "10: \xB1"
            "10V 100A New");
  EXPECT_EQ(root->Item(1)->Text().substr(0, 4), "2: [");

  // Cancel changes nothing.
  view.script = [&] {
    dialog->Controls().NoteEdit.Text = "Never";
    return false;
  };
  EXPECT_FALSE(dialog->Execute(*rectifier));
  EXPECT_EQ(r.Name, "Line A");
}

TEST_F(ParamsDialog, ConnectUsesTheEditedValuesForThisAttemptOnly) {
  rectifier->NetAddress = "01";
  // The edited port, address and serial flag are on the rectifier only during ConnectCmd. After
  // Cancel the configured values are back, and a connection made on the edited ones is dropped.
  view.script = [&] {
    TRectifierParamsDlg::TControls& c = dialog->Controls();
    c.PCPortComboBox.ItemIndex = 2;
    c.AddressEdit.Text = "05";
    c.UseSerialNumberCheckBox.Checked = true;
    dialog->ConnectButtonClick();
    return false;  // Cancel
  };
  EXPECT_FALSE(dialog->Execute(*rectifier));
  EXPECT_EQ(actions.calls, Lines{"ConnectCmd COM6 05 serial"});
  EXPECT_EQ(rectifier->PCPort, "COM3");
  EXPECT_EQ(rectifier->NetAddress, "01");
  EXPECT_FALSE(rectifier->UseSerialNumber);
  // Cancel leaves no rectifier connected on values it is not configured for.
  EXPECT_FALSE(rectifier->Connected);

  // Connected with its own values, Cancel leaves it connected; no port chosen connects on the
  // configured one.
  actions.calls.clear();
  // With no port selected, the attempt uses the configured COM3 and address 01. Those are the
  // rectifier's own values, so Cancel keeps the connection.
  view.script = [&] {
    dialog->Controls().PCPortComboBox.ItemIndex = -1;
    dialog->ConnectButtonClick();
    EXPECT_EQ(dialog->Controls().ConnectCaption, "Disconnect");
    return false;
  };
  EXPECT_FALSE(dialog->Execute(*rectifier));
  EXPECT_EQ(actions.calls, Lines{"ConnectCmd COM3 01"});
  EXPECT_TRUE(rectifier->Connected);
}

TEST_F(ParamsDialog, DisconnectingARunningRectifierWarnsThenDisconnects) {
  // Clicking the button on a connected rectifier always disconnects it, without ConnectCmd. Only a
  // running state (Running, Paused, AntiBurning) first shows the End Mode warning.
  for (TRunState state : {Running, Paused, AntiBurning, Stopped, Passive}) {
    prompter.shown.clear();
    rectifier->SetConnected(true);
    rectifier->SetRunState(state);
    Open(*rectifier);
    dialog->ConnectButtonClick();
    EXPECT_FALSE(rectifier->Connected);
    EXPECT_EQ(dialog->Controls().ConnectCaption, "Connect");
    if (RunningState(state)) {
      ASSERT_EQ(prompter.shown.size(), 1u);
      EXPECT_EQ(prompter.shown[0].text,
                "The rectifier you are disconnecting is running.\r\rIf you change the End Mode, "
                "this will only take \reffect after the next recipe download.");
    } else {
      EXPECT_TRUE(prompter.shown.empty());
    }
  }
  EXPECT_TRUE(actions.calls.empty());
}

TEST_F(ParamsDialog, WriteDataChecksTheValuesAndAskForATimeUnitBeforeItSends) {
  rectifier->SetConnected(true);
  Options.AlwaysUseFlashParams = false;
  TRectifierParamsDlg::TControls& c = Open(*rectifier);
  c.MaxIcEdit.Text = "abc";
  // A bad number shows a box, focuses its edit and sends nothing. A missing time unit is checked
  // next, with its own box. Only when both pass is DownloadFlashData called.
  dialog->WriteDataClick();
  EXPECT_EQ(view.focused, std::vector<TControl>{TControl::MaxIcEdit});
  c.MaxIcEdit.Text = "10";
  c.MinTimeUnitComboBox.ItemIndex = -1;
  dialog->WriteDataClick();
  EXPECT_EQ(view.focused.back(), TControl::MinTimeUnitComboBox);
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_EQ(prompter.shown[1].caption, "Value error");
  EXPECT_EQ(prompter.shown[1].text, "Select a time unit.");
  EXPECT_TRUE(actions.calls.empty());
  c.MinTimeUnitComboBox.ItemIndex = 0;
  dialog->WriteDataClick();
  EXPECT_EQ(actions.calls, Lines{"DownloadFlashData"});
  // What goes out is the controls' contents.
  c.EndModeCheckBoxes = {{{true, true}, {false, true}, {false, true}, {true, true}}};
  c.SerialNumberEdit.Text = "SN-9";
  const RectifierInfo::TFlashWrite values = dialog->WriteValues();
  EXPECT_EQ(values.EndModeMask, 9);
  EXPECT_EQ(values.SerialNumber, "SN-9");
  EXPECT_EQ(values.MaxIc, "10");
  EXPECT_EQ(values.MinTimeUnitIndex, 0);
}

TEST_F(ParamsDialog, TheServiceSwitchShowsTheFlashGroupAndFreesSpeed) {
  EXPECT_FALSE(dialog->Controls().FlashDataVisible);
  // Switching on shows the flash group, frees the speed control and tells the view once.
  dialog->SetServiceView(true);
  EXPECT_TRUE(dialog->Controls().FlashDataVisible);
  EXPECT_TRUE(dialog->Controls().SpeedEnabled);
  EXPECT_EQ(view.changes, 1);
  dialog->SetServiceView(false);
  EXPECT_FALSE(dialog->Controls().SpeedEnabled);
}

TEST_F(ParamsDialog, TheReportedLabelsAskMemoryAndFilesFrom3079) {
  Start({"--memory", "4096", "--ram-usage", "30", "--dir", "A.vorn"});
  rectifier->PCPort = "COM6";
  rectifier->SysArt = 7;
  rectifier->SysDate = "01.02.25";
  rectifier->ReportedSerial = "SN-7";
  rectifier->FlashData.DacType = "AD7237";
  rectifier->FlashData.peControlSignals = true;
  rectifier->FlashData.QMeter = true;
  rectifier->FlashData.QRes = -3;
  rectifier->FlashData.Flashable = true;
  rectifier->SetConnected(true);

  // Version 3.0789996 shows as "3.08" but is below 3.079, so opening sends nothing and the memory
  // label stays blank. QRes -3 reads "res=10e-3", and the pe signals add " (pe)".
  rectifier->SysVersion = 3.0789996;
  const TRectifierParamsDlg::TReported& shown = Open(*rectifier).Reported;
  EXPECT_EQ(emulator->Received(), Lines{});
  EXPECT_TRUE(shown.Enabled);
  EXPECT_EQ(shown.Type, "7");
  EXPECT_EQ(shown.Version, "3.08");
  EXPECT_EQ(shown.FlashPresent, "Yes");
  EXPECT_EQ(shown.SerialNumber, "SN-7");
  EXPECT_EQ(shown.DacType, "AD7237 (pe)");
  EXPECT_EQ(shown.CoulombMeter, "Yes (res=10e-3)");
  EXPECT_EQ(shown.DualShunt, "No");
  EXPECT_EQ(shown.Memory, "");
  EXPECT_FALSE(shown.MemoryGaugeVisible);

  // "Greater than 3.079" takes 3.079 itself.
  rectifier->SysVersion = 3.079;
  // At exactly 3.079 opening asks memory, RAM usage, files and expansion, in that order.
  Open(*rectifier);
  EXPECT_EQ(emulator->Received(), (Lines{"GetMemory", "GetRamUsage", "Dir", "IsExpPresent"}));
  EXPECT_EQ(shown.Memory, "4096 b free");
  EXPECT_EQ(shown.MemoryGauge, 30);
  EXPECT_TRUE(shown.MemoryGaugeVisible);
  EXPECT_EQ(dialog->Controls().DiskMemo, Lines{"A.vorn"});
  EXPECT_EQ(shown.ExpPresent, "No");

  // Disconnected: the labels go grey and the stored-file lines empty.
  emulator->ClearTranscript();
  rectifier->SetConnected(false);
  Open(*rectifier);
  EXPECT_EQ(emulator->Received(), Lines{});
  EXPECT_FALSE(shown.Enabled);
  EXPECT_EQ(shown.Memory, "");
  EXPECT_EQ(shown.MemoryGauge, 0);
  EXPECT_FALSE(shown.MemoryGaugeVisible);
  EXPECT_TRUE(dialog->Controls().DiskMemo.empty());
  EXPECT_EQ(shown.ExpPresent, "");
}

TEST_F(ParamsDialog, ReadDataReadsTheBlockAndShowsIt) {
  Start({"--flash", "MaxIc=33", "--flash", "Applications=Nickel", "--flash", "EndModeOptions=2"});
  rectifier->PCPort = "COM6";
  rectifier->SetConnected(true);
  Options.AlwaysUseFlashParams = true;
  TRectifierParamsDlg::TControls& c = Open(*rectifier);
  // The button goes through the UploadFlashData action, which reads the block with one
  // GetRectifierInfo. With flash params on, the reported 33, "Nickel" and options 2 fill the
  // controls, checking Local both as end mode and as allowed mode.
  dialog->ReadDataClick();
  EXPECT_EQ(actions.calls, Lines{"UploadFlashData"});
  EXPECT_EQ(emulator->Received(), Lines{"GetRectifierInfo"});
  EXPECT_EQ(c.MaxIcEdit.Text, "33");
  EXPECT_EQ(c.ApplicationsEdit.Text, "Nickel");
  EXPECT_TRUE(c.EndModeRadioButtons[emLocal].Checked);
  EXPECT_TRUE(c.EndModeCheckBoxes[emLocal].Checked);
  EXPECT_FALSE(c.EndModeCheckBoxes[emIdle].Checked);
}

}  // namespace
