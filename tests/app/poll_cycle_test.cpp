// The task timer's poll over whole cycles while the emulator plays a downloaded chain on its own
// clock: the lines of each tick, the task panel, the running element's marker, the remaining
// time, charges, channel readings, scope trace, queued lines, a serial-device element talking to
// its instrument inside the poll's hold, the end of the run and a front-panel request.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "link/quantity_texts.h"
#include "tests/app/recipe_window_rig.h"
#include "tests/link/net_test_support.h"

namespace {

using Lines = std::vector<std::string>;

class PollCycleTest : public RecipeWindowRig {
 public:
  PollCycleTest() {
    StartEmulator(
        {"--manual-clock", "--vin", "3,Temp,C,0.75", "--unit", "--address", "07", "--instrument"});
    AddInstrument();
    rectifier = &AddReportingRectifier(3.3);
    rectifier->HasScope = true;
    rectifier->FlashData.HasVin = true;
    rectifier->SysArt = 1;
    bath = &AddWindow("Bath.vorn", 4);
    idle = &AddWindow("Idle.vorn", 0);
    other = &AddWindow("Other.vorn", 4);
    BuildChain(*bath);
    Save(*bath);
    form.SetActiveChild(bath);
    form.DownloadCmdExecute();
    form.RunCmdExecute();
    bath->SetActivePage(3);  // the scope
    bath->ScopePaintBoxWidth = 200;
    bath->ScopePaintBoxHeight = 100;
  }

  // One tick's work; the lines it sent, as they came (prefix kept), once expectedLines came (none
  // by default: a window that is not on-line sends nothing).
  Lines Tick(std::size_t expectedLines = 0) {
    emulator->ClearTranscript();
    form.TaskTimerActionExecute();
    emulator->ReceivedAtLeast(expectedLines);
    return emulator->ReceivedRaw();
  }
  TWaveformLink& Pulse(std::uint16_t position) {
    return *static_cast<TWaveformLink*>(bath->LinkAt(position));
  }

  // What the on-line window's tick sends when the system round leaves its rectifier out: its
  // Info, the scope and the converter readings.
  const Lines windowTick = {"*0", "GetScope", "GetADC"};
  TRectifier* rectifier = nullptr;
  TMDIChild* bath = nullptr;
  TMDIChild* idle = nullptr;
  TMDIChild* other = nullptr;
};

TEST_F(PollCycleTest, ACycleServesEachWindowInTurnAndShowsTheRun) {
  ASSERT_TRUE(bath->Online);
  ASSERT_FALSE(other->Online);
  emulator->Say("advance 5");
  bath->PostList = {"SetScopeByte", "3"};
  rectifier->StatusPollDue = true;
  form.PollIndex = 0;

  // Tick 1: the system round, then the first window with everything it shows.
  const Lines first = {"*27", "*0", "SetScopeByte", "3", "GetScope", "GetADC"};
  EXPECT_EQ(Tick(first.size()), first);
  EXPECT_EQ(frame.status[1], "Task: Bath.vorn");
  EXPECT_EQ(rectifier->RunState, Running);
  EXPECT_TRUE(Pulse(1).Selected);
  EXPECT_EQ(Pulse(1).TopPanelColour, TTitleColour::Red);
  EXPECT_EQ(Pulse(1).RemainsLabel, SharedUtils::DurationToText(20000));
  EXPECT_EQ(bath->Shown.OnLineQcLabel, "5.0 mC");
  EXPECT_EQ(bath->Shown.OnLineQaLabel, "0.0 mC");
  EXPECT_EQ(bath->Shown.OnLineQtotalLabel, "5.0 mC");
  EXPECT_EQ(bath->Shown.VinStringGrid[3][1], "0.75");
  EXPECT_EQ(bath->Shown.VinStringGrid[0][1], "0");
  EXPECT_EQ(bath->ChannelValues[3], 0.75);
  EXPECT_TRUE(bath->PostList.empty());
  ASSERT_EQ(bath->ScopeTrace().Points.size(), 100u);
  EXPECT_EQ(bath->ScopeTrace().Points[25], (TCanvasPoint{50, 50 - 4000 * 100 / 8400}));
  EXPECT_TRUE(bath->ScopeTrace().ZeroLine);
  EXPECT_FALSE(rectifier->StatusPollDue) << "heard from through its window";

  // Ticks 2 and 3: the windows that are not on-line send nothing; tick 4 closes the cycle.
  EXPECT_TRUE(Tick().empty());
  EXPECT_EQ(frame.status[1], "Task: Idle.vorn");
  EXPECT_TRUE(Tick().empty());
  EXPECT_EQ(frame.status[1], "Task: Other.vorn");
  EXPECT_TRUE(Tick().empty());
  EXPECT_EQ(form.PollIndex, 0);

  // The next cycle leaves the rectifier out of the system round: its window told its state.
  EXPECT_EQ(Tick(windowTick.size()), windowTick);
  EXPECT_EQ(frame.status[1], "Task: Bath.vorn");
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PollCycleTest, TheMarkerFollowsTheRunAndADeviceElementTalksInsideThePollsHold) {
  emulator->Say("advance 25");  // the first pulse is over; the serial-device element runs
  form.PollIndex = 0;
  rectifier->StatusPollDue = false;
  const Lines expected = {"*0", ":07MEAS?", "GetScope", "GetADC"};
  const Lines lines = Tick(expected.size());
  EXPECT_EQ(lines, expected);
  EXPECT_FALSE(Pulse(1).Selected);
  ASSERT_TRUE(bath->LinkAt(2)->Selected);
  EXPECT_EQ(bath->LinkAt(2)->TopPanelColour, TTitleColour::Red);
  EXPECT_EQ(static_cast<TDeviceLink*>(bath->LinkAt(2))->ReceiveMemo, Lines{"Ack:MEAS?"});
  EXPECT_TRUE(net.ComplainOnReopen);
  EXPECT_FALSE(net.PortInUse);

  // The end: the marker goes, the window may be edited again.
  emulator->Say("advance 20000");
  form.PollIndex = 0;
  Tick(windowTick.size());
  EXPECT_EQ(rectifier->RunState, Ended);
  EXPECT_EQ(bath->SelectedLinkCount(), 0);
  EXPECT_TRUE(bath->Editable());
  EXPECT_EQ(bath->Shown.ChainRemainsLabel, bath->Recipe().DesignDuration.Valid ? "0\xB5s" : "");
  EXPECT_TRUE(bath->Online);

  // Stopped: the remaining time is the whole recipe again.
  emulator->Say("state Stopped");
  form.PollIndex = 0;
  Tick(windowTick.size());
  EXPECT_EQ(rectifier->RunState, Stopped);
  EXPECT_EQ(bath->Remaining().Valid, bath->Recipe().DesignDuration.Valid);
  EXPECT_EQ(bath->Remaining().Microseconds, bath->Recipe().DesignDuration.Microseconds);
}

TEST_F(PollCycleTest, AFrontPanelRequestIsServedOnTheNextTick) {
  const std::filesystem::path panel = home / "panel";
  std::filesystem::create_directory(panel);
  std::ofstream(panel / "Nickel.vorn", std::ios::binary) << "[Header]\r\n\r\n";
  // Written as a folder is often typed: with a separator at its end.
  Options.RemotePanelRecipeDirectory = panel.string() + "/";
  emulator->Say("state Stopped");
  emulator->Say("panel load Nickel");
  form.PollIndex = 1;  // the turn of a window that is not on-line
  Tick();
  EXPECT_EQ(form.FindChildByFileName("Nickel.vorn"), nullptr);
  Tick();
  form.PollIndex = 0;  // the cycle's first tick hears it in the Info of the on-line window
  Tick(windowTick.size());
  const TMDIChild* nickel = form.FindChildByFileName("Nickel.vorn");
  ASSERT_NE(nickel, nullptr);
  EXPECT_TRUE(nickel->Online) << "downloaded";
  EXPECT_FALSE(rectifier->LoadRecipePending);
  EXPECT_FALSE(bath->Online) << "the rectifier holds the panel's recipe, not this one";
}

TEST_F(PollCycleTest, AnInfoWithoutItsEndLosesTheRectifier) {
  const Lines info = {"*0"};  // nothing follows an Info without its end
  for (const char* fault : {"silent", "drop", "garbage"}) {
    SCOPED_TRACE(fault);
    Connect(*rectifier);
    bath->SetOnline(true);
    prompter.shown.clear();
    emulator->Say(std::string("fault ") + fault + " Info 1");
    form.PollIndex = 0;
    rectifier->StatusPollDue = false;
    Tick(info.size());
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_NE(prompter.shown[0].text.find("Exit process: GetInterfaceStatus"), std::string::npos);
    EXPECT_FALSE(rectifier->Connected);
    EXPECT_EQ(form.PollIndex, 1) << "the cycle goes on";
    EXPECT_FALSE(net.PortInUse);
  }
}

TEST_F(PollCycleTest, ALineThatHangsUpDuringInfoLosesTheRectifierAndFreesThePort) {
  emulator->Say("fault hangup Info");
  form.PollIndex = 0;
  rectifier->StatusPollDue = false;
  form.TaskTimerActionExecute();
  // The lost rectifier is said once; the scope and the readings are not asked on a dead line.
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("Exit process: GetInterfaceStatus"), std::string::npos);
  EXPECT_FALSE(rectifier->Connected);
  EXPECT_FALSE(net.PortInUse);
  EXPECT_EQ(emulator->Process().Wait(), 0) << "the adapter is gone";

  // Nor on the next turn of its window.
  form.PollIndex = 0;
  form.TaskTimerActionExecute();
  EXPECT_EQ(prompter.shown.size(), 1u);
}

// Answers the emulator never gives, from a scripted line.
class PollRepliesTest : public RecipeWindowRig {
 public:
  PollRepliesTest() {
    settings.useQuickCommands = false;
    rectifier = &AddReportingRectifier(3.3);
    rectifier->PCPort = "COM7";
    rectifier->HasScope = true;
    window = &AddWindow("Bath.vorn", 4);
    BuildChain(*window);
    window->SetOnline(true);
    rectifier->SetRunState(Running);
    window->SetActivePage(3);
  }
  ScriptedLine line{"COM7"};
  TRectifier* rectifier = nullptr;
  TMDIChild* window = nullptr;
};

TEST_F(PollRepliesTest, AShortInfoOrABadSweepEndsTheTickQuietly) {
  struct Case {
    const char* info;
    const char* scope;
    const char* sent;
  };
  const Case cases[] = {
      {"Running\rEndOfInfo\r", "1\rEndOfInfo\r", "Info\r"},
      {"Running\rLink:x\rEndOfInfo\r", "1\rEndOfInfo\r", "Info\r"},
      {"Running\rLink:1\rEndOfInfo\r", "1\r2.5\rEndOfInfo\r", "Info\rGetScope\r"},
      {"Running\rLink:1\rEndOfInfo\r", "EndOfInfo\r", "Info\rGetScope\r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.info);
    line.Answer("Info", c.info);
    line.Answer("GetScope", c.scope);
    const std::size_t before = line.Received().size();
    form.PollIndex = 0;
    rectifier->StatusPollDue = false;
    form.TaskTimerActionExecute();
    EXPECT_EQ(form.PollIndex, 0);
    EXPECT_EQ(line.Received().substr(before), c.sent);
    EXPECT_FALSE(net.PortInUse);
    EXPECT_TRUE(rectifier->Connected);
  }
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(PollRepliesTest, ATypeTwentyTwoRectifierIsNeverAskedForReadings) {
  line.Answer("Info", "Running\rLink:1\rVin2:1.5\rVin\rEndOfInfo\r");
  rectifier->FlashData.HasVin = true;
  rectifier->HasScope = false;
  rectifier->SysArt = 22;
  form.PollIndex = 0;
  rectifier->StatusPollDue = false;
  form.TaskTimerActionExecute();
  EXPECT_EQ(line.Received(), "Info\r");
  // Its readings come with "Info", and are kept for sampling as well as shown.
  EXPECT_EQ(window->Shown.VinStringGrid[2][1], "1.5");
  EXPECT_EQ(window->ChannelValues[2], 1.5);
}

TEST_F(PollRepliesTest, AReadingThatIsNoNumberIsShownAndLeavesTheSampledValue) {
  line.Answer("Info", "Stopped\rLink:0\rEndOfInfo\r");
  line.Answer("GetADC", "1.5\rn/a\rEndOfInfo\r");
  rectifier->FlashData.HasVin = true;
  rectifier->HasScope = false;
  window->ChannelValues[1] = 7;
  form.PollIndex = 0;
  rectifier->StatusPollDue = false;
  form.TaskTimerActionExecute();
  EXPECT_EQ(window->Shown.VinStringGrid[0][1], "1.5");
  EXPECT_EQ(window->Shown.VinStringGrid[1][1], "n/a");
  EXPECT_EQ(window->ChannelValues[0], 1.5);
  EXPECT_EQ(window->ChannelValues[1], 7);
}

}  // namespace
