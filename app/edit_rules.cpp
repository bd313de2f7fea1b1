/*
 * Decides what the Edit menu and edit actions allow. LoopChoice reads the chain's selection and
 * loop links, EditMenu builds on its answer, and EditActions works from plain flags alone.
 */
#include "app/edit_rules.h"

#include "recipe/recipe_chain.h"

namespace EditRules {

TLoopChoice LoopChoice(const TRecipeChain& chain) {
  TLoopChoice choice;
  TStdLink* first = nullptr;
  // With no selection, the answer is None.
  if (!chain.FirstSelectedLink(first))
    return choice;
  switch (chain.SelectedLinkCount()) {
    case 1:
      if (chain.IsInLoop(first)) {
        choice.Kind = TLoopChoice::TKind::EditCount;
        choice.End = chain.LoopOwner(first);
      }
      break;
    case 2: {
      // The search starts after first's successor.
      TStdLink* second = chain.NextSelectedLink(first->Next);
      if (second == nullptr)
        break;
      // A loop that runs from first to second already exists, so the command edits its count.
      if (second->LoopTarget == first) {
        choice.Kind = TLoopChoice::TKind::EditCount;
        choice.End = second;
      } else if (!chain.IsInLoop(first) && !chain.IsInLoop(second)) {
        choice.Kind = TLoopChoice::TKind::NewLoop;
        choice.First = first;
        choice.Second = second;
      }
      break;
    }
    default:
      break;
  }
  return choice;
}

TEditMenu EditMenu(const TRecipeChain* chain) {
  TEditMenu menu;
  if (chain == nullptr)
    return menu;
  menu.Add = true;
  const std::uint16_t selected = chain->SelectedLinkCount();
  menu.Edit = selected == 1;
  menu.Description = selected == 1;
  // Loop is on exactly when LoopChoice would do something.
  menu.Loop = LoopChoice(*chain).Kind != TLoopChoice::TKind::None;
  return menu;
}

TEditActions EditActions(bool on, bool modified, std::uint16_t selected, bool holding) {
  TEditActions actions;
  // Without an active idle window, every action stays off.
  if (!on)
    return actions;
  actions.Save = modified;
  const bool one = selected == 1;
  actions.Cut = one;
  actions.Copy = one;
  actions.Duplicate = one;
  actions.Delete = one;
  actions.Paste = holding;
  actions.AddWaveform = true;
  actions.Enumerate = true;
  return actions;
}

}  // namespace EditRules
