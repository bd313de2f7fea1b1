// A recipe window's life apart from its chain: a new recipe, bindings and their texts, the
// modified and on-line states, the run state, tree drops, on-line values and the close guard.
#include <gtest/gtest.h>

#include "platform/program_end.h"
#include "recipe/stop_rect_question.h"
#include "tests/recipe/recipe_window_fixture.h"

namespace {

// Records what the logic asks of its window.
class RecordingView final : public QuietView {
 public:
  // Each override records a fixed text in calls instead of acting, so tests can compare the order
  // of the logic's requests; CloseGuard resets its window before its view goes out of scope.
  void Repaint() override { calls.push_back("Repaint"); }
  void SetCloseTimer(bool enabled) override {
    calls.push_back(enabled ? "CloseTimer on" : "CloseTimer off");
  }
  void PostClose() override { calls.push_back("PostClose"); }
  void TakeFocus() override { calls.push_back("TakeFocus"); }
  void ClearActiveControl() override { calls.push_back("ClearActiveControl"); }
  std::vector<std::string> calls;
};

using StateTest = RecipeWindowTest;

// Defaults flow into a new recipe: the rectifier and electrolyte marked default are bound (4
// rather than 3, which has no mark), and the options give creator and area, with 2.5 shown to two
// decimals as 2.50 cm2.
TEST_F(StateTest, ANewWindowHoldsANewRecipe) {
  Options.DefaultCreator = "Ann";
  Options.DefaultArea = 2.5f;
  AddRectifier(3);
  AddRectifier(4).SetDefault(true);
  AddElectrolyte(2, "Copper").SetDefault(true);
  TMDIChild& w = NewWindow();
  // FileName starts as this fixed text rather than empty.
  EXPECT_EQ(w.Recipe().FileName, "Not Valid Filename");
  EXPECT_EQ(w.Recipe().Creator, "Ann");
  EXPECT_EQ(w.Recipe().Description, "");
  EXPECT_EQ(w.Recipe().Area, 2.5f);
  EXPECT_EQ(w.Shown.AreaLabel, "2.50 cm2");
  EXPECT_EQ(w.Recipe().RefElectrodeName, "(None)");
  EXPECT_EQ(w.Recipe().RectifierNumber, 4);
  EXPECT_EQ(w.Shown.RectifierLabel, "#4");
  EXPECT_EQ(w.Shown.BindingImageIndex, 0);
  EXPECT_EQ(w.Recipe().ElectrolyteNumber, 2);
  // Labels are compared as exact strings: one leading space before a bound electrolyte's name, two
  // before None in the bare window below.
  EXPECT_EQ(w.Shown.ElectrolyteLabel, " Copper");
  EXPECT_EQ(w.Recipe().ProcessParams.RecipeName, "Unknown");
  EXPECT_FALSE(w.Recipe().Modified);
  EXPECT_FALSE(w.Online);
  EXPECT_FALSE(w.Shown.OnlineTabSheetEnabled);
  EXPECT_FALSE(w.Recipe().RepeatForever);
  EXPECT_EQ(w.Recipe().LinkCount(), 0);
  EXPECT_EQ(w.Shown.ActivePage, 0);
  EXPECT_EQ(w.Shown.ChainDurationLabel, "-");
  EXPECT_EQ(w.Shown.OnLineQcLabel, "-");
  EXPECT_EQ(w.Shown.ChainRemainsLabel, "");
  // Sampling every minute; the time base the download sends is the one shown.
  EXPECT_EQ(w.Recipe().SampleInterval, 2);
  // Sample interval index 2 maps to a 60000 ms timer; SamplesAndScopeSettings shows index 0 as
  // 1000 ms and index 4 as 3600000 ms.
  EXPECT_EQ(w.Shown.XLTimerInterval, 60000);
  // Time base index 0 is both stored and checked, and its label reads 25 ms.
  EXPECT_EQ(w.Recipe().TimeBase, 0);
  EXPECT_EQ(w.Shown.CheckedTimeBase, 0);
  EXPECT_EQ(w.Shown.TimeLabel, "25 ms");
  // Rectifier 4 reported no sampler input: channel 0's scope button starts checked and the
  // binding unchecks and disables it with the others.
  EXPECT_FALSE(w.Shown.ChannelControls[0].ScopeButton.Checked);
  EXPECT_FALSE(w.Shown.ChannelControls[0].ScopeButton.Enabled);
  // The status text stays empty because the new recipe is not modified; SetModified(true) fills it
  // with Modified.
  EXPECT_EQ(w.Shown.StatusTexts[0], "");

  // Without defaults, and with a default area of 0: nothing bound, area 0.
  tree.DeleteChildren(tree.RectifiersNode());
  // Emptying both tree branches leaves no default to bind in the next window.
  tree.DeleteChildren(tree.ElectrolytesNode());
  Options.DefaultArea = 0;
  TMDIChild& bare = NewWindow();
  EXPECT_EQ(bare.Shown.RectifierLabel, "None");
  EXPECT_EQ(bare.Shown.ElectrolyteLabel, "  None");
  EXPECT_EQ(bare.Recipe().Area, 0.0f);
  // With no rectifier bound the run state is Passive, the same as an off-line window.
  EXPECT_EQ(bare.WindowRunState(), Passive);
  // Nothing bound: the scope stays on channel 0.
  EXPECT_TRUE(bare.Shown.ChannelControls[0].ScopeButton.Checked);
}

// SetVoc marks the recipe modified but keeps it on-line; SetModified(true) is the call that drops
// on-line, clears the on-line values and recomputes the totals.
TEST_F(StateTest, ModifiedTakesTheWindowOffLineAndClearsItsOnLineValues) {
  RecordingView view;
  TMDIChild& w = NewWindow(&view);
  AddStep(2);
  w.SetOnline(true);
  EXPECT_TRUE(w.Shown.OnlineTabSheetEnabled);
  // Row 3 of the Vin grid gets a value so the test can see SetModified clear only its middle
  // column.
  w.Shown.VinStringGrid[3] = {"Bath", "5.0", "V"};
  w.SetOnlineQc(2);
  w.SetVoc(222);  // modified, still on-line
  EXPECT_TRUE(w.Recipe().Modified);
  EXPECT_TRUE(w.Online);
  EXPECT_EQ(w.Shown.StatusTexts[0], "");
  // Across SetOnline, SetOnlineQc and SetVoc the view records exactly one request, a Repaint.
  EXPECT_EQ(view.calls, (std::vector<std::string>{"Repaint"}));

  // Invalidating the design duration first lets the test see SetModified recompute it.
  w.Recipe().DesignDuration.Valid = false;
  w.SetModified(true);
  EXPECT_EQ(w.Shown.StatusTexts[0], "Modified");
  EXPECT_FALSE(w.Online);
  EXPECT_FALSE(w.Shown.OnlineTabSheetEnabled);
  // Only the value column is cleared; the name and the unit stay.
  EXPECT_EQ(w.Shown.VinStringGrid[3], (std::array<std::string, 3>{"Bath", "", "V"}));
  EXPECT_EQ(w.Shown.OnLineQcLabel, "-");
  EXPECT_FALSE(w.OnlineCharge().Valid);
  EXPECT_TRUE(w.Recipe().DesignDuration.Valid);  // the totals follow every change
  // Clearing the flag empties the status text again.
  w.SetModified(false);
  EXPECT_EQ(w.Shown.StatusTexts[0], "");

  // FormPaint reads UseVoc at each paint, so status text 1 follows the option at the next paint;
  // the 222 from SetVoc shows in mV.
  Options.UseVoc = true;
  w.FormPaint();
  EXPECT_EQ(w.Shown.StatusTexts[1], "Preset Voc: 222 mV");
  Options.UseVoc = false;
  w.FormPaint();
  EXPECT_EQ(w.Shown.StatusTexts[1], "");
}

// Off-line the window reports Passive whatever the rectifier does; on-line it reports the
// rectifier's state. The Repeat Forever box and Editable allow changes only in Stopped, Ended or
// Passive.
TEST_F(StateTest, RunStateFollowsTheRectifierOnlyWhileOnLine) {
  TRectifier& rectifier = AddRectifier(5);
  TMDIChild& w = NewWindow();
  w.Shown.RepeatForeverCheckBox.Enabled = false;
  EXPECT_EQ(w.WindowRunState(), Passive);  // no rectifier: the box is left as it is
  EXPECT_FALSE(w.Shown.RepeatForeverCheckBox.Enabled);
  w.Recipe().BindRectifier(5);
  // One rectifier steps through every state, and each state is checked both off-line and on-line.
  for (TRunState state : {Running, Paused, Stopped, Ended, AntiBurning, Passive}) {
    SCOPED_TRACE(RunStateNames[state]);
    rectifier.SetRunState(state);
    const bool editable = state == Stopped || state == Ended || state == Passive;
    w.Online = false;
    EXPECT_EQ(w.WindowRunState(), Passive);
    EXPECT_EQ(w.Shown.RepeatForeverCheckBox.Enabled, editable);  // by the rectifier's own state
    w.Online = true;
    EXPECT_EQ(w.WindowRunState(), state);
    EXPECT_EQ(w.Editable(), editable);
  }
}

// A disconnected rectifier shows Disconnected with image 8; a connected idle one shows only its
// number with image 0; a running one adds its state name while on-line.
TEST_F(StateTest, BindingsShowTheirNumbersAndStates) {
  TRectifier& rectifier = AddRectifier(3, false);
  TMDIChild& w = NewWindow();
  w.Online = true;
  w.Recipe().BindRectifier(3);
  EXPECT_EQ(w.Recipe().Rectifier, &rectifier);
  EXPECT_EQ(w.Shown.RectifierLabel, "#3: Disconnected");
  EXPECT_EQ(w.Shown.BindingImageIndex, 8);
  // Binding the disconnected rectifier drops on-line even though the window had been set on-line.
  EXPECT_FALSE(w.Online);

  rectifier.SetConnected(true);
  // RefreshRectifierBinding rereads the bound rectifier's connection and state into the label and
  // image.
  w.Recipe().RefreshRectifierBinding();
  EXPECT_EQ(w.Shown.RectifierLabel, "#3");
  EXPECT_EQ(w.Shown.BindingImageIndex, 0);
  w.Online = true;
  rectifier.SetRunState(Running);
  w.Recipe().RefreshRectifierBinding();
  // The state name shows because the window was put on-line again.
  EXPECT_EQ(w.Shown.RectifierLabel, "#3: Running");

  // Renumbered away: the binding keeps its text until it is bound again.
  rectifier.Number = 9;
  w.Recipe().RefreshRectifierBinding();
  EXPECT_EQ(w.Shown.RectifierLabel, "#3: Running");
  // Binding by the old number finds no rectifier numbered 3, so the binding clears to 0 and
  // nullptr.
  w.Recipe().BindRectifier(3);
  EXPECT_EQ(w.Recipe().RectifierNumber, 0);
  EXPECT_EQ(w.Recipe().Rectifier, nullptr);
  EXPECT_EQ(w.Shown.RectifierLabel, "None");

  AddElectrolyte(7, "Gold");
  w.Recipe().BindElectrolyte(7);
  EXPECT_EQ(w.Shown.ElectrolyteLabel, " Gold");
  // An unknown electrolyte number clears the binding instead of keeping 7.
  w.Recipe().BindElectrolyte(8);
  EXPECT_EQ(w.Recipe().ElectrolyteNumber, 0);
  EXPECT_EQ(w.Shown.ElectrolyteLabel, "  None");
  w.Recipe().BindElectrolyte(7);
  w.SetModified(false);
  // Removing the electrolyte unbinds it and marks the recipe modified.
  w.RemoveElectrolyteClick();
  EXPECT_EQ(w.Recipe().ElectrolyteNumber, 0);
  EXPECT_TRUE(w.Recipe().Modified);
}

// The pages follow what the rectifier reported: On-line while the window holds the rectifier's
// recipe, Samples with sampler inputs, Scope with a scope; a rectifier that disconnects keeps
// what it reported until its next connection asks again.
TEST_F(StateTest, APageThatIsDisabledIsNeverShownTheWindowGoesToDesign) {
  // Page indexes as SetActivePage takes them and Shown.ActivePage reports them.
  constexpr int Design = 0, OnLine = 1, Samples = 2, Scope = 3;
  // shown is the page turned to before the rectifier disconnects; afterDisconnect is the page
  // expected after it.
  struct Case {
    int shown;
    int afterDisconnect;
  };
  std::uint16_t number = 0;
  TRectifier* rectifier = nullptr;
  // Each case gets a new rectifier, numbered 1 to 4, and a new window, so no case shares a
  // binding.
  for (const Case& c :
       {Case{Design, Design}, Case{OnLine, Design}, Case{Samples, Samples}, Case{Scope, Scope}}) {
    SCOPED_TRACE(c.shown);
    rectifier = &AddRectifier(++number);
    // Vin and a scope are reported, so the Samples and Scope pages start enabled.
    rectifier->FlashData.HasVin = true;
    rectifier->HasScope = true;
    TMDIChild& w = NewWindow();
    w.Recipe().BindRectifier(number);
    w.SetOnline(true);
    w.SetActivePage(c.shown);
    ASSERT_EQ(w.Shown.ActivePage, c.shown);
    // Disconnect updates the pages without a refresh call: On-line is disabled and a window on it
    // falls back to Design, while Samples and Scope keep what was reported.
    rectifier->Disconnect();
    EXPECT_FALSE(w.Shown.OnlineTabSheetEnabled);
    EXPECT_TRUE(w.Shown.SamplesTabSheetEnabled);
    EXPECT_TRUE(w.Shown.ScopeTabSheetEnabled);
    EXPECT_EQ(w.Shown.ActivePage, c.afterDisconnect);
  }

  // Connected again, the rectifier has reported nothing yet (as after Flash firmware): Samples
  // and Scope are disabled, and the window on Scope goes to Design.
  TMDIChild& w = *window;
  rectifier->ClearSystemInfo();
  // Reconnecting alone updates the pages; no RefreshRectifierBinding call comes before these
  // checks.
  rectifier->SetConnected(true);
  EXPECT_FALSE(w.Shown.ScopeTabSheetEnabled);
  EXPECT_EQ(w.Shown.ActivePage, Design);
  // A page turned to while disabled (Run turns an off-line window to On-line) stays chosen
  // through further changes of the pages: it was never shown enabled.
  w.SetActivePage(OnLine);
  w.SetOnline(false);
  rectifier->HasScope = true;
  // The refresh recomputes the pages with a scope reported again, yet ActivePage stays On-line.
  w.Recipe().RefreshRectifierBinding();
  EXPECT_EQ(w.Shown.ActivePage, OnLine);
}

// Area ignores zero and negative values; Repeat Forever set through the recipe acts as a click
// only when the value changes; activation and the area label hand off to the host.
TEST_F(StateTest, SettingsOfTheWindow) {
  RecordingView view;
  TMDIChild& w = NewWindow(&view);
  w.Recipe().SetArea(3);
  // Zero and negative areas are ignored, so the area stays 3.
  for (float ignored : {0.0f, -1.0f})
    w.Recipe().SetArea(ignored);
  EXPECT_EQ(w.Recipe().Area, 3.0f);
  EXPECT_EQ(w.Shown.AreaLabel, "3.00 cm2");

  // Setting the mark runs the box's click, as the user's click does.
  w.Recipe().SetRepeatForever(true);
  EXPECT_TRUE(w.Recipe().RepeatForever);
  EXPECT_TRUE(w.Shown.RepeatForeverCheckBox.Checked);
  EXPECT_TRUE(w.Recipe().Modified);
  w.SetModified(false);
  w.Recipe().SetRepeatForever(true);  // no change, no click
  EXPECT_FALSE(w.Recipe().Modified);
  // The click handler sets the mark and the modified flag itself, and its last view request clears
  // the active control.
  w.RepeatForeverCheckBoxClick(false);
  EXPECT_FALSE(w.Recipe().RepeatForever);
  EXPECT_TRUE(w.Recipe().Modified);
  EXPECT_EQ(view.calls.back(), "ClearActiveControl");

  w.Recipe().Description = "Bright nickel";
  // After FormActivate and AreaLabelClick the host holds one message, the description, and one
  // call, FilePropertiesClick.
  w.FormActivate();
  w.AreaLabelClick();
  EXPECT_EQ(host.messages, (std::vector<std::string>{"Bright nickel"}));
  EXPECT_EQ(host.calls, (std::vector<std::string>{"FilePropertiesClick"}));
}

// Drag-over accepts only rectifier and electrolyte items, not a device, a branch node or null; a
// drop rebinds, recalculates the steps, goes off-line and marks the recipe modified, unless the
// rectifier is the one already bound or the window shows a run.
TEST_F(StateTest, TreeDropsBindRectifiersAndElectrolytesInEditableStates) {
  TRectifier& first = AddRectifier(1);
  AddRectifier(2);
  AddElectrolyte(4, "Tin");
  auto device = tree.AddChild(tree.DevicesNode(), "d", std::make_unique<TTreeChild>());
  TMDIChild& w = NewWindow();
  TestStep& step = AddStep(1);
  w.Recipe().BindRectifier(1);
  w.SetModified(false);
  // Item(1) is rectifier 2 and Item(0) is the only electrolyte, number 4, as the drops below
  // confirm.
  TTreeNode* rectifierNode = tree.RectifiersNode()->Item(1);
  TTreeNode* electrolyteNode = tree.ElectrolytesNode()->Item(0);

  EXPECT_TRUE(w.FormDragOver(rectifierNode));
  EXPECT_TRUE(w.FormDragOver(electrolyteNode));
  EXPECT_FALSE(w.FormDragOver(device));
  EXPECT_FALSE(w.FormDragOver(tree.RectifiersNode()));
  EXPECT_FALSE(w.FormDragOver(nullptr));

  // The rectifier already bound: nothing.
  w.Online = true;
  w.FormDragDrop(tree.RectifiersNode()->Item(0));
  EXPECT_FALSE(w.Recipe().Modified);
  EXPECT_TRUE(w.Online);

  // recalculated counts the step's recalculations; a rebind must raise it.
  const int before = step.recalculated;
  w.FormDragDrop(rectifierNode);
  EXPECT_EQ(w.Recipe().RectifierNumber, 2);
  EXPECT_GT(step.recalculated, before);
  EXPECT_FALSE(w.Online);
  EXPECT_TRUE(w.Recipe().Modified);

  w.SetModified(false);
  w.FormDragDrop(electrolyteNode);
  EXPECT_EQ(w.Recipe().ElectrolyteNumber, 4);
  EXPECT_TRUE(w.Recipe().Modified);

  // A window showing a run takes no drop.
  w.Recipe().BindRectifier(1);
  w.Online = true;
  first.SetRunState(Running);
  EXPECT_FALSE(w.FormDragOver(rectifierNode));
  // A chain-area drop carrying the rectifier node beside a null item is refused as well.
  w.ChainAreaDragDrop({nullptr, rectifierNode}, 50, 20);
  EXPECT_EQ(w.Recipe().RectifierNumber, 1);
}

// Qc and Qa give a computed total, 2 C minus 0.5 C giving 1.5 C, and Qa below 1 C shows in mC.
// SetOnlineQtotal overrides the total until the next SetOnlineQa: 2 C minus 1 C gives 1.0 C.
TEST_F(StateTest, OnLineChargesAndRemainingTime) {
  AddElectrolyte(1, "Copper");
  TMDIChild& w = NewWindow();
  w.Recipe().BindElectrolyte(1);
  w.SetOnlineQc(2);
  w.SetOnlineQa(0.5);
  EXPECT_EQ(w.Shown.OnLineQcLabel, "2.0 C");
  EXPECT_EQ(w.Shown.OnLineQaLabel, "500.0 mC");
  EXPECT_EQ(w.Shown.OnLineQtotalLabel, "1.5 C");
  EXPECT_EQ(w.Shown.OnLineThicknessLabel, "0.2 \xB5");
  w.SetOnlineQtotal(3);  // the rectifier's own total
  EXPECT_EQ(w.Shown.OnLineQtotalLabel, "3.0 C");
  w.SetOnlineQa(1);  // computed here again
  EXPECT_EQ(w.Shown.OnLineQtotalLabel, "1.0 C");
  w.ClearOnlineValues();
  EXPECT_EQ(w.Shown.OnLineQcLabel, "-");
  EXPECT_EQ(w.Shown.OnLineQaLabel, "-");
  EXPECT_EQ(w.Shown.OnLineQtotalLabel, "-");
  EXPECT_EQ(w.Shown.OnLineThicknessLabel, "0.1 \xB5");  // keeps its last text
  // A valid packet sets the on-line values in one call; with these values the total reads 3.0 C.
  w.SetOnlineValues({true, 1, 4, 0}, true);
  EXPECT_EQ(w.Shown.OnLineQtotalLabel, "3.0 C");

  // 90,000,000 shows as 1:30, that is 90 s as minutes and seconds. Repeat Forever overrides any
  // valid time, and an invalid time clears the label.
  w.SetRemainingTime({true, 90'000'000});
  EXPECT_EQ(w.Shown.ChainRemainsLabel, "1:30");
  w.Recipe().RepeatForever = true;
  w.SetRemainingTime({true, 5});
  EXPECT_EQ(w.Shown.ChainRemainsLabel, "Forever");
  w.SetRemainingTime({false, 5});
  EXPECT_EQ(w.Shown.ChainRemainsLabel, "");
}

// Index 0 gives 1000 ms and index 4 gives 3600000 ms; index 7 stops the timer, which stays
// stopped. Scope time 3 shows 1 s, while 9 is stored but leaves button 3 checked.
TEST_F(StateTest, SamplesAndScopeSettings) {
  TRectifier& rectifier = AddRectifier(1);
  rectifier.SamplerChannels[2].Name = "Bath temperature";
  TMDIChild& w = NewWindow();
  w.SetXLInterval(0);
  EXPECT_EQ(w.Shown.XLTimerInterval, 1000);
  w.SetXLInterval(7);  // stops the timer; a later valid index does not start it
  EXPECT_FALSE(w.Shown.XLTimerEnabled);
  w.SetXLInterval(4);
  EXPECT_EQ(w.Shown.XLTimerInterval, 3600000);
  EXPECT_FALSE(w.Shown.XLTimerEnabled);

  w.SetScopeTime(3);
  EXPECT_EQ(w.Shown.TimeLabel, "1 s");
  w.SetScopeTime(9);  // only stored
  EXPECT_EQ(w.Recipe().TimeBase, 9);
  EXPECT_EQ(w.Shown.CheckedTimeBase, 3);

  // Mask bits 0 and 2 are set, but box 2 is disabled, and ApplyXLMask leaves it unchecked.
  w.Recipe().SampleMask = 0b101;
  w.Shown.ChannelControls[2].XLBox.Enabled = false;
  w.ApplyXLMask();
  EXPECT_TRUE(w.Shown.ChannelControls[0].XLBox.Checked);
  EXPECT_FALSE(w.Shown.ChannelControls[2].XLBox.Checked);

  // Without a rectifier the label falls back to Channel; once bound it shows the channel's name,
  // and a disabled button is not checked.
  w.Recipe().ScopeChannel = 2;
  w.ApplyScopeChannel();
  EXPECT_TRUE(w.Shown.ChannelControls[2].ScopeButton.Checked);
  EXPECT_FALSE(w.Shown.ChannelControls[0].ScopeButton.Checked);
  EXPECT_EQ(w.Shown.ScopeChannelLabel, "Channel");  // no rectifier bound
  w.Recipe().BindRectifier(1);
  w.Shown.ChannelControls[2].ScopeButton.Enabled = false;
  w.ApplyScopeChannel();
  EXPECT_FALSE(w.Shown.ChannelControls[2].ScopeButton.Checked);
  EXPECT_EQ(w.Shown.ScopeChannelLabel, "Bath temperature");
}

// One row per close scenario: its inputs (port busy, running, modified, answers queued to the
// prompter, whether the host's stop and save succeed) and its expected results (close allowed,
// host calls, rectifier released).
struct CloseCase {
  const char* name;
  bool portBusy = false;
  bool running = false;
  bool modified = false;
  std::vector<MessageButton> answers = {};
  // stopSent and saveSucceeds default to success, so rows name only the failures.
  bool stopSent = true;
  bool saveSucceeds = true;
  bool closes = false;
  std::vector<std::string> hostCalls = {};
  // disconnected means the window released the rectifier through Keep active; it is checked
  // against rectifier.Connected.
  bool disconnected = false;
};

// A modified window asks Yes, No or Cancel; a running one asks Stop, Keep active or Cancel
// instead, and a save after that answer runs as SaveChild keep, with no second box. A busy port
// defers the close with no box; a failed save or unsent stop keeps the window open, while Keep
// active releases the rectifier even when the save then fails.
TEST_F(StateTest, CloseGuard) {
  const std::vector<CloseCase> cases = {
      {.name = "port busy", .portBusy = true, .running = true, .modified = true},
      {.name = "clean", .closes = true},
      {.name = "modified, Yes",
       .modified = true,
       .answers = {mbYes},
       .closes = true,
       .hostCalls = {"SaveChild ask"}},
      {.name = "modified, Yes, save fails",
       .modified = true,
       .answers = {mbYes},
       .saveSucceeds = false,
       .hostCalls = {"SaveChild ask"}},
      {.name = "modified, No", .modified = true, .answers = {mbNo}, .closes = true},
      {.name = "modified, Cancel", .modified = true, .answers = {mbCancel}},
      {.name = "running, Cancel", .running = true, .answers = {mbCancel}},
      {.name = "running, Stop",
       .running = true,
       .answers = {mbYes},
       .closes = true,
       .hostCalls = {"StopRecipe"}},
      {.name = "running, Stop not sent",
       .running = true,
       .modified = true,
       .answers = {mbYes},
       .stopSent = false,
       .hostCalls = {"StopRecipe"}},
      {.name = "running modified, Stop",
       .running = true,
       .modified = true,
       .answers = {mbYes},
       .closes = true,
       .hostCalls = {"StopRecipe", "SaveChild keep"}},
      {.name = "running modified, Stop, save fails",
       .running = true,
       .modified = true,
       .answers = {mbYes},
       .saveSucceeds = false,
       .hostCalls = {"StopRecipe", "SaveChild keep"}},
      {.name = "running, Keep active",
       .running = true,
       .answers = {mbNo},
       .closes = true,
       .disconnected = true},
      {.name = "running modified, Keep active, save fails",
       .running = true,
       .modified = true,
       .answers = {mbNo},
       .saveSucceeds = false,
       .hostCalls = {"SaveChild keep"},
       .disconnected = true},
  };
  for (const CloseCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the branch lets each row add a rectifier numbered 6 anew.
    tree.DeleteChildren(tree.RectifiersNode());
    TRectifier& rectifier = AddRectifier(6);
    RecordingView view;
    TMDIChild& w = NewWindow(&view);
    w.Shown.Caption = "plate.vorn";
    w.Recipe().BindRectifier(6);
    w.SetModified(c.modified);
    if (c.running) {
      w.Online = true;  // a download after the change
      rectifier.SetRunState(Running);
    }
    // The host flags and the prompter's answers are reset for each row, because the fixture is
    // shared by all rows.
    net.PortInUse = c.portBusy;
    host.calls.clear();
    host.stopSent = c.stopSent;
    host.saveSucceeds = c.saveSucceeds;
    prompter.shown.clear();
    for (MessageButton answer : c.answers)
      prompter.Answer(answer);

    EXPECT_EQ(w.FormCloseQuery(), c.closes);
    EXPECT_EQ(host.calls, c.hostCalls);
    EXPECT_EQ(rectifier.Connected, !c.disconnected);
    EXPECT_EQ(prompter.shown.size(), c.answers.size());
    // A busy port starts the close timer; once the port is free, a tick stops the timer and posts
    // the close.
    if (c.portBusy) {
      EXPECT_TRUE(w.Shown.SCCloseTimerEnabled);
      EXPECT_EQ(view.calls, (std::vector<std::string>{"CloseTimer on"}));
      net.PortInUse = false;
      w.SCCloseTimerTimer();
      EXPECT_FALSE(w.Shown.SCCloseTimerEnabled);
      EXPECT_EQ(view.calls.back(), "PostClose");
    } else if (c.running) {
      ASSERT_FALSE(prompter.shown.empty());
      const MessageRequest& box = prompter.shown[0];
      EXPECT_EQ(box.caption, "Rectifier action");
      EXPECT_EQ(box.text,
                "You are about to close the recipe window 'plate.vorn' which is active in "
                "rectifier 6.\rDo you want to stop the recipe running in the rectifier as the "
                "window closes?");
      EXPECT_EQ(box.buttonCaptions.at(mbYes), "Stop");
      EXPECT_EQ(box.buttonCaptions.at(mbNo), "Keep active");
      // TakeFocus is the first request the view records.
      EXPECT_EQ(view.calls.front(), "TakeFocus");
    } else if (c.modified) {
      ASSERT_FALSE(prompter.shown.empty());
      const MessageRequest& box = prompter.shown[0];
      EXPECT_EQ(box.caption, "plate.vorn has been modified");
      EXPECT_EQ(box.text, "Save file before closing?");
      EXPECT_EQ(box.buttons, static_cast<unsigned>(mbYes | mbNo | mbCancel));
      EXPECT_EQ(box.icon, MessageIcon::Question);
    }
    // A refused close leaves the modified flag set.
    if (!c.closes && c.modified) {
      EXPECT_TRUE(w.Recipe().Modified);
    }
    net.PortInUse = false;
    window.reset();  // before its view goes
  }
}

// The stopRect hook answers the running-window question in place of the prompter: Keep active lets
// the window close and releases the rectifier, and no prompter box appears.
TEST_F(StateTest, TheRectifierActionDialogOfTheWindowAnswers) {
  std::string asked;
  dialogs.stopRect = [&asked](const std::string& text) {
    asked = text;
    return StopRectQuestion::KeepActiveAnswer;
  };
  TRectifier& rectifier = AddRectifier(2);
  TMDIChild& w = NewWindow();
  w.Recipe().BindRectifier(2);
  w.Online = true;
  rectifier.SetRunState(Paused);
  EXPECT_TRUE(w.FormCloseQuery());
  // The hook receives the question text, which names rectifier 2.
  EXPECT_NE(asked.find("active in rectifier 2."), std::string::npos);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(rectifier.Connected);
}

// A program end requested before the close skips the question and acts as Keep active; an end
// requested while the question is open turns its Cancel into Keep active. Install is called again
// before the second part, so its end is requested only from inside the hook.
TEST_F(StateTest, AtTheProgramsEndTheRectifierActionIsKeepActiveAskedOrNot) {
  TRectifier& rectifier = AddRectifier(2);
  // The end was requested before the close: nobody is asked.
  ProgramEnd::Install({}, {});
  ProgramEnd::Request();
  int asked = 0;
  dialogs.stopRect = [&asked](const std::string&) {
    ++asked;
    return StopRectQuestion::StopAnswer;
  };
  TMDIChild& w = NewWindow();
  w.Recipe().BindRectifier(2);
  w.Online = true;
  rectifier.SetRunState(Running);
  EXPECT_TRUE(w.FormCloseQuery());
  EXPECT_EQ(asked, 0);
  EXPECT_FALSE(rectifier.Connected) << "Keep active: nothing sent, the recipe goes on";
  EXPECT_TRUE(host.calls.empty()) << "no Stop";

  // The end came while the box was open, which the end closed: Keep active, not Cancel.
  ProgramEnd::Install({}, {});
  // Reconnecting and going on-line again makes the second close meet the running rectifier once
  // more.
  rectifier.SetConnected(true);
  w.Online = true;
  dialogs.stopRect = [&asked](const std::string&) {
    ++asked;
    ProgramEnd::Request();
    return StopRectQuestion::CancelAnswer;
  };
  EXPECT_TRUE(w.FormCloseQuery());
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_TRUE(host.calls.empty());
  ProgramEnd::Install({}, {});
}

}  // namespace
