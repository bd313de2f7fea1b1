#pragma once

#include <string>
#include <vector>

#include "app/critical_actions.h"

class TMDIChild;
class TTreeNode;

// Menu items of the main window that the logic reads or sets one by one.
enum class TMainMenuItem {
  AutoStartSampler,  // Options|AutoStart Sampler (hidden)
  AutoStartQPT,      // Options|AutoStart QPT (hidden)
  WebPage,           // Help|Kestrum on the web
  ViewObjects,       // View|Objects
  ViewLog,           // View|Log
  // The file and window commands.
  SaveCmd,            // File|Save
  SaveAs,             // File|Save as
  CloseRecipe,        // File|Close
  FileProperties,     // File|Properties
  PMFProcessSetup,    // File|PMF process setup
  InformationWindow,  // Window|Information (hidden)
  ShowToolbar,        // Window|Toolbar (hidden)
  // The objects tree's object popup (TreeChildPopupMenu).
  PopUpDisconnect,
  PopUpDefault,
  PopUpRenumber,
  PopUpFiles,
  DualAnode,  // Rectifier|Dual anode...
  ExcelLink,  // Options|Open Excel link
  DebugMenu,
};

// The Edit and Reference menus' items and the edit actions (bound to the tool bar's buttons
// too), which the logic enables as the active recipe window allows.
enum class TEditItem {
  AddMenu,             // Edit|Add
  EditElement,         // Edit|Edit
  ElementDescription,  // Edit|Description
  ElementBitmap,       // Edit|Bitmap (hidden)
  Enumerate,           // Edit|Enumerate
  Loop,                // Edit|Loop
  DeleteCmd,
  CutCmd,
  CopyCmd,
  PasteCmd,
  DuplicateCmd,
  AddWaveformCmd,
  ReferenceElectrode,  // Reference|Electrode
  ReferenceVoc,        // Reference|Voc
  OhmicDropCompensation,
};

// The objects tree's popup menus.
enum class TTreePopupMenu {
  RootPopupMenu,       // for a root: New, Properties, Help
  TreeChildPopupMenu,  // for an object
};

// What the main window's logic (TKestrumForm) needs of its window: the controls it sets and
// reads. The window implements it; tests use a fake. Main thread only.
class IKestrumFrame {
 public:
  virtual ~IKestrumFrame() = default;

  virtual void SetCaption(const std::string& caption) = 0;
  // The program's cursors (the designer's zoom cursor as cursor 1).
  virtual void InstallCursors() = 0;
  // The objects tree's image list with its overlay marks (images 8, 2 and 10 as overlays 0, 1
  // and 2).
  virtual void SetUpTreeImages() = 0;

  // Status bar panels by index.
  virtual void SetStatusText(int panel, const std::string& text) = 0;
  virtual std::string StatusText(int panel) const = 0;

  // The log memo below the objects tree, which is also the message memo where the command
  // engine lists stale replies (a request line keeps its line end, which the memo does not show).
  virtual void SetLogLines(const std::vector<std::string>& lines) = 0;
  virtual void SetLogVisible(bool visible) = 0;
  virtual void AddMemoLine(const std::string& line) = 0;
  virtual void ClearMemo() = 0;

  // The objects panel with its splitter. The width is the one the user left it at, also while the
  // panel is hidden.
  virtual bool DevicesPanelVisible() const = 0;
  virtual void SetDevicesPanelVisible(bool visible) = 0;
  virtual int DevicesPanelWidth() const = 0;
  virtual void SetDevicesPanelWidth(int width) = 0;

  virtual bool TaskTimerEnabled() const = 0;
  virtual void SetTaskTimerEnabled(bool enabled) = 0;
  virtual void SetTaskTimerInterval(int ms) = 0;

  // The activity gauge, the poll's sign of activity: a position from 0 to 100.
  virtual int ActivityGauge() const = 0;
  virtual void SetActivityGauge(int position) = 0;
  // The progress gauge of a long operation: shown from 0 up to maximum (each line sent steps
  // it), hidden when the operation ends.
  virtual void ShowProgress(int maximum) = 0;
  virtual void HideProgress() = 0;
  // One step on while shown; nothing while hidden.
  virtual void StepProgress() = 0;
  // Paints the status bar at once: a long exchange keeps the event loop from doing it.
  virtual void RepaintStatusBar() = 0;

  // The hourglass over the whole program, or over the main window only.
  virtual void SetScreenCursorBusy(bool busy) = 0;
  virtual void SetWindowCursorBusy(bool busy) = 0;

  // The objects tree's selected node; nullptr for none.
  virtual TTreeNode* SelectedNode() const = 0;
  // Opens a node of the objects tree; its children stay as they are.
  virtual void ExpandNode(TTreeNode* node) = 0;
  // Makes node the objects tree's selected node.
  virtual void SelectNode(TTreeNode* node) = 0;
  // Opens a popup menu of the objects tree at (x, y) of the tree's area; its items run their
  // commands once chosen, after this returns.
  virtual void PopupTreeMenu(TTreePopupMenu menu, int x, int y) = 0;

  virtual bool MenuItemEnabled(TMainMenuItem item) const = 0;
  virtual void SetMenuItemEnabled(TMainMenuItem item, bool enabled) = 0;
  virtual bool MenuItemChecked(TMainMenuItem item) const = 0;
  virtual void SetMenuItemChecked(TMainMenuItem item, bool checked) = 0;
  virtual void SetMenuItemCaption(TMainMenuItem item, const std::string& caption) = 0;
  // A hidden top-level menu leaves the menu bar.
  virtual bool MenuItemVisible(TMainMenuItem item) const = 0;
  virtual void SetMenuItemVisible(TMainMenuItem item, bool visible) = 0;
  // The critical action list's actions. A disabled action runs from no menu, tool button or
  // shortcut; a hidden one shows in no menu.
  virtual bool ActionEnabled(TCriticalAction action) const = 0;
  virtual void SetActionEnabled(TCriticalAction action, bool enabled) = 0;
  virtual bool ActionVisible(TCriticalAction action) const = 0;
  virtual void SetActionVisible(TCriticalAction action, bool visible) = 0;
  virtual std::string ActionHint(TCriticalAction action) const = 0;
  virtual void SetActionHint(TCriticalAction action, const std::string& hint) = 0;
  // The Edit and Reference menus' items and the edit actions. A disabled action runs from no
  // menu, tool button or shortcut.
  virtual bool EditItemEnabled(TEditItem item) const = 0;
  virtual void SetEditItemEnabled(TEditItem item, bool enabled) = 0;
  virtual void SetEditItemCaption(TEditItem item, const std::string& caption) = 0;

  // SimulatorTimer, beside the task timer: each tick is one step of the simulator's walk.
  virtual bool SimulatorTimerEnabled() const = 0;
  virtual void SetSimulatorTimerEnabled(bool enabled) = 0;
  virtual int SimulatorTimerInterval() const = 0;
  virtual void SetSimulatorTimerInterval(int ms) = 0;
  // Shows the simulator's dialog (the logic's SimuDlg) modally; returns when it closes.
  virtual void ExecuteSimuDlg() = 0;

  // Appends an item to Edit|Add for the element type at index of the registry.
  virtual void AddLinkTypeItem(int index, const std::string& name) = 0;

  // Every top-level menu, the tool bars and the objects tree at once.
  virtual void EnableMainUI(bool enable) = 0;

  // The primary screen in pixels.
  virtual int ScreenWidth() const = 0;
  virtual int ScreenHeight() const = 0;

  // Closes the main window as its close box does (the close checks may keep it open).
  virtual void Close() = 0;

  // --- The recipe area: what the file and window commands need of it
  // A new recipe window: created (its FormCreate has run), listed among the logic's recipe
  // windows until it goes, shown and active. Its logic.
  virtual TMDIChild& CreateRecipeWindow() = 0;
  // Frees a recipe window at once, without its close handling.
  virtual void DestroyRecipeWindow(TMDIChild& window) = 0;
  // Closes a recipe window through its own close handling (which may keep it open); true when
  // it closed, and then it has left the logic's list.
  virtual bool CloseRecipeWindow(TMDIChild& window) = 0;
  // Shows a recipe window and gives it the focus, so that it is the active one.
  virtual void ShowRecipeWindow(TMDIChild& window) = 0;
  // Tiles the recipe windows horizontally (one above the other), cascades them, or lines up the
  // minimised ones.
  virtual void TileRecipeWindows() = 0;
  virtual void CascadeRecipeWindows() = 0;
  virtual void ArrangeRecipeIcons() = 0;
  // The speed-button panel of the cool bar.
  virtual bool SpeedPanelVisible() const = 0;
  virtual void SetSpeedPanelVisible(bool visible) = 0;
};
