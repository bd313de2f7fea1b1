// Run, Pause, Stop and Stop now on a downloaded recipe window, from each run state, against the
// emulator: what crossed the line, the tracked state, the window's state and whether it may be
// edited.
#include <gtest/gtest.h>

#include "recipe/stop_rect_question.h"
#include "tests/app/recipe_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

// Built, saved and downloaded in the constructor, so every test starts with Bath bound to the
// reporting rectifier and online.
class RunCommandsTest : public RecipeWindowRig {
 public:
  RunCommandsTest() {
    StartEmulator();
    rectifier = &AddReportingRectifier(3.3);
    window = &AddWindow("Bath.vorn", 4);
    BuildChain(*window);
    Save(*window);
    form.DownloadCmdExecute();
  }

  // The rectifier and the program both in this state; the transcript empty.
  void Start(TRunState state) {
    // The emulator is told the state before the program's tracked state is set; clearing the
    // transcript and the prompts afterwards keeps setup lines and earlier messages out of each
    // check.
    emulator->Say(std::string("state ") + RunStateNames[state]);
    rectifier->SetRunState(state);
    emulator->ClearTranscript();
    prompter.shown.clear();
  }
  // The lines the rectifier got, once count of them came.
  Lines Got(std::size_t count) { return emulator->ReceivedAtLeast(count); }

  TRectifier* rectifier = nullptr;
  TMDIChild* window = nullptr;
};

TEST_F(RunCommandsTest, RunSendsWhatTheStateNeedsAndTheRecipeRuns) {
  ASSERT_TRUE(window->Online);
  struct Case {
    TRunState from;
    bool powerFirst;
    Lines lines;
  };
  // From Stopped or Ended, Run sends Run, preceded by StartPowerSupply when the option is set;
  // Paused and AntiBurning send Resume whatever the option; Running sends nothing. Each case must
  // end in Running with the window not editable.
  const Case cases[] = {
      {Stopped, false, {"Run"}},  {Stopped, true, {"StartPowerSupply", "Run"}},
      {Ended, false, {"Run"}},    {Ended, true, {"StartPowerSupply", "Run"}},
      {Paused, true, {"Resume"}}, {AntiBurning, false, {"Resume"}},
      {Running, true, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(RunStateNames[c.from]) + (c.powerFirst ? " power" : ""));
    Options.StartPowerUnitBeforeRun = c.powerFirst;
    Start(c.from);
    EXPECT_TRUE(form.Execute(TCriticalAction::RunCmd));
    EXPECT_EQ(net.ProcessName, "Run");
    EXPECT_EQ(Got(c.lines.size()), c.lines);
    EXPECT_EQ(rectifier->RunState, Running);
    EXPECT_EQ(window->WindowRunState(), Running);
    EXPECT_FALSE(window->Editable());
    EXPECT_NE(Show().find("state=Running"), std::string::npos) << Show();
    EXPECT_TRUE(prompter.shown.empty());
  }
}

// A passive rectifier gets only a message: nothing is sent, the window goes offline and editable,
// the port is released and the timer is enabled again.
TEST_F(RunCommandsTest, RunOnAPassiveRectifierSaysSoAndTakesTheWindowOffLine) {
  Start(Passive);
  form.RunCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Tried to run a passive rectifier");
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_FALSE(window->Online);
  EXPECT_EQ(rectifier->RunState, Passive);
  EXPECT_TRUE(window->Editable());
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(frame.timerEnabled);
}

// An offline window only switches to page 1; the rectifier's state is untouched.
TEST_F(RunCommandsTest, RunOnAnOffLineWindowOnlyShowsTheOnLinePage) {
  window->SetOnline(false);
  window->SetActivePage(0);
  Start(Stopped);
  form.RunCmdExecute();
  EXPECT_EQ(window->Shown.ActivePage, 1);
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_EQ(rectifier->RunState, Stopped);
}

TEST_F(RunCommandsTest, PauseIsSentInEveryState) {
  const Lines pause = {"Pause"};
  // Pause goes out from any state, including Stopped and Passive, and the tracked state becomes
  // Paused.
  for (TRunState from : {Running, Stopped, Ended, Passive}) {
    SCOPED_TRACE(RunStateNames[from]);
    Start(from);
    EXPECT_TRUE(form.Execute(TCriticalAction::PauseCmd));
    EXPECT_EQ(net.ProcessName, "Pause");
    EXPECT_EQ(Got(pause.size()), pause);
    EXPECT_EQ(rectifier->RunState, Paused);
  }
  // Paused, then Run again resumes the same run.
  Start(Running);
  form.PauseCmdExecute();
  form.RunCmdExecute();
  const Lines pauseAndResume = {"Pause", "Resume"};
  EXPECT_EQ(Got(pauseAndResume.size()), pauseAndResume);
  EXPECT_EQ(rectifier->RunState, Running);
  EXPECT_NE(Show().find("state=Running"), std::string::npos) << Show();
}

TEST_F(RunCommandsTest, StopSendsStopOnlyWhileARecipeRunsAndAlwaysLeavesItStopped) {
  struct Case {
    TRunState from;
    Lines lines;
  };
  // Stop is only sent from Running, Paused and AntiBurning, but every case ends Stopped with the
  // selection cleared and the window still online and editable.
  const Case cases[] = {
      {Running, {"Stop"}}, {Paused, {"Stop"}}, {AntiBurning, {"Stop"}}, {Ended, {}}, {Stopped, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(RunStateNames[c.from]);
    Start(c.from);
    window->SelectLinkAt(1);
    EXPECT_TRUE(form.StopCmd(*window));
    EXPECT_EQ(net.ProcessName, "Stop");
    EXPECT_EQ(Got(c.lines.size()), c.lines);
    EXPECT_EQ(rectifier->RunState, Stopped);
    EXPECT_EQ(window->SelectedLinkCount(), 0);
    EXPECT_TRUE(window->Online) << "Run starts the same recipe again";
    EXPECT_TRUE(window->Editable());
  }
  // After a stop, Run sends Run rather than Resume.
  Start(Stopped);
  form.RunCmdExecute();
  const Lines run = {"Run"};
  EXPECT_EQ(Got(run.size()), run);

  // With the option, the recipe must be downloaded again.
  Options.MustDownloadAfterStop = true;
  Start(Running);
  EXPECT_TRUE(form.Execute(TCriticalAction::StopCmd));
  EXPECT_FALSE(window->Online);
  const Lines stop = {"Stop"};
  EXPECT_EQ(Got(stop.size()), stop);
}

// The port is held under the Download process for this block only, so StopCmd fails and the state
// stays Running; once the hold is released, the close query can stop and returns true.
TEST_F(RunCommandsTest, AStopThatCannotTakeThePortKeepsTheClosingWindowOpen) {
  Start(Running);
  dialogs.stopRect = [](const std::string&) { return StopRectQuestion::StopAnswer; };
  {
    net.ProcessName = "Download";
    TNetForm::PortHold holder = net.OpenPort("COM6", "");
    EXPECT_FALSE(form.StopCmd(*window));
    EXPECT_EQ(rectifier->RunState, Running);
  }
  // The close guard stops through the main window, and closes once the stop went out.
  prompter.shown.clear();
  EXPECT_TRUE(window->FormCloseQuery());
  const Lines stop = {"Stop"};
  EXPECT_EQ(Got(stop.size()), stop);
  EXPECT_EQ(rectifier->RunState, Stopped);
}

// The prompt is answered Yes each round; Stop and StopPowerSupply go out even from Stopped and
// Passive.
TEST_F(RunCommandsTest, StopNowStopsRectifierAndPowerUnitFromEveryState) {
  Select(*rectifier);
  const Lines stopBoth = {"Stop", "StopPowerSupply"};
  for (TRunState from : {Running, Paused, Stopped, Passive}) {
    SCOPED_TRACE(RunStateNames[from]);
    Start(from);
    prompter.Answer(mbYes);
    EXPECT_TRUE(form.Execute(TCriticalAction::StopNowAction));
    EXPECT_EQ(Got(stopBoth.size()), stopBoth);
    EXPECT_EQ(rectifier->RunState, Stopped);
  }
}

// With no rectifier bound each command still returns true, pauses and restores the timer, and
// records exactly two calls; with no active window the direct commands send nothing and show
// nothing.
TEST_F(RunCommandsTest, WithoutAWindowOrAnyRectifierBoundNothingIsSent) {
  window->Recipe().BindRectifier(0);
  Start(Stopped);
  for (TCriticalAction action :
       {TCriticalAction::RunCmd, TCriticalAction::PauseCmd, TCriticalAction::StopCmd}) {
    calls.clear();
    EXPECT_TRUE(form.Execute(action));
    ExpectTimerPausedAndRestored();
    EXPECT_EQ(calls.size(), 2u);
  }
  form.SetActiveChild(nullptr);
  form.RunCmdExecute();
  form.PauseCmdExecute();
  form.StopCmdExecute();
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
