// The Download command on the active recipe window, against the emulator: the whole transcript
// by firmware and framing, and the state after; the refusals and their order.
#include <gtest/gtest.h>

#include "recipe/voc_dlg.h"
#include "tests/app/recipe_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

// Rig for the Download command: it adds the expected wire transcript and a reference save of the
// window, so each test compares what the emulator received and what was left on disk against
// values it builds itself.
class DownloadCommandTest : public RecipeWindowRig {
 public:
  // The copy the download writes next to the recipes for the rectifier numbered 4, which is the
  // number every window here is bound to.
  std::filesystem::path RunCopy() const { return home / "4.run"; }
  // What the window saves, as the ".run" copy should hold it.
  std::string Saved(TMDIChild& window) {
    // The save goes to a separate compare.vorn, so the bytes the `.run` copy should hold are
    // produced without touching Bath.vorn. The name goes through Cp1252 because SaveToFile takes
    // it in that encoding, and it is turned back to UTF-8 to read the file.
    const std::string file = Cp1252::FromUtf8((home / "compare.vorn").string());
    EXPECT_TRUE(window.SaveToFile(file));
    return Contents(Cp1252::ToUtf8(file));
  }
  // The lines a download of the window (saved as Bath.vorn) to the firmware sends, given what its
  // chain sends: the status question, the clearing and the header by firmware, the chain, the
  // panel back on.
  static Lines DownloadLines(const TMDIChild& window, double version, const Lines& chain) {
    // Firmware above 3.21 gets the panel lines, the simple name and the duration. With 3.21 the
    // header goes straight from the date to SetBipolar; with 3.22 it gains DisablePanel,
    // SetChainSimpleName, SetExpDuration and a closing EnablePanel.
    const bool panel = version > 3.21;
    Lines lines = {"RunStatus", "Clear"};
    if (panel)
      lines.push_back("DisablePanel");
    lines.insert(lines.end(), {"SetChainName", window.Recipe().FileName, "SetChainDateTime",
                               "01/02/26 10:00:05"});
    if (panel) {
      // The duration goes as two 16-bit halves, low half first. For example, 70000 s sends 4464
      // (70000 & 0xFFFF) and then 1 (70000 >> 16).
      const auto seconds = static_cast<std::uint32_t>(window.DurationSeconds());
      lines.insert(lines.end(), {"SetChainSimpleName", "Bath.vorn", "SetExpDuration",
                                 std::to_string(seconds & 0xFFFF), std::to_string(seconds >> 16)});
    }
    // These three settings and their values are expected on every firmware, between the header and
    // the chain.
    lines.insert(lines.end(), {"SetBipolar", "SetIRComp", "128", "SetYaxisTicks", "2000"});
    // The chain's own lines come last, followed only by EnablePanel when the firmware has a panel.
    lines.insert(lines.end(), chain.begin(), chain.end());
    if (panel)
      lines.push_back("EnablePanel");
    return lines;
  }
};

// Each case restarts the emulator and rebuilds the rectifiers and windows, so transcripts, sleeps
// and online flags never carry over from the case before.
TEST_F(DownloadCommandTest, TheWholeDownloadByFirmwareAndFraming) {
  struct Case {
    double version;
    bool quick;
    const char* address;
  };
  const Case cases[] = {
      {3.078, true, ""},    // no wait after Clear; three pauses
      {3.079, true, ""},    // Clear answered; no pauses
      {3.21, false, "05"},  // no panel lines, no simple name
      {3.22, true, "05"},   // the panel is switched off around the download
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    emulator.reset();
    StartEmulator(
        {"--version", std::to_string(c.version), "--address", *c.address ? c.address : "00"});
    ClearWindows();
    form.Tree().DeleteChildren(form.RectifiersNode);
    emulator->Say("state Stopped");  // a recipe went down before
    // Quick commands change only the framing: the expected text transcript is the same for both
    // settings.
    settings.useQuickCommands = c.quick;
    // Cleared so only the pauses of this case's download are counted.
    clock.sleeps.clear();
    TRectifier& rectifier = AddReportingRectifier(c.version, c.address);
    TMDIChild& other = AddWindow("Other.vorn", 4);
    // Marked online on the same rectifier so the test can check that the download takes it
    // off-line.
    other.SetOnline(true);  // showed what the rectifier held before
    TMDIChild& window = AddWindow("Bath.vorn", 4);
    BuildChain(window);
    Save(window);

    EXPECT_TRUE(form.Execute(TCriticalAction::DownloadCmd));

    // Firmware from 3.079 answers Clear, so no pauses are expected. For 3.078 the expectation is
    // three pauses of 1000.
    const bool g1 = c.version >= 3.079;
    const Lines expected = DownloadLines(window, c.version, ChainLines(c.version));
    EXPECT_EQ(emulator->ReceivedAtLeast(expected.size()), expected);

    // Framing: the net address before every line, quick numbers for the table's commands.
    const Lines raw = emulator->ReceivedRaw();
    // With address "05" the first raw line is ":05*27" when quick and ":05RunStatus" when not.
    // With no address it is the bare command.
    const std::string prefix = *c.address ? std::string(":") + c.address : "";
    EXPECT_EQ(raw[0], prefix + (c.quick ? "*27" : "RunStatus"));
    EXPECT_EQ(raw[1], prefix + (c.quick ? "*9" : "Clear"));
    // Either empty or three entries of 1000, matching the clock's recorded sleeps exactly.
    const std::vector<std::int64_t> pauses(g1 ? 0 : 3, 1000);
    EXPECT_EQ(clock.sleeps, pauses);

    EXPECT_EQ(rectifier.RunState, Stopped);
    EXPECT_TRUE(window.Online);
    EXPECT_EQ(window.Shown.ChainRemainsLabel, window.Shown.ChainDurationLabel);
    EXPECT_EQ(window.Shown.ActivePage, 1) << "the On-line page";
    EXPECT_FALSE(other.Online) << "another window of the rectifier no longer shows its recipe";
    EXPECT_EQ(Contents(RunCopy()), Saved(window));
    EXPECT_TRUE(prompter.shown.empty());
    EXPECT_FALSE(net.PortInUse);
    EXPECT_TRUE(frame.timerEnabled);
    EXPECT_NE(Show().find("state=Stopped element=0/4"), std::string::npos) << Show();
    // The progress: hourglass, "Preparing" and the gauge up to the recipe's size, then gone.
    const std::string gauge =
        "ShowProgress " + std::to_string(TKestrumForm::RecipeSize(window.Recipe().FirstLink()));
    EXPECT_NE(std::find(calls.begin(), calls.end(), gauge), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "HideProgress"), calls.end());
    EXPECT_FALSE(frame.screenBusy);
    EXPECT_FALSE(frame.progressVisible);
  }
}

// A dropped reply to Clear raises no prompt: the download runs to its last line and the window
// goes online.
TEST_F(DownloadCommandTest, AClearThatGoesUnansweredIsLetGo) {
  StartEmulator({"--fault", "drop=Clear"});
  AddReportingRectifier(3.3);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  form.DownloadCmdExecute();
  EXPECT_TRUE(prompter.shown.empty());
  EXPECT_TRUE(window.Online);
  const Lines whole = DownloadLines(window, 3.3, ChainLines(3.3));
  EXPECT_EQ(emulator->ReceivedAtLeast(whole.size()).back(), "EnablePanel");
}

TEST_F(DownloadCommandTest, ARepeatingRecipeWithAScopeShowsForever) {
  StartEmulator();
  TRectifier& rectifier = AddReportingRectifier(3.3);
  rectifier.HasScope = true;
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  window.Recipe().SetRepeatForever(true);
  window.Recipe().ScopeChannel = 2;
  window.SetScopeTime(3);
  Save(window);
  form.DownloadCmdExecute();
  // A repeating recipe with a scope ends with RepeatForever, then the scope byte and time, then
  // the panel line.
  const Lines tail = {"RepeatForever", "SetScopeByte", "2", "SetScopeTime", "10", "EnablePanel"};
  Lines chain = ChainLines(3.3);  // then the repeat and the scope, before the panel's line
  // The tail is added without its EnablePanel because DownloadLines appends that line itself;
  // adding it here would count it twice.
  chain.insert(chain.end(), tail.begin(), tail.end() - 1);
  const Lines received = emulator->ReceivedAtLeast(DownloadLines(window, 3.3, chain).size());
  // Only the last six received lines are compared, which pins their order just before the panel
  // comes back on.
  EXPECT_EQ(Lines(received.end() - tail.size(), received.end()), tail);
  EXPECT_EQ(window.Shown.ChainRemainsLabel, "Forever");
  EXPECT_TRUE(window.Online);
}

TEST_F(DownloadCommandTest, ABusyRectifierGetsNothingAndKeepsTheCopyOfItsOwnRecipe) {
  StartEmulator();
  AddReportingRectifier(3.3);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  std::ofstream(RunCopy(), std::ios::binary) << "what the rectifier runs";
  // Each busy state gets one warning, and the emulator sees only the status question.
  for (const char* state : {"Running", "Paused", "AntiBurning"}) {
    emulator->Say(std::string("state ") + state);
    emulator->ClearTranscript();
    prompter.shown.clear();
    form.DownloadCmdExecute();
    ASSERT_EQ(prompter.shown.size(), 1u);
    EXPECT_EQ(prompter.shown[0].caption, "Warning");
    EXPECT_EQ(prompter.shown[0].text,
              "A recipe is currently running in the rectifier,\r"
              "and you must stop this process before you can download.\r");
    EXPECT_EQ(prompter.shown[0].icon, MessageIcon::Exclamation);
    EXPECT_EQ(emulator->Received(), Lines{"RunStatus"});
    EXPECT_EQ(Contents(RunCopy()), "what the rectifier runs");
    EXPECT_FALSE(window.Online);
    // Page 0 shows that the refused command returns before switching to the On-line page.
    EXPECT_EQ(window.Shown.ActivePage, 0) << "the command ends without the page switch";
  }
}

// A current-voltage element is refused only after RunStatus. No line of the download is sent, no
// `.run` copy is made and the other window keeps its online flag.
TEST_F(DownloadCommandTest, AModeRefusalComesAfterTheStatusAndLeavesTheRectifierAsItWas) {
  StartEmulator();
  TRectifier& rectifier = AddReportingRectifier(3.3);
  emulator->Say("state Stopped");
  TMDIChild& shown = AddWindow("Shown.vorn", 4);
  shown.SetOnline(true);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  static_cast<TWaveformLink*>(window.LinkAt(1))->Waveform.FuncType = ftCurrentVoltage;
  Save(window);
  form.DownloadCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text.rfind("Rectifier number 4 doesn't support", 0), 0u);
  EXPECT_EQ(emulator->Received(), Lines{"RunStatus"});
  EXPECT_TRUE(shown.Online) << "the rectifier still holds that window's recipe";
  EXPECT_FALSE(std::filesystem::exists(RunCopy()));
  EXPECT_EQ(rectifier.RunState, Stopped);
}

TEST_F(DownloadCommandTest, NoAnswerToTheStatusQuestionCountsAsBusy) {
  // A silent RunStatus brings two prompts: the exchange error first, then the same Warning a busy
  // rectifier gets. The rectifier also ends disconnected.
  StartEmulator({"--fault", "silent=RunStatus"});
  TRectifier& rectifier = AddReportingRectifier(3.3);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  form.DownloadCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 2u);
  EXPECT_NE(prompter.shown[0].text.find("Exit process: RunStatus"), std::string::npos);
  EXPECT_EQ(prompter.shown[1].caption, "Warning");
  EXPECT_EQ(emulator->Received(), Lines{"RunStatus"});
  EXPECT_FALSE(rectifier.Connected);
  EXPECT_FALSE(window.Online);
}

TEST_F(DownloadCommandTest, ClearAnsweredOtherwiseIsReportedAndTheDownloadGoesOn) {
  // A Clear answered with garbage is reported once, yet the download still completes and ends with
  // EnablePanel.
  StartEmulator({"--fault", "garbage=Clear"});
  AddReportingRectifier(3.3);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  form.DownloadCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_EQ(prompter.shown[0].text, "Could not clear rectifier");
  EXPECT_TRUE(window.Online);
  const Lines whole = DownloadLines(window, 3.3, ChainLines(3.3));
  EXPECT_EQ(emulator->ReceivedAtLeast(whole.size()).back(), "EnablePanel");
}

TEST_F(DownloadCommandTest, AFailedChainStillTurnsThePanelBackOnAndLeavesTheWindowOffLine) {
  StartEmulator({"--fault", "garbage=LoadLink"});
  TRectifier& rectifier = AddReportingRectifier(3.3);
  // Ended is set beforehand so the test can check that the failed chain leaves the state as
  // RunStatus read it.
  emulator->Say("state Ended");
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  form.DownloadCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find(" Result="), std::string::npos);
  // Everything up to the refused first element, then the panel back on.
  Lines firstElement = {"LoadLink"};
  const Lines pulse = PulseLines(3.3);
  firstElement.insert(firstElement.end(), pulse.begin(), pulse.end());
  // The expected transcript ends right after the first element's LoadLink and pulse lines, which
  // the emulator refuses, and before EnablePanel.
  const Lines upToTheRefusal = DownloadLines(window, 3.3, firstElement);
  EXPECT_EQ(emulator->ReceivedAtLeast(upToTheRefusal.size()).back(), "EnablePanel");
  EXPECT_FALSE(window.Online);
  EXPECT_EQ(rectifier.RunState, Ended) << "as the status question left it";
  // The page switch still happens after a failed chain.
  EXPECT_EQ(window.Shown.ActivePage, 1);
}

TEST_F(DownloadCommandTest, TheVocQuestionAndTheSaveComeFirstAndMayEndTheCommand) {
  StartEmulator({"--vref", "120"});
  TRectifier& rectifier = AddReportingRectifier(3.3);
  // The rectifier is set to Stopped because the Voc is measured only while no recipe runs.
  rectifier.SetRunState(Stopped);  // the Voc is measured only while no recipe runs
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  // A reference waveform as a file names it: on its voltage track, which its download keeps.
  window.LinkAt(1)->LoadTextLine("FuncType=Reference");
  Save(window);
  // Captured by reference, so changing choice later changes what the fake dialog answers on the
  // next download.
  TVocChoice choice = TVocChoice::Cancel;
  dialogs.vocDlg = [&](const TVocDlg&) { return choice; };

  form.DownloadCmdExecute();
  // Cancel ends the command after the Voc measurement alone: the status question is never asked.
  EXPECT_EQ(emulator->Received(), (Lines{"SetIdle", "GetVref"})) << "cancelled";
  EXPECT_FALSE(window.Online);

  // The chosen Voc marks the window modified: it is saved before the download.
  choice = TVocChoice::AddOnlineVoc;
  emulator->ClearTranscript();
  form.DownloadCmdExecute();
  EXPECT_EQ(window.Recipe().Voc, 120);
  // Voc 120 matches the emulator's --vref 120. The window is no longer modified because it was
  // saved before the download.
  EXPECT_FALSE(window.Recipe().Modified);
  EXPECT_TRUE(window.Online);
  EXPECT_EQ(Contents(RunCopy()), Saved(window));

  // Without the option no question is asked.
  Options.UseVoc = false;
  emulator->ClearTranscript();
  form.DownloadCmdExecute();
  // With UseVoc off the first line is the status question itself.
  const Lines statusQuestion = {"RunStatus"};  // first, with no Voc question before it
  EXPECT_EQ(emulator->ReceivedAtLeast(statusQuestion.size()).front(), statusQuestion.front());
}

// A window that, taken off-line, starts an exchange of its own and keeps the port.
class PortTakingWindow final : public TMDIChild {
 public:
  explicit PortTakingWindow(const TRecipeWindowContext& context) : TMDIChild(context) {}
  // When armed and taken off-line, this window opens COM6 under the name "Elsewhere" and keeps it.
  // The download then finds the port taken when it tries to open it. The hold check stops a second
  // open if SetOnline(false) comes again.
  void SetOnline(bool flag) override {
    TMDIChild::SetOnline(flag);
    TNetForm* net = Recipe().GetNet();
    if (armed && !flag && net != nullptr && !hold) {
      net->ProcessName = "Elsewhere";
      hold = net->OpenPort("COM6", "");
    }
  }
  bool armed = false;
  TNetForm::PortHold hold;
};

// The port refusal names the download and the process holding the port. Only RunStatus reaches the
// emulator, yet the page still switches to 1.
TEST_F(DownloadCommandTest, ARefusedPortSkipsTheDownloadButNotThePageSwitch) {
  StartEmulator();
  AddReportingRectifier(3.3);
  emulator->Say("state Stopped");
  PortTakingWindow shown(form.RecipeWindowContext());
  shown.FormCreate();
  shown.Recipe().BindRectifier(4);
  form.AddMDIChild(shown);
  TMDIChild& window = AddWindow("Bath.vorn", 4);
  BuildChain(window);
  Save(window);
  shown.armed = true;
  form.DownloadCmdExecute();
  ASSERT_EQ(prompter.shown.size(), 1u);
  EXPECT_NE(prompter.shown[0].text.find("Tried to reopen port\rby: Download\rold: Elsewhere"),
            std::string::npos);
  EXPECT_EQ(emulator->Received(), Lines{"RunStatus"});
  EXPECT_FALSE(window.Online);
  EXPECT_EQ(window.Shown.ActivePage, 1);
  // The hold is released before the window leaves the form, so the port is free for the teardown.
  shown.hold.Release();
  form.RemoveMDIChild(shown);
}

// The first call runs with no window at all; the second runs with a window bound to rectifier 0,
// for which no rectifier exists. In both, the only effect is the timer being paused and restored,
// which accounts for exactly two calls.
TEST_F(DownloadCommandTest, WithoutAWindowOrARectifierNothingHappensBeyondTheTimer) {
  StartEmulator();
  form.DownloadCmdExecute();
  TMDIChild& window = AddWindow("Bath.vorn", 0);
  BuildChain(window);
  calls.clear();
  form.DownloadCmdExecute();
  ExpectTimerPausedAndRestored();
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_TRUE(emulator->Received().empty());
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
