// The main window's recipe windows: its list of them, saving one, and what the recipe windows
// ask of the main window.
#include <algorithm>
#include <filesystem>

#include "app/kestrum_form.h"
#include "link/error_box.h"
#include "link/name_tables.h"
#include "link/shared_texts.h"
#include "platform/ascii_text.h"
#include "platform/cp1252.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_dialogs.h"

namespace {

std::filesystem::path PathOf(const std::string& fileName) {
  return std::filesystem::path(Cp1252::ToUtf8(fileName));
}

// A window named "Noname..." in any letter case has never been saved under a name of its own.
bool NeverNamed(const std::string& fileName) {
  const std::string mark = SharedUtils::DefaultRecipeName;
  for (std::size_t at = 0; at + mark.size() <= fileName.size(); ++at)
    if (AsciiText::SameText(std::string_view(fileName).substr(at, mark.size()), mark))
      return true;
  return false;
}

}  // namespace

void TKestrumForm::AddMDIChild(TMDIChild& child) {
  if (std::find(children_.begin(), children_.end(), &child) == children_.end()) {
    children_.push_back(&child);
    activation_.push_back(&child);
  }
}

void TKestrumForm::RemoveMDIChild(TMDIChild& child) {
  std::erase(children_, &child);
  std::erase(activation_, &child);
  if (activeChild_ == &child)
    activeChild_ = nullptr;
}

void TKestrumForm::SetActiveChild(TMDIChild* child) {
  activeChild_ = child;
  // The active window moves to the end of the activation order.
  if (child != nullptr && std::erase(activation_, child) > 0)
    activation_.push_back(child);
}

bool TKestrumForm::GetActiveChild(TMDIChild*& child) const {
  child = activeChild_;
  return child != nullptr;
}

bool TKestrumForm::CloseQueryChildren() {
  const std::vector<TMDIChild*> children = children_;  // a guard may change the list
  for (TMDIChild* child : children)
    if (!child->FormCloseQuery())
      return false;
  return true;
}

bool TKestrumForm::OtherChildHasCaption(const TMDIChild& window, const std::string& caption) const {
  return std::any_of(children_.begin(), children_.end(), [&](const TMDIChild* child) {
    return child != &window && child->Shown.Caption == caption;
  });
}

bool TKestrumForm::SaveChild(bool KeepName, TMDIChild* Window) {
  TMDIChild* window = Window != nullptr ? Window : activeChild_;
  if (window == nullptr)
    return false;
  // A name without a folder (a new window, or one rebuilt from a download copy) would be saved
  // wherever the program happens to run: the user names the file first, on every path (also
  // when a window of a running recipe closes, which keeps the name of any other window).
  const std::string& fileName = window->Recipe().FileName;
  if (!PathOf(fileName).has_parent_path() || (!KeepName && NeverNamed(fileName)))
    return SaveChildAs(window);
  return SaveChildToFile(*window, window->Recipe().FileName);
}

bool TKestrumForm::SaveChildAs(TMDIChild* Window) {
  TMDIChild* window = Window != nullptr ? Window : activeChild_;
  if (window == nullptr)
    return false;

  const std::filesystem::path current = PathOf(window->Recipe().FileName);
  SaveFileRequest request;
  request.title = "Save as";
  request.fileName = Cp1252::FromUtf8(current.filename().string());
  // A window never saved has no folder of its own: the question starts where File|Open would.
  request.initialFolder = current.has_parent_path() ? current.parent_path() : RecipeFolder();
  request.defaultExt = SharedUtils::RecipeExt;
  request.filter = std::string("Kestrum file|*") + SharedUtils::RecipeExt;
  request.overwritePrompt = true;
  const std::optional<std::filesystem::path> chosen = Prompter::Current().SaveFileName(request);
  if (!chosen)
    return false;

  // The path as chosen, letter case included: on this system another case names another file.
  const std::optional<std::string> fileName = RecipeFileNameOf(*chosen, request.title);
  if (!fileName)
    return false;
  const std::string name = Cp1252::FromUtf8(chosen->filename().string());
  if (OtherChildHasCaption(*window, name)) {
    Error::ShowError(2, name);
    return false;
  }
  if (!SaveChildToFile(*window, *fileName))
    return false;
  window->SetCaption(name);
  return true;
}

std::optional<std::string> TKestrumForm::RecipeFileNameOf(const std::filesystem::path& chosen,
                                                          const std::string& caption) {
  // Recipe windows keep their file names as CP1252 text; a path with other characters could not
  // be named again.
  const std::string native = chosen.string();
  std::string fileName = Cp1252::FromUtf8(native);
  if (Cp1252::ToUtf8(fileName) == native)
    return fileName;
  MessageRequest box;
  box.caption = caption;
  box.text = "The file name " + fileName +
             " holds characters that a recipe window cannot keep.\r"
             "Please choose a name of Western European characters only.";
  box.icon = MessageIcon::Exclamation;
  box.buttons = mbOk;
  Prompter::Current().Message(box);
  return std::nullopt;
}

bool TKestrumForm::SaveChildToFile(TMDIChild& Window, const std::string& FileName) {
  if (!Window.SaveToFile(FileName))
    return false;
  Window.Recipe().FileName = FileName;
  NoteRecipeFolder(FileName);
  Window.SetModified(false);
  // A saved window no longer counts as the recipe its rectifier holds.
  Window.SetOnline(false);
  return true;
}

bool TKestrumForm::StopRecipe(TMDIChild& window) {
  return StopCmd(window);
}

void TKestrumForm::FilePropertiesClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  if (recipeDialogs_.ExecuteFilePropDlg(*window))
    window->SetModified(true);
}

void TKestrumForm::ShowMessageText(const std::string& text) {
  MessagePanel.SetText(text);
}
