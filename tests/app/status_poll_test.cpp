// The task timer's tick and poll step, against the rectifier emulator: what each tick sends and
// what it leaves in the rectifiers and on the main window.
#include "app/status_poll.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "tests/app/main_window_rig.h"
#include "tests/support/recording_item_listener.h"

namespace {

using Lines = std::vector<std::string>;
using PollTest = MainWindowRig;

TEST_F(PollTest, ATickStepsTheActivityGaugeAndRunsThePollStepWithTheTimerOff) {
  // Without recipe windows every poll step is a system pass, which names its task first.
  frame.activity = 90;
  for (int tick = 0; tick < 3; ++tick)
    form.TaskTimerTimer();
  EXPECT_EQ(frame.statusWrites, (Lines{"1 Task: System at 95 off", "1 Task: System at 100 off",
                                       "1 Task: System at 5 off"}));
  EXPECT_TRUE(frame.timerEnabled);

  // The timer runs again after a tick also when the tick throws.
  frame.activityFails = true;
  EXPECT_THROW(form.TaskTimerTimer(), std::runtime_error);
  EXPECT_TRUE(frame.timerEnabled);
}

TEST_F(PollTest, TheSystemRoundAsksConnectedRectifiersWhoseStatusIsDue) {
  StartEmulator({"--address", "01", "--unit", "--address", "02", "--unit", "--address", "03"});
  emulator->Say("@01 state Paused");
  TRectifier& due = AddRectifier(4, "01");
  TRectifier& heard = AddRectifier(5, "02");
  TRectifier& disconnected = AddRectifier(6, "03");
  Connect(due);
  Connect(heard);
  heard.StatusPollDue = false;  // a recipe window's "Info" told its state
  form.PollIndex = 0;

  EXPECT_TRUE(form.Execute(TCriticalAction::TaskTimerAction));
  EXPECT_EQ(frame.status[1], "Task: System");
  EXPECT_EQ(emulator->ReceivedRaw(), Lines{":01*27"});
  EXPECT_EQ(due.RunState, Paused);
  EXPECT_EQ(NodeOf(due)->OverlayIndex(), 2);
  for (const TRectifier* rectifier : {&due, &heard, &disconnected})
    EXPECT_TRUE(rectifier->StatusPollDue) << rectifier->Number;
  EXPECT_EQ(form.PollIndex, 0) << "without recipe windows every tick is a system pass";

  // The next tick asks both connected rectifiers.
  emulator->ClearTranscript();
  form.TaskTimerActionExecute();
  EXPECT_EQ(emulator->ReceivedRaw(), (Lines{":01*27", ":02*27"}));
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PollTest, FrontPanelRequestsAreServedOnceEachWithTheirRectifiersWindowsRefreshed) {
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  Lines notices;
  RecordingItemListener windows(notices);  // as the recipe windows hear the tree
  form.Tree().AddListener(windows);
  Lines served;
  auto serve = [&](TRectifier& asking) {
    served.push_back(std::to_string(asking.Number) + " " + asking.LoadRecipeFile +
                     (asking.LoadRecipePending ? " pending" : ""));
  };

  rectifier.LoadRecipePending = true;
  rectifier.LoadRecipeFile = "Bath 1";
  StatusPoll::ServeFrontPanels(*form.RectifiersNode, serve);
  EXPECT_EQ(served, Lines{"4 Bath 1 pending"});
  EXPECT_FALSE(rectifier.LoadRecipePending);
  EXPECT_EQ(notices, Lines{"4 changed bindings"});

  notices.clear();
  rectifier.ForcePanel = true;
  StatusPoll::ServeFrontPanels(*form.RectifiersNode, serve);
  EXPECT_FALSE(rectifier.ForcePanel);
  EXPECT_EQ(notices, Lines{"4 changed bindings"});
  EXPECT_EQ(served.size(), 1u);

  // A disconnected rectifier's requests wait.
  rectifier.SetConnected(false);
  rectifier.LoadRecipePending = true;
  StatusPoll::ServeFrontPanels(*form.RectifiersNode, serve);
  EXPECT_EQ(served.size(), 1u);
  EXPECT_TRUE(rectifier.LoadRecipePending);

  // A failing request is not served twice.
  Connect(rectifier);
  EXPECT_THROW(StatusPoll::ServeFrontPanels(
                   *form.RectifiersNode, [](TRectifier&) { throw std::runtime_error("no file"); }),
               std::runtime_error);
  EXPECT_FALSE(rectifier.LoadRecipePending);
  form.Tree().RemoveListener(windows);
}

TEST_F(PollTest, AFrontPanelRequestIsServedOnTheTickThatHearsIt) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  const std::filesystem::path panel = home / "panel";
  std::filesystem::create_directory(panel);
  std::ofstream(panel / "Bath 1.vorn", std::ios::binary) << "[Header]\r\nDescription=Bath\r\n\r\n";
  Options.RemotePanelRecipeDirectory = panel.string();

  emulator->Say("panel load Bath 1");
  form.TaskTimerActionExecute();
  EXPECT_FALSE(rectifier.LoadRecipePending);
  EXPECT_EQ(rectifier.RunState, Stopped) << "downloaded";
  ASSERT_EQ(form.MDIChildren().size(), 1u);
  EXPECT_EQ(form.MDIChildren()[0]->Shown.Caption, "Bath 1.vorn");
  EXPECT_EQ(form.MDIChildren()[0]->Recipe().RectifierNumber, 4);
  EXPECT_TRUE(form.MDIChildren()[0]->Online);

  // The request is heard once: the next tick polls the new window and downloads nothing more.
  emulator->ClearTranscript();
  form.TaskTimerActionExecute();
  EXPECT_EQ(emulator->ReceivedAtLeast(1), Lines{"Info"});
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
