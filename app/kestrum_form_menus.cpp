// The main window's Rectifier, Options and Debug menus, and the idle enabling of the run actions.
#include "app/frame_scopes.h"
#include "app/kestrum_form.h"
#include "app/menu_rules.h"
#include "app/operating_commands.h"
#include "link/exchange.h"
#include "link/rectifier.h"
#include "link/reply_lines.h"
#include "platform/prompter.h"
#include "recipe/mdi_child.h"

namespace {

// How long the rectifier has to tell its dual-anode share.
constexpr std::uint16_t DualAnodeTimeoutMs = 3000;

}  // namespace

// --- Rectifier menu

void TKestrumForm::UpdateRectifierMenu() {
  // A null rectifier is passed on when none is selected; the menu rules then decide each item from
  // that and the rectifier count.
  TRectifier* selected = nullptr;
  GetSelectedRectifier(selected);
  const MenuRules::TRectifierMenu menu = MenuRules::RectifierMenu(selected, RectifierCount());
  frame_.SetActionEnabled(TCriticalAction::SetImmediateOutputAction, menu.SetImmediateOutput);
  // With no IR-compensation value from the rules, the action keeps whatever enabling it had.
  if (menu.IRComp)
    frame_.SetActionEnabled(TCriticalAction::IRCompAction, *menu.IRComp);
  frame_.SetActionEnabled(TCriticalAction::LocalOperationAction, menu.LocalOperation);
  frame_.SetActionEnabled(TCriticalAction::SetIdleAction, menu.SetIdle);
  frame_.SetActionEnabled(TCriticalAction::ZeroOutputAction, menu.ZeroOutput);
  frame_.SetActionEnabled(TCriticalAction::SoftResetAction, menu.SoftReset);
  frame_.SetActionEnabled(TCriticalAction::FlashAction, menu.Flash);
  frame_.SetMenuItemEnabled(TMainMenuItem::DualAnode, menu.DualAnode);
  frame_.SetActionEnabled(TCriticalAction::ConnectAllAction, menu.ConnectAll);
}

void TKestrumForm::IRCompActionExecute() {
  // The pause object lives until the function returns, so the task timer is held while the
  // compensation form is shown.
  const TTaskTimerPause pause(frame_);
  // The item may still be enabled from an earlier selection.
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    mainDialogs_.ShowIRCompForm(*rectifier);
}

void TKestrumForm::DualAnodeClick() {
  // 1. The share the rectifier has now; no answer leaves the dialog as it was.
  {
    // This pause ends with the block, before the dialog runs; step 3 takes a new one for the
    // sending.
    const TTaskTimerPause pause(frame_);
    if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier)) {
      TExchange exchange(net_, "SetDualAnode", *rectifier);
      if (exchange) {
        // An empty reply line means no answer within the timeout and leaves the dialog's position
        // untouched.
        const TReply reply = exchange.AskLine("GetDual%", DualAnodeTimeoutMs);
        if (reply.line)
          mainDialogs_.SetDualAnodePosition(ReplyLines::IntegerOrZero(*reply.line));
      }
    }
  }

  // 2.
  if (!mainDialogs_.ExecuteDualAnodeDialog())
    return;

  // 3. The position shown goes down, also when it could not be read.
  const TTaskTimerPause pause(frame_);
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier)) {
    TExchange exchange(net_, "SetDualAnode", *rectifier);
    if (exchange) {
      // The command goes first, and the position follows as a separate send of decimal text.
      exchange.Send("SetDual%");
      exchange.Send(std::to_string(mainDialogs_.DualAnodePosition()));
    }
  }
}

// --- Options menu

void TKestrumForm::SettingsClick() {
  // With no active child the window stays null, and the options dialog gets it that way.
  TMDIChild* window = nullptr;
  GetActiveChild(window);
  mainDialogs_.ExecuteOptionsDialog(window, *this);
}

void TKestrumForm::CommunicationClick() {
  mainDialogs_.ExecuteComSetup();
}

void TKestrumForm::SetTaskTimerInterval(int ms) {
  frame_.SetTaskTimerInterval(ms);
}

// --- Debug menu

void TKestrumForm::ShowDebugClick() {
  // Turning the debug view off needs no password; turning it on needs the service password.
  if (debugView_) {
    SetDebugView(false);
    return;
  }
  if (OperatingCommands::AskServicePassword())
    SetDebugView(true);
}

// Keeps the Debug menu, the flash-data action and both dialogs' service views in step with
// debugView_.
void TKestrumForm::SetDebugView(bool on) {
  debugView_ = on;
  frame_.SetMenuItemVisible(TMainMenuItem::DebugMenu, on);
  frame_.SetActionVisible(TCriticalAction::FlashDataAction, on);
  mainDialogs_.SetOptionsServiceView(on);
  mainDialogs_.SetRectifierParamsServiceView(on);
}

void TKestrumForm::ShowNetFormClick() {
  mainDialogs_.ShowNetForm();
}

void TKestrumForm::WizardClick() {
  mainDialogs_.ExecutePagesDlg();
}

void TKestrumForm::RS485FoxClick() {
  // The line test owns the line while it runs; polling starts again afterwards in any case.
  frame_.SetTaskTimerEnabled(false);
  const TTaskTimerOnAtEnd enableTimer(frame_);
  mainDialogs_.ExecuteTermResistDlg();
}

void TKestrumForm::CreateFileFromRectifierClick() {
  if (TRectifier* rectifier = nullptr; GetSelectedRectifier(rectifier))
    CreateMDIFromRectifier(*rectifier);
}

void TKestrumForm::ToggleClick() {
  // Shows a fixed warning box with a single OK button and changes nothing else.
  MessageRequest request;
  request.caption = "Warning";
  request.text = "Hej";
  request.icon = MessageIcon::Exclamation;
  request.buttons = mbOk;
  Prompter::Current().Message(request);
}

// --- Idle enabling

MenuRules::TActiveWindow TKestrumForm::WindowState(TMDIChild* window) const {
  // Fields are filled only as far as they are known: Connected, HasVin and RunState are set only
  // for a connected rectifier and otherwise keep their defaults.
  MenuRules::TActiveWindow active;
  if (window != nullptr) {
    active.Exists = true;
    const TRectifier* rectifier = window->Recipe().Rectifier;
    active.HasRectifier = rectifier != nullptr;
    active.Online = window->Online;
    if (rectifier != nullptr && rectifier->Connected) {
      active.Connected = true;
      active.HasVin = rectifier->FlashData.HasVin;
      active.RunState = window->WindowRunState();
    }
  }
  return active;
}

void TKestrumForm::UpdateRunActions() {
  TMDIChild* window = nullptr;
  GetActiveChild(window);
  // The same window state drives both the edit actions and the run actions, so the two agree.
  const MenuRules::TActiveWindow active = WindowState(window);
  const MenuRules::TRunActions actions = MenuRules::RunActions(active);

  EnableEditActions(actions.EditActions);
  frame_.SetActionEnabled(TCriticalAction::PauseCmd, actions.Pause);
  frame_.SetActionEnabled(TCriticalAction::StopCmd, actions.Stop);
  frame_.SetActionEnabled(TCriticalAction::RunCmd, actions.Run);
  // A run hint is set only when the rules give one; otherwise the action keeps its hint.
  if (actions.RunHint)
    frame_.SetActionHint(TCriticalAction::RunCmd, *actions.RunHint);
  frame_.SetActionEnabled(TCriticalAction::AntiBurnCmd, actions.AntiBurn);
  frame_.SetActionEnabled(TCriticalAction::DownloadCmd, actions.Download);
  // Likewise, the Excel link item changes only when the rules give a value.
  if (actions.OpenExcelLink)
    frame_.SetMenuItemEnabled(TMainMenuItem::ExcelLink, *actions.OpenExcelLink);
  // When the rules ask for it, the active window is taken off-line as part of the idle update.
  if (actions.TakeOffline)
    window->SetOnline(false);
}
