// Connecting reads the block a rectifier reports about itself through the main window's own
// actions: its charge resolution and scope then serve the on-line view. Against the emulator.
#include <gtest/gtest.h>

#include "link/rectifier_info.h"
#include "tests/app/recipe_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

class ConnectBlockTest : public RecipeWindowRig {
 public:
  ConnectBlockTest() {
    // The main window's rectifier dialogs read the block of the rectifier they are pointed at.
    rectifierDialogs.setParamsRectifier = [this](TRectifier* r) {
      if (r != nullptr)
        pointed = r;
    };
    rectifierDialogs.getRectifierInfo = [this] {
      calls.push_back("GetRectifierInfo");
      TRectifier* shown = rectifierDialogs.paramsRectifier;
      return shown != nullptr && RectifierInfo::GetRectifierInfo(net, *shown);
    };
  }
  TRectifier* pointed = nullptr;
};

TEST_F(ConnectBlockTest, ChargesAgreeAndTheScopeIsPolledOnceTheBlockIsRead) {
  StartEmulator({"--manual-clock", "--flash", "Scope"});
  TRectifier& rectifier = AddRectifier(4);
  Select(rectifier);
  EXPECT_TRUE(form.Execute(TCriticalAction::ConnectCmd));
  ASSERT_TRUE(rectifier.Connected);
  EXPECT_EQ(pointed, &rectifier);
  EXPECT_EQ(rectifierDialogs.paramsRectifier, nullptr) << "the dialog's own rectifier back";
  EXPECT_EQ(rectifier.FlashData.QRes, -3);
  EXPECT_TRUE(rectifier.HasScope);
  const Lines received = emulator->Received();
  EXPECT_NE(std::find(received.begin(), received.end(), "GetRectifierInfo"), received.end());
  // The read ran as the Read data action does: timer paused, hourglass shown.
  EXPECT_NE(std::find(calls.begin(), calls.end(), "SetScreenCursorBusy 1"), calls.end());

  TMDIChild& window = AddWindow("Bath.vorn", 4);
  MakePulse(*static_cast<TWaveformLink*>(window.Recipe().AddLink("Waveform", nullptr)));
  window.Recipe().UpdateDesignTotals(true);
  Save(window);
  form.DownloadCmdExecute();
  ASSERT_TRUE(window.Online);
  form.RunCmdExecute();
  window.SetActivePage(3);
  window.ScopePaintBoxWidth = 200;
  window.ScopePaintBoxHeight = 100;

  // 1 A for 5 ms: 5 mC, cathodic, on every label.
  emulator->Say("advance 5");
  emulator->ClearTranscript();
  form.PollIndex = 0;
  rectifier.StatusPollDue = false;
  form.TaskTimerActionExecute();
  EXPECT_EQ(emulator->ReceivedAtLeast(2), (Lines{"Info", "GetScope"}));
  EXPECT_EQ(window.Shown.OnLineQcLabel, "5.0 mC");
  EXPECT_EQ(window.Shown.OnLineQaLabel, "0.0 mC");
  EXPECT_EQ(window.Shown.OnLineQtotalLabel, "5.0 mC");
}

TEST_F(ConnectBlockTest, ASilentBlockLeavesTheConfigurationAsItWas) {
  StartEmulator({"--flash", "MaxIc=20", "--fault", "silent=GetRectifierInfo"});
  Options.AlwaysUseFlashParams = true;
  TRectifier& rectifier = AddRectifier(4);
  Select(rectifier);
  form.Execute(TCriticalAction::ConnectCmd);
  EXPECT_TRUE(rectifier.Connected);
  EXPECT_EQ(rectifier.MaxIc, 100);
  EXPECT_EQ(rectifier.FlashData.QRes, 0);
  EXPECT_TRUE(prompter.shown.empty());

  // Read in full, the reported limits replace the configured ones and the label shows them.
  emulator->Say("fault clear");
  rectifier.Disconnect();
  form.Execute(TCriticalAction::ConnectCmd);
  EXPECT_EQ(rectifier.MaxIc, 20);
  EXPECT_NE(NodeOf(rectifier)->Text().find("20A"), std::string::npos) << NodeOf(rectifier)->Text();
}

}  // namespace
