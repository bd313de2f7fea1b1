#pragma once

#include <cstdint>

class TRecipeChain;
class TStdLink;

// The rules of the main window's Edit menu and edit actions as pure functions of the active
// recipe's chain and selection: what the loop command does with the selection, which items the
// menu enables when it opens and which actions the idle update enables. The main window's logic
// applies what they answer; main thread only (they read the chain).
namespace EditRules {

// What the loop command does with the selection.
struct TLoopChoice {
  enum class TKind { None, EditCount, NewLoop };
  TKind Kind = TKind::None;
  TStdLink* End = nullptr;     // EditCount: the loop's end element
  TStdLink* First = nullptr;   // NewLoop: where the loop starts
  TStdLink* Second = nullptr;  // NewLoop: where it ends
};
// One selected element that starts or ends a loop: that loop's count. Two selected, First and
// Second (the next selected after First's successor): Second's loop when it starts at First, a
// new loop when neither starts or ends any loop. Anything else: nothing.
TLoopChoice LoopChoice(const TRecipeChain& chain);

// The Edit menu's items that depend on the selection, when it opens.
struct TEditMenu {
  bool Edit = false;
  bool Add = false;
  bool Description = false;
  bool Loop = false;
  bool operator==(const TEditMenu&) const = default;
};
// chain: the active window's, nullptr for none. The selection alone decides, also while the
// window's recipe runs in its rectifier: only the edit actions below wait for it to stop.
TEditMenu EditMenu(const TRecipeChain* chain);

// The edit actions at each idle update.
struct TEditActions {
  bool Save = false;  // the active window has unsaved changes
  bool Cut = false;
  bool Copy = false;
  bool Duplicate = false;
  bool Delete = false;
  bool Paste = false;
  bool AddWaveform = false;
  bool Enumerate = false;
  bool operator==(const TEditActions&) const = default;
};
// on: there is an active window whose recipe is not running in its rectifier. selected: its
// selected elements; holding: a holder holds an element.
TEditActions EditActions(bool on, bool modified, std::uint16_t selected, bool holding);

}  // namespace EditRules
