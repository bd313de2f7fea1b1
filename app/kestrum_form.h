#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/critical_actions.h"
#include "app/info_form.h"
#include "app/kestrum_frame.h"
#include "app/link_holders.h"
#include "app/main_dialogs.h"
#include "app/menu_rules.h"
#include "app/object_lists.h"
#include "app/options_dialog.h"
#include "app/program_parts.h"
#include "app/rectifier_dialogs.h"
#include "app/simu_dlg.h"
#include "link/connect_actions.h"
#include "link/net_listener.h"
#include "link/objects_tree.h"
#include "link/properties_dialog.h"
#include "recipe/recipe_host.h"

class IRecipeDialogs;
class ISpreadsheetApplication;
class ISpreadsheetWorkbook;
class IWaveformDesigner;
class TMDIChild;
class TNetForm;
class TRectifier;
class TStdLink;
class TStopRectDialog;
struct TRecipeWindowContext;

// The product's name: the main window's caption and the caption of the program's own boxes.
inline constexpr char ProductName[] = "Kestrum";

// What the main window's logic is handed besides its frame and engine, not owned; whatever is
// left out does nothing (see each interface's defaults).
struct TKestrumFormContext {
  // The objects tree's list files and the port sections of configs.cfg.
  IObjectLists* ObjectLists = nullptr;
  // The program's other parts: sibling programs, plug-in libraries, the firmware flash.
  IProgramParts* Parts = nullptr;
  // The objects tree's item dialogs, which the item commands hand to the items.
  TItemDialogs ItemDialogs;
  // The dialogs recipe windows and their elements open; the main window's immediate-output
  // command uses the same output dialog.
  IRecipeDialogs* RecipeDialogs = nullptr;
  // The waveform designer the main window's own recipe dialogs open (none: Edit opens nothing).
  IWaveformDesigner* WaveformDesigner = nullptr;
  // The rectifier dialogs: the reported block's exchanges, flash data, IR compensation, line test.
  IRectifierDialogs* RectifierDialogs = nullptr;
  // The "Rectifier action" box asked when the window of a running recipe closes (none: the
  // prompter asks); the window's own recipe dialogs show it.
  TStopRectDialog* StopRectDialog = nullptr;
  // The windows and dialogs the main window's menus open.
  IMainDialogs* MainDialogs = nullptr;
  // The spreadsheet application sampled values go to (none: the link never opens).
  ISpreadsheetApplication* Spreadsheet = nullptr;
};

// A panel of the main window's status bar.
class TStatusPanel {
 public:
  TStatusPanel() = default;
  TStatusPanel(IKestrumFrame& frame, int index) : frame_(&frame), index_(index) {}
  int Index() const { return index_; }
  std::string Text() const { return frame_ ? frame_->StatusText(index_) : std::string(); }
  void SetText(const std::string& text) {
    if (frame_)
      frame_->SetStatusText(index_, text);
  }

 private:
  IKestrumFrame* frame_ = nullptr;
  int index_ = -1;
};

// The main window's logic: its start-up, the deferred start-up at the first idle moment, the
// settings file, the objects tree it owns, the list of its recipe windows with their saves, and
// saving everything when it closes. It talks to the rectifiers through the command engine it is
// handed, and listens to that engine's sends: its task timer is off while a line goes out, the
// progress gauge steps with each line, and stale replies show in the message memo. Everything
// else it calls is handed in at construction (TKestrumFormContext); it hands itself, its tree,
// its engine and the recipe dialogs to each recipe window (RecipeWindowContext), and itself as
// what connecting a rectifier does after the handshake (IConnectActions). Its window
// (KestrumFormWindow) owns it and forwards the window's events. Main thread only.
class TKestrumForm : public IRecipeHost,
                     public IConnectActions,
                     private INetListener,
                     private IOptionsDialogHost {
 public:
  // The engine and what the context names must outlive the form.
  TKestrumForm(IKestrumFrame& frame, TNetForm& net, const TKestrumFormContext& context = {});
  ~TKestrumForm() override;
  TKestrumForm(const TKestrumForm&) = delete;
  TKestrumForm& operator=(const TKestrumForm&) = delete;

  TObjectsTree& Tree() { return tree_; }
  TNetForm& Net() { return net_; }
  IProgramParts& Parts() { return parts_; }
  TItemDialogs& ItemDialogs() { return itemDialogs_; }
  IRecipeDialogs& RecipeDialogs() { return recipeDialogs_; }
  IRectifierDialogs& RectifierDialogs() { return rectifierDialogs_; }
  // What connecting a rectifier does after its handshake: this window's actions.
  IConnectActions& ConnectActions() { return *this; }
  IMainDialogs& MainDialogs() { return mainDialogs_; }
  // What a new recipe window of this main window is handed.
  TRecipeWindowContext RecipeWindowContext();

  // Window life.
  void FormCreate();
  // The deferred start-up; runs once, from ActionsUpdate.
  void StartUp();
  // A program folder this process cannot write: one box says why, and what will not be kept.
  void TellUnwritableProgramFolder();
  // Runs whenever the program is idle with the main window shown.
  void ActionsUpdate();
  // False keeps the program open.
  bool FormCloseQuery();
  void FormClose();
  void FormDestroy();
  // The window's help requests: CallHelp is cleared, the request goes to the help system.
  bool FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp);

  void PurgeOldLogs();
  void EnableMainUI(bool Enable);

  // configs.cfg.
  bool LoadConfigFile();
  bool SaveConfigFile();
  void ResetAlarmSettings();

  // Menu commands.
  void ExitClick();
  void UpdateViewMenu();
  void ViewObjectsClick();
  void ViewLogClick();

  // The critical action list: its execute event sets Handled while an operation holds the port.
  void CriticalActionListExecute(TCriticalAction action, bool& Handled);
  // Runs an action of the list through its execute event; true when the handler ran.
  bool Execute(TCriticalAction action);

  // The task timer: one tick runs one poll step (TaskTimerAction) with the timer off.
  void TaskTimerTimer();
  void TaskTimerActionExecute();

  // Operating commands on the selected rectifier; each pauses the task timer for its length and
  // does nothing more without a selected rectifier.
  void StopNowActionExecute();
  void LocalOperationActionExecute();
  void SetIdleActionExecute();
  void ZeroOutputActionExecute();
  void SoftResetActionExecute();
  void SetImmediateOutputActionExecute();
  void FlashActionExecute();
  void FlashDataActionExecute();
  // The parameters dialog's rectifier; the upload answers whether the block was read.
  bool UploadFlashDataExecute();
  void DownloadFlashDataExecute();
  // The selected node's rectifier; all rectifiers.
  void ConnectCmdExecute();
  void ConnectAllActionExecute();
  // Does nothing.
  void AntiBurnCmdExecute();

  // Recipe commands on the active recipe window; each pauses the task timer for its length and
  // does nothing more without an active window or without a rectifier bound to it.
  void DownloadCmdExecute();
  void RunCmdExecute();
  void PauseCmdExecute();
  void StopCmdExecute();
  // Stops the run of a recipe window in its rectifier: true when the port was taken and what
  // the window's state needed was sent.
  bool StopCmd(TMDIChild& Window);
  // The download's parts: the ".run" copy beside the program, named by the rectifier's number,
  // and the chain sent into the rectifier.
  bool SaveRunCopy(TMDIChild& Window);
  bool SaveToRectifier(TMDIChild& Window);
  static std::uint16_t RecipeSize(const TStdLink* first);

  // The poll's exchanges for one recipe window.
  void GetInterfaceStatus(TMDIChild& Window);
  void SendPostList(TMDIChild& Window);
  void GetScope(TMDIChild& Window);
  void GetADC(TMDIChild& Window);

  // True and the rectifier when the selected node is one of the Rectifiers branch.
  bool GetSelectedRectifier(TRectifier*& rectifier) const;
  // The number of nodes in the Rectifiers branch.
  int RectifierCount() const;
  // Takes off-line every recipe window that shows this rectifier's recipe: bound to its number, or
  // to a rectifier at the same PC port and net address; the last opened first.
  void ClearDownloadedForRectifier(const TRectifier& rectifier);
  // Writes the recipe file stored in the rectifier back to disk.
  void CreateMDIFromRectifier(TRectifier& rectifier);

  // The recipe windows, in the frame's child order. The window that makes a recipe window adds
  // it, and removes it before it goes; the frame tells which one is active.
  const std::vector<TMDIChild*>& MDIChildren() const { return children_; }
  void AddMDIChild(TMDIChild& child);
  void RemoveMDIChild(TMDIChild& child);
  void SetActiveChild(TMDIChild* child);
  // The active recipe window; false when there is none.
  bool GetActiveChild(TMDIChild*& child) const;

  // Saves Window (nullptr: the active one). A file name without a folder, and with KeepName False
  // one never named (it holds "Noname"), goes to the Save as question. True when it was saved.
  bool SaveChild(bool KeepName, TMDIChild* Window = nullptr) override;
  // The Save as question for Window (nullptr: the active one); True when it was saved.
  bool SaveChildAs(TMDIChild* Window = nullptr);
  // Writes Window to FileName; on success the window carries that name, is not modified and is
  // off-line.
  bool SaveChildToFile(TMDIChild& Window, const std::string& FileName);

  // --- Recipe files and windows: the File and Window menus (kestrum_form_files.cpp)
  // Opens a recipe file (CP1252 name) in a new recipe window: the window, or nullptr once the
  // reason has been shown (a window of that caption is open: error 3; the reader's message). A
  // ".run" copy opens as "Rect~" + its name + RecipeExt, without a folder.
  TMDIChild* OpenDocument(const std::string& FileName);
  // The first recipe window, in MDIChildren's order, captioned exactly Name; nullptr for none.
  TMDIChild* FindChildByFileName(const std::string& Name) const;
  bool IsCaptionInUse(const std::string& Caption) const;
  // A new recipe window named by the lowest free "noname<n>" with the recipe extension.
  void NewRecipeClick();
  // The Open question, starting in RecipeFolder; an obsolete ".exp" file is converted first and
  // its recipe opened.
  void OpenCmdExecute();
  // Where the file questions start: the folder of the recipe file last opened or saved, and
  // before any, the program folder (never the folder the program was started from).
  std::filesystem::path RecipeFolder() const;
  void SaveCmdExecute();
  void SaveAsClick();
  void CloseRecipeClick();
  // Every recipe window is asked to close, each through its own close handling.
  void CloseAllRecipesClick();
  void PMFProcessSetupClick();
  // The File menu opens: its items enabled by the active window and its run state.
  void FileMenuClick();
  // Every recipe window is painted again.
  void RefreshAllChildren() override;
  void TileClick();
  void CascadeClick();
  void ArrangeIconsClick();
  // Shows or hides the speed-button panel; the item's check mark follows.
  void ShowToolbarClick();
  // The recipe windows from the least recently activated to the active one.
  const std::vector<TMDIChild*>& ActivationOrder() const { return activation_; }

  // --- The recipe a rectifier holds, and front-panel requests (kestrum_form_source.cpp)
  // After a rectifier connected: re-opens the recipe it runs on-line, or offers to rebuild its
  // window from the ".run" copy of its last download.
  void CheckRecipeSource(TRectifier& rectifier) override;
  // The reported block is read through the parameters dialog, pointed at the rectifier.
  bool UploadFlashData(TRectifier& rectifier) override;
  // A rectifier's front panel asked for a recipe by name: it is opened from the remote-panel
  // folder, bound to the rectifier and downloaded. Every failure is swallowed; the download's
  // own boxes still appear.
  void LoadRemotePanelRecipe(TRectifier& rectifier);
  // A front-panel request closes recipe windows (one per request) while more are open.
  static constexpr std::size_t MaxRemotePanelWindows = 5;

  // The information window's data; opening a recipe file empties it.
  TInfoForm InfoForm;

  // What the recipe windows ask of the main window.
  bool StopRecipe(TMDIChild& window) override;
  void ElementDescriptionClick() override;
  void EditElementClick(TMDIChild& window) override;
  void FilePropertiesClick() override;
  void ShowMessageText(const std::string& text) override;

  // The objects tree's order: two whole numbers by value, otherwise the texts ordinally.
  static int CompareTreeNodes(const TTreeNode& a, const TTreeNode& b);

  // --- The objects tree's popup menus (kestrum_form_tree.cpp). The commands act on the selected
  // node's object and do nothing for a root or no selection.
  // A mouse button released over the tree at (X, Y) of its area, with the clicked node selected:
  // the right button opens the root popup for a root and the object popup for an object.
  void TreeMouseUp(bool RightButton, int X, int Y);
  // The object popup opens: its items as fit the object.
  void TreeChildPopupMenuPopup();
  // The object's properties dialog with the task timer off (also the tree's double click).
  void PopUpPropertiesClick();
  void PopUpDefaultClick();
  void PopUpRenumberClick();
  void PopUpDisconnectClick();
  // Deletes the object and its node without a question.
  void PopUpDeleteClick();
  void PopUpFilesClick();
  // A new object under the selected root, selected, its properties asked.
  void NewObjectClick();

  // --- The Rectifier, Options and Debug menus and the idle enabling (kestrum_form_menus.cpp).
  // The Rectifier menu opens: its items by the selected rectifier.
  void UpdateRectifierMenu();
  void IRCompActionExecute();
  void DualAnodeClick();
  void SettingsClick();
  void CommunicationClick();
  // Options|Extensions: loads plugin.so from the program folder once per run and adds its
  // element type to the registry and to Edit|Add. The item is shown when the file is there.
  void ExtensionsClick();
  bool PluginPresent() const;
  // --- The Help menu, the small windows and the sibling programs (kestrum_form_help.cpp).
  // Help|Help (F1): the help file's contents.
  void HelpContentsClick();
  // Help|Kestrum on the web: the project's page in the default browser.
  void WebPageClick();
  void AboutClick();
  // Window|Information (F11), also the information window's close box: closes the window when
  // the item is checked, else shows it; the check follows.
  void InformationWindowClick();
  // Opening a recipe file empties the information window.
  void ClearInformation();
  // Options|AutoStart Sampler and AutoStart QPT: each flips its own check.
  void AutoStartSamplerClick();
  void AutoStartQPTClick();
  // Find or start the sibling programs.
  void StartSampler() { parts_.StartSampler(); }
  void StartQPT() { parts_.StartQPT(); }

  // File|Print: the active recipe window at a size the user chooses, on the printer chosen in
  // File|Printer Setup or into a PDF file; an error aborts the job and is shown.
  void PrintClick();
  void PrinterSetupClick();
  // Options|Open Excel link: re-arms the spreadsheet link, tries it, and opens a sample sheet in
  // every recipe window whatever the outcome.
  void ExcelLinkClick();
  // Attaches to the spreadsheet application as LinkMethod allows and finds or adds the workbook
  // whose name holds "Kestrum": that workbook while the link is open, else nullptr. Any failure
  // closes the link for the run, silently, until Options|Open Excel link.
  IWorkbook* OpenExcelLink() override;
  // Ctrl+A: the service password turns the debug view on; shown, it goes off.
  void ShowDebugClick();
  // The debug view: the Debug menu, Flash data and the dialogs' service controls.
  bool DebugView() const { return debugView_; }
  void SetDebugView(bool on);
  void ShowNetFormClick();
  void WizardClick();
  void RS485FoxClick();
  void CreateFileFromRectifierClick();
  void ToggleClick();
  // The edit actions by the active window, on or off (off: all disabled).
  void EnableEditActions(bool On);

  // --- The Edit and Reference menus and the simulator (kestrum_form_edit.cpp). Every command
  // acts on the active recipe window and does nothing without one. The edit actions (Delete, Cut,
  // Copy, Paste, Duplicate, Enumerate, the tool bar's Waveform), an element's own editor and the
  // simulator also do nothing while its recipe runs in its rectifier; Add, Description, Bitmap
  // and Loop work in every run state (an edit takes the window off-line).
  // Edit|Add: an element of the registry's entry at typeIndex, added by its name.
  void AddLinkTypeClick(int typeIndex);
  // An element of the named type (cut to 255 characters); an unregistered name adds nothing.
  void AddLinkNamed(const std::string& name);
  // The tool bar's Waveform (Ctrl+W), an edit action: an element of the type "Waveform".
  void AddWaveformCmdExecute();
  // The Edit menu opens: its items by the selection.
  void UpdateEditMenu();
  // The first selected element's own editor, for the active window.
  void EditElementClick();
  void ElementBitmapClick();
  void EnumerateClick();
  void LoopClick();
  void DeleteCmdExecute();
  void CutCmdExecute();
  void CopyCmdExecute();
  void PasteCmdExecute();
  void DuplicateCmdExecute();
  // Edit|Copy to Clipboard: disabled, does nothing.
  void CopyToClipboardClick() {}
  // The Reference menu opens: Electrode and Voc by the bound rectifier, which is asked for its
  // open-circuit voltage.
  void UpdateReferenceMenu();
  void ReferenceElectrodeClick();
  void OhmicDropCompensationClick();
  void ReferenceVocClick();
  // Run|Simulate: the walk through the active window's chain, with its dialog shown modally.
  void SimulateClick();
  // One step of the walk, on the active window.
  void SimulatorTimerTimer();
  // The walk stops: its timer off, its dialog closed.
  void StopSimulator();
  TSimuDlg& SimuDlg() { return simuDlg_; }
  // The edit commands' holders.
  TLinkHolders& Holders() { return holders_; }
  // The open-circuit voltage read when the Reference menu last opened with a rectifier ready.
  double LastVoc = 0;

  bool StartUpPending = false;
  bool ExcelLinkEnabled = true;
  bool ExcelLinkOpen = false;
  ISpreadsheetWorkbook* ExcelWorkbook = nullptr;
  std::uint32_t ExcelLCID = 0;
  void* PluginHandle = nullptr;  // the loaded plug-in library
  TTreeNode* RectifiersNode = nullptr;
  TTreeNode* DevicesNode = nullptr;
  TTreeNode* ElectrolytesNode = nullptr;
  TStatusPanel MessagePanel;
  TStatusPanel TaskPanel;  // the poll's current task
  std::uint8_t PollIndex = 0;
  // The recipe file named on the command line, opened by the deferred start-up (a name relative
  // to the folder the program was started in is opened with that folder).
  std::optional<std::string> CommandLineFile;
  std::filesystem::path HelpFile;

 private:
  // INetListener
  void SendStarting() override;
  void SendFinished() override;
  void RequestWritten() override;
  void StaleRepliesShown(const std::vector<std::string>& lines) override;
  void StaleRepliesDismissed() override;
  // IOptionsDialogHost
  void SetTaskTimerInterval(int ms) override;

  // The selected node's object; nullptr for a root or no selection.
  TTreeChild* SelectedItem() const;
  // The run and edit actions by the active recipe window, at each idle update.
  void UpdateRunActions();
  // What the enabling rules know of a recipe window (nullptr: none active).
  MenuRules::TActiveWindow WindowState(TMDIChild* window) const;
  // The edit actions are on for window: its recipe is not running in its rectifier.
  bool EditActionsOn(TMDIChild& window) const;
  // The active window when the edit actions are on for it.
  bool EditableChild(TMDIChild*& window) const;

  bool SaveAndRelease(TObjectList list, TTreeNode& root);
  void ReleaseItems(TTreeNode& root);
  bool CloseQueryChildren();
  bool OtherChildHasCaption(const TMDIChild& window, const std::string& caption) const;
  // A chosen path as the CP1252 name a recipe window keeps; a path with other characters is
  // refused in a box of that caption, and none comes back.
  static std::optional<std::string> RecipeFileNameOf(const std::filesystem::path& chosen,
                                                     const std::string& caption);
  // OpenDocument's last steps on a window that has read its file: its name and caption, the
  // information window, the status text, its scroll area, not modified.
  void ShowOpenedDocument(TMDIChild& window, const std::string& fileName);
  // OpenDocument, except that the unmodified window rebuilt from this same ".run" copy is read
  // from it again instead of refused.
  TMDIChild* ReopenDocument(const std::string& FileName);
  void AskReconstructMissing(TRectifier& rectifier, const std::string& source);
  void AskReconstructChanged(TRectifier& rectifier, const std::string& source);
  // The question whether to rebuild; OK opens the ".run" copy of the rectifier's last download
  // in an on-line window.
  void AskReconstruct(TRectifier& rectifier, const std::string& text);
  void OpenReconstructed(const std::string& FileName);
  // A recipe file was opened or saved: its folder is where the next question starts.
  void NoteRecipeFolder(const std::string& fileName);

  IKestrumFrame& frame_;
  TNetForm& net_;
  IObjectLists& lists_;
  IProgramParts& parts_;
  TItemDialogs itemDialogs_;
  IRecipeDialogs& recipeDialogs_;
  IRectifierDialogs& rectifierDialogs_;
  IMainDialogs& mainDialogs_;
  ISpreadsheetApplication& spreadsheet_;
  bool debugView_ = false;
  // The task timer's state before each send that is under way, innermost last.
  std::vector<bool> timerBeforeSend_;
  TObjectsTree tree_;
  std::vector<TMDIChild*> children_;
  std::vector<TMDIChild*> activation_;  // the least recently activated first
  TMDIChild* activeChild_ = nullptr;
  TLinkHolders holders_;
  TSimuDlg simuDlg_;
  std::filesystem::path recipeFolder_;  // empty until a recipe file was opened or saved
};
