/*
 * Keeps a recipe's elements two ways: as owned pointers in links_, and as a doubly linked chain
 * through Prev and Next whose ends and length are firstLink_, lastLink_ and linkCount_. An element
 * can be owned yet outside the chain: RemoveLink unlinks it, Release hands it out and Adopt takes
 * one back. Membership is tested by IndexOfLink exceeding linkCount_, so each change must keep the
 * count in step with the chain. A loop is stored on its end element as LoopTarget, and
 * BuildLoopList followed by AssignLoopLevel gives the loops their drawing levels.
 */
#include "recipe/recipe_chain.h"

#include <algorithm>
#include <utility>

#include "recipe/wf_link.h"

TRecipeChain::~TRecipeChain() = default;

// --- Changing the chain

TStdLink* TRecipeChain::Append(TLinkPtr created) {
  // Linked first, then numbered: FirstFreeLinkNumber scans the chain with the new element already
  // in it, so a number the element carried when it was made also counts as taken.
  TStdLink* link = Adopt(std::move(created));
  link->SetNumber(FirstFreeLinkNumber());
  return link;
}

TStdLink* TRecipeChain::Adopt(TLinkPtr adopted) {
  TStdLink* link = adopted.get();
  links_.push_back(std::move(adopted));
  // The element goes after the current last one; on an empty chain lastLink_ is nullptr, so Prev
  // is too and the element also becomes the first.
  link->Prev = lastLink_;
  link->Next = nullptr;
  if (firstLink_ == nullptr)
    firstLink_ = link;
  else
    lastLink_->Next = link;
  ++linkCount_;
  lastLink_ = link;
  // A newly taken element draws at level 0 until loop levels are assigned again.
  link->LoopLevel = 0;
  return link;
}

TLinkPtr TRecipeChain::Release(TStdLink* link) {
  const auto owned = std::find_if(links_.begin(), links_.end(),
                                  [link](const TLinkPtr& item) { return item.get() == link; });
  // Only an owned element outside the chain is given up. One still in it (IndexOfLink at most
  // linkCount_), or one that is not owned, gives nullptr and leaves links_ unchanged.
  if (link == nullptr || owned == links_.end() || IndexOfLink(link) <= linkCount_)
    return nullptr;
  TLinkPtr released = std::move(*owned);
  links_.erase(owned);
  return released;
}

// Repairs the neighbours' pointers and the chain ends but leaves linkCount_ alone, so each caller
// adjusts the count itself.
void TRecipeChain::Unlink(TStdLink* link) {
  if (link->Prev != nullptr)
    link->Prev->Next = link->Next;
  else
    firstLink_ = link->Next;
  if (link->Next != nullptr)
    link->Next->Prev = link->Prev;
  else
    lastLink_ = link->Prev;
  link->Prev = nullptr;
  link->Next = nullptr;
}

// A before of nullptr means the end of the chain; linkCount_ is not touched here.
void TRecipeChain::InsertBefore(TStdLink* link, TStdLink* before) {
  if (before == nullptr) {
    link->Prev = lastLink_;
    link->Next = nullptr;
    if (lastLink_ != nullptr)
      lastLink_->Next = link;
    else
      firstLink_ = link;
    lastLink_ = link;
    return;
  }
  link->Next = before;
  link->Prev = before->Prev;
  if (before->Prev != nullptr)
    before->Prev->Next = link;
  else
    firstLink_ = link;
  before->Prev = link;
}

void TRecipeChain::RemoveLink(TStdLink* link) {
  // The test must run before the count drops: while the element is still linked, IndexOfLink finds
  // it at or below linkCount_.
  if (link == nullptr || IndexOfLink(link) > linkCount_)
    return;
  --linkCount_;
  Unlink(link);
  link->SetVisible(false);
  // The simulator's walk ends at its next tick rather than follow an element outside the chain.
  if (SimulationLink == link)
    SimulationLink = nullptr;
}

void TRecipeChain::DeleteLink(TStdLink* link) {
  if (link == nullptr)
    return;
  // Whether link ends the loop (its own LoopTarget) or starts it (another element's target), the
  // loop is dropped on its end element, so no element keeps a target that is about to be freed.
  if (IsInLoop(link)) {
    TStdLink* owner = LoopOwner(link);
    owner->LoopTarget = nullptr;
    owner->LoopCount = 0;
  }
  // An element still in the chain leaves it first: the chain never points at a freed element.
  RemoveLink(link);
  if (SimulationLink == link)
    SimulationLink = nullptr;  // an element already outside the chain
  // The hook runs while the element is still whole and still held by links_.
  LinkFreeing(*link);
  const auto owned = std::find_if(links_.begin(), links_.end(),
                                  [link](const TLinkPtr& item) { return item.get() == link; });
  // The vector entry gives up its pointer without destroying it, so the element's own DeleteLink
  // is the one call that ends it.
  if (owned != links_.end()) {
    owned->release();
    links_.erase(owned);
  }
  link->DeleteLink();
}

void TRecipeChain::FreeAllLinks() {
  // The chain is emptied before the hooks run; then every owned element, in the chain or not, is
  // destroyed as links_ clears.
  firstLink_ = lastLink_ = nullptr;
  linkCount_ = 0;
  SimulationLink = nullptr;
  for (const TLinkPtr& link : links_)
    LinkFreeing(*link);
  links_.clear();
}

void TRecipeChain::MoveBefore(TStdLink* link, TStdLink* before) {
  if (firstLink_ == link && lastLink_ == link)
    return;  // the only element
  // Unlink then InsertBefore leaves linkCount_ unchanged; before is the element to go ahead of, or
  // nullptr for the end.
  Unlink(link);
  InsertBefore(link, before);
}

void TRecipeChain::Renumber() {
  // Besides the numbers, this also resets linkCount_ to the chain's real length.
  std::uint16_t count = 0;
  for (TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    link->SetNumber(++count);
  linkCount_ = count;
}

// --- Look-ups

std::uint16_t TRecipeChain::FirstFreeLinkNumber() const {
  // Each match raises the candidate and restarts the scan. For numbers 2, 1, 3: the 1 lifts it to
  // 2, the 2 lifts it to 3, the 3 lifts it to 4, and a full pass with no match returns 4. An empty
  // chain gives 1.
  std::int32_t candidate = 1;
  for (const TStdLink* link = firstLink_; link != nullptr;) {
    if (link->Number == candidate) {
      ++candidate;
      link = firstLink_;  // scan again for the new candidate
    } else {
      link = link->Next;
    }
  }
  return static_cast<std::uint16_t>(candidate);
}

// Position 0 or 1 gives the first element. For position 3 in a two-element chain, the steps end at
// nullptr.
TStdLink* TRecipeChain::LinkAt(std::uint16_t position) const {
  TStdLink* link = firstLink_;
  for (std::uint16_t i = 1; i < position && link != nullptr; ++i)
    link = link->Next;
  return link;
}

// Counts from 1; nullptr matches no element and so also gives the length plus one.
std::uint16_t TRecipeChain::IndexOfLink(const TStdLink* link) const {
  std::uint16_t index = 1;
  for (const TStdLink* at = firstLink_; at != nullptr && at != link; at = at->Next)
    ++index;
  return index;  // LinkCount + 1 when not found
}

bool TRecipeChain::UsesReferenceType() const {
  // Only waveform elements are checked; the dynamic_cast skips every other kind.
  for (const TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    if (const auto* waveform = dynamic_cast<const TWaveformLink*>(link))
      if (waveform->Waveform.FuncType == ftReference || waveform->Waveform.FuncType == ftCurrentRef)
        return true;
  return false;
}

// --- Selection

bool TRecipeChain::FirstSelectedLink(TStdLink*& link) const {
  // With nothing selected, link is set to nullptr and the answer is false.
  link = NextSelectedLink(firstLink_);
  return link != nullptr;
}

// from itself is included, so to continue past a found element, pass its Next.
TStdLink* TRecipeChain::NextSelectedLink(TStdLink* from) const {
  for (TStdLink* link = from; link != nullptr; link = link->Next)
    if (link->Selected)
      return link;
  return nullptr;
}

std::uint16_t TRecipeChain::SelectedLinkCount() const {
  std::uint16_t count = 0;
  for (const TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    count += link->Selected ? 1 : 0;
  return count;
}

void TRecipeChain::DeselectAll() {
  for (TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    link->SetSelected(false);
}

// --- Loops

bool TRecipeChain::IsInLoop(const TStdLink* link) const {
  return link != nullptr && LoopOwner(link) != nullptr;
}

// An element with a LoopTarget is its own loop's end; otherwise the first element in chain order
// that targets it is returned.
TStdLink* TRecipeChain::LoopOwner(const TStdLink* link) const {
  if (link == nullptr)
    return nullptr;
  if (link->LoopTarget != nullptr)
    return const_cast<TStdLink*>(link);
  for (TStdLink* at = firstLink_; at != nullptr; at = at->Next)
    if (at->LoopTarget == link)
      return at;
  return nullptr;
}

bool TRecipeChain::LoopHasInnerLoop(TStdLink* start, TStdLink* end) const {
  // Ordered first so that start comes before end. With end nullptr, OrderLinks swaps and start
  // becomes nullptr, which gives false.
  OrderLinks(start, end);
  if (start == nullptr)
    return false;
  // Strictly between: start and end are the loop's own boundaries and are not tested.
  for (const TStdLink* link = start->Next; link != nullptr && link != end; link = link->Next)
    if (IsInLoop(link))
      return true;
  return false;
}

bool TRecipeChain::HasCrossingLoops() const {
  // Any loop boundary inside a loop counts, whether the inner loop is nested or crosses the outer
  // one's end.
  for (TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    if (link->LoopTarget != nullptr && LoopHasInnerLoop(link->LoopTarget, link))
      return true;
  return false;
}

void TRecipeChain::OrderLinks(TStdLink*& first, TStdLink*& second) const {
  if (first == nullptr)
    return;
  // Searches forward from first only. A second equal to first, not after it, or nullptr leads to
  // the swap.
  for (const TStdLink* link = first->Next; link != nullptr; link = link->Next)
    if (link == second)
      return;
  std::swap(first, second);
}

TLoopList TRecipeChain::BuildLoopList() {
  ClearLoopLevels();
  TLoopList list;
  for (TStdLink* end = firstLink_; end != nullptr; end = end->Next) {
    if (end->LoopTarget == nullptr)
      continue;
    // length counts the Next steps from target to end: a target at position 2 and an end at
    // position 5 give 3.
    std::uint16_t length = 0;
    const TStdLink* at = end->LoopTarget;
    while (at != nullptr && at != end) {
      at = at->Next;
      ++length;
    }
    // at == nullptr means the walk passed the chain's end without meeting end.
    if (at == nullptr || IndexOfLink(end->LoopTarget) > linkCount_)
      continue;  // a target that is not earlier in the chain draws no loop
    // Before the first node at least as long: shortest first, and the later of equals first.
    TLoopList* place = &list;
    // Lengths 3, 1, 3 in chain order give the list 1, then the second 3, then the first 3.
    while (*place != nullptr && (*place)->Length < length)
      place = &(*place)->Next;
    auto node = std::make_unique<TLoopListNode>();
    node->LoopEnd = end;
    node->Length = length;
    node->Next = std::move(*place);
    *place = std::move(node);
  }
  return list;
}

void TRecipeChain::FreeLoopList(TLoopList& list) {
  // Iteratively, so that a long list never recurses deeply.
  while (list != nullptr)
    list = std::move(list->Next);
}

void TRecipeChain::ClearLoopLevels() {
  for (TStdLink* link = firstLink_; link != nullptr; link = link->Next)
    link->LoopLevel = 0;
}

// The range from start to end is inclusive. Levels 0, 1, 0 give level 2 to all three. Taken
// shortest first, as BuildLoopList orders them, an enclosing loop gets a level above every loop
// inside it.
std::uint16_t TRecipeChain::AssignLoopLevel(TStdLink* start, TStdLink* end) {
  std::uint16_t highest = 0;
  for (const TStdLink* link = start; link != nullptr; link = link->Next) {
    highest = std::max(highest, link->LoopLevel);
    if (link == end)
      break;
  }
  const std::uint16_t level = highest + 1;
  for (TStdLink* link = start; link != nullptr; link = link->Next) {
    link->LoopLevel = level;
    if (link == end)
      break;
  }
  return level;
}
