#pragma once

#include <QMainWindow>
#include <QPointer>
#include <QStringList>
#include <map>
#include <optional>
#include <string>

#include "app/kestrum_form.h"
#include "app/kestrum_frame.h"
#include "app/ui/activity_gauge.h"
#include "app/ui/item_dialogs.h"
#include "app/ui/tree_images.h"
#include "recipe/ui/recipe_dialog_windows.h"

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QPlainTextEdit;
class QProgressBar;
class QSplitter;
class QTimer;
class QToolBar;
class MDIChildWindow;
class SimuDlgWindow;
class ObjectsTreeView;
class TNetForm;

// The main window: menus, tool bar with the activity and progress gauges, the objects panel
// (objects tree over the log memo) beside the recipe area, and the status bar. It owns the main
// window's logic (TKestrumForm), forwards its events to it and shows what the logic sets; the
// command engine and the context it is handed go to the logic, with the window's own item and
// recipe dialogs where the context names none. Created once by the main block, after the
// engine; main thread only.
class KestrumFormWindow final : public QMainWindow,
                                private IKestrumFrame,
                                private TRectifierParamsDlg::IActions {
  Q_OBJECT

 public:
  // Builds the window and runs the logic's FormCreate; the window is not shown yet.
  explicit KestrumFormWindow(TNetForm& net, const TKestrumFormContext& context = {},
                             std::optional<std::string> commandLineFile = std::nullopt);
  ~KestrumFormWindow() override;

  TKestrumForm& Form() { return form_; }
  // The item and rectifier dialogs the window made.
  ItemDialogs& Dialogs() { return itemDialogs_; }
  RecipeDialogWindows& RecipeDialogs() { return recipeDialogs_; }

  // A new instance asked for the running one: out of the task bar and to the front.
  void ComeForward();
  // The system ends the program (SIGTERM, SIGINT): no more polls, then closed as File|Exit does;
  // when a recipe window will not close, the settings and lists are saved and the window closes
  // all the same.
  void EndSession();

  // A new recipe window in the recipe area, created (FormCreate has run) and shown; the logic
  // lists it among its recipe windows until it goes.
  MDIChildWindow& AddRecipeWindow();
  // Opens a recipe file (CP1252 name) as File|Open does once the file is chosen.
  void OpenRecipeFile(const std::string& fileName) { form_.OpenDocument(fileName); }

  // Controls by their names, for the program's other windows and for tests.
  QMenu* Menu(const char* name) const;
  QAction* MenuItem(TMainMenuItem item) const { return items_.at(item); }
  // The action of the critical action list.
  QAction* Action(TCriticalAction action) const { return actions_.at(action); }
  QWidget* DevicesPanel() const { return devicesPanel_; }
  QSplitter* DevicesSplitter() const { return devicesSplitter_; }
  ObjectsTreeView* TreeView() const { return treeView_; }
  // The log below the tree, made when first asked for.
  QPlainTextEdit* LogMemo();
  QMdiArea* MdiArea() const { return mdiArea_; }
  QTimer* TaskTimer() const { return taskTimer_; }
  QTimer* SimulatorTimer() const { return simulatorTimer_; }
  // The Edit and Reference menus' items and the edit actions.
  QAction* EditItem(TEditItem item) const { return editItems_.at(item); }
  // The simulator's dialog, made now when it was not yet.
  SimuDlgWindow* SimuDlg();
  QProgressBar* ProgressGauge() const { return progressGauge_; }
  QProgressBar* ActivityBar() const { return activityGauge_; }
  QToolBar* SpeedPanel() const { return speedPanel_; }
  // The recipe window whose logic is child; nullptr for none.
  MDIChildWindow* RecipeWindowOf(const TMDIChild& child) const;
  // The objects tree's popup menus.
  QMenu* TreePopup(TTreePopupMenu menu) const {
    return menu == TTreePopupMenu::RootPopupMenu ? rootPopupMenu_ : treeChildPopupMenu_;
  }

 signals:
  // The window has closed, its settings and lists saved (File|Exit, its close box, the end of the
  // program): the program ends with it.
  void Closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildMenus();
  void BuildActions();
  void BuildToolBar();
  void BuildObjectsPanel();
  void BuildStatusBar();
  void ApplyPanelWidth();
  void OnIdle();
  // Sizes and places a new recipe window wholly inside the recipe area, cascading from the one
  // opened before it; a window still where it was placed is kept inside while the area settles,
  // until the main window first appears on the screen (kestrum_form_window_files.cpp).
  void PlaceNewRecipeWindow(QMdiSubWindow& sub);
  void KeepPlacedRecipeWindowsInside();
  // The File menu's items before Exit, the Window menu, the speed-button panel (in
  // kestrum_form_window_files.cpp).
  void BuildFileAndWindowMenus();
  // The Rectifier, Options and Debug menus' items and the tree's popups
  // (kestrum_form_window_menus.cpp).
  void BuildRectifierMenu();
  void BuildOptionsMenu();
  void BuildDebugMenu();
  void BuildTreePopups();
  // The Edit and Reference menus, Run|Simulate, the edit buttons of the tool bar and the
  // simulator's timer and dialog (kestrum_form_window_edit.cpp).
  void BuildEditMenu(QMenu* edit);
  void BuildReferenceMenu(QMenu* reference);
  void BuildSimulator(QMenu* run);
  void BuildEditButtons();
  // An item of menu named name that runs command (nullptr: none), before the item before
  // (nullptr: at the end).
  QAction* AddMenuItem(QMenu* menu, const char* name, const QString& caption,
                       void (TKestrumForm::*command)(), QAction* before = nullptr);

  // IKestrumFrame
  void SetCaption(const std::string& caption) override;
  void InstallCursors() override;
  void SetUpTreeImages() override;
  void SetStatusText(int panel, const std::string& text) override;
  std::string StatusText(int panel) const override;
  void SetLogLines(const std::vector<std::string>& lines) override;
  void SetLogVisible(bool visible) override;
  void AddMemoLine(const std::string& line) override;
  void ClearMemo() override;
  bool DevicesPanelVisible() const override;
  void SetDevicesPanelVisible(bool visible) override;
  int DevicesPanelWidth() const override;
  void SetDevicesPanelWidth(int width) override;
  bool TaskTimerEnabled() const override;
  void SetTaskTimerEnabled(bool enabled) override;
  void SetTaskTimerInterval(int ms) override;
  int ActivityGauge() const override;
  void SetActivityGauge(int position) override;
  void ShowProgress(int maximum) override;
  void HideProgress() override;
  void StepProgress() override;
  void RepaintStatusBar() override;
  void SetScreenCursorBusy(bool busy) override;
  void SetWindowCursorBusy(bool busy) override;
  TTreeNode* SelectedNode() const override;
  void ExpandNode(TTreeNode* node) override;
  bool MenuItemEnabled(TMainMenuItem item) const override;
  void SetMenuItemEnabled(TMainMenuItem item, bool enabled) override;
  bool MenuItemChecked(TMainMenuItem item) const override;
  void SetMenuItemChecked(TMainMenuItem item, bool checked) override;
  void SetMenuItemCaption(TMainMenuItem item, const std::string& caption) override;
  bool MenuItemVisible(TMainMenuItem item) const override;
  void SetMenuItemVisible(TMainMenuItem item, bool visible) override;
  bool ActionEnabled(TCriticalAction action) const override;
  void SetActionEnabled(TCriticalAction action, bool enabled) override;
  bool ActionVisible(TCriticalAction action) const override;
  void SetActionVisible(TCriticalAction action, bool visible) override;
  std::string ActionHint(TCriticalAction action) const override;
  void SetActionHint(TCriticalAction action, const std::string& hint) override;
  void SelectNode(TTreeNode* node) override;
  void PopupTreeMenu(TTreePopupMenu menu, int x, int y) override;
  bool EditItemEnabled(TEditItem item) const override;
  void SetEditItemEnabled(TEditItem item, bool enabled) override;
  void SetEditItemCaption(TEditItem item, const std::string& caption) override;
  bool SimulatorTimerEnabled() const override;
  void SetSimulatorTimerEnabled(bool enabled) override;
  int SimulatorTimerInterval() const override;
  void SetSimulatorTimerInterval(int ms) override;
  void ExecuteSimuDlg() override;
  void AddLinkTypeItem(int index, const std::string& name) override;
  void EnableMainUI(bool enable) override;
  int ScreenWidth() const override;
  int ScreenHeight() const override;
  void Close() override;
  TMDIChild& CreateRecipeWindow() override;
  void DestroyRecipeWindow(TMDIChild& window) override;
  bool CloseRecipeWindow(TMDIChild& window) override;
  void ShowRecipeWindow(TMDIChild& window) override;
  void TileRecipeWindows() override;
  void CascadeRecipeWindows() override;
  void ArrangeRecipeIcons() override;
  bool SpeedPanelVisible() const override;
  void SetSpeedPanelVisible(bool visible) override;

  // TRectifierParamsDlg::IActions: the parameters dialog runs the window's actions.
  void ConnectCmd() override;
  void UploadFlashData() override;
  void DownloadFlashData() override;

  TreeImageList images_;
  std::map<TMainMenuItem, QAction*> items_;
  std::map<TCriticalAction, QAction*> actions_;
  std::map<TEditItem, QAction*> editItems_;
  QMenu* addMenu_ = nullptr;
  QAction* print_ = nullptr;  // File|Print
  QAction* printerSetup_ = nullptr;
  QMenu* rootPopupMenu_ = nullptr;
  QMenu* treeChildPopupMenu_ = nullptr;
  QToolBar* toolBar_ = nullptr;
  QToolBar* speedPanel_ = nullptr;
  QProgressBar* progressGauge_ = nullptr;
  ::ActivityGauge* activityGauge_ = nullptr;  // the class, not the frame's ActivityGauge()
  QSplitter* devicesSplitter_ = nullptr;
  QWidget* devicesPanel_ = nullptr;
  ObjectsTreeView* treeView_ = nullptr;
  QPlainTextEdit* memo_ = nullptr;
  // The log's lines while it is not made yet.
  QStringList logLines_;
  QMdiArea* mdiArea_ = nullptr;
  QLabel* statusPanels_[2] = {nullptr, nullptr};
  QTimer* taskTimer_ = nullptr;
  QTimer* simulatorTimer_ = nullptr;
  QPointer<SimuDlgWindow> simuDlg_;
  int devicesWidth_ = 200;  // as the user left it; kept while the panel is hidden
  bool startUpQueued_ = false;
  // The main window has appeared on the screen: the recipe area has settled, and from now on
  // changes size only as the user makes it.
  bool recipeAreaSettled_ = false;
  bool closed_ = false;
  bool screenCursorBusy_ = false;

  // Before the logic, which is handed them.
  ItemDialogs itemDialogs_;
  RecipeDialogWindows recipeDialogs_;
  TKestrumForm form_;
};
