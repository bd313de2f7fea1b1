// A poll tick as the recipe window shows it: however many of its fields one Info answer changes,
// the window shows them once, when the event loop next runs.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTableWidget>

#include "link/quantity_texts.h"
#include "platform/cp1252.h"
#include "platform/ui/qt_text.h"
#include "recipe/ui/channel_grid.h"
#include "recipe/ui/link_forms.h"
#include "recipe/ui/mdi_child_window.h"
#include "tests/app/recipe_window_rig.h"
#include "tests/support/event_loop.h"

namespace {

// The emulator with all eight sampler inputs, channel k reading "1.k".
std::vector<std::string> EightInputs() {
  std::vector<std::string> options = {"--manual-clock"};
  for (int k = 0; k < 8; ++k)
    options.insert(options.end(), {"--vin", std::to_string(k) + ",In" + std::to_string(k) +
                                                ",V,1." + std::to_string(k)});
  return options;
}

// Rectifier 4 running a recipe of one long pulse, downloaded from a recipe window of the main
// window (its widgets offscreen, not the logic alone).
class PollRedrawTest : public RecipeWindowRig {
 public:
  PollRedrawTest() {
    LinkForms::RegisterBuiltIn();
    StartEmulator(EightInputs());
    rectifier = &AddReportingRectifier(3.3);
    shown = std::make_unique<MDIChildWindow>(form.RecipeWindowContext());
    TMDIChild& child = shown->Child();
    child.Recipe().FileName = Cp1252::FromUtf8((home / "Bath.vorn").string());
    child.SetCaption("Bath.vorn");
    child.Recipe().BindRectifier(4);
    auto& pulse = *static_cast<TWaveformLink*>(child.Recipe().AddLink("Waveform", nullptr));
    MakePulse(pulse);
    pulse.Waveform.Cycles = 1000;  // 20 s
    pulse.Recalculate();
    child.Recipe().UpdateDesignTotals(true);
    form.AddMDIChild(child);
    form.SetActiveChild(&child);
    Save(child);
    form.DownloadCmdExecute();
    form.RunCmdExecute();
  }
  ~PollRedrawTest() override {
    form.RemoveMDIChild(shown->Child());
    shown.reset();
  }

  QString Text(const char* label) const { return shown->Label(label)->text(); }

  TRectifier* rectifier = nullptr;
  std::unique_ptr<MDIChildWindow> shown;
};

TEST_F(PollRedrawTest, OneTickWithAnInfoThatChangesEverythingShowsTheWindowOnce) {
  TMDIChild& child = shown->Child();
  ASSERT_TRUE(child.Online);
  emulator->Say("advance 2000");
  rectifier->SetRunState(Paused);    // the program's picture is behind: the Info puts it right
  rectifier->StatusPollDue = false;  // heard from lately: the system round leaves it out
  form.PollIndex = 0;
  LetEventsRun();
  const int before = shown->ShowCount();
  const std::string remainingBefore = child.Shown.ChainRemainsLabel;
  emulator->ClearTranscript();

  form.TaskTimerActionExecute();
  EXPECT_EQ(emulator->Received(), std::vector<std::string>{"Info"});
  EXPECT_EQ(shown->ShowCount(), before) << "nothing is shown inside the tick";
  LetEventsRun();
  EXPECT_EQ(shown->ShowCount(), before + 1);
  LetEventsRun();
  EXPECT_EQ(shown->ShowCount(), before + 1) << "nothing left to show";

  // The one show has everything: the state, the remaining time, the charges, the readings.
  EXPECT_EQ(rectifier->RunState, Running);
  EXPECT_EQ(Text("RectifierLabel"), "#4: Running");
  EXPECT_NE(child.Shown.ChainRemainsLabel, remainingBefore);
  EXPECT_EQ(Text("ChainRemainsLabel"), QtText::ToQString(child.Shown.ChainRemainsLabel));
  EXPECT_EQ(Text("ChainRemainsLabel"), QtText::ToQString(SharedUtils::DurationToText(18000000)));
  for (const auto& [label, text] :
       {std::pair{"OnLineQcLabel", &child.Shown.OnLineQcLabel},
        std::pair{"OnLineQaLabel", &child.Shown.OnLineQaLabel},
        std::pair{"OnLineQtotalLabel", &child.Shown.OnLineQtotalLabel}}) {
    EXPECT_FALSE(text->empty()) << label;
    EXPECT_NE(*text, "-") << label;
    EXPECT_EQ(Text(label), QtText::ToQString(*text)) << label;
  }
  for (int k = 0; k < 8; ++k)
    EXPECT_EQ(shown->VinStringGrid()->item(k, 1)->text(), QString("1.%1").arg(k)) << k;
  EXPECT_TRUE(prompter.shown.empty());
}

}  // namespace
