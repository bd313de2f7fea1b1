// Faults on the serial line while the main window polls, downloads, flashes and connects, against
// the emulator run as a process: a rectifier whose emulator is killed or hangs up (a pulled
// line), a replugged one, garbage and unasked lines. Each fault's boxes are counted: a pulled
// line is told once, in one box naming its rectifiers, the line and the operation, and nothing
// more is said of that line until the user connects again.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "app/operating_commands.h"
#include "flash/flash_form.h"
#include "tests/app/recipe_window_rig.h"
#include "tests/flash/hex_fixtures.h"

namespace {

using Lines = std::vector<std::string>;
using namespace std::chrono;

class LineFaultsTest : public RecipeWindowRig {
 public:
  // One tick of the poll's system round (no recipe windows), and how long it took.
  steady_clock::duration SystemRound() {
    form.PollIndex = 0;
    const auto start = steady_clock::now();
    form.TaskTimerActionExecute();
    return steady_clock::now() - start;
  }
  static long long Ms(steady_clock::duration d) { return duration_cast<milliseconds>(d).count(); }

  // Kills the emulator `afterMs` into whatever the test does meanwhile.
  void KillAfter(int afterMs) {
    killer = std::thread([this, afterMs] {
      std::this_thread::sleep_for(milliseconds(afterMs));
      emulator->Process().Signal(SIGKILL);
    });
  }
  void JoinKiller() {
    if (killer.joinable())
      killer.join();
  }
  ~LineFaultsTest() override { JoinKiller(); }

  // The one box a pulled line shows: the rectifiers, the line and the operation.
  static void ExpectLineGone(const MessageRequest& box, const std::string& rectifiers,
                             const std::string& process) {
    EXPECT_EQ(box.caption, "Error");
    EXPECT_EQ(box.text, "Communication problem with " + rectifiers +
                            ".\rThe line on COM6 is gone (cable or adapter unplugged): connect "
                            "again once it is back.\r\rExit process: " +
                            process);
  }

  std::thread killer;
};

TEST_F(LineFaultsTest, APulledLineDuringAPollIsOneBoxForEveryRectifierOnIt) {
  // Two rectifiers on COM6's multi-drop line; the first falls silent and its line dies.
  StartEmulator({"--address", "01", "--fault", "silent=RunStatus", "--unit", "--address", "02"});
  EmulatorRig other(KESTRUM_RECTIFIER_PATH, home.path(), "COM7", {});
  TRectifier& first = AddRectifier(4, "01");
  TRectifier& second = AddRectifier(5, "02");
  TRectifier& kept = AddRectifier(7);
  kept.PCPort = "COM7";
  for (TRectifier* rectifier : {&first, &second, &kept})
    Connect(*rectifier);

  KillAfter(300);
  const steady_clock::duration took = SystemRound();
  JoinKiller();
  EXPECT_LT(took, milliseconds(1500)) << Ms(took) << " ms: no wait for the time-out";
  ASSERT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());
  ExpectLineGone(prompter.shown[0], "rectifiers 4 and 5", "RunStatus");
  EXPECT_FALSE(first.Connected);
  EXPECT_FALSE(second.Connected);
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

TEST_F(LineFaultsTest, ALinePulledBetweenTwoPollsIsOneBoxAndThenSilence) {
  StartEmulator();
  TRectifier& rectifier = AddRectifier(4);
  Connect(rectifier);
  SystemRound();
  ASSERT_TRUE(prompter.shown.empty());

  // Killed while the program does not wait: the next question finds the line dead.
  emulator->Process().Signal(SIGKILL);
  emulator->Process().Wait();
  std::this_thread::sleep_for(milliseconds(100));
  rectifier.StatusPollDue = true;
  EXPECT_LT(SystemRound(), milliseconds(1000));
  ASSERT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());
  ExpectLineGone(prompter.shown[0], "rectifier 4", "RunStatus");
  EXPECT_FALSE(rectifier.Connected);

  // What else may still meet the line (a stop, a status question) says nothing.
  rectifier.Stop(net);
  EXPECT_EQ(rectifier.GetRunStatus(net), Running);
  EXPECT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());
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
  EXPECT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());

  // Connecting while it is still out tries the line afresh and says so.
  prompter.shown.clear();
  ASSERT_TRUE(form.Execute(TCriticalAction::ConnectCmd));
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_EQ(prompter.Texts(), Lines{"ComPort.Open error"});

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

// A download whose line is pulled at its first element: one box, at once, and nothing more.
// `killAfterMs` 0: the emulator's fault pulls it by itself.
void ExpectDownloadLostOnce(LineFaultsTest& test, const Lines& options, int killAfterMs) {
  test.StartEmulator(options);
  TRectifier& rectifier = test.AddReportingRectifier(3.3);
  TMDIChild& window = test.AddWindow("Bath.vorn", 4);
  test.BuildChain(window);
  test.Save(window);

  if (killAfterMs > 0)
    test.KillAfter(killAfterMs);
  const auto start = steady_clock::now();
  test.form.DownloadCmdExecute();
  const steady_clock::duration took = steady_clock::now() - start;
  test.JoinKiller();
  EXPECT_LT(took, milliseconds(2000)) << LineFaultsTest::Ms(took) << " ms";
  ASSERT_EQ(test.prompter.shown.size(), 1u) << ::testing::PrintToString(test.prompter.Texts());
  LineFaultsTest::ExpectLineGone(test.prompter.shown[0], "rectifier 4", "SaveToRectifier");
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_FALSE(window.Online);
  EXPECT_FALSE(test.frame.progressVisible);
  EXPECT_FALSE(test.net.PortInUse);

  // The next poll cycle says nothing more of it.
  for (int tick = 0; tick < 3; ++tick)
    test.form.TaskTimerActionExecute();
  EXPECT_EQ(test.prompter.shown.size(), 1u);
}

TEST_F(LineFaultsTest, ALineKilledWhileADownloadWaitsForAnElementIsOneBox) {
  ExpectDownloadLostOnce(*this, {"--fault", "silent=LoadLink"}, 300);
}

TEST_F(LineFaultsTest, ALinePulledWhileADownloadWritesIsOneBox) {
  // The adapter goes while the element's lines are still being written: a write meets the dead
  // line before the wait does.
  ExpectDownloadLostOnce(*this, {"--fault", "hangup=LoadLink"}, 0);
}

// The flash window as a user drives it: a HEX file opened, Update, Exit; what it showed after
// Update is kept.
class FlashByHand final : public IFlashFormView {
 public:
  explicit FlashByHand(ScriptedPrompter& prompter) : prompter_(prompter) {}
  void ShowModal() override {
    form->FormActivate();
    prompter_.AnswerOpenFileName(file);
    form->OpenFirmwareClick();
    form->UpdateButtonClick();
    afterUpdate = form->Shown;
    form->ExitButtonClick();
  }
  void CloseWindow() override {}
  void Repaint() override {}

  TFlashForm* form = nullptr;
  std::filesystem::path file;
  TFlashShown afterUpdate;

 private:
  ScriptedPrompter& prompter_;
};

TEST_F(LineFaultsTest, APulledLineDuringAFlashIsOneBoxAndTheTransferEndsNotFinished) {
  // The loader takes two seconds over each block; 500 ms into the first the line dies.
  StartEmulator({"--delay", "LoadSectorHex=2000"});
  TRectifier& rectifier = AddRectifier(4);
  TRectifier& neighbour = AddRectifier(5, "02");
  Connect(rectifier);
  Connect(neighbour);
  Select(rectifier);
  FlashByHand view(prompter);
  TFlashForm flash(net, view);
  view.form = &flash;
  view.file = home / "firmware.hex";
  std::ofstream(view.file, std::ios::binary)
      << HexFixtures::File({HexFixtures::Data(0x0000, 128, 0x01), HexFixtures::Data(0x0080, 128, 2),
                            HexFixtures::EndOfFile});
  parts.flash = [&](TRectifier& flashed) {
    KillAfter(500);  // the loader's questions, then into the first block
    flash.Flash(flashed);
  };
  prompter.Answer(mbOk);
  prompter.AnswerText(std::string(OperatingCommands::ServicePassword));

  const auto start = steady_clock::now();
  form.FlashActionExecute();
  const steady_clock::duration took = steady_clock::now() - start;
  JoinKiller();
  // The warning, then the loss; nothing at the restart of the firmware or the reconnection.
  ASSERT_EQ(prompter.shown.size(), 2u) << ::testing::PrintToString(prompter.Texts());
  EXPECT_EQ(prompter.shown[0].caption, "Warning");
  ExpectLineGone(prompter.shown[1], "rectifiers 4 and 5", "Transfer");
  EXPECT_EQ(view.afterUpdate.FinishedLabelCaption, "Not finished");
  EXPECT_LT(took, milliseconds(4000)) << Ms(took) << " ms: the block's 8 s were not waited";
  EXPECT_EQ(prompter.beeps, 1) << "the loss's beep; no IncFlashCount";
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_FALSE(neighbour.Connected);
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(net.UseQuickCommands());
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

TEST_F(LineFaultsTest, ASilentRectifierOnAWorkingLineKeepsItsOwnBox) {
  // Not a pulled line: the rectifier is there and says nothing; its neighbour answers.
  StartEmulator({"--address", "01", "--fault", "silent=RunStatus", "--unit", "--address", "02"});
  TRectifier& silent = AddRectifier(4, "01");
  TRectifier& neighbour = AddRectifier(5, "02");
  Connect(silent);
  Connect(neighbour);
  SystemRound();
  ASSERT_EQ(prompter.shown.size(), 1u) << ::testing::PrintToString(prompter.Texts());
  EXPECT_EQ(prompter.shown[0].text,
            "Communication problem with rectifier 4.\rYour recipe might still run correctly but "
            "Kestrum\rcan't control it. Sorry.\r\rExit process: RunStatus");
  EXPECT_FALSE(silent.Connected);
  EXPECT_TRUE(neighbour.Connected);
}

}  // namespace
