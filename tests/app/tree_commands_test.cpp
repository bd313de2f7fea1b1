// The objects tree's popup commands, the Rectifier, Options and Debug menus and the idle
// enabling, run as the main window's logic on a fake frame; the dual-anode exchanges against the
// rectifier emulator.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "link/rectifiers.h"
#include "recipe/devices.h"
#include "recipe/electrolytes.h"
#include "recipe/mdi_child.h"
#include "recipe/new_device_dialog.h"
#include "tests/app/main_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

// A properties dialog that notes the item it was opened for in the shared log, with the task
// timer's state, and may throw.
template <class Item>
class RecordingProperties final : public IPropertiesDialog<Item> {
 public:
  // The log and the frame both belong to the fixture's base and are built before this dialog, so
  // the references stay valid for its whole life.
  RecordingProperties(Lines& log, const FakeFrame& frame) : log_(log), frame_(frame) {}
  // The entry records the item number and whether the task timer is on while the dialog is open.
  // This lets tests check that the timer is paused around it. The dialog returns false, as Cancel
  // would.
  bool Execute(Item& item) override {
    log_.push_back("Properties " + std::to_string(item.Number) +
                   (frame_.timerEnabled ? " timer on" : " timer off"));
    if (fails)
      throw std::runtime_error("no dialog");
    return false;
  }
  bool fails = false;

 private:
  Lines& log_;
  const FakeFrame& frame_;
};

// The new-number dialog with the number a user types (none: Cancel).
class TypedNumber final : public TNewDeviceDialog::IView {
 public:
  // The text the dialog opens with is logged. With nothing typed it returns false, as Cancel does.
  // Otherwise it returns OkClick's result for the typed text, so a refused number also counts as
  // not accepted.
  bool ShowModal(const std::string& text) override {
    shown.push_back(text);
    return typed && dialog.OkClick(*typed);
  }
  // The dialog takes this object as its view, so ShowModal above is what it calls to ask for a
  // number.
  TNewDeviceDialog dialog{*this};
  std::optional<std::string> typed;
  Lines shown;
};

class TreeCommands : public MainWindowRig {
 protected:
  // Max-rating text is switched off so node labels read "number: name". The form's item dialogs
  // are routed to the recording fakes and the typed-number dialog.
  TreeCommands() {
    Options.ShowMaxRatingInTree = false;
    form.ItemDialogs().Rectifier = &rectifierProperties;
    form.ItemDialogs().Device = &deviceProperties;
    form.ItemDialogs().Electrolyte = &electrolyteProperties;
    form.ItemDialogs().NewNumber = &newNumber.dialog;
  }

  template <class Item>
  Item& Add(TTreeNode* branch, std::uint16_t number, const std::string& name = "") {
    auto item = std::make_unique<Item>();
    item->Number = number;
    item->Name = name;
    Item& added = *item;
    added.UpdateNode(3, form.Tree().AddChild(branch, "New", std::move(item)));
    return added;
  }
  // Returns the texts of a branch's children in their current tree order. Tests use it to see
  // relabelling and sorting.
  static Lines Labels(const TTreeNode* branch) {
    Lines labels;
    for (int i = 0; i < branch->Count(); ++i)
      labels.push_back(branch->Item(i)->Text());
    return labels;
  }
  // A recipe window of the main window bound to the rectifier with this number.
  TMDIChild& Window(std::uint16_t rectifier) {
    // The fixture owns each window. The window is added to the form and made active, so the window
    // made last is the active one.
    windows.push_back(std::make_unique<TMDIChild>(form.RecipeWindowContext()));
    TMDIChild& window = *windows.back();
    window.FormCreate();
    window.Recipe().BindRectifier(rectifier);
    form.AddMDIChild(window);
    form.SetActiveChild(&window);
    return window;
  }
  // Each window is taken out of the form before the vector destroys it, so the form is left
  // holding no destroyed window.
  void TearDown() override {
    for (auto& window : windows)
      form.RemoveMDIChild(*window);
    windows.clear();
  }

  RecordingProperties<TRectifier> rectifierProperties{calls, frame};
  RecordingProperties<TDevice> deviceProperties{calls, frame};
  RecordingProperties<TElectrolyte> electrolyteProperties{calls, frame};
  TypedNumber newNumber;
  std::vector<std::unique_ptr<TMDIChild>> windows;
};

// --- Root popup and Rectifier|New

TEST_F(TreeCommands, NewAddsTheLowestFreeNumberUnderTheSelectedRootSelectedWithItsProperties) {
  // One rectifier and one device, each numbered 1, make 2 the lowest free number in those
  // branches. The empty electrolyte branch gets 1.
  AddRectifier(1);
  Add<TDevice>(form.DevicesNode, 1);
  struct Case {
    TTreeNode* root;
    const char* label;
    const char* properties;
  };
  const Case cases[] = {
      {form.RectifiersNode, "2: ", "Properties 2 timer off"},
      {form.DevicesNode, "2: ", "Properties 2 timer off"},
      {form.ElectrolytesNode, "1: ", "Properties 1 timer off"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root->Text());
    frame.selected = c.root;
    calls.clear();
    form.NewObjectClick();
    ASSERT_EQ(c.root->Count(), c.root == form.ElectrolytesNode ? 1 : 2);
    const TTreeNode* added = c.root->Item(c.root->Count() - 1);
    EXPECT_EQ(frame.selected, added);
    EXPECT_EQ(added->Text().rfind(c.label, 0), 0u) << added->Text();
    // The task timer goes off before the properties dialog opens and back on after it closes. The
    // new node is left selected.
    EXPECT_EQ(calls, (Lines{"SetTaskTimerEnabled 0", c.properties, "SetTaskTimerEnabled 1"}));
  }
  EXPECT_TRUE(frame.timerEnabled);
}

TEST_F(TreeCommands, NewDoesNothingForAnObjectNoSelectionOrAFullBranch) {
  TRectifier& rectifier = AddRectifier(1);
  TDevice& device = Add<TDevice>(form.DevicesNode, 1);
  for (TTreeNode* selected : {NodeOf(rectifier), device.Node(), static_cast<TTreeNode*>(nullptr)}) {
    frame.selected = selected;
    form.NewObjectClick();
  }
  EXPECT_EQ(form.RectifiersNode->Count(), 1);
  EXPECT_EQ(form.DevicesNode->Count(), 1);

  // The branch is filled with numbers 1 through 256. New then adds nothing, opens no dialog, does
  // not touch the timer and leaves the root selected.
  for (int number = 2; number <= 256; ++number)
    AddRectifier(static_cast<std::uint16_t>(number));
  frame.selected = form.RectifiersNode;
  calls.clear();
  form.NewObjectClick();
  EXPECT_EQ(form.RectifiersNode->Count(), 256);
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(frame.selected, form.RectifiersNode);
}

// --- Object popup

TEST_F(TreeCommands, PropertiesGiveTheTimerBackAfterAFailingDialog) {
  TRectifier& rectifier = AddRectifier(3);
  Select(rectifier);
  rectifierProperties.fails = true;
  // The dialog throws, yet the timer is still switched back on, as the helper checks next.
  EXPECT_THROW(form.PopUpPropertiesClick(), std::runtime_error);
  ExpectTimerPausedAndRestored();

  // A root, or no selection: no dialog.
  for (TTreeNode* selected : {form.RectifiersNode, static_cast<TTreeNode*>(nullptr)}) {
    frame.selected = selected;
    calls.clear();
    form.PopUpPropertiesClick();
    EXPECT_EQ(calls, (Lines{"SetTaskTimerEnabled 0", "SetTaskTimerEnabled 1"}));
  }
}

// Default puts brackets around the selected item's label and removes any other mark in the branch.
// Clicking the marked item again clears the mark, leaving none.
TEST_F(TreeCommands, DefaultKeepsOneMarkPerBranchAndRelabelsTheBranch) {
  TDevice& pump = Add<TDevice>(form.DevicesNode, 1, "Pump");
  TDevice& meter = Add<TDevice>(form.DevicesNode, 2, "Meter");
  frame.selected = pump.Node();
  form.PopUpDefaultClick();
  EXPECT_EQ(Labels(form.DevicesNode), (Lines{"1: [Pump]", "2: Meter"}));
  frame.selected = meter.Node();
  form.PopUpDefaultClick();
  EXPECT_EQ(Labels(form.DevicesNode), (Lines{"1: Pump", "2: [Meter]"}));
  form.PopUpDefaultClick();
  EXPECT_EQ(Labels(form.DevicesNode), (Lines{"1: Pump", "2: Meter"}));
  ExpectTimerPausedAndRestored();
}

TEST_F(TreeCommands, RenumberAsksWithinTheBranchAndSortsOnlyTheRectifiersAgain) {
  TRectifier& bath = AddRectifier(1);
  bath.Name = "Bath";
  AddRectifier(2).Name = "Tank";
  TDevice& pump = Add<TDevice>(form.DevicesNode, 1, "Pump");
  Add<TDevice>(form.DevicesNode, 5, "Meter");
  bath.RefreshSiblings();
  TMDIChild& window = Window(1);

  // A number of the branch is refused; then 12 sorts as text before 2.
  Select(bath);
  newNumber.typed = "2";
  // The number 2 already belongs to the second rectifier. The message is shown and the number
  // stays at 1.
  form.PopUpRenumberClick();
  EXPECT_EQ(prompter.Texts(), (Lines{"The rectifier number already exists."}));
  EXPECT_EQ(bath.Number, 1);
  newNumber.typed = "12";
  calls.clear();
  form.PopUpRenumberClick();
  // The dialog opens showing the current number. The new label 12 sorts as text ahead of 2.
  EXPECT_EQ(newNumber.shown.back(), "1");
  EXPECT_EQ(Labels(form.RectifiersNode), (Lines{"12: Bath", "2: Tank"}));
  ExpectTimerPausedAndRestored();
  EXPECT_EQ(window.Recipe().RectifierNumber, 1) << "windows stay bound by number";

  // The devices keep their order.
  frame.selected = pump.Node();
  // Devices are relabelled but not sorted again, so 9 stays ahead of 5.
  newNumber.typed = "9";
  form.PopUpRenumberClick();
  EXPECT_EQ(Labels(form.DevicesNode), (Lines{"9: Pump", "5: Meter"}));

  // Cancel keeps the number.
  newNumber.typed.reset();
  // With no typed number the dialog cancels and the device keeps 9.
  form.PopUpRenumberClick();
  EXPECT_EQ(pump.Number, 9);
}

TEST_F(TreeCommands, DeleteAsksNothingAndTheRecipeWindowsLetTheRectifierGo) {
  TRectifier& rectifier = AddRectifier(4);
  TMDIChild& window = Window(4);
  ASSERT_EQ(window.Recipe().Rectifier, &rectifier);
  Select(rectifier);
  // Delete asks no question. The recipe window bound to the rectifier drops its pointer to it.
  form.PopUpDeleteClick();
  EXPECT_EQ(form.RectifiersNode->Count(), 0);
  EXPECT_EQ(window.Recipe().Rectifier, nullptr);
  EXPECT_TRUE(prompter.shown.empty());

  // A root stays.
  frame.selected = form.RectifiersNode;
  form.PopUpDeleteClick();
  // The three root branches stay after Delete is tried on a root.
  EXPECT_EQ(form.Tree().RootCount(), 3);
}

TEST_F(TreeCommands, DisconnectMarksTheRectifierWithoutAWord) {
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  Select(rectifier);
  // The rectifier is marked disconnected with no message, and the link's process name returns to
  // "No process".
  form.PopUpDisconnectClick();
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_EQ(net.ProcessName, "No process");
}

TEST_F(TreeCommands, ARightButtonOpensThePopupOfTheNodesKindAtTheClick) {
  TRectifier& rectifier = AddRectifier(4);
  frame.selected = form.DevicesNode;
  // Only a right-button release with a selection opens a popup, at the click's coordinates. A root
  // gets the root popup and an object gets the object popup. The left button and an empty
  // selection open nothing.
  form.TreeMouseUp(true, 10, 20);
  Select(rectifier);
  form.TreeMouseUp(true, 30, 40);
  form.TreeMouseUp(false, 50, 60);
  frame.selected = nullptr;
  form.TreeMouseUp(true, 70, 80);
  EXPECT_EQ(calls, (Lines{"RootPopupMenu at 10,20", "TreeChildPopupMenu at 30,40"}));
}

TEST_F(TreeCommands, TheObjectPopupShowsWhatFitsTheObject) {
  TRectifier& rectifier = AddRectifier(4);
  TElectrolyte& electrolyte = Add<TElectrolyte>(form.ElectrolytesNode, 1);
  electrolyte.Default = true;
  Connect(rectifier);

  // For a connected rectifier, Connect is hidden and Disconnect, Stop now and Renumber are shown.
  // Files is hidden here.
  Select(rectifier);
  form.TreeChildPopupMenuPopup();
  EXPECT_FALSE(frame.ActionVisible(TCriticalAction::ConnectCmd));
  EXPECT_TRUE(frame.MenuItemVisible(TMainMenuItem::PopUpDisconnect));
  EXPECT_TRUE(frame.ActionVisible(TCriticalAction::StopNowAction));
  EXPECT_TRUE(frame.MenuItemVisible(TMainMenuItem::PopUpRenumber));
  EXPECT_FALSE(frame.MenuItemVisible(TMainMenuItem::PopUpFiles));
  EXPECT_FALSE(frame.MenuItemChecked(TMainMenuItem::PopUpDefault));

  // For an electrolyte, the rectifier items are hidden and the Default check follows its Default
  // flag.
  frame.selected = electrolyte.Node();
  form.TreeChildPopupMenuPopup();
  EXPECT_FALSE(frame.ActionVisible(TCriticalAction::ConnectCmd));
  EXPECT_FALSE(frame.MenuItemVisible(TMainMenuItem::PopUpDisconnect));
  EXPECT_FALSE(frame.ActionVisible(TCriticalAction::StopNowAction));
  EXPECT_FALSE(frame.MenuItemVisible(TMainMenuItem::PopUpRenumber));
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::PopUpDefault));

  // No object selected: the items stay as they were.
  frame.selected = form.RectifiersNode;
  form.TreeChildPopupMenuPopup();
  EXPECT_TRUE(frame.MenuItemChecked(TMainMenuItem::PopUpDefault));
}

// Files on a selected rectifier opens the files dialog, and nothing else is logged.
TEST_F(TreeCommands, FilesOpensTheRectifierFilesDialog) {
  Select(AddRectifier(4));
  form.PopUpFilesClick();
  EXPECT_EQ(calls, (Lines{"RectFilesDlg"}));
}

// --- Rectifier menu

TEST_F(TreeCommands, TheRectifierMenuFollowsTheSelectedRectifier) {
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  rectifier.FlashData.ControlModeOptions = 4;
  Select(rectifier);
  // A connected, selected rectifier enables the whole listed set of actions and the dual-anode
  // item.
  form.UpdateRectifierMenu();
  for (TCriticalAction action :
       {TCriticalAction::SetImmediateOutputAction, TCriticalAction::IRCompAction,
        TCriticalAction::LocalOperationAction, TCriticalAction::SetIdleAction,
        TCriticalAction::ZeroOutputAction, TCriticalAction::SoftResetAction,
        TCriticalAction::FlashAction, TCriticalAction::ConnectAllAction})
    EXPECT_TRUE(frame.ActionEnabled(action)) << int(action);
  EXPECT_TRUE(frame.MenuItemEnabled(TMainMenuItem::DualAnode));

  // A device selected: everything off but Connect all; IR compensation as it was.
  frame.selected = form.DevicesNode;
  form.UpdateRectifierMenu();
  for (TCriticalAction action :
       {TCriticalAction::SetImmediateOutputAction, TCriticalAction::LocalOperationAction,
        TCriticalAction::SetIdleAction, TCriticalAction::ZeroOutputAction,
        TCriticalAction::SoftResetAction, TCriticalAction::FlashAction})
    EXPECT_FALSE(frame.ActionEnabled(action)) << int(action);
  EXPECT_FALSE(frame.MenuItemEnabled(TMainMenuItem::DualAnode));
  EXPECT_TRUE(frame.ActionEnabled(TCriticalAction::IRCompAction));
  EXPECT_TRUE(frame.ActionEnabled(TCriticalAction::ConnectAllAction));
}

// With a root selected, the action still pauses and restores the timer but opens no window.
TEST_F(TreeCommands, IRCompensationOpensOnlyForASelectedRectifierAndOutlivesItsDelete) {
  TRectifier& rectifier = AddRectifier(4);
  frame.selected = form.RectifiersNode;
  EXPECT_TRUE(form.Execute(TCriticalAction::IRCompAction));
  EXPECT_EQ(calls, (Lines{"SetTaskTimerEnabled 0", "SetTaskTimerEnabled 1"}));

  Select(rectifier);
  calls.clear();
  EXPECT_TRUE(form.Execute(TCriticalAction::IRCompAction));
  EXPECT_EQ(calls, (Lines{"SetTaskTimerEnabled 0", "IRCompForm 4", "SetTaskTimerEnabled 1"}));

  // The window keeps a number, which names no rectifier once it is deleted.
  form.PopUpDeleteClick();
  // The fake keeps the number the window was opened with. After the delete, looking that number up
  // finds no rectifier.
  EXPECT_EQ(
      Rectifiers::FindRectifier(form.Tree(), static_cast<std::uint16_t>(mainDialogs.irCompNumber)),
      nullptr);
}

// --- Options and Debug menus

TEST_F(TreeCommands, SettingsAreOpenedForTheActiveWindowAndApplyTheIntervalAtOnce) {
  // This first click, before any window exists, opens the options dialog with no window. The
  // second click passes the active window, and the interval the host sets reaches the frame at
  // once.
  form.SettingsClick();
  TMDIChild& window = Window(0);
  mainDialogs.optionsDialog = [&](TMDIChild* shown, IOptionsDialogHost& host) {
    EXPECT_EQ(shown, &window);
    host.SetTaskTimerInterval(2500);
    host.RefreshAllChildren();
  };
  form.SettingsClick();
  form.CommunicationClick();
  EXPECT_EQ(calls, (Lines{"OptionsDialog none", "OptionsDialog window", "SetTaskTimerInterval 2500",
                          "ComSetup"}));
  EXPECT_EQ(frame.timerInterval, 2500);
}

TEST_F(TreeCommands, TheServicePasswordTurnsTheDebugViewOnAndCtrlAAgainTurnsItOff) {
  // The flash data action starts hidden, so turning the view on can be seen to show it.
  rectifierDialogs.flashDataDialog = [](TRectifier&) {};
  frame.SetActionVisible(TCriticalAction::FlashDataAction, false);
  // Wrong, with a trailing blank, cancelled: the view stays off, no message.
  for (std::optional<std::string> typed :
       {std::optional<std::string>("1234"), std::optional<std::string>("9371 "),
        std::optional<std::string>()}) {
    // A wrong answer, a near miss with a trailing blank, and a cancel all leave the view off. No
    // message box is shown, so the answer is compared exactly, without trimming.
    prompter.AnswerText(typed);
    form.ShowDebugClick();
    EXPECT_FALSE(form.DebugView());
    EXPECT_FALSE(frame.MenuItemVisible(TMainMenuItem::DebugMenu));
  }
  EXPECT_TRUE(prompter.shown.empty());
  ASSERT_EQ(prompter.textsAsked.size(), 3u);
  EXPECT_EQ(prompter.textsAsked[0].prompt, "Enter password:");
  EXPECT_TRUE(prompter.textsAsked[0].masked);

  calls.clear();
  // The accepted answer turns the view on, shows the Debug menu and the flash data action, and
  // switches both service views on.
  prompter.AnswerText("9371");
  form.ShowDebugClick();
  EXPECT_TRUE(form.DebugView());
  EXPECT_TRUE(frame.MenuItemVisible(TMainMenuItem::DebugMenu));
  EXPECT_TRUE(frame.ActionVisible(TCriticalAction::FlashDataAction));
  EXPECT_EQ(calls, (Lines{"OptionsServiceView 1", "RectifierParamsServiceView 1"}));

  calls.clear();
  // Turning the view off asks no question and switches both service views off.
  form.ShowDebugClick();
  EXPECT_EQ(prompter.textsAsked.size(), 4u) << "no question to turn it off";
  EXPECT_FALSE(form.DebugView());
  EXPECT_FALSE(frame.MenuItemVisible(TMainMenuItem::DebugMenu));
  EXPECT_FALSE(frame.ActionVisible(TCriticalAction::FlashDataAction));
  EXPECT_EQ(calls, (Lines{"OptionsServiceView 0", "RectifierParamsServiceView 0"}));
}

TEST_F(TreeCommands, TheLineTestLeavesTheTimerOnWhateverItWasAlsoAfterAFailure) {
  // This starts true, so a hook that never ran would fail the check below.
  bool timerDuring = true;
  mainDialogs.during = [&] { timerDuring = frame.timerEnabled; };
  // The timer is off during the line test and on afterwards, whether it was off or on before.
  for (bool before : {false, true}) {
    frame.timerEnabled = before;
    form.RS485FoxClick();
    EXPECT_FALSE(timerDuring);
    EXPECT_TRUE(frame.timerEnabled) << before;
  }
  frame.timerEnabled = false;
  // A throwing dialog still leaves the timer on.
  mainDialogs.during = [] { throw std::runtime_error("no port"); };
  EXPECT_THROW(form.RS485FoxClick(), std::runtime_error);
  EXPECT_TRUE(frame.timerEnabled);
}

TEST_F(TreeCommands, TheDebugItemsOpenTheirWindowsAndToggleSaysHej) {
  form.ShowNetFormClick();
  form.WizardClick();
  // Without a selected rectifier this command logs nothing, so only the two windows appear.
  form.CreateFileFromRectifierClick();  // no rectifier selected: nothing
  EXPECT_EQ(calls, (Lines{"NetForm", "PagesDlg"}));
  // Toggle shows a single exclamation message with only an OK button.
  form.ToggleClick();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Hej");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
  EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk});
}

// --- Idle enabling

TEST_F(TreeCommands, TheIdleUpdateEnablesTheRunActionsByTheActiveWindow) {
  // With no active window, every run action is disabled.
  form.ActionsUpdate();
  for (TCriticalAction action :
       {TCriticalAction::PauseCmd, TCriticalAction::StopCmd, TCriticalAction::RunCmd,
        TCriticalAction::AntiBurnCmd, TCriticalAction::DownloadCmd})
    EXPECT_FALSE(frame.ActionEnabled(action)) << "no window";

  // The rectifier is connected but its window is off-line. Download and the spreadsheet link are
  // enabled, while Run is not.
  TRectifier& rectifier = AddRectifier(4);
  rectifier.FlashData.HasVin = true;
  TMDIChild& window = Window(4);
  Connect(rectifier);
  form.ActionsUpdate();
  EXPECT_TRUE(frame.ActionEnabled(TCriticalAction::DownloadCmd));
  EXPECT_FALSE(frame.ActionEnabled(TCriticalAction::RunCmd));
  EXPECT_TRUE(frame.MenuItemEnabled(TMainMenuItem::ExcelLink));

  // With the window on-line and the rectifier paused, Run is enabled with the hint "Resume". Stop
  // is enabled and Pause is not.
  window.SetOnline(true);
  rectifier.SetRunState(Paused);
  form.ActionsUpdate();
  EXPECT_TRUE(frame.ActionEnabled(TCriticalAction::RunCmd));
  EXPECT_EQ(frame.ActionHint(TCriticalAction::RunCmd), "Resume");
  EXPECT_TRUE(frame.ActionEnabled(TCriticalAction::StopCmd));
  EXPECT_FALSE(frame.ActionEnabled(TCriticalAction::PauseCmd));

  // The rectifier drops its connection: the window goes off-line at the next update.
  rectifier.SetConnected(false);
  // An update after the connection drops takes the window off-line and disables Run and Stop. The
  // hint keeps its last text.
  form.ActionsUpdate();
  EXPECT_FALSE(window.Online);
  EXPECT_FALSE(frame.ActionEnabled(TCriticalAction::RunCmd));
  EXPECT_FALSE(frame.ActionEnabled(TCriticalAction::StopCmd));
  EXPECT_EQ(frame.ActionHint(TCriticalAction::RunCmd), "Resume") << "the hint stays";
}

// --- Dual anode, against the emulator

class DualAnode : public TreeCommands {
 protected:
  void SetUp() override {
    // The emulated unit at address 05 reports a dual share of 30. The track bar starts at 10, so a
    // test can tell whether a reply replaced it.
    StartEmulator({"--address", "05", "--dual", "30"});
    rectifier = &AddRectifier(4, "05");
    Connect(*rectifier);
    Select(*rectifier);
    mainDialogs.dualAnodePosition = 10;
  }
  TRectifier* rectifier = nullptr;
};

TEST_F(DualAnode, TheDialogShowsTheSharesReadAndOkSendsIt) {
  // The hook moves the track bar to 45 while the dialog is open. Ok then sends SetDual% followed
  // by 45.
  mainDialogs.during = [&] { mainDialogs.dualAnodePosition = 45; };
  mainDialogs.dualAnodeOk = true;
  form.DualAnodeClick();
  EXPECT_EQ(net.ProcessName, "SetDualAnode");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "DualAnode 30"), calls.end());
  // The raw lines carry the ":05" address prefix that the decoded lines drop.
  const Lines sent = {":05GetDual%", ":05SetDual%", ":0545"};
  EXPECT_EQ(emulator->ReceivedAtLeast(sent.size()), (Lines{"GetDual%", "SetDual%", "45"}));
  EXPECT_EQ(emulator->ReceivedRaw(), sent);
  EXPECT_NE(Show().find(" dual=45%"), std::string::npos);
  EXPECT_TRUE(frame.timerEnabled);
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(prompter.shown.empty());
}

// Without dualAnodeOk the dialog cancels. The position read, 30, is shown, but only GetDual% is
// sent.
TEST_F(DualAnode, CancelSendsNothingMore) {
  form.DualAnodeClick();
  EXPECT_EQ(mainDialogs.dualAnodePosition, 30);
  EXPECT_EQ(emulator->ReceivedAtLeast(1), (Lines{"GetDual%"}));
  EXPECT_NE(Show().find(" dual=30%"), std::string::npos);
}

TEST_F(DualAnode, ASilentOrGarbledRectifierLeavesOrZeroesThePositionAndOkStillSends) {
  mainDialogs.dualAnodeOk = true;
  emulator->Say("fault silent GetDual%");
  const auto started = std::chrono::steady_clock::now();
  form.DualAnodeClick();
  // A silent rectifier must not hold the click for four seconds or more, and must not raise a
  // communication-lost box.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4000));
  EXPECT_EQ(mainDialogs.dualAnodePosition, 10) << "no reply leaves the track bar";
  const Lines sent = {"GetDual%", "SetDual%", "10"};
  EXPECT_EQ(emulator->ReceivedAtLeast(sent.size()), sent);
  EXPECT_TRUE(prompter.shown.empty()) << "no communication-lost box";

  emulator->Say("fault clear");
  // A garbled reply is read as 0 and replaces the track bar's position.
  emulator->Say("fault garbage GetDual%");
  emulator->ClearTranscript();
  form.DualAnodeClick();
  EXPECT_EQ(mainDialogs.dualAnodePosition, 0) << "a reply that is no number reads 0";
}

TEST_F(DualAnode, ARefusedPortSendsNothingAndNoSelectionOnlyShowsTheDialog) {
  mainDialogs.dualAnodeOk = true;
  {
    // The port is already held by this holder until the block ends, so the click cannot use it.
    TNetForm::PortHold holder = net.OpenPort("COM7", "");
    form.DualAnodeClick();
    EXPECT_EQ(mainDialogs.dualAnodePosition, 10);
  }
  frame.selected = form.RectifiersNode;
  form.DualAnodeClick();
  EXPECT_TRUE(emulator->Received().empty());
  // Both clicks open the dialog with 10, the refused port and the root selection alike. Nothing is
  // sent, and the port is free afterwards.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "DualAnode 10"), 2);
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
