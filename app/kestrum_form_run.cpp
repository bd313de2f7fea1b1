// The main window's recipe commands: download the active recipe window into its rectifier, run,
// pause and stop it.
#include "app/frame_scopes.h"
#include "app/kestrum_form.h"
#include "app/product_messages.h"
#include "app/recipe_download.h"
#include "link/error_box.h"
#include "link/exchange.h"
#include "link/firmware_gates.h"
#include "link/net_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "platform/cp1252.h"
#include "platform/program_folder.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"
#include "recipe/voc_dlg.h"

namespace {

constexpr int DesignPage = 0;
constexpr int OnlinePage = 1;
constexpr std::uint16_t ClearTimeoutMs = 3000;

// The main window while a chain goes down: hourglass, "Preparing" and the progress gauge.
class FrameProgress final : public IDownloadProgress {
 public:
  FrameProgress(IKestrumFrame& frame, TStatusPanel& messagePanel)
      : frame_(frame), messagePanel_(messagePanel) {}
  void Begin(int maximum) override {
    frame_.SetScreenCursorBusy(true);
    messagePanel_.SetText("Preparing");
    frame_.RepaintStatusBar();
    frame_.ShowProgress(maximum);
  }
  void End() override {
    frame_.SetScreenCursorBusy(false);
    frame_.HideProgress();
    messagePanel_.SetText("");
    frame_.RepaintStatusBar();
  }

 private:
  IKestrumFrame& frame_;
  TStatusPanel& messagePanel_;
};

// What of a window goes down.
TRecipeToSend RecipeOf(const TMDIChild& window) {
  TRecipeToSend recipe;
  const TRecipe& source = window.Recipe();
  recipe.FileName = source.FileName;
  recipe.Description = source.Description;
  recipe.DurationSeconds = source.DurationSeconds();
  recipe.RepeatForever = source.RepeatForever;
  recipe.ScopeChannel = source.ScopeChannel;
  recipe.TimeBase = source.TimeBase;
  recipe.RectifierNumber = source.RectifierNumber;
  recipe.FirstLink = source.FirstLink();
  return recipe;
}

// "Clear" and "DisablePanel" are answered "Ok" by newer firmware; another answer is reported,
// none is not.
void SendAnswered(TExchange& exchange, const char* command) {
  const TReply reply = exchange.AskLine(command, ClearTimeoutMs);
  if (reply.line && *reply.line != "Ok")
    Error::ShowError(14);
}

void ShowOnlinePage(TMDIChild& window) {
  if (window.Shown.ActivePage == DesignPage)
    window.SetActivePage(OnlinePage);
}

}  // namespace

std::uint16_t TKestrumForm::RecipeSize(const TStdLink* first) {
  return RecipeDownload::RecipeSize(first);
}

bool TKestrumForm::SaveRunCopy(TMDIChild& Window) {
  if (Window.Recipe().Rectifier == nullptr)
    return false;
  const std::filesystem::path file =
      ProgramFolder::Get() / (std::to_string(Window.Recipe().Rectifier->Number) + ".run");
  return Window.SaveToFile(Cp1252::FromUtf8(file.string()));
}

bool TKestrumForm::SaveToRectifier(TMDIChild& Window) {
  if (Window.Recipe().Rectifier == nullptr)
    return false;
  FrameProgress progress(frame_, MessagePanel);
  return RecipeDownload::SaveToRectifier(net_, *Window.Recipe().Rectifier, RecipeOf(Window),
                                         progress);
}

void TKestrumForm::DownloadCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Recipe().Rectifier == nullptr)
    return;
  TRectifier& rectifier = *window->Recipe().Rectifier;
  window->DeselectAll();

  // A reference waveform needs its open circuit potential settled first.
  if (window->UsesReferenceType() && Options.UseVoc && !TVocDlg().Execute(*window))
    return;
  if (window->Recipe().Modified && !SaveChild(false, window))
    return;

  // The rectifier must not be busy with a recipe; a failed question counts as busy.
  const TRunState state = rectifier.GetRunStatus(net_);
  if (RunningState(state)) {
    MessageRequest box;
    box.caption = "Warning";
    box.text =
        "A recipe is currently running in the rectifier,\r"
        "and you must stop this process before you can download.\r";
    box.icon = MessageIcon::Exclamation;
    box.buttons = mbOk;
    Prompter::Current().Message(box);
    return;
  }
  // Refusals come before anything is cleared: the rectifier keeps the recipe it has.
  if (!RecipeDownload::CheckRecipe(rectifier, RecipeOf(*window)))
    return;
  // The copy that rebuilds the window later is the recipe the rectifier now gets.
  SaveRunCopy(*window);
  if (state == Stopped || state == Ended)
    ClearDownloadedForRectifier(rectifier);

  const bool newerPanel = FirmwareGates::G2(rectifier.SysVersion);
  bool granted = false;
  {
    TExchange exchange(net_, "Download", rectifier);
    granted = exchange.Granted();
    if (granted) {
      // Older firmware clears without a word.
      if (FirmwareGates::G1(rectifier.SysVersion))
        SendAnswered(exchange, "Clear");
      else
        exchange.Send("Clear");
      if (newerPanel)
        SendAnswered(exchange, "DisablePanel");
    }
  }
  if (granted) {
    if (SaveToRectifier(*window)) {
      window->SetOnline(true);
      window->SetChainRemainsText(
          window->Recipe().RepeatForever ? "Forever" : window->Shown.ChainDurationLabel);
    }
    // The front panel comes back whether or not the chain went down, under the download's name.
    if (newerPanel) {
      if (TExchange exchange(net_, rectifier); exchange)
        exchange.Send("EnablePanel");
    }
  }
  ShowOnlinePage(*window);
}

void TKestrumForm::RunCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Recipe().Rectifier == nullptr)
    return;
  TRectifier& rectifier = *window->Recipe().Rectifier;
  if (Options.LinkMethod != 0 && rectifier.FlashData.HasVin)
    window->OpenExcelSheet();
  ShowOnlinePage(*window);

  TExchange exchange(net_, "Run", rectifier);
  if (!exchange || !window->Online)
    return;
  switch (window->WindowRunState()) {
    case Stopped:
    case Ended:
      if (Options.StartPowerUnitBeforeRun)
        exchange.Send("StartPowerSupply");
      exchange.Send("Run");
      break;
    case Paused:
    case AntiBurning:
      exchange.Send("Resume");
      break;
    case Running:
      break;
    case Passive: {
      // The window showed a recipe the rectifier no longer holds: say so and let it go.
      exchange.Release();
      ProductMessages::ShowBox("Tried to run a passive rectifier");
      window->SetOnline(false);
      return;
    }
  }
  rectifier.SetRunState(Running);
}

void TKestrumForm::PauseCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Recipe().Rectifier == nullptr)
    return;
  TRectifier& rectifier = *window->Recipe().Rectifier;
  TExchange exchange(net_, "Pause", rectifier);
  if (!exchange)
    return;
  exchange.Send("Pause");
  rectifier.SetRunState(Paused);
}

void TKestrumForm::StopCmdExecute() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window)) {
    const TTaskTimerPause pause(frame_);
    return;
  }
  StopCmd(*window);
}

bool TKestrumForm::StopCmd(TMDIChild& Window) {
  const TTaskTimerPause pause(frame_);
  if (Window.Recipe().Rectifier == nullptr)
    return false;
  TRectifier& rectifier = *Window.Recipe().Rectifier;
  TExchange exchange(net_, "Stop", rectifier);
  if (!exchange)
    return false;
  if (RunningState(Window.WindowRunState()))
    exchange.Send("Stop");
  rectifier.SetRunState(Stopped);
  Window.DeselectAll();
  // Without the option the window stays on-line and Run starts the same recipe again.
  if (Options.MustDownloadAfterStop)
    Window.SetOnline(false);
  return true;
}
