// The Reference menu against the rectifier emulator: what its opening sends and shows, and the
// electrode, ohmic-drop and Voc commands; a simulation sends nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "tests/app/main_window_rig.h"

namespace {

using Lines = std::vector<std::string>;

// The constructor registers the output link type, which the simulation test's "Immediate output"
// links need.
class ReferenceMenu : public MainWindowRig {
 protected:
  ReferenceMenu() {
    SharedUtils::LinkTypeList.Clear();
    OutLink::Initialization();
  }
  // The window is removed from the form before it is destroyed, so the form no longer refers to
  // it.
  ~ReferenceMenu() override {
    if (window)
      form.RemoveMDIChild(*window);
    window.reset();
    SharedUtils::LinkTypeList.Clear();
  }

  // A connected rectifier with reference-voltage control, stopped, bound to the active window.
  TRectifier& Ready() {
    TRectifier& rectifier = AddRectifier(1);
    Connect(rectifier);
    rectifier.RefMode = true;
    rectifier.SetRunState(Stopped);
    window = std::make_unique<TMDIChild>(form.RecipeWindowContext());
    window->FormCreate();
    window->Recipe().BindRectifier(1);
    form.AddMDIChild(*window);
    form.SetActiveChild(window.get());
    return rectifier;
  }
  bool Enabled(TEditItem item) const { return frame.EditItemEnabled(item); }

  std::unique_ptr<TMDIChild> window;
};

// Each opening of the menu sends "SetIdle" and then "GetVref". The caption rounds the reading,
// while `LastVoc` keeps 512.5, which `ReferenceVocClick` copies into the recipe and marks it
// modified.
TEST_F(ReferenceMenu, EachOpeningAsksTheReadyRectifierForItsVoc) {
  StartEmulator({"--vref", "512.5"});
  Ready();
  form.UpdateReferenceMenu();
  EXPECT_EQ(emulator->Received(), (Lines{"SetIdle", "GetVref"}));
  EXPECT_EQ(frame.editCaptions[TEditItem::ReferenceVoc], "Use actual Voc (512 mV)")
      << "halves to even";
  EXPECT_TRUE(Enabled(TEditItem::ReferenceVoc));
  EXPECT_TRUE(Enabled(TEditItem::ReferenceElectrode));
  EXPECT_TRUE(Enabled(TEditItem::OhmicDropCompensation));
  EXPECT_EQ(form.LastVoc, 512.5);

  form.UpdateReferenceMenu();
  EXPECT_EQ(emulator->Received(), (Lines{"SetIdle", "GetVref", "SetIdle", "GetVref"}));

  form.ReferenceVocClick();
  EXPECT_EQ(window->Recipe().Voc, 512.5);
  EXPECT_TRUE(window->Recipe().Modified);
  EXPECT_TRUE(prompter.shown.empty());
}

TEST_F(ReferenceMenu, WithoutAReadyRectifierNothingIsSentAndBothItemsAreOff) {
  StartEmulator({"--vref", "100"});
  TRectifier& rectifier = Ready();
  struct Case {
    const char* name;
    std::function<void()> set, undo;
  };
  // Each case breaks exactly one condition and then restores it, so every case checks a single
  // reason on its own.
  const Case cases[] = {
      {"no Voc option", [] { Options.UseVoc = false; }, [] { Options.UseVoc = true; }},
      {"no reference control", [&] { rectifier.RefMode = false; },
       [&] { rectifier.RefMode = true; }},
      {"running", [&] { rectifier.SetRunState(Running); }, [&] { rectifier.SetRunState(Stopped); }},
      {"paused", [&] { rectifier.SetRunState(Paused); }, [&] { rectifier.SetRunState(Stopped); }},
      {"no rectifier bound", [&] { window->Recipe().BindRectifier(0); },
       [&] { window->Recipe().BindRectifier(1); }},
      {"no window", [&] { form.SetActiveChild(nullptr); },
       [&] { form.SetActiveChild(window.get()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The disabled items are cleared each time, so each case judges only its own menu update.
    frame.disabledEditItems.clear();
    c.set();
    form.UpdateReferenceMenu();
    EXPECT_FALSE(Enabled(TEditItem::ReferenceVoc));
    EXPECT_FALSE(Enabled(TEditItem::ReferenceElectrode));
    // Ohmic-drop compensation stays enabled in every case; only the two reference items depend on
    // a ready rectifier.
    EXPECT_TRUE(Enabled(TEditItem::OhmicDropCompensation));
    c.undo();
  }
  // No case sent anything to the emulator.
  EXPECT_TRUE(emulator->Received().empty());
}

TEST_F(ReferenceMenu, ASilentRectifierLeavesVocUnavailableAndTheLastReadingKept) {
  StartEmulator({"--vref", "250"});
  Ready();
  form.UpdateReferenceMenu();
  ASSERT_EQ(form.LastVoc, 250);

  emulator->Say("fault silent GetVref");
  emulator->ClearTranscript();
  const auto start = std::chrono::steady_clock::now();
  form.UpdateReferenceMenu();
  // The silent reply must give up within 6 seconds.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(6000));
  EXPECT_EQ(emulator->Received(), (Lines{"SetIdle", "GetVref"}));
  EXPECT_EQ(frame.editCaptions[TEditItem::ReferenceVoc], "Use actual Voc (not available)");
  EXPECT_FALSE(Enabled(TEditItem::ReferenceVoc));
  EXPECT_TRUE(Enabled(TEditItem::ReferenceElectrode));
  // The failed reading leaves the previous 250 in `LastVoc` and only disables the Voc item.
  EXPECT_EQ(form.LastVoc, 250);
  EXPECT_TRUE(prompter.shown.empty()) << "no communication-lost box";
}

TEST_F(ReferenceMenu, ElectrodeAndOhmicDropTellTheirChoiceOnOkOnly) {
  StartEmulator();
  Ready();
  bool ok = false;
  // Both editors change the recipe even when cancelled, but the status text and the modified flag
  // follow only an OK answer.
  dialogs.editReferenceElectrode = [&](TMDIChild& edited) {
    edited.Recipe().RefElectrodeName = "Ag/AgCl";
    edited.Recipe().RefElectrodePotential = -197;
    return ok;
  };
  double ohms = 0.004;
  dialogs.editOhmicDrop = [&](TMDIChild& edited) {
    edited.Recipe().Ohms = ohms;
    return ok;
  };
  form.ReferenceElectrodeClick();
  form.OhmicDropCompensationClick();
  EXPECT_EQ(frame.status[0], "");
  EXPECT_FALSE(window->Recipe().Modified);

  ok = true;
  form.ReferenceElectrodeClick();
  EXPECT_EQ(frame.status[0], "Ag/AgCl -197 mV is selected");
  EXPECT_TRUE(window->Recipe().Modified);
  window->SetModified(false);
  form.OhmicDropCompensationClick();
  // With 0.01 ohm giving the full code 4095, 0.004 gives 0.4 × 4095 = 1638.
  EXPECT_EQ(frame.status[0], "IR-compensation code 1638");
  EXPECT_TRUE(window->Recipe().Modified);
  ohms = 0.01;
  form.OhmicDropCompensationClick();
  EXPECT_EQ(frame.status[0], "IR-compensation code 4095");
  // Exact halves of the code, which 0.009 / 0.01 × 4095 in floating point misses: 3685.5 and
  // 1228.5 go to their even neighbours.
  ohms = 0.009;
  form.OhmicDropCompensationClick();
  EXPECT_EQ(frame.status[0], "IR-compensation code 3686");
  ohms = 0.003;
  form.OhmicDropCompensationClick();
  EXPECT_EQ(frame.status[0], "IR-compensation code 1228");
  EXPECT_TRUE(emulator->Received().empty());
}

// Three output links with a loop from the third back to the first, repeated once. After ten timer
// ticks the simulation has ended, and nothing was sent to the rectifier.
TEST_F(ReferenceMenu, ASimulationSendsNothing) {
  StartEmulator();
  Ready();
  for (int i = 0; i < 3; ++i)
    window->Recipe().AddLink("Immediate output", nullptr);
  window->LinkAt(3)->LoopTarget = window->LinkAt(1);
  window->LinkAt(3)->LoopCount = 1;
  form.SimulateClick();
  form.SimuDlg().RunSpeedButtonClick();
  for (int i = 0; i < 10; ++i)
    form.SimulatorTimerTimer();
  EXPECT_FALSE(frame.simulatorEnabled);
  EXPECT_TRUE(emulator->Received().empty());
}

}  // namespace
