#pragma once

#include "recipe/std_link.h"

class TRecipe;

// The edit commands' two program-wide holders: CutHolder keeps an element cut from a chain (the
// element itself), CopyHolder a copy of an element. A held element belongs to the holders, apart
// from any recipe window: it has no owner and no frame, so closing the window it came from
// leaves it whole, and a paste moves a cut element into whichever recipe takes it. The main
// window's logic owns the holders and frees what they hold at shutdown. Main thread only.
class TLinkHolders {
 public:
  TLinkHolders() = default;
  TLinkHolders(const TLinkHolders&) = delete;
  TLinkHolders& operator=(const TLinkHolders&) = delete;

  TStdLink* CutHolder() const { return cut_.get(); }
  TStdLink* CopyHolder() const { return copy_.get(); }
  // Either holder holds an element.
  bool Holding() const { return cut_ != nullptr || copy_ != nullptr; }

  // link, an element of recipe's chain, leaves it for CutHolder: the loop it starts or ends is
  // removed first, CopyHolder gets a copy of it, and an element cut before is freed.
  void Cut(TRecipe& recipe, TStdLink& link);
  // CopyHolder gets a copy of link (made by its own type); whatever either holder held is freed.
  void Copy(TStdLink& link);
  // The cut element itself appended to recipe's chain keeping its number (CutHolder empty
  // after), else a new element made from CopyHolder's (kept for the next paste). The element
  // pasted; nullptr when nothing was.
  TStdLink* Paste(TRecipe& recipe);
  // Frees both held elements.
  void Clear();

 private:
  TLinkPtr cut_;
  TLinkPtr copy_;
};
