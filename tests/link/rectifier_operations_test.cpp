// The rectifier's single-command operations and its connection, against the rectifier emulator
// on a pseudo-terminal (what crossed the line, the results, the boxes), and against a scripted
// line for replies the emulator never gives.
#include <gtest/gtest.h>

#include "link/com_setup.h"
#include "link/connect_actions.h"
#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "tests/link/net_test_support.h"
#include "tests/support/emulator_process.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/temp_program_folder.h"
#include "tests/support/transcript_file.h"

namespace {

using Lines = std::vector<std::string>;

// Remembers the connecting node's marks at the moment the tree is asked to paint at once.
class PaintRecorder final : public IObjectsTreeView {
 public:
  void NodeAdded(TTreeNode&) override {}
  void NodeRemoving(TTreeNode&) override {}
  void NodeChanged(TTreeNode&) override {}
  void ChildrenReordered(TTreeNode&) override {}
  void Repaint() override {}
  // Each immediate paint records the watched node's (image, overlay), so a test can see the
  // connecting mark (0, 1) shown before Connect finishes.
  void RepaintNow() override {
    if (watched)
      painted.push_back({watched->ImageIndex(), watched->OverlayIndex()});
  }
  const TTreeNode* watched = nullptr;
  std::vector<std::pair<int, int>> painted;
};

// The main window's connection actions, recording their calls.
class RecordingActions final : public IConnectActions {
 public:
  // On success the block gets fixed limits of 20 A and 6 V, polarity 0 and control option 1. On
  // failure FlashData is left untouched, so a test can see that nothing from an unread block is
  // applied.
  bool UploadFlashData(TRectifier& rectifier) override {
    calls.push_back("UploadFlashData");
    if (!readSucceeds)
      return false;
    rectifier.FlashData.MaxIc = 20;
    rectifier.FlashData.IUnit = "A";
    rectifier.FlashData.MaxUc = 6;
    rectifier.FlashData.UUnit = "V";
    rectifier.FlashData.Polarity = 0;
    rectifier.FlashData.ControlModeOptions = 1;
    return true;
  }
  void CheckRecipeSource(TRectifier&) override { calls.push_back("CheckRecipeSource"); }
  bool readSucceeds = true;
  Lines calls;
};

class RectifierOperationsTest : public testing::Test {
 protected:
  // The port table is filled before anything opens a port. Rectifier 4 on COM6 is placed in the
  // tree with its node watched, so paints and marks can be checked.
  RectifierOperationsTest() {
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
    tree.AddView(view);
    auto item = std::make_unique<TRectifier>();
    item->Number = 4;
    item->PCPort = "COM6";
    rectifier = item.get();
    node = tree.AddChild(tree.RectifiersNode(), "New", std::move(item));
    rectifier->UpdateNode(3, node);
    view.watched = node;
  }
  ~RectifierOperationsTest() override {
    // The view is unregistered in the body, before the members are destroyed. Options is reset so
    // option changes made by one test do not reach the next.
    tree.RemoveView(view);
    Options = TOptions();
  }

  // The port, transcript file and control path go first. Waiting for "ready COM6" ensures no
  // command is sent before the emulator listens.
  void StartEmulator(std::vector<std::string> options) {
    options.insert(options.begin(), {"--port", "COM6", "--transcript", Transcript().string(),
                                     "--control", (home / "control").string()});
    emulator = std::make_unique<EmulatorProcess>(KESTRUM_RECTIFIER_PATH, options, home.path());
    ASSERT_EQ(emulator->ReadLine().substr(0, 10), "ready COM6");
  }
  // A second emulator process with --say passes a control command to the running one through the
  // control path. It must exit with 0.
  void Say(const std::string& command) {
    const EmulatorProcess::Outcome outcome = EmulatorProcess::Run(
        KESTRUM_RECTIFIER_PATH, {"--control", (home / "control").string(), "--say", command},
        home.path());
    ASSERT_EQ(outcome.code, 0) << outcome.output << outcome.errors;
  }
  std::filesystem::path Transcript() const { return home / "transcript.txt"; }

  // The lines the emulator received, as commands (quick numbers named, prefix removed).
  Lines Received() { return TranscriptFile(Transcript()).Received(); }
  // Received() once at least count lines are in: a line that needs no reply (Stop) may reach the
  // transcript a moment after the send returned.
  Lines ReceivedAtLeast(std::size_t count) {
    // This is needed for Stop, which waits for no reply and may reach the transcript after Stop
    // returned.
    return TranscriptFile(Transcript()).ReceivedAtLeast(count);
  }
  void ClearTranscript() { Say("transcript clear"); }

  TempProgramFolder home;
  FakeClock clock;  // the handshake's wake-up pauses pass at once
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  std::unique_ptr<EmulatorProcess> emulator;
  TNetForm net;
  TObjectsTree tree;
  PaintRecorder view;
  TRectifier* rectifier = nullptr;
  TTreeNode* node = nullptr;
};

TEST_F(RectifierOperationsTest, EveryOperationSendsItsCommandAndReadsItsReply) {
  StartEmulator({"--memory", "1234", "--ram-usage", "37", "--vref", "512.5", "--dir", "A.vorn",
                 "--dir", "B.vorn"});
  rectifier->SetConnected(true);
  {
    // A recipe's name and date, as a download leaves them.
    TNetForm::PortHold hold = net.OpenPort("COM6", "");
    // The hold closes at the end of this scope. That matters: while it is held, every operation
    // below would be refused, as the refused-port test shows.
    for (const char* line : {"SetChainName", "Bath recipe", "SetChainDateTime", "02.01.26 10:00"})
      net.SendCommand(hold.Prefix(), line, "\r");
  }
  Say("state Paused");
  Say("alarm on");
  // Clearing after setting the state and alarm leaves only the operations' own commands in the
  // transcript.
  ClearTranscript();

  EXPECT_EQ(rectifier->GetRunStatus(net), Paused);
  EXPECT_EQ(net.ProcessName, "RunStatus");
  EXPECT_EQ(rectifier->RunState, Paused);
  EXPECT_TRUE(rectifier->Alarm);
  EXPECT_EQ(node->ImageIndex(), 6);
  EXPECT_EQ(rectifier->GetChainName(net), "Bath recipe");
  EXPECT_EQ(net.ProcessName, "GetChainName");
  EXPECT_EQ(rectifier->GetChainDate(net), "02.01.26 10:00");
  EXPECT_EQ(net.ProcessName, "GetChainDate");
  EXPECT_EQ(rectifier->GetMemory(net), 1234);
  EXPECT_EQ(net.ProcessName, "GetMemory");
  // Dir replaces the list's contents; "stale" must not survive.
  Lines files = {"stale"};
  rectifier->Dir(net, files);
  EXPECT_EQ(files, (Lines{"A.vorn", "B.vorn"}));
  EXPECT_EQ(net.ProcessName, "Dir");
  EXPECT_FALSE(rectifier->IsExpPresent(net));
  EXPECT_EQ(net.ProcessName, "IsExpPresent");
  EXPECT_EQ(rectifier->GetRamUsage(net), 37);
  EXPECT_EQ(net.ProcessName, "GetPercentageRamUsed");

  // The reference voltage only while no recipe runs; it names no process.
  EXPECT_EQ(rectifier->GetVref(net), 0);
  // Paused counts as running, so GetVref returned 0 without sending. After Ended it sends SetIdle
  // then GetVref. Neither GetVref nor Stop changes ProcessName.
  rectifier->SetRunState(Ended);
  EXPECT_EQ(rectifier->GetVref(net), 512.5);
  EXPECT_EQ(net.ProcessName, "GetPercentageRamUsed");
  rectifier->Stop(net);
  EXPECT_EQ(rectifier->RunState, Stopped);
  EXPECT_EQ(net.ProcessName, "GetPercentageRamUsed");

  // The process names differ from the commands sent: GetChainDate sends GetChainDateTime, and
  // GetRamUsage reports "GetPercentageRamUsed".
  const Lines expected = {"RunStatus",    "GetChainName", "GetChainDateTime", "GetMemory", "Dir",
                          "IsExpPresent", "GetRamUsage",  "SetIdle",          "GetVref",   "Stop"};
  EXPECT_EQ(ReceivedAtLeast(expected.size()), expected);
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_FALSE(net.PortInUse);
  EXPECT_TRUE(rectifier->Connected);
}

// With a silent line, only these three operations treat a missing reply as lost communication. The
// rectifier is disconnected, the node's image and overlay drop to 0, and there is one beep and one
// error box with OK and Help, help context 84, naming the process. GetRunStatus then returns
// Running and the two name reads return "".
TEST_F(RectifierOperationsTest, StatusChainNameAndDateTimeOutsReportTheLostCommunication) {
  StartEmulator({"--fault", "silent"});
  struct Case {
    const char* process;
    std::function<std::string()> ask;
    std::string failure;
  };
  const Case cases[] = {
      {"RunStatus", [&] { return std::string(RunStateNames[rectifier->GetRunStatus(net)]); },
       "Running"},
      {"GetChainName", [&] { return rectifier->GetChainName(net); }, ""},
      {"GetChainDate", [&] { return rectifier->GetChainDate(net); }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.process);
    // The previous case disconnected the rectifier, so each case reconnects first.
    rectifier->SetConnected(true);
    prompter.shown.clear();
    // Beeps are counted relative to the start of the case, since they accumulate across cases.
    const int beeps = prompter.beeps;
    EXPECT_EQ(c.ask(), c.failure);
    EXPECT_FALSE(rectifier->Connected);
    EXPECT_EQ(node->ImageIndex(), 0);
    EXPECT_EQ(node->OverlayIndex(), 0);
    EXPECT_EQ(prompter.beeps, beeps + 1);
    ASSERT_EQ(prompter.shown.size(), 1u);
    const MessageRequest& box = prompter.shown[0];
    EXPECT_EQ(box.text, std::string("Communication problem with rectifier 4.\r"
                                    "Your recipe might still run correctly but Kestrum\r"
                                    "can't control it. Sorry.\r\r"
                                    "Exit process: ") +
                            c.process);
    EXPECT_EQ(box.icon, MessageIcon::Error);
    EXPECT_EQ(box.buttons, unsigned{mbOk | mbHelp});
    EXPECT_EQ(box.helpContext, 84);
    EXPECT_FALSE(net.PortInUse);
  }
  // A failed status read stores no state.
  EXPECT_EQ(rectifier->RunState, Passive);
  EXPECT_EQ(Received(), (Lines{"RunStatus", "GetChainName", "GetChainDateTime"}));
}

// Here no box appears and the rectifier stays connected. The failure values are 0 memory, an empty
// list, false, 25 for RAM usage and 0 for Vref. Stopped lets GetVref send.
TEST_F(RectifierOperationsTest, OtherOperationsFailSilentlyWhenNoReplyComes) {
  StartEmulator({"--fault", "silent"});
  rectifier->SetConnected(true);
  rectifier->SetRunState(Stopped);
  EXPECT_EQ(rectifier->GetMemory(net), 0);
  Lines files = {"stale"};
  rectifier->Dir(net, files);
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(rectifier->IsExpPresent(net));
  EXPECT_EQ(rectifier->GetRamUsage(net), 25);
  EXPECT_EQ(rectifier->GetVref(net), 0);
  EXPECT_EQ(Received(),
            (Lines{"GetMemory", "Dir", "IsExpPresent", "GetRamUsage", "SetIdle", "GetVref"}));
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_FALSE(net.PortInUse);
}

// With the port held under "Download", each of the nine calls is refused by the engine with its
// own "Tried to reopen port" box. Nothing reaches the line, and each returns the same failure
// value as on a silent line.
TEST_F(RectifierOperationsTest, ARefusedPortSendsNothingAndGivesTheFailureResults) {
  StartEmulator({});
  rectifier->SetConnected(true);
  rectifier->SetRunState(Ended);
  net.ProcessName = "Download";
  TNetForm::PortHold holder = net.OpenPort("COM6", "");
  ClearTranscript();

  EXPECT_EQ(rectifier->GetRunStatus(net), Running);
  EXPECT_EQ(rectifier->GetChainName(net), "");
  EXPECT_EQ(rectifier->GetChainDate(net), "");
  EXPECT_EQ(rectifier->GetMemory(net), 0);
  Lines files = {"stale"};
  rectifier->Dir(net, files);
  EXPECT_TRUE(files.empty());
  EXPECT_FALSE(rectifier->IsExpPresent(net));
  EXPECT_EQ(rectifier->GetRamUsage(net), 25);
  // A refused GetVref leaves a process name it did not set untouched.
  net.ProcessName = "Download";
  EXPECT_EQ(rectifier->GetVref(net), 0);
  EXPECT_EQ(net.ProcessName, "Download");
  rectifier->Stop(net);
  EXPECT_EQ(rectifier->RunState, Ended) << "set only when the port was granted";

  EXPECT_TRUE(Received().empty());
  // Only the engine's refusals; no lost communication.
  ASSERT_EQ(prompter.shown.size(), 9u);
  for (const MessageRequest& box : prompter.shown)
    EXPECT_NE(box.text.find("Tried to reopen port"), std::string::npos) << box.text;
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_TRUE(net.PortInUse) << "the holder keeps its hold";
}

// GetVref sends nothing while disconnected or in Running, Paused or AntiBurning. In Passive it
// sends SetIdle then GetVref, once in all.
TEST_F(RectifierOperationsTest, VrefIsNotAskedWhileDisconnectedOrWhileARecipeRuns) {
  StartEmulator({"--vref", "100"});
  EXPECT_EQ(rectifier->GetVref(net), 0);
  rectifier->SetConnected(true);
  for (TRunState running : {Running, Paused, AntiBurning}) {
    rectifier->SetRunState(running);
    EXPECT_EQ(rectifier->GetVref(net), 0);
  }
  rectifier->SetRunState(Passive);
  EXPECT_EQ(rectifier->GetVref(net), 100);
  EXPECT_EQ(Received(), (Lines{"SetIdle", "GetVref"}));
}

// Connect paints the connecting mark at once, then runs the four-command handshake. It then reads
// the block through the actions and checks the recipe source. With ShowMaxRatingInTree, the label
// gains the block's 20 A; polarity 0 becomes unipolar, and the overlay ends at -1.
TEST_F(RectifierOperationsTest, ConnectRunsTheHandshakeThenReadsAndAppliesTheReportedBlock) {
  StartEmulator({});
  RecordingActions actions;
  Options.ShowMaxRatingInTree = true;

  rectifier->Connect(net, nullptr, &actions);
  EXPECT_EQ(view.painted.front(), (std::pair<int, int>{0, 1})) << "the connecting mark first";
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_EQ(node->ImageIndex(), 0);
  EXPECT_EQ(node->OverlayIndex(), -1);
  EXPECT_EQ(actions.calls, (Lines{"UploadFlashData", "CheckRecipeSource"}));
  EXPECT_EQ(rectifier->MaxIc, 20);
  EXPECT_EQ(rectifier->Polarity, polUnipolar);
  EXPECT_EQ(node->Text(), "4: 20A New");
  EXPECT_EQ(Received(), (Lines{"Dummy", "SysInfo", "GetFlashable", "GetSerialNumber"}));

  // Connected already: left alone.
  ClearTranscript();
  actions.calls.clear();
  rectifier->Connect(net, node, &actions);
  EXPECT_TRUE(Received().empty());
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_TRUE(prompter.shown.empty());
}

// After a failed read the defaults of 100 and bipolar stay, but the recipe source is still
// checked. With AlwaysUseFlashParams off, a successful read is not applied either.
TEST_F(RectifierOperationsTest, ConnectAppliesNothingAfterAFailedBlockReadOrWhenNotAsked) {
  StartEmulator({});
  RecordingActions actions;
  actions.readSucceeds = false;
  rectifier->Connect(net, node, &actions);
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_EQ(rectifier->MaxIc, 100) << "no limits of 0 from a block that was not read";
  EXPECT_EQ(rectifier->Polarity, polBipolar);
  EXPECT_EQ(actions.calls, (Lines{"UploadFlashData", "CheckRecipeSource"}));

  rectifier->Disconnect();
  actions.readSucceeds = true;
  Options.AlwaysUseFlashParams = false;
  rectifier->Connect(net, node, &actions);
  EXPECT_EQ(rectifier->MaxIc, 100);

  // A front panel that has taken over: its mark is cleared and the recipe is not checked.
  rectifier->Disconnect();
  // A set ForcePanel is cleared by Connect, and CheckRecipeSource is skipped for that connection.
  rectifier->ForcePanel = true;
  actions.calls.clear();
  rectifier->Connect(net, node, &actions);
  EXPECT_FALSE(rectifier->ForcePanel);
  EXPECT_EQ(actions.calls, Lines{"UploadFlashData"});

  // Without the main window's actions the connection reads no block and checks nothing.
  rectifier->Disconnect();
  actions.calls.clear();
  rectifier->Connect(net, node, nullptr);
  EXPECT_TRUE(rectifier->Connected);
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(rectifier->MaxIc, 100);
}

// The fault silences only SysInfo, so the handshake stops after its second command. The mark (0,
// 1) is painted, then the overlay goes back to 0, and the block is never read.
TEST_F(RectifierOperationsTest, AFailedHandshakeTakesTheConnectingMarkAway) {
  StartEmulator({"--fault", "silent=SysInfo"});
  RecordingActions actions;
  rectifier->Connect(net, node, &actions);
  EXPECT_EQ(view.painted.front(), (std::pair<int, int>{0, 1}));
  EXPECT_FALSE(rectifier->Connected);
  EXPECT_EQ(node->ImageIndex(), 0);
  EXPECT_EQ(node->OverlayIndex(), 0);
  EXPECT_TRUE(actions.calls.empty());
  EXPECT_EQ(Received(), (Lines{"Dummy", "SysInfo"}));
}

// Replies the emulator never gives, from a scripted line.
class RectifierRepliesTest : public ScriptedRectifierTest {
 protected:
  // The rectifier starts connected so every operation sends its command to the scripted line.
  RectifierRepliesTest() : ScriptedRectifierTest(false) { rectifier.SetConnected(true); }
};

TEST_F(RectifierRepliesTest, NumbersAndWordsAreReadStrictly) {
  struct Case {
    const char* command;
    const char* reply;
    std::function<std::string()> ask;
    std::string result;
  };
  const Case cases[] = {
      {"GetMemory", "70000\r", [&] { return std::to_string(rectifier.GetMemory(net)); }, "4464"},
      {"GetMemory", "12x\r", [&] { return std::to_string(rectifier.GetMemory(net)); }, "0"},
      {"GetMemory", "12\r13\r", [&] { return std::to_string(rectifier.GetMemory(net)); }, "0"},
      {"GetRamUsage", "300\r", [&] { return std::to_string(rectifier.GetRamUsage(net)); }, "44"},
      {"GetRamUsage", "abc\r", [&] { return std::to_string(rectifier.GetRamUsage(net)); }, "0"},
      {"IsExpPresent", "Yes\r", [&] { return std::to_string(rectifier.IsExpPresent(net)); }, "1"},
      {"IsExpPresent", "yes\r", [&] { return std::to_string(rectifier.IsExpPresent(net)); }, "0"},
      {"GetVref", "1.5E2\r", [&] { return std::to_string(rectifier.GetVref(net)); }, "150.000000"},
      {"GetVref", "1,5\r", [&] { return std::to_string(rectifier.GetVref(net)); }, "0.000000"},
  };
  for (const Case& c : cases) {
    // The scripted line answers the next matching command with this reply.
    line.Answer(c.command, c.reply);
    EXPECT_EQ(c.ask(), c.result) << c.command << " " << c.reply;
  }
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
