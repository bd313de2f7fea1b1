// Faults on the serial line while the main window polls and connects, against the emulator: a
// rectifier whose emulator is killed or hangs up, a replugged one, garbage and unasked lines.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>

#include "tests/app/main_window_rig.h"

namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

class LineFaultsTest : public MainWindowRig {
 public:
  // One tick of the poll's system round (no recipe windows), and how long it took.
  steady_clock::duration SystemRound() {
    form.PollIndex = 0;
    const auto start = steady_clock::now();
    form.TaskTimerActionExecute();
    return steady_clock::now() - start;
  }
  static long long Ms(steady_clock::duration d) { return duration_cast<milliseconds>(d).count(); }
};

TEST_F(LineFaultsTest, AnEmulatorKilledWhilePollingIsOneBoxAndTheOtherLineIsPolledOn) {
  StartEmulator({"--fault", "silent=RunStatus"});
  EmulatorRig other(KESTRUM_RECTIFIER_PATH, home.path(), "COM7", {});
  TRectifier& lost = AddRectifier(4);
  TRectifier& kept = AddRectifier(7);
  kept.PCPort = "COM7";
  Connect(lost);
  Connect(kept);

  // The rectifier on COM6 dies while the poll waits for its status.
  std::thread killer([&] {
    std::this_thread::sleep_for(milliseconds(300));
    emulator->Process().Signal(SIGKILL);
  });
  const steady_clock::duration took = SystemRound();
  killer.join();
  EXPECT_LT(took, milliseconds(1500)) << Ms(took) << " ms: no wait for the time-out";
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("Communication problem with rectifier 4"),
            std::string::npos);
  EXPECT_FALSE(lost.Connected);
  EXPECT_TRUE(kept.Connected);
  EXPECT_EQ(other.Received(), (Lines{"RunStatus"}));

  // Later rounds ask only the living one, and say nothing more.
  for (int round = 0; round < 2; ++round) {
    kept.StatusPollDue = true;
    EXPECT_LT(SystemRound(), milliseconds(1000));
  }
  EXPECT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(other.Received(), (Lines{"RunStatus", "RunStatus", "RunStatus"}));
  EXPECT_FALSE(net.PortInUse);
}

TEST_F(LineFaultsTest, AReplugedRectifierConnectsAgainWithoutARestart) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  Select(rectifier);
  ASSERT_TRUE(form.Execute(TCriticalAction::ConnectCmd));
  ASSERT_TRUE(rectifier.Connected);

  // The adapter is pulled: the next status question finds the line dead at once.
  emulator->Say("hangup");
  EXPECT_EQ(emulator->Process().Wait(), 0);
  rectifier.StatusPollDue = true;
  EXPECT_LT(SystemRound(), milliseconds(1000));
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_FALSE(prompter.shown.empty());

  // Plugged in again (a new terminal under the same name): Connect reaches it, polls go on.
  emulator.reset();
  StartEmulator();
  prompter.shown.clear();
  ASSERT_TRUE(form.Execute(TCriticalAction::ConnectCmd));
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_TRUE(prompter.shown.empty()) << prompter.shown[0].text;
  emulator->ClearTranscript();
  rectifier.StatusPollDue = true;
  SystemRound();
  EXPECT_EQ(emulator->Received(), (Lines{"RunStatus"}));
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(LineFaultsTest, GarbageAndUnaskedLinesWhilePollingAreLetGo) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  emulator->Say("state Running");

  rectifier.StatusPollDue = true;
  SystemRound();
  // Lines nobody asked for reach the open port between two rounds, with bytes no protocol has.
  emulator->Say("inject Hello\\r\\x00\\xff\\x1a\\rEndOfInfo\\r");
  std::this_thread::sleep_for(milliseconds(100));
  // A status answer that is no status word, then one in order.
  emulator->Say("fault garbage RunStatus 1");
  for (int round = 0; round < 2; ++round) {
    rectifier.StatusPollDue = true;
    EXPECT_LT(SystemRound(), milliseconds(4000));
  }
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_EQ(emulator->Received(), (Lines{"RunStatus", "RunStatus", "RunStatus"}));
  // The last round read the rectifier as it is.
  EXPECT_EQ(rectifier.RunState, Running);
  EXPECT_FALSE(net.PortInUse);
}

}  // namespace
