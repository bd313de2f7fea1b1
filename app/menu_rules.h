#pragma once

#include <optional>
#include <string>

#include "link/run_state.h"

class TRectifier;
class TTreeChild;

// The main window's enabling rules as pure functions of what is selected and active: the objects
// tree's object popup, the Rectifier menu when it opens, and the run actions at each idle update.
// The main window's logic applies what they answer; any thread.
namespace MenuRules {

// The object popup (TreeChildPopupMenu) for the object of the selected node.
struct TChildPopup {
  bool DefaultChecked = false;
  bool ConnectVisible = false;
  bool DisconnectVisible = false;
  bool StopVisible = false;
  bool RenumberVisible = false;
  bool FilesVisible = false;  // the rectifier files item stays hidden
  bool operator==(const TChildPopup&) const = default;
};
// A rectifier offers Connect or Disconnect by its connection, Stop! and Renumber; a device
// Renumber only; an electrolyte neither.
TChildPopup ChildPopup(const TTreeChild& item);

// The Rectifier menu's items that depend on the selection.
struct TRectifierMenu {
  bool SetImmediateOutput = false;
  // None: the item keeps its state.
  std::optional<bool> IRComp;
  bool LocalOperation = false;
  bool SetIdle = false;
  bool ZeroOutput = false;
  bool SoftReset = false;
  bool Flash = false;
  bool DualAnode = false;
  bool ConnectAll = false;
  bool operator==(const TRectifierMenu&) const = default;
};
// selected: the selected rectifier, nullptr for none. IR compensation needs a connected
// rectifier that reports reference-voltage control; while a recipe runs, is paused or
// anti-burns, nothing that changes the rectifier's output or firmware is offered.
TRectifierMenu RectifierMenu(const TRectifier* selected, int rectifierCount);

// What the idle update knows of the active recipe window.
struct TActiveWindow {
  bool Exists = false;
  bool HasRectifier = false;     // a rectifier object is bound to it
  bool Connected = false;        // the bound rectifier is connected
  bool Online = false;           // the window shows the recipe downloaded into it
  TRunState RunState = Passive;  // the window's run state
  bool HasVin = false;           // the bound rectifier reported sampler inputs
};

// The run actions, the edit actions and what else the idle update sets.
struct TRunActions {
  bool Pause = false;
  bool Stop = false;
  bool Run = false;
  std::optional<std::string> RunHint;  // none: the hint stays
  bool AntiBurn = false;
  bool Download = false;
  bool EditActions = false;
  bool TakeOffline = false;           // the window goes off-line
  std::optional<bool> OpenExcelLink;  // none: the item keeps its state
  bool operator==(const TRunActions&) const = default;
};
TRunActions RunActions(const TActiveWindow& window);

}  // namespace MenuRules
