/*
 * Stands in for the main window in the app tests. Each IKestrumFrame call from TKestrumForm is
 * either stored in a public field a test reads back, recorded as a text line in the shared call
 * list, or both. ItemName supplies the menu-item names those lines use. Recipe windows are real
 * TMDIChild objects built from the form's context, so SetForm must come before CreateRecipeWindow.
 * The failure flags make SetActivityGauge, ExpandNode and CreateRecipeWindow throw.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/kestrum_form.h"
#include "app/kestrum_frame.h"
#include "link/objects_tree.h"
#include "recipe/mdi_child.h"

// Text for a menu item in recorded lines. A value outside the listed cases falls through the
// switch and yields "?".
inline const char* ItemName(TMainMenuItem item) {
  switch (item) {
    case TMainMenuItem::AutoStartSampler:
      return "AutoStartSampler";
    case TMainMenuItem::AutoStartQPT:
      return "AutoStartQPT";
    case TMainMenuItem::WebPage:
      return "WebPage";
    case TMainMenuItem::ViewObjects:
      return "ViewObjects";
    case TMainMenuItem::ViewLog:
      return "ViewLog";
    case TMainMenuItem::SaveCmd:
      return "SaveCmd";
    case TMainMenuItem::SaveAs:
      return "SaveAs";
    case TMainMenuItem::CloseRecipe:
      return "CloseRecipe";
    case TMainMenuItem::FileProperties:
      return "FileProperties";
    case TMainMenuItem::PMFProcessSetup:
      return "PMFProcessSetup";
    case TMainMenuItem::InformationWindow:
      return "InformationWindow";
    case TMainMenuItem::ShowToolbar:
      return "ShowToolbar";
    case TMainMenuItem::PopUpDisconnect:
      return "PopUpDisconnect";
    case TMainMenuItem::PopUpDefault:
      return "PopUpDefault";
    case TMainMenuItem::PopUpRenumber:
      return "PopUpRenumber";
    case TMainMenuItem::PopUpFiles:
      return "PopUpFiles";
    case TMainMenuItem::DualAnode:
      return "DualAnode";
    case TMainMenuItem::ExcelLink:
      return "ExcelLink";
    case TMainMenuItem::DebugMenu:
      return "DebugMenu";
  }
  return "?";
}

// A main window without widgets: keeps what the logic sets and records the calls in order, in
// one list a test may share with its other fakes (the memo's lines, the progress gauge's steps,
// the status texts, the actions' states and the menu items' visibility are kept apart). A few calls
// fail on request, as a window that cannot would. Recipe windows it makes (logic only) it owns and
// lists with the form it is given (SetForm), and frees with DestroyRecipeWindows before that form
// goes.
class FakeFrame final : public IKestrumFrame {
 public:
  // Only a reference is kept, so the list must outlive the frame.
  explicit FakeFrame(std::vector<std::string>& calls) : calls_(calls) {}

  void SetForm(TKestrumForm& form) { form_ = &form; }
  void DestroyRecipeWindows() {
    // Always takes the last window. DestroyRecipeWindow erases it from recipeWindows, which is
    // what lets the loop end.
    while (!recipeWindows.empty())
      DestroyRecipeWindow(*recipeWindows.back());
  }

  void SetCaption(const std::string& caption) override { Record("SetCaption " + caption); }
  void InstallCursors() override { Record("InstallCursors"); }
  void SetUpTreeImages() override { Record("SetUpTreeImages"); }
  void SetStatusText(int panel, const std::string& text) override {
    status[panel] = text;
    // Captures the gauge and task timer at the moment of writing. For example, panel 2 set to
    // Ready with gauge 0 and the timer off gives "2 Ready at 0 off".
    statusWrites.push_back(std::to_string(panel) + " " + text + " at " + std::to_string(activity) +
                           (timerEnabled ? " on" : " off"));
  }
  std::string StatusText(int panel) const override {
    // An unset panel reads as empty without adding an entry to the map.
    return status.count(panel) ? status.at(panel) : "";
  }
  void SetLogLines(const std::vector<std::string>& lines) override {
    logLines = lines;
    Record("SetLogLines " + std::to_string(lines.size()));
  }
  void SetLogVisible(bool visible) override { logVisible = visible; }
  void AddMemoLine(const std::string& line) override { memoLines.push_back(line); }
  void ClearMemo() override {
    // Cleared lines are kept, so a test can still see what the memo showed before the clear.
    clearedMemoLines.insert(clearedMemoLines.end(), memoLines.begin(), memoLines.end());
    memoLines.clear();
  }
  bool DevicesPanelVisible() const override { return panelVisible; }
  void SetDevicesPanelVisible(bool visible) override {
    panelVisible = visible;
    Record("SetDevicesPanelVisible " + std::to_string(visible));
  }
  int DevicesPanelWidth() const override { return panelWidth; }
  void SetDevicesPanelWidth(int width) override {
    panelWidth = width;
    Record("SetDevicesPanelWidth " + std::to_string(width));
  }
  bool TaskTimerEnabled() const override { return timerEnabled; }
  void SetTaskTimerEnabled(bool enabled) override {
    timerEnabled = enabled;
    Record("SetTaskTimerEnabled " + std::to_string(enabled));
  }
  void SetTaskTimerInterval(int ms) override {
    timerInterval = ms;
    Record("SetTaskTimerInterval " + std::to_string(ms));
  }
  // State is kept as the set of exceptions, so an item absent from the set counts as enabled. The
  // same holds for the hidden, disabled-action and hidden-action sets.
  bool MenuItemEnabled(TMainMenuItem item) const override { return !disabled.count(item); }
  void SetMenuItemEnabled(TMainMenuItem item, bool enabled) override {
    if (enabled)
      disabled.erase(item);
    else
      disabled.insert(item);
    // Enabling and disabling are both recorded in the call list. Checking and visibility changes
    // are only stored.
    Record(std::string("SetMenuItemEnabled ") + ItemName(item) + " " + std::to_string(enabled));
  }
  bool MenuItemChecked(TMainMenuItem item) const override { return checked.count(item); }
  void SetMenuItemChecked(TMainMenuItem item, bool check) override {
    if (check)
      checked.insert(item);
    else
      checked.erase(item);
  }
  void SetMenuItemCaption(TMainMenuItem item, const std::string& caption) override {
    Record(std::string("SetMenuItemCaption ") + ItemName(item) + " " + caption);
  }
  bool MenuItemVisible(TMainMenuItem item) const override { return !hidden.count(item); }
  void SetMenuItemVisible(TMainMenuItem item, bool visible) override {
    if (visible)
      hidden.erase(item);
    else
      hidden.insert(item);
  }
  bool ActionEnabled(TCriticalAction action) const override {
    return !disabledActions.count(action);
  }
  void SetActionEnabled(TCriticalAction action, bool enabled) override {
    if (enabled)
      disabledActions.erase(action);
    else
      disabledActions.insert(action);
  }
  bool ActionVisible(TCriticalAction action) const override { return !hiddenActions.count(action); }
  void SetActionVisible(TCriticalAction action, bool visible) override {
    if (visible)
      hiddenActions.erase(action);
    else
      hiddenActions.insert(action);
  }
  std::string ActionHint(TCriticalAction action) const override {
    return hints.count(action) ? hints.at(action) : "";
  }
  void SetActionHint(TCriticalAction action, const std::string& hint) override {
    hints[action] = hint;
  }
  bool EditItemEnabled(TEditItem item) const override { return !disabledEditItems.count(item); }
  void SetEditItemEnabled(TEditItem item, bool enabled) override {
    if (enabled)
      disabledEditItems.erase(item);
    else
      disabledEditItems.insert(item);
  }
  void SetEditItemCaption(TEditItem item, const std::string& caption) override {
    editCaptions[item] = caption;
  }
  bool SimulatorTimerEnabled() const override { return simulatorEnabled; }
  void SetSimulatorTimerEnabled(bool enabled) override {
    simulatorEnabled = enabled;
    Record("SetSimulatorTimerEnabled " + std::to_string(enabled));
  }
  int SimulatorTimerInterval() const override { return simulatorInterval; }
  void SetSimulatorTimerInterval(int ms) override { simulatorInterval = ms; }
  // Runs simuDlg while "shown" (none: it closes at once).
  void ExecuteSimuDlg() override {
    Record("ExecuteSimuDlg");
    // The callback runs synchronously inside the "modal" call, so a test can act while the form
    // waits on the dialog.
    if (simuDlg)
      simuDlg();
  }
  void AddLinkTypeItem(int index, const std::string& name) override {
    Record("AddLinkTypeItem " + std::to_string(index) + " " + name);
  }
  void EnableMainUI(bool enable) override {
    mainUIEnabled = enable;
    Record("EnableMainUI " + std::to_string(enable));
  }
  int ActivityGauge() const override { return activity; }
  void SetActivityGauge(int position) override {
    // Throws before storing, so the gauge keeps its previous position.
    if (activityFails)
      throw std::runtime_error("no gauge");
    activity = position;
  }
  void ShowProgress(int maximum) override {
    progressVisible = true;
    progressMaximum = maximum;
    Record("ShowProgress " + std::to_string(maximum));
  }
  void HideProgress() override {
    progressVisible = false;
    Record("HideProgress");
  }
  void StepProgress() override {
    // Steps count only while progress is shown. A step after HideProgress is dropped.
    if (progressVisible)
      ++progressSteps;
  }
  void RepaintStatusBar() override { Record("RepaintStatusBar"); }
  void SetScreenCursorBusy(bool busy) override {
    screenBusy = busy;
    Record("SetScreenCursorBusy " + std::to_string(busy));
  }
  void SetWindowCursorBusy(bool busy) override {
    windowBusy = busy;
    Record("SetWindowCursorBusy " + std::to_string(busy));
  }
  TTreeNode* SelectedNode() const override { return selected; }
  void ExpandNode(TTreeNode* node) override {
    Record("ExpandNode " + (node ? node->Text() : std::string("-")));
    // The expansion is recorded before the failure, so a failed expansion still appears in the
    // call list.
    if (expandFails)
      throw std::runtime_error("no tree");
  }
  void SelectNode(TTreeNode* node) override { selected = node; }
  void PopupTreeMenu(TTreePopupMenu menu, int x, int y) override {
    Record(std::string(menu == TTreePopupMenu::RootPopupMenu ? "RootPopupMenu"
                                                             : "TreeChildPopupMenu") +
           " at " + std::to_string(x) + "," + std::to_string(y));
  }
  // A fixed 1280 by 1024 screen, so window placement worked out from it is repeatable.
  int ScreenWidth() const override { return 1280; }
  int ScreenHeight() const override { return 1024; }
  void Close() override { Record("Close"); }
  TMDIChild& CreateRecipeWindow() override {
    Record("CreateRecipeWindow");
    // Fails after recording but before making anything, so a failed open leaves recipeWindows and
    // the form unchanged.
    if (openFails)
      throw std::runtime_error("no window");
    if (form_ == nullptr)
      throw std::logic_error("the fake frame has no form");
    recipeWindows.push_back(std::make_unique<TMDIChild>(form_->RecipeWindowContext()));
    TMDIChild& window = *recipeWindows.back();
    // The window is created, registered with the form, then made active, in the order a real
    // window would be.
    window.FormCreate();
    form_->AddMDIChild(window);
    form_->SetActiveChild(&window);
    return window;
  }
  void DestroyRecipeWindow(TMDIChild& window) override {
    // Destruction skips the close query. The caption is appended only when the window has one.
    Record("DestroyRecipeWindow" +
           (window.Shown.Caption.empty() ? std::string() : " " + window.Shown.Caption));
    Free(window);
  }
  bool CloseRecipeWindow(TMDIChild& window) override {
    Record("CloseRecipeWindow " + window.Shown.Caption);
    // A refused close query returns false and leaves the window listed and alive. Otherwise it is
    // closed, destroyed and freed.
    if (!window.FormCloseQuery())
      return false;
    window.FormClose();
    window.FormDestroy();
    Free(window);
    return true;
  }
  void ShowRecipeWindow(TMDIChild& window) override {
    Record("ShowRecipeWindow " + window.Shown.Caption);
    // Showing only activates the window. Without a form it is merely recorded.
    if (form_ != nullptr)
      form_->SetActiveChild(&window);
  }
  void TileRecipeWindows() override { Record("TileRecipeWindows"); }
  void CascadeRecipeWindows() override { Record("CascadeRecipeWindows"); }
  void ArrangeRecipeIcons() override { Record("ArrangeRecipeIcons"); }
  bool SpeedPanelVisible() const override { return speedPanelVisible; }
  void SetSpeedPanelVisible(bool visible) override {
    speedPanelVisible = visible;
    Record("SetSpeedPanelVisible " + std::to_string(visible));
  }

  std::map<int, std::string> status;
  // Each status text as set: "panel text at gauge on|off" (the task timer's state).
  std::vector<std::string> statusWrites;
  std::vector<std::string> logLines;
  bool logVisible = false;
  std::vector<std::string> memoLines;
  std::vector<std::string> clearedMemoLines;
  bool panelVisible = true;
  int panelWidth = 0;
  bool timerEnabled = false;
  int timerInterval = 0;
  // As the window starts: Save waits for changes, PMF process setup is never enabled, the
  // hidden Window items are disabled, the Debug menu is hidden.
  std::set<TMainMenuItem> disabled = {TMainMenuItem::SaveCmd, TMainMenuItem::PMFProcessSetup,
                                      TMainMenuItem::InformationWindow, TMainMenuItem::ShowToolbar};
  std::set<TMainMenuItem> hidden = {TMainMenuItem::DebugMenu, TMainMenuItem::InformationWindow,
                                    TMainMenuItem::ShowToolbar};
  std::set<TCriticalAction> disabledActions;
  std::set<TCriticalAction> hiddenActions;
  std::map<TCriticalAction, std::string> hints;
  std::set<TMainMenuItem> checked = {TMainMenuItem::AutoStartQPT, TMainMenuItem::AutoStartSampler,
                                     TMainMenuItem::ShowToolbar};
  bool mainUIEnabled = true;
  int activity = 0;
  bool progressVisible = false;
  int progressMaximum = 0;
  int progressSteps = 0;
  bool screenBusy = false;
  bool windowBusy = false;
  TTreeNode* selected = nullptr;
  std::set<TEditItem> disabledEditItems;
  std::map<TEditItem, std::string> editCaptions;
  bool simulatorEnabled = false;
  // Starts at 1000 ms until the logic sets another interval.
  int simulatorInterval = 1000;
  std::function<void()> simuDlg;
  bool activityFails = false;
  bool expandFails = false;
  bool openFails = false;
  bool speedPanelVisible = true;
  // The recipe windows made, in order.
  std::vector<std::unique_ptr<TMDIChild>> recipeWindows;

 private:
  void Record(const std::string& call) { calls_.push_back(call); }
  void Free(TMDIChild& window) {
    // The window is removed from the form before its owner is erased, so the form never keeps a
    // pointer to a freed window.
    if (form_ != nullptr)
      form_->RemoveMDIChild(window);
    std::erase_if(recipeWindows, [&](const auto& made) { return made.get() == &window; });
  }
  std::vector<std::string>& calls_;
  // Null until SetForm. CreateRecipeWindow refuses to run without it, and Free then only drops the
  // window.
  TKestrumForm* form_ = nullptr;
};
