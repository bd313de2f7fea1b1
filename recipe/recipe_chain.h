#pragma once

#include <cstdint>
#include <vector>

#include "recipe/loop_list.h"
#include "recipe/std_link.h"

// A recipe's chain of elements: the elements it owns, in the chain or taken out of it, linked
// from FirstLink to LastLink, with the loops that live on their end elements. It answers the
// look-ups, the selection and the loop queries; changing the chain is its recipe's (TRecipe),
// which announces each change. Positions are 1-based chain positions, never element numbers.
// An element is freed through DeleteLink or with the chain. Main thread only.
class TRecipeChain {
 public:
  TRecipeChain() = default;
  TRecipeChain(const TRecipeChain&) = delete;
  TRecipeChain& operator=(const TRecipeChain&) = delete;

  // nullptr when the chain is empty.
  TStdLink* FirstLink() const { return firstLink_; }
  TStdLink* LastLink() const { return lastLink_; }
  std::uint16_t LinkCount() const { return linkCount_; }

  // --- Look-ups
  // The lowest number from 1 up that no element of the chain carries.
  std::uint16_t FirstFreeLinkNumber() const;
  // A position of 1 or less gives FirstLink; one beyond the chain nullptr.
  TStdLink* LinkAt(std::uint16_t position) const;
  // LinkCount + 1 for an element not in the chain.
  std::uint16_t IndexOfLink(const TStdLink* link) const;
  // Elements that declare a reference function type make the download ask for a Voc.
  bool UsesReferenceType() const;

  // --- Selection, a mark on the elements
  bool FirstSelectedLink(TStdLink*& link) const;
  // The first selected element at or after from.
  TStdLink* NextSelectedLink(TStdLink* from) const;
  std::uint16_t SelectedLinkCount() const;
  void DeselectAll();

  // --- Loops
  // The element starts or ends a loop; false for nullptr.
  bool IsInLoop(const TStdLink* link) const;
  // The end element of the loop link starts or ends.
  TStdLink* LoopOwner(const TStdLink* link) const;
  // Some loop has a loop boundary strictly inside it.
  bool HasCrossingLoops() const;
  bool LoopHasInnerLoop(TStdLink* start, TStdLink* end) const;
  // Swaps the two when second does not follow first in the chain.
  void OrderLinks(TStdLink*& first, TStdLink*& second) const;
  // The loops from the shortest to the longest, with every drawing level cleared.
  TLoopList BuildLoopList();
  void FreeLoopList(TLoopList& list);
  void ClearLoopLevels();
  // One more than the highest level from start to end, given to each of them.
  std::uint16_t AssignLoopLevel(TStdLink* start, TStdLink* end);

  // The element the main window's simulator is at; nullptr for none. Cleared when it leaves the
  // chain.
  TStdLink* SimulationLink = nullptr;

 protected:
  ~TRecipeChain();

  // Takes link and appends it with the lowest free number.
  TStdLink* Append(TLinkPtr link);
  // Out of the chain and hidden, still owned; an element not in the chain is left.
  void RemoveLink(TStdLink* link);
  // An element the chain owns outside the chain, no longer owned by it; nullptr when it owns no
  // such element.
  TLinkPtr Release(TStdLink* link);
  // Takes link and appends it keeping its number.
  TStdLink* Adopt(TLinkPtr link);
  // The loop link starts or ends goes; then link leaves the chain and is freed.
  void DeleteLink(TStdLink* link);
  // link before before (nullptr: at the end); the only element stays where it is.
  void MoveBefore(TStdLink* link, TStdLink* before);
  // Numbers 1..n in chain order, and LinkCount n.
  void Renumber();
  // Every element freed, in the chain or not.
  void FreeAllLinks();
  // Told of each element just before the chain frees it.
  virtual void LinkFreeing(TStdLink& link) { (void)link; }

 private:
  void Unlink(TStdLink* link);
  void InsertBefore(TStdLink* link, TStdLink* before);

  std::vector<TLinkPtr> links_;  // every element owned, in the chain or not
  TStdLink* firstLink_ = nullptr;
  TStdLink* lastLink_ = nullptr;
  std::uint16_t linkCount_ = 0;
};
