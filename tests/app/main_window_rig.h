#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "link/com_setup.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/tree_child.h"
#include "recipe/out_link.h"
#include "tests/app/fake_frame.h"
#include "tests/app/fake_main_dialogs.h"
#include "tests/app/fake_parts.h"
#include "tests/app/fake_rectifier_dialogs.h"
#include "tests/support/emulator_rig.h"
#include "tests/support/eventually.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"
#include "tests/support/temp_program_folder.h"

// The main window's logic on a fake frame, with rectifiers in its tree, the parts still to come,
// the rectifier dialogs, the recipe dialogs and the main window's dialogs as the test plays
// them, and the engine it is handed on the emulator's line (started by the test, on COM6 of the
// test's program folder).
class MainWindowRig : public testing::Test {
 public:
  MainWindowRig() {
    ComSetup::InitPortTable();
    net.SetSettings(&settings);
    form.RectifiersNode = form.Tree().RectifiersNode();
    form.DevicesNode = form.Tree().DevicesNode();
    form.ElectrolytesNode = form.Tree().ElectrolytesNode();
    form.MessagePanel = TStatusPanel(frame, 0);
    form.TaskPanel = TStatusPanel(frame, 1);
    frame.timerEnabled = true;
    frame.SetForm(form);
  }
  ~MainWindowRig() override {
    frame.DestroyRecipeWindows();
    Options = TOptions();
  }

  TRectifier& AddRectifier(std::uint16_t number, const std::string& address = "") {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    item->PCPort = "COM6";
    item->NetAddress = address;
    TRectifier& rectifier = *item;
    TTreeNode* node = form.Tree().AddChild(form.RectifiersNode, "New", std::move(item));
    rectifier.UpdateNode(3, node);
    return rectifier;
  }
  // Connected, and due for the next system round (connecting refreshes the icon, which marks it
  // as heard from).
  void Connect(TRectifier& rectifier) {
    rectifier.SetConnected(true);
    rectifier.StatusPollDue = true;
  }
  TTreeNode* NodeOf(const TRectifier& rectifier) { return TreeChildUnit::FindNode(&rectifier); }
  void Select(const TRectifier& rectifier) { frame.selected = NodeOf(rectifier); }
  // The emulator on COM6: a rectifier plugged in anew. Once the line of the one before is seen
  // dead, the line is tried afresh, as connecting the rectifier does.
  void StartEmulator(const std::vector<std::string>& options = {}) {
    emulator.reset();
    if (net.ComPort().Connected()) {
      EXPECT_TRUE(Eventually([&] { return !net.ComPort().EventThreadFailure().empty(); }));
    }
    net.ForgetDeadLine("COM6");
    emulator = std::make_unique<EmulatorRig>(KESTRUM_RECTIFIER_PATH, home.path(), "COM6", options);
  }
  std::string Show() { return emulator->Say("show"); }
  // The timer was off while the command ran and is back on.
  void ExpectTimerPausedAndRestored() {
    EXPECT_TRUE(frame.timerEnabled);
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls.front(), "SetTaskTimerEnabled 0");
    EXPECT_EQ(calls.back(), "SetTaskTimerEnabled 1");
  }

  TempProgramFolder home;
  FakeClock clock;
  ScriptedPrompter prompter;
  TNetSettingDefaults settings;
  std::unique_ptr<EmulatorRig> emulator;
  TNetForm net;
  std::vector<std::string> calls;
  FakeFrame frame{calls};
  FakeParts parts{calls};
  FakeRectifierDialogs rectifierDialogs;
  ScriptedRecipeDialogs dialogs;
  FakeMainDialogs mainDialogs{calls};
  TKestrumForm form{frame, net, Context()};

 private:
  TKestrumFormContext Context() {
    TKestrumFormContext context;
    context.Parts = &parts;
    context.RecipeDialogs = &dialogs;
    context.RectifierDialogs = &rectifierDialogs;
    context.MainDialogs = &mainDialogs;
    return context;
  }
};
