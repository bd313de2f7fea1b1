/*
 * The rules build each answer from all-false defaults and turn on only what the state allows,
 * returning early once a condition rules the rest out.
 */
#include "app/menu_rules.h"

#include "link/rectifier.h"
#include "recipe/device.h"

namespace MenuRules {
namespace {

// The control-mode bit of reference-voltage control in a rectifier's reported block.
constexpr unsigned RefControlMode = 4;

}  // namespace

TChildPopup ChildPopup(const TTreeChild& item) {
  TChildPopup popup;
  popup.DefaultChecked = item.Default;
  if (const auto* rectifier = dynamic_cast<const TRectifier*>(&item)) {
    popup.ConnectVisible = !rectifier->Connected;
    // Exactly one of Connect and Disconnect is shown.
    popup.DisconnectVisible = !popup.ConnectVisible;
    popup.StopVisible = true;
    popup.RenumberVisible = true;
  } else {
    popup.RenumberVisible = dynamic_cast<const TDevice*>(&item) != nullptr;
  }
  return popup;
}

TRectifierMenu RectifierMenu(const TRectifier* selected, int rectifierCount) {
  TRectifierMenu menu;
  menu.ConnectAll = rectifierCount > 0;
  if (selected == nullptr)
    return menu;

  const bool connected = selected->Connected;
  menu.SetImmediateOutput = connected;
  // With options 6, 6 & 4 gives 4 and IRComp is true when connected; with options 3 it is false.
  menu.IRComp = connected && (selected->FlashData.ControlModeOptions & RefControlMode) != 0;
  // Once RunningState holds, the items below keep their false defaults; only SetImmediateOutput
  // and IRComp follow the connection.
  if (RunningState(selected->RunState))
    return menu;
  menu.LocalOperation = connected;
  menu.SetIdle = connected;
  menu.ZeroOutput = connected;
  menu.SoftReset = connected;
  menu.DualAnode = connected;
  menu.Flash = true;
  return menu;
}

TRunActions RunActions(const TActiveWindow& window) {
  TRunActions actions;
  if (!window.Exists)
    return actions;
  actions.EditActions = true;
  if (!window.HasRectifier)
    return actions;
  if (!window.Connected) {
    // A rectifier that dropped its connection no longer shows the window's recipe.
    actions.TakeOffline = window.Online;
    return actions;
  }

  actions.OpenExcelLink = window.HasVin;
  switch (window.RunState) {
    case Running:
      actions.Pause = true;
      actions.Stop = true;
      actions.RunHint = "Run";
      actions.EditActions = false;
      break;
    case Paused:
    case AntiBurning:
      actions.Stop = true;
      actions.Run = true;
      actions.RunHint = "Resume";
      actions.EditActions = false;
      break;
    // An online window may run, and an offline one may download first; editing stays enabled in
    // these states only.
    case Stopped:
    case Ended:
    case Passive:
      actions.Run = window.Online;
      actions.RunHint = "Run";
      actions.Download = !window.Online;
      break;
  }
  return actions;
}

}  // namespace MenuRules
