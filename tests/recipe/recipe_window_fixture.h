#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "platform/workbook.h"
#include "recipe/chain_layout.h"
#include "recipe/device_links.h"
#include "recipe/electrolyte.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/out_link.h"
#include "recipe/recipe_host.h"
#include "recipe/wf_link.h"
#include "tests/support/scripted_prompter.h"
#include "tests/support/scripted_recipe_dialogs.h"
#include "tests/support/temp_program_folder.h"

// An element whose duration and charge a test sets; Recalculate leaves them.
class TestStep final : public TStdLink {
 public:
  explicit TestStep(ILinkOwner* owner) : TStdLink(owner) {
    Art = "Test step";
    HasDuration = true;
    Charge.Valid = true;
  }
  TStdLink* NewLink(ILinkOwner* owner) override { return new TestStep(owner); }
  int recalculated = 0;
  void Recalculate() override { ++recalculated; }

  static TStdLink* Create(ILinkOwner* owner) { return new TestStep(owner); }
};

// A recipe window's view that does nothing and stands unscrolled; test views override what they
// watch.
class QuietView : public IMDIChildView {
 public:
  void LinkCreated(TStdLink&) override {}
  std::int32_t HorzScrollPosition() const override { return 0; }
  std::int32_t VertScrollPosition() const override { return 0; }
  void ChainAreaChanged() override {}
  void StateChanged() override {}
  void Repaint() override {}
  void SetCloseTimer(bool) override {}
  void PostClose() override {}
  void TakeFocus() override {}
  void ClearActiveControl() override {}
};

// The main window as a recipe window sees it, recording what it is asked in one list.
class FakeRecipeHost final : public IRecipeHost {
 public:
  bool SaveChild(bool KeepName, TMDIChild* Window) override {
    calls.push_back(std::string("SaveChild ") + (KeepName ? "keep" : "ask"));
    if (saveSucceeds && Window != nullptr)
      Window->SetModified(false);
    return saveSucceeds;
  }
  bool StopRecipe(TMDIChild&) override {
    calls.push_back("StopRecipe");
    return stopSent;
  }
  void ElementDescriptionClick() override { calls.push_back("ElementDescriptionClick"); }
  void EditElementClick(TMDIChild&) override { calls.push_back("EditElementClick"); }
  void FilePropertiesClick() override { calls.push_back("FilePropertiesClick"); }
  void ShowMessageText(const std::string& text) override { messages.push_back(text); }
  IWorkbook* OpenExcelLink() override { return workbook; }

  IWorkbook* workbook = nullptr;  // the spreadsheet link's; none: no link
  bool saveSucceeds = true;
  bool stopSent = true;
  std::vector<std::string> calls;
  std::vector<std::string> messages;
};

// A program with an objects tree, the element types (with "Test step"), default settings, a
// scripted prompter, a recording main window, scripted recipe dialogs, a command engine for its
// recipe windows and its own program folder; the chain measures of a 1920 x 1200 screen.
class RecipeWindowTest : public testing::Test {
 protected:
  RecipeWindowTest() {
    Options = TOptions{};
    SharedUtils::LinkTypeList.Clear();
    WFLink::Initialization();
    DeviceLinks::Initialization();
    OutLink::Initialization();
    SharedUtils::LinkTypeList.Add("Test step", TestStep::Create);
    savedLayout_ = SharedUtils::ChainLayout;
    savedUnit_ = SharedUtils::ScreenWidthUnit;
    SharedUtils::InitScreenMetrics(1920, 1200);
  }
  ~RecipeWindowTest() override {
    window.reset();
    SharedUtils::ChainLayout = savedLayout_;
    SharedUtils::ScreenWidthUnit = savedUnit_;
    SharedUtils::LinkTypeList.Clear();
    Options = TOptions{};
  }

  // What the fixture's recipe windows are handed.
  TRecipeWindowContext Context() { return {host, tree, &net, dialogs}; }

  // A created recipe window (FormCreate has run).
  TMDIChild& NewWindow(IMDIChildView* view = nullptr) {
    window = std::make_unique<TMDIChild>(Context(), view);
    window->FormCreate();
    window->Shown.Caption = "noname1.vorn";
    return *window;
  }

  TRectifier& AddRectifier(std::uint16_t number, bool connected = true) {
    auto item = std::make_unique<TRectifier>();
    item->Number = number;
    TRectifier& rectifier = *item;
    tree.AddChild(tree.RectifiersNode(), "r", std::move(item));
    rectifier.SetConnected(connected);
    return rectifier;
  }

  TElectrolyte& AddElectrolyte(std::uint16_t number, const std::string& name) {
    auto item = std::make_unique<TElectrolyte>();
    item->Number = number;
    item->Name = name;
    TElectrolyte& electrolyte = *item;
    tree.AddChild(tree.ElectrolytesNode(), "e", std::move(item));
    return electrolyte;
  }

  // Appends a test step of the given seconds and charges (Qc, Qa; Q = Qc - Qa).
  TestStep& AddStep(double seconds, double qc = 0, double qa = 0) {
    auto* step = static_cast<TestStep*>(window->Recipe().AddLink("Test step", nullptr));
    step->Duration = static_cast<std::int64_t>(seconds * 1e6);
    step->Charge = {true, qa, qc, qc - qa};
    return *step;
  }

  TempProgramFolder folder;
  ScriptedPrompter prompter;
  FakeRecipeHost host;
  ScriptedRecipeDialogs dialogs;
  TObjectsTree tree;
  TNetForm net;
  std::unique_ptr<TMDIChild> window;

 private:
  TChainLayout savedLayout_;
  std::int32_t savedUnit_ = 0;
};

// Loops by 1-based positions.
inline void SetLoop(TMDIChild& window, std::uint16_t end, std::uint16_t target,
                    std::int32_t count) {
  window.LinkAt(end)->LoopTarget = window.LinkAt(target);
  window.LinkAt(end)->LoopCount = count;
}
