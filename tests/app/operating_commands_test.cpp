// The operating commands on a rectifier, run as the main window's actions against the rectifier
// emulator on a pseudo-terminal: what crossed the line, the state left, the boxes and questions.
#include "app/operating_commands.h"

#include <gtest/gtest.h>

#include "link/str_to_int.h"
#include "recipe/mdi_child.h"
#include "tests/app/main_window_rig.h"
#include "tests/link/net_test_support.h"

namespace {

using Lines = std::vector<std::string>;

using CommandsTest = MainWindowRig;

// A recipe window of the main window that notes, in a shared log, when it is taken off-line or
// on-line.
class RecordingWindow final : public TMDIChild {
 public:
  // Registers itself with the form on construction and removes itself on destruction, so the form
  // never holds it past its scope.
  RecordingWindow(TKestrumForm& form, int id, Lines& log)
      : TMDIChild(form.RecipeWindowContext()), form_(form), id_(id), log_(log) {
    FormCreate();
    form_.AddMDIChild(*this);
  }
  ~RecordingWindow() override { form_.RemoveMDIChild(*this); }
  // Logs the id and flag before the base call, so the log keeps the order of the calls across
  // windows.
  void SetOnline(bool flag) override {
    log_.push_back(std::to_string(id_) + " SetOnline " + std::to_string(flag));
    TMDIChild::SetOnline(flag);
  }

 private:
  TKestrumForm& form_;
  int id_;
  Lines& log_;
};

// Each local-mode command must name its process, send its quick command with the net address,
// change the emulator's mode, and pause and restore the timer.
TEST_F(CommandsTest, SingleCommandsNameTheirProcessAndReachTheRectifier) {
  StartEmulator({"--address", "05"});
  TRectifier& rectifier = AddRectifier(4, "05");
  // Set connected by flag only, without a handshake, so the transcript holds only the commands.
  rectifier.SetConnected(true);
  Select(rectifier);
  struct Case {
    TCriticalAction action;
    const char* process;
    const char* raw;  // quick command with the net address
    const char* shown;
  };
  const Case cases[] = {
      {TCriticalAction::LocalOperationAction, "LocalOp", ":05*10", "mode=Local"},
      {TCriticalAction::SetIdleAction, "SetIdle", ":05*12", "mode=Idle"},
      {TCriticalAction::ZeroOutputAction, "ZeroOutput", ":05*13", "mode=Zero"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    // Transcript and calls are cleared per case, so each check sees only that command.
    emulator->ClearTranscript();
    calls.clear();
    // Execute returns true when the action ran.
    EXPECT_TRUE(form.Execute(c.action));
    EXPECT_EQ(net.ProcessName, c.process);
    const Lines raw = {c.raw};
    emulator->ReceivedAtLeast(raw.size());
    EXPECT_EQ(emulator->ReceivedRaw(), raw);
    EXPECT_NE(Show().find(c.shown), std::string::npos);
    ExpectTimerPausedAndRestored();
  }
  EXPECT_EQ(rectifier.RunState, Passive) << "these commands leave the tracked state";
  EXPECT_TRUE(prompter.shown.empty());
  // Each command frees the port when it ends.
  EXPECT_FALSE(net.PortInUse);
}

// Soft reset must take off-line every window holding the reset unit, even when it cannot open the
// port.
TEST_F(CommandsTest, SoftResetTakesTheRectifiersWindowsOffLineAlsoWhenThePortIsRefused) {
  StartEmulator({"--address", "05"});
  TRectifier& rectifier = AddRectifier(4, "05");
  TRectifier& sameUnit = AddRectifier(9, "05");  // another entry for the same unit
  TRectifier& other = AddRectifier(11, "06");
  Select(rectifier);
  Lines log;
  RecordingWindow first(form, 1, log);
  RecordingWindow second(form, 2, log);
  RecordingWindow third(form, 3, log);
  // Windows bind by rectifier number: 9 shares address 05 with 4, while 11 is at 06 and so is left
  // alone.
  first.Recipe().BindRectifier(4);
  second.Recipe().BindRectifier(9);
  third.Recipe().BindRectifier(11);
  ASSERT_EQ(second.Recipe().Rectifier, &sameUnit);
  ASSERT_EQ(third.Recipe().Rectifier, &other);
  // Cleared so that only the reset's SetOnline calls are compared.
  log.clear();

  EXPECT_TRUE(form.Execute(TCriticalAction::SoftResetAction));
  const Lines reset = {"Reset"};
  EXPECT_EQ(emulator->ReceivedAtLeast(reset.size()), reset);
  EXPECT_EQ(net.ProcessName, "SoftReset");
  // The last opened first; the first window is bound by number and holds the same unit too.
  EXPECT_EQ(log, (Lines{"2 SetOnline 0", "1 SetOnline 0", "1 SetOnline 0"}));

  // A refused port: nothing is sent, the windows still go off-line.
  emulator->ClearTranscript();
  log.clear();
  // A prior process name and a held port make the reset's open refused, and the box names both
  // processes.
  net.ProcessName = "Download";
  // The holder keeps COM6 open until the test ends, so the reset meets a port in use.
  TNetForm::PortHold holder = net.OpenPort("COM6", "");
  // Called directly rather than through Execute, which refuses every action while the port is
  // held.
  form.SoftResetActionExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("Tried to reopen port\rby: SoftReset\rold: Download"),
            std::string::npos);
  // The last opened first; the first window is bound by number and holds the same unit too.
  EXPECT_EQ(log, (Lines{"2 SetOnline 0", "1 SetOnline 0", "1 SetOnline 0"}));
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_TRUE(net.PortInUse) << "the holder keeps its hold";
}

// StopNow asks before sending anything. No leaves the state and the line untouched; Yes sends Stop
// and StopPowerSupply and leaves the rectifier Stopped.
TEST_F(CommandsTest, StopNowAsksFirstAndStopsRectifierAndPowerUnit) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  rectifier.SetRunState(Running);
  Select(rectifier);

  prompter.Answer(mbNo);
  form.StopNowActionExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  const MessageRequest& box = prompter.shown[0];
  EXPECT_EQ(box.caption, "Stop rectifier!");
  EXPECT_EQ(box.text,
            "This forces rectifier 4 and its power unit to stop unconditionally.\r"
            "Proceed?");
  EXPECT_EQ(box.icon, MessageIcon::Question);
  EXPECT_EQ(box.buttons, unsigned{mbYes | mbNo});
  EXPECT_EQ(rectifier.RunState, Running);
  EXPECT_TRUE(emulator->Received().empty());

  // The emulator is put in Running so the stop has a state to change.
  emulator->Say("state Running");
  prompter.Answer(mbYes);
  form.StopNowActionExecute();
  EXPECT_EQ(net.ProcessName, "StopNow");
  const Lines stopBoth = {"Stop", "StopPowerSupply"};
  EXPECT_EQ(emulator->ReceivedAtLeast(stopBoth.size()), stopBoth);
  EXPECT_EQ(rectifier.RunState, Stopped);
  EXPECT_NE(Show().find("state=Stopped"), std::string::npos);
  EXPECT_NE(Show().find("power=off"), std::string::npos);
}

// With no selection, the branch root or the devices root selected, each rectifier command still
// reports that it ran and toggles the timer, but does nothing else: no line traffic, box,
// question, dialog or flash, and the connection stays.
TEST_F(CommandsTest, RectifierCommandsWithoutASelectedRectifierDoNothingBeyondTheTimer) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  rectifier.SetConnected(true);
  bool flashed = false, flashData = false;
  parts.flash = [&](TRectifier&) { flashed = true; };
  rectifierDialogs.flashDataDialog = [&](TRectifier&) { flashData = true; };
  bool dialog = false;
  dialogs.outDialog = [&](TOutStates&) { return dialog = true; };
  const std::vector<TTreeNode*> selections = {nullptr, form.RectifiersNode,
                                              form.Tree().DevicesNode()};
  for (TTreeNode* selection : selections) {
    frame.selected = selection;
    for (TCriticalAction action :
         {TCriticalAction::StopNowAction, TCriticalAction::LocalOperationAction,
          TCriticalAction::SetIdleAction, TCriticalAction::ZeroOutputAction,
          TCriticalAction::SoftResetAction, TCriticalAction::SetImmediateOutputAction,
          TCriticalAction::FlashAction, TCriticalAction::FlashDataAction,
          TCriticalAction::ConnectCmd}) {
      calls.clear();
      EXPECT_TRUE(form.Execute(action));
      ExpectTimerPausedAndRestored();
      // Exactly two calls: the timer off and back on.
      EXPECT_EQ(calls.size(), 2u) << calls.size();
    }
  }
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(prompter.textsAsked.empty());
  EXPECT_FALSE(flashed || flashData || dialog);
  EXPECT_TRUE(rectifier.Connected);
}

// While another holder owns the port, every critical action is refused before it starts. Execute
// returns false and not even the timer is touched.
TEST_F(CommandsTest, NoCriticalActionStartsWhileAnOperationHoldsThePort) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  rectifier.SetConnected(true);
  Select(rectifier);
  TNetForm::PortHold holder = net.OpenPort("COM6", "");
  // Covers each action value from 0 through IRCompAction.
  for (int action = 0; action <= static_cast<int>(TCriticalAction::IRCompAction); ++action) {
    calls.clear();
    EXPECT_FALSE(form.Execute(static_cast<TCriticalAction>(action))) << action;
    EXPECT_TRUE(calls.empty()) << action;
  }
  // Nothing started: no refusal box, which a command that did start would have met.
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(emulator->Received().empty());

  // Once the hold is released, the same kind of action goes through and reaches the rectifier.
  holder.Release();
  EXPECT_TRUE(form.Execute(TCriticalAction::LocalOperationAction));
  const Lines local = {"SetLocal"};
  EXPECT_EQ(emulator->ReceivedAtLeast(local.size()), local);
}

// Output k is bit k-1, so 5 sets bits 0 and 2, which are outputs 1 and 3, and 128 is output 8
// alone.
TEST(ImmediateOutputBits, OutputKIsBitKMinusOne) {
  const std::pair<std::uint8_t, TOutStates> cases[] = {
      {0, {}},
      {5, {true, false, true, false, false, false, false, false}},
      {128, {false, false, false, false, false, false, false, true}},
      {255, {true, true, true, true, true, true, true, true}},
  };
  // Both directions are checked, so states and value convert back and forth without loss.
  for (const auto& [value, states] : cases) {
    EXPECT_EQ(OperatingCommands::OutputStatesOf(value), states) << int(value);
    EXPECT_EQ(OperatingCommands::OutputValueOf(states), value);
  }
}

TEST_F(CommandsTest, ImmediateOutputsShowWhatTheRectifierReportsAndSetWhatTheUserTicks) {
  StartEmulator({"--outputs", "5"});
  TRectifier& rectifier = AddRectifier(4);
  Select(rectifier);
  std::vector<TOutStates> shown;
  std::optional<TOutStates> ticked;
  // The fake dialog records what it was shown. When ticked holds states it writes them back and
  // answers OK; an empty ticked is Cancel.
  dialogs.outDialog = [&](TOutStates& states) {
    shown.push_back(states);
    if (ticked)
      states = *ticked;
    return ticked.has_value();
  };

  // Cancel: only the question crossed the line.
  form.SetImmediateOutputActionExecute();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], OperatingCommands::OutputStatesOf(5));
  EXPECT_EQ(emulator->Received(), Lines{"GetImmediateOutput"});
  // The process is named for the set command even when only the question crossed the line.
  EXPECT_EQ(net.ProcessName, "SetImmediateOutput");

  // OK unchanged sends the same value back; OK with outputs 2 and 8 ticked sends 130.
  for (const auto& [states, value] : {std::pair{OperatingCommands::OutputStatesOf(5), "5"},
                                      std::pair{OperatingCommands::OutputStatesOf(130), "130"}}) {
    // After OK the set command follows the question, the value goes as its own line, and the
    // emulator then shows the new outputs.
    emulator->ClearTranscript();
    ticked = states;
    form.SetImmediateOutputActionExecute();
    // 130 is 128 + 2, so outputs 8 and 2.
    const Lines expected = {"GetImmediateOutput", "SetImmediateOutput", value};
    EXPECT_EQ(emulator->ReceivedAtLeast(expected.size()), expected);
    EXPECT_NE(Show().find(std::string("outputs=") + value), std::string::npos);
  }
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(prompter.shown.empty());
}

// With no answer to the question, the command ends quietly: no dialog, no box, the port free and
// the timer back on.
TEST_F(CommandsTest, ImmediateOutputsWithoutAnAnswerShowNoDialog) {
  StartEmulator({"--fault", "silent=GetImmediateOutput"});
  TRectifier& rectifier = AddRectifier(4);
  Select(rectifier);
  bool dialog = false;
  dialogs.outDialog = [&](TOutStates&) { return dialog = true; };
  form.SetImmediateOutputActionExecute();
  EXPECT_FALSE(dialog);
  EXPECT_EQ(emulator->Received(), Lines{"GetImmediateOutput"});
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(frame.timerEnabled);
}

// On a scripted line without quick commands, the answer is read as a whole number and only its low
// byte is kept.
TEST_F(CommandsTest, AnImmediateOutputAnswerIsReadAsAWholeNumberAndItsLowByte) {
  settings.useQuickCommands = false;
  ScriptedLine line("COM7");
  TRectifier& rectifier = AddRectifier(4);
  rectifier.PCPort = "COM7";
  Select(rectifier);
  std::vector<TOutStates> shown;
  dialogs.outDialog = [&](TOutStates& states) {
    shown.push_back(states);
    return false;
  };

  // 261 − 256 = 5, so the dialog is shown outputs 1 and 3.
  line.Answer("GetImmediateOutput", "261\r");
  form.SetImmediateOutputActionExecute();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], OperatingCommands::OutputStatesOf(5));

  // Not a number: the command ends with the conversion error, the port free, the timer back.
  line.Answer("GetImmediateOutput", "12x\r");
  // The conversion error leaves the action as an exception, and the checks after it show the port
  // and timer were restored on the way out.
  try {
    form.SetImmediateOutputActionExecute();
    ADD_FAILURE() << "no error";
  } catch (const EConvertError& error) {
    EXPECT_STREQ(error.what(), "'12x' is not a valid integer value");
  }
  EXPECT_EQ(shown.size(), 1u);
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(frame.timerEnabled);
}

TEST_F(CommandsTest, ConnectTakesTheRectifierNamedByTheSelectedLabel) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  // The node label starts with the rectifier's number and a colon.
  EXPECT_EQ(NodeOf(rectifier)->Text(),
            "4: \xB1"
            "10V 100A New");

  // No rectifier 12; the root's label names none.
  for (const std::string& label : {std::string("12: Other"), std::string("Rectifiers")})
    EXPECT_EQ(OperatingCommands::RectifierOfLabel(form.Tree(), label), nullptr) << label;
  // Only the number before the colon matters, so "4: [Bath]" still finds rectifier 4.
  EXPECT_EQ(OperatingCommands::RectifierOfLabel(form.Tree(), "4: [Bath]"), &rectifier);
  // With the branch root selected, Connect sends nothing.
  frame.selected = form.RectifiersNode;
  form.ConnectCmdExecute();
  EXPECT_TRUE(emulator->Received().empty());

  Select(rectifier);
  EXPECT_TRUE(form.Execute(TCriticalAction::ConnectCmd));
  EXPECT_TRUE(rectifier.Connected);
  // The handshake, then the question whether it runs a recipe to re-attach.
  EXPECT_EQ(emulator->Received(),
            (Lines{"Dummy", "SysInfo", "GetFlashable", "GetSerialNumber", "RunStatus"}));
  ExpectTimerPausedAndRestored();

  // Another branch's node that starts with the number: the marks stay on the rectifier's node.
  rectifier.Disconnect();
  // A device node labelled "4: Pump" still connects rectifier 4 by its number, and neither node's
  // image nor overlay is changed.
  frame.selected = form.Tree().AddChild(form.Tree().DevicesNode(), "4: Pump", nullptr);
  form.ConnectCmdExecute();
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_EQ(frame.selected->ImageIndex(), -1) << "untouched";
  EXPECT_EQ(NodeOf(rectifier)->OverlayIndex(), -1);
}

// ConnectAll handshakes each rectifier in turn, then disconnects one whose serial number was
// already reached and says so in one box.
TEST_F(CommandsTest, ConnectAllConnectsEveryRectifierThenCutsOffASerialNumberReachedTwice) {
  // Two units on one line, at 01 and 02, both report serial S1.
  StartEmulator(
      {"--address", "01", "--serial", "S1", "--unit", "--address", "02", "--serial", "S1"});
  TRectifier& first = AddRectifier(4, "01");
  TRectifier& second = AddRectifier(7, "02");
  first.SerialNumber = second.SerialNumber = "S1";

  EXPECT_TRUE(form.Execute(TCriticalAction::ConnectAllAction));
  // The root is expanded second in the call log, before any handshake.
  EXPECT_EQ(calls[1], "ExpandNode Rectifiers") << "the root opens before the connections";
  // Both handshakes go out in full before the conflict is acted on; the second rectifier is then
  // disconnected and shows image 3.
  EXPECT_EQ(emulator->ReceivedRaw(),
            (Lines{":01Dummy", ":01SysInfo", ":01*40", ":01*34", ":01*27", ":02Dummy", ":02SysInfo",
                   ":02*40", ":02*34", ":02*27"}));
  EXPECT_TRUE(first.Connected);
  EXPECT_FALSE(second.Connected);
  EXPECT_EQ(NodeOf(second)->ImageIndex(), 3);
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].caption, "Rectifier connect error");
  EXPECT_EQ(prompter.shown[0].text,
            "Rectifier s/n conflict found.\rSome rectifiers are disconnected automatically");
  EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);

  // Without a conflict no box; a connected rectifier is left alone.
  prompter.shown.clear();
  // Once unit 02 reports S2, ConnectAll skips the connected first rectifier and handshakes only
  // the second.
  emulator->Say("@02 set serial S2");
  emulator->ClearTranscript();
  form.ConnectAllActionExecute();
  EXPECT_TRUE(second.Connected);
  EXPECT_EQ(emulator->ReceivedRaw(),
            (Lines{":02Dummy", ":02SysInfo", ":02*40", ":02*34", ":02*27"}));
  EXPECT_TRUE(prompter.shown.empty());
}

// With ConnectAtStartup on, StartUp connects and expands the branch as ConnectAll does.
TEST_F(CommandsTest, TheStartUpConnectsThroughTheConnectAllAction) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  Options.ConnectAtStartup = true;
  form.StartUp();
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "ExpandNode Rectifiers"), calls.end());
}

// Only OK followed by the exact password flashes. Cancel asks for nothing. No text, a trailing
// space or another number are refused silently after the one warning.
TEST_F(CommandsTest, FlashFirmwareWarnsAsksForThePasswordThenFlashesAndConnectsAllAgain) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  TRectifier& other = AddRectifier(5);
  Select(rectifier);
  Lines flashed;
  // The fake flash records the number, the connection and whether the window is busy; "4
  // disconnected" means it was disconnected and not marked busy when the flash began.
  parts.flash = [&](TRectifier& flashing) {
    flashed.push_back(std::to_string(flashing.Number) +
                      (flashing.Connected ? " connected" : " disconnected") +
                      (frame.windowBusy ? " busy" : ""));
  };
  struct Case {
    MessageButton warning;
    std::optional<std::string> password;
    bool flashes;
  };
  const Case cases[] = {
      {mbCancel, std::nullopt, false},     {mbOk, std::nullopt, false},
      {mbOk, std::string("9371 "), false}, {mbOk, std::string("1234"), false},
      {mbOk, std::string("9371"), true},
  };
  // Each case starts connected, with the boxes, questions, flash log and sleeps cleared.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password.value_or("-"));
    rectifier.SetConnected(true);
    prompter.shown.clear();
    prompter.textsAsked.clear();
    flashed.clear();
    clock.sleeps.clear();
    prompter.Answer(c.warning);
    if (c.warning == mbOk)
      prompter.AnswerText(c.password);
    form.FlashActionExecute();

    ASSERT_EQ(prompter.shown.size(), 1u) << "only the warning; a wrong password says nothing";
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_EQ(prompter.shown[0].text,
              "This will change the firmware inside rectifier #4.\r"
              "It's important that the rectifier is not turned off during this procedure.\r"
              "Are you sure you want to continue (password required)?");
    EXPECT_EQ(prompter.shown[0].buttons, unsigned{mbOk | mbCancel});
    EXPECT_EQ(prompter.textsAsked.size(), c.warning == mbOk ? 1u : 0u);
    if (!prompter.textsAsked.empty()) {
      EXPECT_EQ(prompter.textsAsked[0].prompt, "Enter password:");
      EXPECT_TRUE(prompter.textsAsked[0].masked);
    }
    EXPECT_EQ(flashed, c.flashes ? Lines{"4 disconnected"} : Lines{});
    // The restart pause comes before the reconnection's own pauses.
    if (c.flashes)
      EXPECT_EQ(clock.sleeps.at(0), 3000);
    else
      EXPECT_TRUE(clock.sleeps.empty());
    EXPECT_FALSE(frame.windowBusy);
    EXPECT_TRUE(frame.timerEnabled);
  }
  // Every rectifier is connected again, not only the flashed one.
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_TRUE(other.Connected);
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetWindowCursorBusy 1"), calls.end());
}

// The flash-data dialog gets the rectifier disconnected, the upload runs with the screen busy and
// the download with the timer paused; afterwards the screen is free and the timer on.
TEST_F(CommandsTest, TheDataCommandsGoToTheirDialogs) {
  TRectifier& rectifier = AddRectifier(4);
  rectifier.SetConnected(true);
  Select(rectifier);
  Lines log;
  rectifierDialogs.flashDataDialog = [&](TRectifier& shown) {
    log.push_back("FlashData " + std::to_string(shown.Number) +
                  (shown.Connected ? " connected" : " disconnected"));
  };
  rectifierDialogs.getRectifierInfo = [&] {
    log.push_back(std::string("GetRectifierInfo") + (frame.screenBusy ? " busy" : ""));
    return true;
  };
  rectifierDialogs.setRectifierInfo = [&] {
    log.push_back(std::string("SetRectifierInfo") + (frame.timerEnabled ? "" : " paused"));
  };
  EXPECT_TRUE(form.Execute(TCriticalAction::FlashDataAction));
  EXPECT_TRUE(form.Execute(TCriticalAction::UploadFlashData));
  EXPECT_TRUE(form.Execute(TCriticalAction::DownloadFlashData));
  EXPECT_EQ(
      log, (Lines{"FlashData 4 disconnected", "GetRectifierInfo busy", "SetRectifierInfo paused"}));
  EXPECT_FALSE(frame.screenBusy);
  EXPECT_TRUE(frame.timerEnabled);
}

}  // namespace
