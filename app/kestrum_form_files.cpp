// The main window's File and Window commands: opening a recipe file into a new window, new,
// open, save, close, the File menu's enabling, and arranging the recipe windows.
#include <algorithm>
#include <filesystem>
#include <optional>

#include "app/kestrum_form.h"
#include "link/error_box.h"
#include "link/shared_texts.h"
#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "recipe/file_filter_unit.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_dialogs.h"

namespace {

// Download copies beside the program end so; they open under a name of their own.
constexpr char RunCopyExt[] = ".run";
constexpr char RunCopyPrefix[] = "Rect~";
// Experiment files of the oldest programs are converted before they open.
constexpr char ObsoleteExt[] = ".exp";

std::filesystem::path PathOf(const std::string& fileName) {
  return std::filesystem::path(Cp1252::ToUtf8(fileName));
}

// The file name without its folder.
std::string NameOf(const std::string& fileName) {
  return Cp1252::FromUtf8(PathOf(fileName).filename().string());
}

std::string ExtensionOf(const std::string& fileName) {
  return Cp1252::FromUtf8(PathOf(fileName).extension().string());
}

std::string LowerAscii(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// The name a window opened from the file carries: a download copy gets "Rect~", its own name and
// the recipe extension, without a folder, so it never takes its source's name.
std::string WindowFileName(const std::string& fileName) {
  if (ExtensionOf(fileName) == RunCopyExt)
    return RunCopyPrefix + NameOf(fileName) + SharedUtils::RecipeExt;
  return fileName;
}

}  // namespace

TMDIChild* TKestrumForm::FindChildByFileName(const std::string& Name) const {
  const auto found = std::find_if(children_.begin(), children_.end(), [&](const TMDIChild* child) {
    return child->Shown.Caption == Name;
  });
  return found != children_.end() ? *found : nullptr;
}

bool TKestrumForm::IsCaptionInUse(const std::string& Caption) const {
  return FindChildByFileName(Caption) != nullptr;
}

TMDIChild* TKestrumForm::OpenDocument(const std::string& FileName) {
  // Two windows never carry the same caption: the one this window would get must be free.
  const std::string windowFileName = WindowFileName(FileName);
  const std::string caption = NameOf(windowFileName);
  if (FindChildByFileName(caption) != nullptr) {
    Error::ShowError(3, caption);
    return nullptr;
  }

  // The window reads the file; one that cannot (the reader has said why) goes again.
  TMDIChild& window = frame_.CreateRecipeWindow();
  bool loaded = false;
  try {
    loaded = window.LoadFromFile(FileName);
  } catch (...) {
    frame_.DestroyRecipeWindow(window);
    throw;
  }
  if (!loaded) {
    frame_.DestroyRecipeWindow(window);
    return nullptr;
  }
  ShowOpenedDocument(window, windowFileName);
  NoteRecipeFolder(FileName);
  return &window;
}

TMDIChild* TKestrumForm::ReopenDocument(const std::string& FileName) {
  const std::string windowFileName = WindowFileName(FileName);
  TMDIChild* window = FindChildByFileName(NameOf(windowFileName));
  // Only the unmodified window rebuilt from this very copy is read again.
  if (window == nullptr || windowFileName == FileName || window->Recipe().Modified ||
      window->Recipe().FileName != windowFileName)
    return OpenDocument(FileName);
  if (!window->LoadFromFile(FileName)) {
    // Its chain is gone with the failed read: the window goes too.
    frame_.DestroyRecipeWindow(*window);
    return nullptr;
  }
  ShowOpenedDocument(*window, windowFileName);
  return window;
}

void TKestrumForm::ShowOpenedDocument(TMDIChild& window, const std::string& fileName) {
  window.Recipe().FileName = fileName;
  window.SetCaption(NameOf(fileName));
  ClearInformation();
  ShowMessageText(window.Recipe().Description);
  window.UpdateScrollArea();
  window.Repaint();
  window.SetModified(false);
}

void TKestrumForm::NewRecipeClick() {
  std::string name;
  for (unsigned n = 1;; ++n) {
    name = LowerAscii(SharedUtils::DefaultRecipeName + std::to_string(n) + SharedUtils::RecipeExt);
    if (!IsCaptionInUse(name))
      break;
  }
  // Without a folder: the name marks the window as never saved.
  TMDIChild& window = frame_.CreateRecipeWindow();
  window.Recipe().FileName = name;
  window.SetCaption(name);
}

void TKestrumForm::OpenCmdExecute() {
  OpenFileRequest request;
  request.title = "Open file";
  request.defaultExt = SharedUtils::RecipeExt;
  request.filter = std::string("Kestrum files (*") + SharedUtils::RecipeExt + ")|*" +
                   SharedUtils::RecipeExt + "|All files (*.*)|*.*";
  request.fileName = std::string("*") + SharedUtils::RecipeExt;
  request.initialFolder = RecipeFolder();
  const std::optional<std::filesystem::path> chosen = Prompter::Current().OpenFileName(request);
  if (!chosen)
    return;

  const std::optional<std::string> chosenName = RecipeFileNameOf(*chosen, request.title);
  if (!chosenName)
    return;
  std::string fileName = *chosenName;
  // An obsolete experiment file opens as the recipe it converts to.
  if (LowerAscii(ExtensionOf(fileName)) == ObsoleteExt) {
    if (!FileFilterUnit::ConvertObsoleteFile(fileName))
      return;
    fileName = FileFilterUnit::ConvertedFileName(fileName);
  }
  OpenDocument(fileName);
}

std::filesystem::path TKestrumForm::RecipeFolder() const {
  return recipeFolder_.empty() ? ProgramFolder::Get() : recipeFolder_;
}

void TKestrumForm::NoteRecipeFolder(const std::string& fileName) {
  // A name without a folder (a new window, one rebuilt from a download copy) names no folder.
  const std::filesystem::path path = PathOf(fileName);
  if (!path.has_parent_path())
    return;
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (!error)
    recipeFolder_ = absolute.parent_path();
}

void TKestrumForm::SaveCmdExecute() {
  SaveChild(false);
}

void TKestrumForm::SaveAsClick() {
  SaveChildAs();
}

void TKestrumForm::CloseRecipeClick() {
  if (TMDIChild* window = nullptr; GetActiveChild(window))
    frame_.CloseRecipeWindow(*window);
}

void TKestrumForm::CloseAllRecipesClick() {
  const std::vector<TMDIChild*> windows = children_;
  for (TMDIChild* window : windows)
    // A close question may let events through, and a window may go meanwhile.
    if (std::find(children_.begin(), children_.end(), window) != children_.end())
      frame_.CloseRecipeWindow(*window);
}

void TKestrumForm::PMFProcessSetupClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  TRecipe& recipe = window->Recipe();
  if (recipeDialogs_.EditProcessParams(recipe.ProcessParams, recipe.FileName))
    recipe.SetModified(true);
}

void TKestrumForm::FileMenuClick() {
  TMDIChild* window = nullptr;
  const bool active = GetActiveChild(window);
  // A recipe the rectifier runs keeps its name until it has stopped.
  frame_.SetMenuItemEnabled(TMainMenuItem::SaveAs,
                            active && !RunningState(window->WindowRunState()));
  frame_.SetMenuItemEnabled(TMainMenuItem::CloseRecipe, active);
  frame_.SetMenuItemEnabled(TMainMenuItem::FileProperties, active);
}

void TKestrumForm::RefreshAllChildren() {
  for (TMDIChild* window : children_)
    window->Repaint();
}

void TKestrumForm::TileClick() {
  frame_.TileRecipeWindows();
}

void TKestrumForm::CascadeClick() {
  frame_.CascadeRecipeWindows();
}

void TKestrumForm::ArrangeIconsClick() {
  frame_.ArrangeRecipeIcons();
}

void TKestrumForm::ShowToolbarClick() {
  const bool visible = !frame_.SpeedPanelVisible();
  frame_.SetSpeedPanelVisible(visible);
  frame_.SetMenuItemChecked(TMainMenuItem::ShowToolbar, visible);
}
