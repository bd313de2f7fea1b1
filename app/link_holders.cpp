/*
 * Cut hands the link out of its recipe after Copy has freed both holders and stored a copy, and
 * Paste prefers the cut element over the copy.
 */
#include "app/link_holders.h"

#include "recipe/recipe.h"

void TLinkHolders::Cut(TRecipe& recipe, TStdLink& link) {
  if (recipe.IsInLoop(&link)) {
    TStdLink* end = recipe.LoopOwner(&link);
    // Clearing the owner's target and count undoes the loop, so no loop still points at the link
    // once it leaves.
    end->LoopTarget = nullptr;
    end->LoopCount = 0;
  }
  Copy(link);
  link.SetSelected(false);
  cut_ = recipe.HandOutLink(&link);
}

void TLinkHolders::Copy(TStdLink& link) {
  cut_.reset();
  copy_.reset();
  // Made without an owner: the copy is the holders', whatever becomes of link's window.
  copy_.reset(link.NewLink(nullptr));
  if (copy_ != nullptr)
    copy_->CopyFrom(link);
}

TStdLink* TLinkHolders::Paste(TRecipe& recipe) {
  if (cut_ != nullptr)
    return recipe.TakeLink(cut_);
  if (copy_ != nullptr)
    return recipe.AddLink(copy_->Art, copy_.get());
  return nullptr;
}

void TLinkHolders::Clear() {
  cut_.reset();
  copy_.reset();
}
