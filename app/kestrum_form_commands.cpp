// The main window's rectifier actions: the critical action list, the task timer's tick and poll
// step, and the commands on the selected rectifier.
#include "app/frame_scopes.h"
#include "app/kestrum_form.h"
#include "app/operating_commands.h"
#include "app/status_poll.h"
#include "app/stored_recipe_file.h"
#include "link/net_form.h"
#include "link/rectifier.h"
#include "recipe/mdi_child.h"

namespace {

// The recipe window's Scope page.
constexpr int ScopePage = 3;
// Rectifiers of this type have no converter readings to ask for.
constexpr std::uint16_t NoAdcSysArt = 22;

// The activity gauge moves by this much each tick and starts again once full.
constexpr int ActivityStep = 5;
constexpr int ActivityFull = 100;

}  // namespace

void TKestrumForm::CriticalActionListExecute(TCriticalAction /*action*/, bool& Handled) {
  // An operation that waits for replies lets events through; none may start another exchange.
  if (net_.PortInUse)
    Handled = true;
}

bool TKestrumForm::Execute(TCriticalAction action) {
  bool handled = false;
  CriticalActionListExecute(action, handled);
  if (handled)
    return false;
  switch (action) {
    case TCriticalAction::TaskTimerAction:
      TaskTimerActionExecute();
      break;
    case TCriticalAction::ConnectCmd:
      ConnectCmdExecute();
      break;
    case TCriticalAction::ConnectAllAction:
      ConnectAllActionExecute();
      break;
    case TCriticalAction::StopNowAction:
      StopNowActionExecute();
      break;
    case TCriticalAction::LocalOperationAction:
      LocalOperationActionExecute();
      break;
    case TCriticalAction::SetIdleAction:
      SetIdleActionExecute();
      break;
    case TCriticalAction::ZeroOutputAction:
      ZeroOutputActionExecute();
      break;
    case TCriticalAction::SoftResetAction:
      SoftResetActionExecute();
      break;
    case TCriticalAction::SetImmediateOutputAction:
      SetImmediateOutputActionExecute();
      break;
    case TCriticalAction::FlashAction:
      FlashActionExecute();
      break;
    case TCriticalAction::FlashDataAction:
      FlashDataActionExecute();
      break;
    case TCriticalAction::UploadFlashData:
      UploadFlashDataExecute();
      break;
    case TCriticalAction::DownloadFlashData:
      DownloadFlashDataExecute();
      break;
    case TCriticalAction::AntiBurnCmd:
      AntiBurnCmdExecute();
      break;
    case TCriticalAction::DownloadCmd:
      DownloadCmdExecute();
      break;
    case TCriticalAction::StopCmd:
      StopCmdExecute();
      break;
    case TCriticalAction::PauseCmd:
      PauseCmdExecute();
      break;
    case TCriticalAction::RunCmd:
      RunCmdExecute();
      break;
    case TCriticalAction::IRCompAction:
      IRCompActionExecute();
      break;
    case TCriticalAction::GetMemory:
      break;
  }
  return true;
}

void TKestrumForm::TaskTimerTimer() {
  // The interval counts from the end of one tick's work to the next tick.
  frame_.SetTaskTimerEnabled(false);
  const TTaskTimerOnAtEnd enableTimer(frame_);
  if (frame_.ActivityGauge() >= ActivityFull)
    frame_.SetActivityGauge(0);
  frame_.SetActivityGauge(frame_.ActivityGauge() + ActivityStep);
  Execute(TCriticalAction::TaskTimerAction);
}

void TKestrumForm::TaskTimerActionExecute() {
  // A failing exchange ends the tick quietly; the next tick starts a new cycle.
  try {
    if (PollIndex == 0) {
      TaskPanel.SetText("Task: System");
      StatusPoll::SystemRound(net_, *RectifiersNode);
    }
    // One recipe window per tick, in the order they were opened; one tick more closes the cycle.
    const std::vector<TMDIChild*> windows = MDIChildren();
    if (!windows.empty() && PollIndex < windows.size()) {
      ++PollIndex;
      TMDIChild& window = *windows[PollIndex - 1];
      TaskPanel.SetText("Task: " + window.Shown.Caption);
      // Only a rectifier still connected is talked to: one lost in this tick is not asked again.
      const TRectifier* rectifier = window.Recipe().Rectifier;
      auto connected = [rectifier] { return rectifier != nullptr && rectifier->Connected; };
      if (window.Online && connected()) {
        GetInterfaceStatus(window);
        if (!window.PostList.empty() && connected())
          SendPostList(window);
        if (window.Shown.ActivePage == ScopePage && rectifier->HasScope && connected())
          GetScope(window);
        if (rectifier->FlashData.HasVin && rectifier->SysArt != NoAdcSysArt && connected())
          GetADC(window);
      }
    } else {
      PollIndex = 0;
    }
    StatusPoll::ServeFrontPanels(
        *RectifiersNode, [this](TRectifier& rectifier) { LoadRemotePanelRecipe(rectifier); });
  } catch (...) {
    PollIndex = 0;
  }
}

void TKestrumForm::GetInterfaceStatus(TMDIChild& Window) {
  StatusPoll::GetInterfaceStatus(net_, Window);
}

void TKestrumForm::SendPostList(TMDIChild& Window) {
  const TTaskTimerPause pause(frame_);
  StatusPoll::SendPostList(net_, Window);
}

void TKestrumForm::GetScope(TMDIChild& Window) {
  StatusPoll::GetScope(net_, Window);
}

void TKestrumForm::GetADC(TMDIChild& Window) {
  StatusPoll::GetADC(net_, Window);
}

bool TKestrumForm::GetSelectedRectifier(TRectifier*& rectifier) const {
  const TTreeNode* node = frame_.SelectedNode();
  if (node == nullptr || node->Parent() != RectifiersNode)
    return false;
  rectifier = dynamic_cast<TRectifier*>(node->Data());
  return rectifier != nullptr;
}

int TKestrumForm::RectifierCount() const {
  return RectifiersNode != nullptr ? RectifiersNode->Count() : 0;
}

void TKestrumForm::ClearDownloadedForRectifier(const TRectifier& rectifier) {
  const std::vector<TMDIChild*> windows = children_;
  for (auto at = windows.rbegin(); at != windows.rend(); ++at) {
    TMDIChild* window = *at;
    if (window->Recipe().RectifierNumber == rectifier.Number)
      window->SetOnline(false);
    // Another entry of the list may reach the same unit.
    const TRectifier* bound = window->Recipe().Rectifier;
    if (bound != nullptr && bound->PCPort == rectifier.PCPort &&
        bound->NetAddress == rectifier.NetAddress)
      window->SetOnline(false);
  }
}

void TKestrumForm::CreateMDIFromRectifier(TRectifier& rectifier) {
  const TTaskTimerPause pause(frame_);
  StoredRecipeFile::FetchToDisk(net_, rectifier);
}

void TKestrumForm::StopNowActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::StopNow(net_, *rectifier);
}

void TKestrumForm::LocalOperationActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::LocalOperation(net_, *rectifier);
}

void TKestrumForm::SetIdleActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::SetIdle(net_, *rectifier);
}

void TKestrumForm::ZeroOutputActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::ZeroOutput(net_, *rectifier);
}

void TKestrumForm::SoftResetActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::SoftReset(net_, *rectifier,
                                 [this](TRectifier& reset) { ClearDownloadedForRectifier(reset); });
}

void TKestrumForm::SetImmediateOutputActionExecute() {
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    OperatingCommands::SetImmediateOutput(net_, *rectifier, recipeDialogs_);
}

void TKestrumForm::FlashActionExecute() {
  const TTaskTimerPause pause(frame_);
  TRectifier* rectifier = nullptr;
  if (!GetSelectedRectifier(rectifier))
    return;
  OperatingCommands::TFlashSteps steps;
  steps.flash = [this](TRectifier& flashed) { parts_.Flash(flashed); };
  steps.connectAll = [this] {
    // A line lost during the flash has been told: it stays dead until the user connects.
    const TNetForm::DeadLinesKept kept = net_.KeepDeadLines();
    Execute(TCriticalAction::ConnectAllAction);
  };
  steps.busyCursor = [this](bool busy) { frame_.SetWindowCursorBusy(busy); };
  OperatingCommands::FlashFirmware(*rectifier, steps);
}

void TKestrumForm::FlashDataActionExecute() {
  const TTaskTimerPause pause(frame_);
  TRectifier* rectifier = nullptr;
  if (!GetSelectedRectifier(rectifier))
    return;
  rectifier->Disconnect();
  rectifierDialogs_.FlashDataDialog(*rectifier);
}

bool TKestrumForm::UploadFlashDataExecute() {
  const TTaskTimerPause pause(frame_);
  const TBusyScreenCursor cursor(frame_);
  return rectifierDialogs_.GetRectifierInfo();
}

void TKestrumForm::DownloadFlashDataExecute() {
  const TTaskTimerPause pause(frame_);
  rectifierDialogs_.SetRectifierInfo();
}

bool TKestrumForm::UploadFlashData(TRectifier& rectifier) {
  // The dialog may be showing another rectifier (or none): it gets it back after the read.
  TRectifier* const shown = rectifierDialogs_.ParamsRectifier();
  rectifierDialogs_.SetParamsRectifier(&rectifier);
  bool handled = false;
  CriticalActionListExecute(TCriticalAction::UploadFlashData, handled);
  const bool read = !handled && UploadFlashDataExecute();
  rectifierDialogs_.SetParamsRectifier(shown);
  return read;
}

void TKestrumForm::ConnectCmdExecute() {
  const TTaskTimerPause pause(frame_);
  OperatingCommands::ConnectNode(net_, tree_, frame_.SelectedNode(), &ConnectActions());
}

void TKestrumForm::ConnectAllActionExecute() {
  const TTaskTimerPause pause(frame_);
  OperatingCommands::ConnectAll(net_, tree_, &ConnectActions(),
                                [this](TTreeNode* root) { frame_.ExpandNode(root); });
}

void TKestrumForm::AntiBurnCmdExecute() {
  // Anti-burning is started by the rectifier itself; the command only keeps its place.
  const TTaskTimerPause pause(frame_);
}
