#include "app/kestrum_form.h"

#include <cerrno>
#include <cstdio>
#include <exception>
#include <filesystem>

#include "app/config_file.h"
#include "app/frame_scopes.h"
#include "app/old_logs.h"
#include "app/product_messages.h"
#include "link/log_list.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/shared_utils.h"
#include "link/tree_child.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/help.h"
#include "platform/line_writer.h"
#include "platform/local_days.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "platform/spreadsheet.h"
#include "recipe/chain_layout.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_dialogs.h"

namespace {

constexpr int MessagePanelIndex = 0;
constexpr int TaskPanelIndex = 1;

// A file named relative to the folder the program was started in, with that folder in front: the
// window then saves where the file was found, whatever the current folder is by then. A name the
// code page cannot hold with its folder stays as given.
std::string WithStartFolder(const std::string& fileName) {
  const std::filesystem::path path(Cp1252::ToUtf8(fileName));
  if (path.empty() || path.is_absolute())
    return fileName;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error)
    return fileName;
  const std::string absoluteName = Cp1252::FromUtf8(absolute.string());
  return Cp1252::ToUtf8(absoluteName) == absolute.string() ? absoluteName : fileName;
}

// What the main window does without a part it was not handed.
IObjectLists& NoObjectLists() {
  static IObjectLists none;
  return none;
}
IProgramParts& NoProgramParts() {
  static IProgramParts none;
  return none;
}
IRecipeDialogs& NoRecipeDialogs() {
  static IRecipeDialogs none;
  return none;
}
IRectifierDialogs& NoRectifierDialogs() {
  static IRectifierDialogs none;
  return none;
}
IMainDialogs& NoMainDialogs() {
  static IMainDialogs none;
  return none;
}

}  // namespace

TKestrumForm::TKestrumForm(IKestrumFrame& frame, TNetForm& net, const TKestrumFormContext& context)
    : frame_(frame),
      net_(net),
      lists_(context.ObjectLists != nullptr ? *context.ObjectLists : NoObjectLists()),
      parts_(context.Parts != nullptr ? *context.Parts : NoProgramParts()),
      itemDialogs_(context.ItemDialogs),
      recipeDialogs_(context.RecipeDialogs != nullptr ? *context.RecipeDialogs : NoRecipeDialogs()),
      rectifierDialogs_(context.RectifierDialogs != nullptr ? *context.RectifierDialogs
                                                            : NoRectifierDialogs()),
      mainDialogs_(context.MainDialogs != nullptr ? *context.MainDialogs : NoMainDialogs()),
      spreadsheet_(context.Spreadsheet != nullptr ? *context.Spreadsheet
                                                  : NoSpreadsheetApplication()),
      simuDlg_(frame) {
  net_.AddListener(*this);
}

TKestrumForm::~TKestrumForm() {
  net_.RemoveListener(*this);
}

TRecipeWindowContext TKestrumForm::RecipeWindowContext() {
  return {*this, tree_, &net_, recipeDialogs_};
}

void TKestrumForm::FormCreate() {
  // The deferred start-up is still to come.
  StartUpPending = true;
  ExcelLinkEnabled = true;
  ExcelLinkOpen = false;

  // Caption and help file.
  frame_.SetCaption(ProductName);
  HelpFile = ProgramFolder::ShippedFile("Kestrum.html");
  Help::SetApplicationHelpFile(HelpFile);

  // The designer's zoom cursor, and the overlay marks of the tree items.
  frame_.InstallCursors();
  frame_.SetUpTreeImages();

  // Status panels; an empty log memo.
  MessagePanel = TStatusPanel(frame_, MessagePanelIndex);
  TaskPanel = TStatusPanel(frame_, TaskPanelIndex);
  frame_.SetLogLines({});

  // Settings, which also size the objects panel and set the poll interval.
  LoadConfigFile();

  // The sibling programs are not started automatically.
  frame_.SetMenuItemEnabled(TMainMenuItem::AutoStartQPT, false);
  frame_.SetMenuItemEnabled(TMainMenuItem::AutoStartSampler, false);

  // One Add item per element type, in registry order.
  const auto& types = SharedUtils::LinkTypeList.Entries();
  for (std::size_t i = 0; i < types.size(); ++i)
    frame_.AddLinkTypeItem(static_cast<int>(i), types[i].name);

  frame_.SetMenuItemCaption(TMainMenuItem::WebPage, std::string(ProductName) + " on the &web");

  // Nothing can be used before the deferred start-up.
  EnableMainUI(false);

  RectifiersNode = tree_.RectifiersNode();
  DevicesNode = tree_.DevicesNode();
  ElectrolytesNode = tree_.ElectrolytesNode();

  PurgeOldLogs();
  PollIndex = 0;

  net_.ResetPortHold();
}

void TKestrumForm::StartUp() {
  EnableMainUI(true);
  StartUpPending = false;

  // The three lists into the tree; electrolytes keep their file order.
  lists_.Load(TObjectList::Rectifiers, *RectifiersNode);
  tree_.SortChildren(RectifiersNode, CompareTreeNodes);
  lists_.Load(TObjectList::Devices, *DevicesNode);
  tree_.SortChildren(DevicesNode, CompareTreeNodes);
  lists_.Load(TObjectList::Electrolytes, *ElectrolytesNode);

  tree_.RepaintNow();
  SharedUtils::InitScreenMetrics(frame_.ScreenWidth(), frame_.ScreenHeight());

  // Polling starts whatever the steps below do, also when one of them fails; then, with polling
  // under way, the user hears of a program folder that cannot be written.
  try {
    const TTaskTimerOnAtEnd enableTimer(frame_);
    if (Options.ConnectAtStartup)
      Execute(TCriticalAction::ConnectAllAction);
    if (frame_.MenuItemChecked(TMainMenuItem::AutoStartQPT) &&
        frame_.MenuItemEnabled(TMainMenuItem::AutoStartQPT))
      parts_.StartQPT();
    if (CommandLineFile)
      OpenDocument(WithStartFolder(*CommandLineFile));
  } catch (...) {
    TellUnwritableProgramFolder();
    throw;
  }
  TellUnwritableProgramFolder();
}

void TKestrumForm::TellUnwritableProgramFolder() {
  const std::filesystem::path folder = ProgramFolder::Get();
  const std::string reason = ProgramFolder::WhyNotWritable(folder);
  if (reason.empty())
    return;
  const std::string text = "The program folder " + Cp1252::FromUtf8(folder.string()) +
                           " cannot be written: " + Cp1252::FromUtf8(reason) +
                           ". Settings, lists and samples will not be kept.";
  ProductMessages::ToStandardError(text);
  ProductMessages::ShowBox(text, MessageIcon::Exclamation);
}

void TKestrumForm::ActionsUpdate() {
  if (StartUpPending)
    StartUp();
  UpdateRunActions();
}

bool TKestrumForm::FormCloseQuery() {
  return CloseQueryChildren();
}

void TKestrumForm::FormClose() {
  // No poll may reach a rectifier that is being saved or freed, nor tick while a box is open.
  frame_.SetTaskTimerEnabled(false);
  StopSimulator();

  // configs.cfg reports its own failure.
  SaveConfigFile();

  // Every list is saved even when one before it failed: a failure costs one file, not all.
  bool allSaved = SaveAndRelease(TObjectList::Rectifiers, *RectifiersNode);
  allSaved = SaveAndRelease(TObjectList::Devices, *DevicesNode) && allSaved;
  allSaved = SaveAndRelease(TObjectList::Electrolytes, *ElectrolytesNode) && allSaved;
  if (!allSaved)
    ProductMessages::ShowBox("Problems saving some of the configuration files");
}

bool TKestrumForm::SaveAndRelease(TObjectList list, TTreeNode& root) {
  bool saved = true;
  try {
    saved = lists_.Save(list, root);
  } catch (const std::exception&) {
    saved = false;
  }
  try {
    ReleaseItems(root);
  } catch (const std::exception&) {
    saved = false;
  }
  return saved;
}

void TKestrumForm::ReleaseItems(TTreeNode& root) {
  // First to last: each item's Delete takes its node out, so the next one moves to the front.
  while (root.Count() > 0) {
    const int before = root.Count();
    TTreeNode* node = root.Item(0);
    if (TTreeChild* item = node->Data())
      item->Delete();
    if (root.Count() == before)
      tree_.Delete(root.Item(0));
  }
}

void TKestrumForm::FormDestroy() {
  // A held element may be of a plug-in's type: it goes while the library is still there.
  holders_.Clear();
  if (PluginHandle != nullptr) {
    parts_.ReleasePlugin(PluginHandle);
    PluginHandle = nullptr;
  }
  const std::filesystem::path file = SharedUtils::LogFolder / "LogStart.txt";
  // Without a logs folder the file would land in whatever folder the program was started from.
  IoStatus status = IoStatus::Failure(ENOENT, "no logs folder");
  if (!SharedUtils::LogFolder.empty()) {
    // The folder is made at start; one that could not be made then is tried again.
    std::error_code made;
    std::filesystem::create_directory(SharedUtils::LogFolder, made);
    status = LineWriter::WriteAll(file, SharedUtils::LogList);
    // A missing folder: why it could not be made is the real reason.
    if (!status && status.code == ENOENT && made)
      status = IoStatus::Failure(made.value(), made.message());
  }
  if (!status)
    std::fprintf(stderr, "%s: cannot save %s: %s\n", ProductName, file.c_str(),
                 status.error.c_str());
}

bool TKestrumForm::FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp) {
  CallHelp = false;
  return Help::Request(HelpFile, command, data);
}

void TKestrumForm::PurgeOldLogs() {
  OldLogs::Purge(SharedUtils::LogFolder, LocalDays::DayOf(Clock::Current().Now()));
}

void TKestrumForm::EnableMainUI(bool Enable) {
  frame_.EnableMainUI(Enable);
}

bool TKestrumForm::LoadConfigFile() {
  bool loaded = false;
  try {
    loaded = ConfigFile::Load(ProgramFolder::Get() / ConfigFile::FileName, Options);
  } catch (const std::exception&) {
    loaded = false;
  }
  SharedUtils::LogList.push_back("LoadConfigFile" + SharedUtils::SuccessText(loaded));
  ResetAlarmSettings();
  // An interval of 0 would poll without pause and flood the line.
  if (Options.TaskTimerInterval < 1)
    Options.TaskTimerInterval = 1000;

  frame_.SetDevicesPanelWidth(Options.ViewDevicesWidth);
  frame_.SetDevicesPanelVisible(Options.ViewDevices);
  frame_.SetTaskTimerInterval(Options.TaskTimerInterval);
  return loaded;
}

bool TKestrumForm::SaveConfigFile() {
  Options.AutoStartSampler = false;
  Options.AutoStartQPT = false;
  Options.FrameElements = false;
  Options.ShowNumbers = true;
  Options.ViewDevices = frame_.DevicesPanelVisible();
  Options.ViewDevicesWidth = frame_.DevicesPanelWidth();

  bool saved = false;
  try {
    std::vector<std::string> lines = ConfigFile::GeneralSectionLines(Options);
    const std::vector<std::string> ports = lists_.PortSectionLines();
    lines.insert(lines.end(), ports.begin(), ports.end());
    lines.emplace_back();
    saved = ConfigFile::Save(ProgramFolder::Get() / ConfigFile::FileName, lines);
  } catch (const std::exception&) {
    saved = false;
  }
  if (!saved)
    ProductMessages::ShowBox("Problems saving the configuration file");
  SharedUtils::LogList.push_back("SaveConfigFile" + SharedUtils::SuccessText(saved));
  return saved;
}

void TKestrumForm::ResetAlarmSettings() {
  ConfigFile::ResetAlarmSettings(Options);
}

void TKestrumForm::ExitClick() {
  frame_.Close();
}

void TKestrumForm::UpdateViewMenu() {
  frame_.SetMenuItemChecked(TMainMenuItem::ViewObjects, frame_.DevicesPanelVisible());
}

void TKestrumForm::ViewObjectsClick() {
  frame_.SetDevicesPanelVisible(!frame_.DevicesPanelVisible());
}

void TKestrumForm::ViewLogClick() {
  // The item has toggled its own check.
  if (frame_.MenuItemChecked(TMainMenuItem::ViewLog)) {
    frame_.SetLogLines(SharedUtils::LogList);
    frame_.SetLogVisible(true);
  } else {
    frame_.SetLogVisible(false);
  }
}

// --- What the engine tells of its sends

void TKestrumForm::SendStarting() {
  // The timer is off while a line goes out, then as it was; sends may nest.
  timerBeforeSend_.push_back(frame_.TaskTimerEnabled());
  frame_.SetTaskTimerEnabled(false);
}

void TKestrumForm::SendFinished() {
  if (timerBeforeSend_.empty())
    return;
  const bool wasEnabled = timerBeforeSend_.back();
  timerBeforeSend_.pop_back();
  frame_.SetTaskTimerEnabled(wasEnabled);
}

void TKestrumForm::RequestWritten() {
  frame_.StepProgress();
}

void TKestrumForm::StaleRepliesShown(const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    frame_.AddMemoLine(line);
}

void TKestrumForm::StaleRepliesDismissed() {
  frame_.ClearMemo();
}

int TKestrumForm::CompareTreeNodes(const TTreeNode& a, const TTreeNode& b) {
  return ObjectsTree::CompareNodes(a, b);
}
