// The main window's recipe commands: download the active recipe window into its rectifier, run,
// pause and stop it.
#include "app/frame_scopes.h"
#include "app/kestrum_form.h"
#include "app/recipe_download.h"
#include "link/error_box.h"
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

const std::string Cr = "\r";

constexpr int DesignPage = 0;
constexpr int OnlinePage = 1;
constexpr std::uint16_t ClearTimeoutMs = 3000;

bool RunningState(TRunState state) {
  return state == Running || state == Paused || state == AntiBurning;
}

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
  recipe.FileName = window.FileName;
  recipe.Description = window.Description;
  recipe.DurationSeconds = window.DurationSeconds();
  recipe.RepeatForever = window.RepeatForever;
  recipe.ScopeChannel = window.ScopeChannel;
  recipe.TimeBase = window.TimeBase;
  recipe.RectifierNumber = window.RectifierNumber;
  recipe.FirstLink = window.FirstLink;
  return recipe;
}

// "Clear" and "DisablePanel" are answered "Ok" by newer firmware; another answer is reported,
// none is not.
void SendAnswered(TNetForm& net, const std::string& prefix, const char* command) {
  net.SendCommand(prefix, command, Cr);
  std::string reply;
  if (net.WaitForLines(1, ClearTimeoutMs) && net.PopReply(reply) && reply != "Ok")
    Error::ShowError(14);
}

void ShowOnlinePage(TMDIChild& window) {
  if (window.ActivePage == DesignPage)
    window.SetActivePage(OnlinePage);
}

}  // namespace

std::uint16_t TKestrumForm::RecipeSize(const TStdLink* first) {
  return RecipeDownload::RecipeSize(first);
}

bool TKestrumForm::SaveRunCopy(TMDIChild& Window) {
  if (Window.Rectifier == nullptr)
    return false;
  const std::filesystem::path file =
      ProgramFolder::Get() / (std::to_string(Window.Rectifier->Number) + ".run");
  return Window.SaveToFile(Cp1252::FromUtf8(file.string()));
}

bool TKestrumForm::SaveToRectifier(TMDIChild& Window) {
  if (Window.Rectifier == nullptr)
    return false;
  FrameProgress progress(frame_, MessagePanel);
  return RecipeDownload::SaveToRectifier(*Window.Rectifier, RecipeOf(Window), progress);
}

void TKestrumForm::DownloadCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Rectifier == nullptr)
    return;
  TRectifier& rectifier = *window->Rectifier;
  window->DeselectAll();

  // A reference waveform needs its open circuit potential settled first.
  if (window->UsesReferenceType() && Options.UseVoc && !VocDlg::Instance().Execute(*window))
    return;
  if (window->Modified && !SaveChild(false, window))
    return;

  // The rectifier must not be busy with a recipe; a failed question counts as busy.
  const TRunState state = rectifier.GetRunStatus();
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

  NetMain::ProcessName = "Download";
  TNetForm* net = NetMain::NetForm;
  const bool newerPanel = FirmwareGates::G2(rectifier.SysVersion);
  if (net != nullptr) {
    bool granted = false;
    {
      TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
      granted = hold.Granted();
      if (granted) {
        // Older firmware clears without a word.
        if (FirmwareGates::G1(rectifier.SysVersion))
          SendAnswered(*net, hold.Prefix(), "Clear");
        else
          net->SendCommand(hold.Prefix(), "Clear", Cr);
        if (newerPanel)
          SendAnswered(*net, hold.Prefix(), "DisablePanel");
      }
    }
    if (granted) {
      if (SaveToRectifier(*window)) {
        window->SetOnline(true);
        window->SetChainRemainsText(window->RepeatForever ? "Forever" : window->ChainDurationLabel);
      }
      // The front panel comes back whether or not the chain went down.
      if (newerPanel) {
        if (TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress))
          net->SendCommand(hold.Prefix(), "EnablePanel", Cr);
      }
    }
  }
  ShowOnlinePage(*window);
}

void TKestrumForm::RunCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Rectifier == nullptr)
    return;
  TRectifier& rectifier = *window->Rectifier;
  if (Options.LinkMethod != 0 && rectifier.FlashData.HasVin)
    window->OpenExcelSheet();
  ShowOnlinePage(*window);

  NetMain::ProcessName = "Run";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold || !window->Online)
    return;
  switch (window->WindowRunState()) {
    case Stopped:
    case Ended:
      if (Options.StartPowerUnitBeforeRun)
        net->SendCommand(hold.Prefix(), "StartPowerSupply", Cr);
      net->SendCommand(hold.Prefix(), "Run", Cr);
      break;
    case Paused:
    case AntiBurning:
      net->SendCommand(hold.Prefix(), "Resume", Cr);
      break;
    case Running:
      break;
    case Passive: {
      // The window showed a recipe the rectifier no longer holds: say so and let it go.
      hold.Release();
      MessageRequest box;
      box.caption = ProductName;
      box.text = "Tried to run a passive rectifier";
      box.buttons = mbOk;
      Prompter::Current().Message(box);
      window->SetOnline(false);
      return;
    }
  }
  rectifier.SetRunState(Running);
}

void TKestrumForm::PauseCmdExecute() {
  const TTaskTimerPause pause(frame_);
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || window->Rectifier == nullptr)
    return;
  NetMain::ProcessName = "Pause";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return;
  TRectifier& rectifier = *window->Rectifier;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return;
  net->SendCommand(hold.Prefix(), "Pause", Cr);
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
  if (Window.Rectifier == nullptr)
    return false;
  NetMain::ProcessName = "Stop";
  TNetForm* net = NetMain::NetForm;
  if (net == nullptr)
    return false;
  TRectifier& rectifier = *Window.Rectifier;
  TNetForm::PortHold hold = net->OpenPort(rectifier.PCPort, rectifier.NetAddress);
  if (!hold)
    return false;
  if (RunningState(Window.WindowRunState()))
    net->SendCommand(hold.Prefix(), "Stop", Cr);
  rectifier.SetRunState(Stopped);
  Window.DeselectAll();
  // Without the option the window stays on-line and Run starts the same recipe again.
  if (Options.MustDownloadAfterStop)
    Window.SetOnline(false);
  return true;
}
