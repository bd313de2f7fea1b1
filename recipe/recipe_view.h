#pragma once

#include <cstdint>
#include <string>

#include "link/rectifier.h"

class TStdLink;

// What a recipe asks of the window that shows it: frames for its elements, and what its
// elements ask that is the window's (the run state it shows, going off-line, the remaining time
// of the run, a click on a title strip). The recipe window implements it and hands itself to its
// recipe at construction; a recipe without a window has none. Main thread only.
class IRecipeView {
 public:
  virtual ~IRecipeView() = default;

  // A new element: its frame is made. Throws when no frame can be made; the element is then
  // freed and the chain stays as it was.
  virtual void LinkCreated(TStdLink& link) = 0;
  // A new element was appended to the chain: its frame goes to its place.
  virtual void LinkAppended(TStdLink& link) = 0;
  // An element is about to be freed, or to leave the recipe for a holder.
  virtual void LinkDeleting(TStdLink& link) = 0;

  // The run state the window shows; elements are coloured by it.
  virtual TRunState WindowRunState() = 0;
  virtual void SetOnline(bool online) = 0;
  // The remaining time of the whole chain on the window's on-line page.
  virtual void SetChainRemainsText(const std::string& text) = 0;
  // The elapsed run time of the whole recipe the running element last reported.
  virtual void SetElapsedSeconds(std::int64_t seconds) = 0;
  // A click on an element's title strip (ILinkOwner::LinkClick).
  virtual void LinkClick(int kind, TStdLink& link) = 0;
};
