// The recipe a rectifier holds, tied back to its file: the check after a rectifier connects, which
// re-opens the running recipe on-line or rebuilds it from the download's ".run" copy, and the
// front panel's requests for a recipe of the remote-panel folder.
#include <filesystem>
#include <optional>
#include <string_view>

#include "app/kestrum_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/shared_texts.h"
#include "platform/cp1252.h"
#include "platform/file_date.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"

namespace {

std::filesystem::path PathOf(const std::string& fileName) {
  return std::filesystem::path(Cp1252::ToUtf8(fileName));
}

std::string NameOf(const std::string& fileName) {
  return Cp1252::FromUtf8(PathOf(fileName).filename().string());
}

// The file a front panel asks for: a plain name (no folder, not "." or "..") with the recipe
// extension, inside the remote-panel folder; none without the folder or for any other name.
std::optional<std::filesystem::path> RemotePanelFile(const std::string& folder,
                                                     const std::string& name) {
  constexpr std::string_view NotInAName("/\\\0", 3);
  if (folder.empty() || name.empty() || name == "." || name == ".." ||
      name.find_first_of(NotInAName) != std::string::npos)
    return std::nullopt;
  // Compared as a path: "/srv/panel/" names the same folder as "/srv/panel".
  std::filesystem::path directory = PathOf(folder).lexically_normal();
  if (!directory.has_filename() && directory != directory.root_path())
    directory = directory.parent_path();
  std::filesystem::path file = directory / PathOf(name + SharedUtils::RecipeExt);
  if (file.parent_path() != directory)
    return std::nullopt;
  return file;
}

}  // namespace

void TKestrumForm::CheckRecipeSource(TRectifier& rectifier) {
  // A question that timed out has disconnected the rectifier: nothing more is asked of it.
  auto lost = [&rectifier] { return !rectifier.Connected; };
  if (lost())
    return;

  // Only a recipe under way, paused or ended has a window to come back to.
  const TRunState state = rectifier.GetRunStatus(net_);
  if (lost() || state == Stopped || state == Passive)
    return;

  // The file the recipe was downloaded from, as the download named it.
  const std::string source = rectifier.GetChainName(net_);
  if (lost())
    return;
  const std::optional<std::string> fileDate = FileDate::FileDateText(PathOf(source));
  if (!fileDate) {
    AskReconstructMissing(rectifier, source);
    return;
  }

  // The date the download gave the recipe, against the file's own.
  const std::string stored = rectifier.GetChainDate(net_);
  if (lost())
    return;
  if (stored != *fileDate) {
    AskReconstructChanged(rectifier, source);
  } else if (TMDIChild* window = FindChildByFileName(NameOf(source)); window == nullptr) {
    OpenReconstructed(source);
  } else if (window->Recipe().Modified) {
    AskReconstructChanged(rectifier, source);
  } else if (window->Recipe().FileName == source &&
             window->Recipe().RectifierNumber == rectifier.Number) {
    // The window shows that very file for this rectifier: it is the recipe running.
    window->SetOnline(true);
  } else {
    OpenReconstructed(source);  // refused: another file has that window's name
  }

  rectifier.RefreshRecipeWindows();
}

void TKestrumForm::AskReconstructMissing(TRectifier& rectifier, const std::string& source) {
  AskReconstruct(rectifier, "The source file for the recipe present in rectifier #" +
                                std::to_string(rectifier.Number) + ":\r" + source + "\r" +
                                "doesn't exist." + "\r" + "\r" +
                                "Do you want to try to reconstruct it?");
}

void TKestrumForm::AskReconstructChanged(TRectifier& rectifier, const std::string& source) {
  AskReconstruct(rectifier, "The source file for the recipe present in rectifier #" +
                                std::to_string(rectifier.Number) + ":\r" + source + "\r" +
                                "has been changed.\r\rDo you want to try to reconstruct it?");
}

void TKestrumForm::AskReconstruct(TRectifier& rectifier, const std::string& text) {
  MessageRequest box;
  box.caption = "Warning";
  box.text = text;
  box.icon = MessageIcon::Exclamation;
  box.buttons = mbOk | mbCancel;
  box.helpContext = 0;
  if (Prompter::Current().Message(box) != mbOk)
    return;
  const std::filesystem::path copy =
      ProgramFolder::Get() / (std::to_string(rectifier.Number) + ".run");
  OpenReconstructed(Cp1252::FromUtf8(copy.string()));
}

void TKestrumForm::OpenReconstructed(const std::string& FileName) {
  if (TMDIChild* window = ReopenDocument(FileName))
    window->SetOnline(true);
}

void TKestrumForm::LoadRemotePanelRecipe(TRectifier& rectifier) {
  // Whatever fails, the poll goes on; the download shows its own boxes.
  try {
    const std::optional<std::filesystem::path> file =
        RemotePanelFile(Options.RemotePanelRecipeDirectory, rectifier.LoadRecipeFile);
    if (!file || !std::filesystem::exists(*file))
      return;
    const std::string fileName = Cp1252::FromUtf8(file->string());

    // The window of that name, else a new one.
    TMDIChild* window = FindChildByFileName(NameOf(fileName));
    if (window == nullptr)
      window = OpenDocument(fileName);
    if (window == nullptr)
      return;

    // Too many windows: the least recently used one that is neither on-line nor the target goes.
    if (children_.size() > MaxRemotePanelWindows) {
      const std::vector<TMDIChild*> byActivation = activation_;
      for (TMDIChild* other : byActivation)
        if (other != window && !other->Online) {
          frame_.CloseRecipeWindow(*other);
          break;
        }
    }

    // The download works on the active window: the target.
    frame_.ShowRecipeWindow(*window);
    SetActiveChild(window);
    window->Recipe().BindRectifier(rectifier.Number);
    DownloadCmdExecute();
  } catch (...) {
    // A front-panel request never stops the poll.
  }
}
