// The chain of a recipe window: adding, unlinking, moving, deleting and numbering elements, the
// loop queries, selection, the designed totals, the layout of the frames with the drawing of the
// loops, and the clicks and drags on elements.
#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

#include "link/quantity_texts.h"
#include "recipe/chain_layout.h"
#include "recipe/chain_totals.h"
#include "recipe/electrolytes.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_host.h"
#include "recipe/wf_link.h"

namespace {

std::int32_t ScaledY(std::int32_t value) {
  return ChainPaint::Scaled(value, SharedUtils::ChainLayout.ChainScaleY);
}

}  // namespace

// --- Adding, unlinking, moving, deleting

TStdLink* TMDIChild::AddLink(const std::string& name, const TStdLink* templateLink) {
  TLinkPtr created = StdLink::CreateLink(name, this);
  if (created == nullptr)
    return nullptr;
  TStdLink* link = created.get();
  try {
    if (view_ != nullptr)
      view_->LinkCreated(*link);
  } catch (const std::exception&) {
    return nullptr;  // the element goes with created
  }
  links_.push_back(std::move(created));

  if (templateLink != nullptr)
    link->CopyFrom(*templateLink);

  // Append.
  link->Prev = LastLink;
  if (FirstLink == nullptr)
    FirstLink = link;
  else
    LastLink->Next = link;
  ++LinkCount;
  link->SetNumber(FirstFreeLinkNumber());
  link->Next = nullptr;
  LastLink = link;
  link->LoopLevel = 0;

  const TCanvasPoint at = LinkPosition(link);
  const std::int32_t hs = view_ != nullptr ? view_->HorzScrollPosition() : 0;
  const std::int32_t vs = view_ != nullptr ? view_->VertScrollPosition() : 0;
  link->SetBounds(at.X - hs, at.Y - vs);
  if (link->HasDuration)
    link->Recalculate();
  return link;
}

void TMDIChild::Unlink(TStdLink* link) {
  if (link->Prev != nullptr)
    link->Prev->Next = link->Next;
  else
    FirstLink = link->Next;
  if (link->Next != nullptr)
    link->Next->Prev = link->Prev;
  else
    LastLink = link->Prev;
  link->Prev = nullptr;
  link->Next = nullptr;
}

void TMDIChild::InsertBefore(TStdLink* link, TStdLink* before) {
  if (before == nullptr) {
    link->Prev = LastLink;
    link->Next = nullptr;
    if (LastLink != nullptr)
      LastLink->Next = link;
    else
      FirstLink = link;
    LastLink = link;
    return;
  }
  link->Next = before;
  link->Prev = before->Prev;
  if (before->Prev != nullptr)
    before->Prev->Next = link;
  else
    FirstLink = link;
  before->Prev = link;
}

void TMDIChild::RemoveLink(TStdLink* link) {
  if (link == nullptr || IndexOfLink(link) > LinkCount)
    return;
  --LinkCount;
  Unlink(link);
  link->SetVisible(false);
}

void TMDIChild::DeleteLink(TStdLink* link) {
  if (link == nullptr)
    return;
  if (IsInLoop(link)) {
    TStdLink* owner = LoopOwner(link);
    owner->LoopTarget = nullptr;
    owner->LoopCount = 0;
  }
  // An element still in the chain leaves it first: the chain never points at a freed element.
  RemoveLink(link);
  if (SimulationLink == link)
    SimulationLink = nullptr;
  if (dragCandidate_ == link)
    dragCandidate_ = nullptr;
  const auto owned = std::find_if(links_.begin(), links_.end(),
                                  [link](const TLinkPtr& item) { return item.get() == link; });
  if (owned != links_.end()) {
    owned->release();
    links_.erase(owned);
  }
  link->DeleteLink();
}

void TMDIChild::FreeAllLinks() {
  FirstLink = LastLink = nullptr;
  LinkCount = 0;
  SimulationLink = nullptr;
  dragCandidate_ = nullptr;
  links_.clear();
}

void TMDIChild::MoveLink(TStdLink* link, TStdLink* before) {
  if (link == nullptr || link == before || IndexOfLink(link) > LinkCount ||
      (before != nullptr && IndexOfLink(before) > LinkCount))
    return;
  SetModified(true);
  if (FirstLink == link && LastLink == link)
    return;  // the only element
  Unlink(link);
  InsertBefore(link, before);
}

// --- Numbers and positions

void TMDIChild::Renumber() {
  std::uint16_t count = 0;
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    link->SetNumber(++count);
  LinkCount = count;
}

std::uint16_t TMDIChild::FirstFreeLinkNumber() const {
  std::int32_t candidate = 1;
  for (const TStdLink* link = FirstLink; link != nullptr;) {
    if (link->Number == candidate) {
      ++candidate;
      link = FirstLink;  // scan again for the new candidate
    } else {
      link = link->Next;
    }
  }
  return static_cast<std::uint16_t>(candidate);
}

TStdLink* TMDIChild::LinkAt(std::uint16_t position) const {
  TStdLink* link = FirstLink;
  for (std::uint16_t i = 1; i < position && link != nullptr; ++i)
    link = link->Next;
  return link;
}

std::uint16_t TMDIChild::IndexOfLink(const TStdLink* link) const {
  std::uint16_t index = 1;
  for (const TStdLink* at = FirstLink; at != nullptr && at != link; at = at->Next)
    ++index;
  return index;  // LinkCount + 1 when not found
}

// --- Selection

bool TMDIChild::FirstSelectedLink(TStdLink*& link) const {
  link = NextSelectedLink(FirstLink);
  return link != nullptr;
}

TStdLink* TMDIChild::NextSelectedLink(TStdLink* from) const {
  for (TStdLink* link = from; link != nullptr; link = link->Next)
    if (link->Selected)
      return link;
  return nullptr;
}

std::uint16_t TMDIChild::SelectedLinkCount() const {
  std::uint16_t count = 0;
  for (const TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    count += link->Selected ? 1 : 0;
  return count;
}

void TMDIChild::DeselectAll() {
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    link->SetSelected(false);
}

// --- Loops

bool TMDIChild::IsInLoop(const TStdLink* link) const {
  return link != nullptr && LoopOwner(link) != nullptr;
}

TStdLink* TMDIChild::LoopOwner(const TStdLink* link) const {
  if (link == nullptr)
    return nullptr;
  if (link->LoopTarget != nullptr)
    return const_cast<TStdLink*>(link);
  for (TStdLink* at = FirstLink; at != nullptr; at = at->Next)
    if (at->LoopTarget == link)
      return at;
  return nullptr;
}

bool TMDIChild::LoopHasInnerLoop(TStdLink* start, TStdLink* end) const {
  OrderLinks(start, end);
  if (start == nullptr)
    return false;
  for (const TStdLink* link = start->Next; link != nullptr && link != end; link = link->Next)
    if (IsInLoop(link))
      return true;
  return false;
}

bool TMDIChild::HasCrossingLoops() const {
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    if (link->LoopTarget != nullptr && LoopHasInnerLoop(link->LoopTarget, link))
      return true;
  return false;
}

void TMDIChild::OrderLinks(TStdLink*& first, TStdLink*& second) const {
  if (first == nullptr)
    return;
  for (const TStdLink* link = first->Next; link != nullptr; link = link->Next)
    if (link == second)
      return;
  std::swap(first, second);
}

TLoopList TMDIChild::BuildLoopList() {
  ClearLoopLevels();
  TLoopList list;
  for (TStdLink* end = FirstLink; end != nullptr; end = end->Next) {
    if (end->LoopTarget == nullptr)
      continue;
    std::uint16_t length = 0;
    const TStdLink* at = end->LoopTarget;
    while (at != nullptr && at != end) {
      at = at->Next;
      ++length;
    }
    if (at == nullptr || IndexOfLink(end->LoopTarget) > LinkCount)
      continue;  // a target that is not earlier in the chain draws no loop
    // Before the first node at least as long: shortest first, and the later of equals first.
    TLoopList* place = &list;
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

void TMDIChild::FreeLoopList(TLoopList& list) {
  // Iteratively, so that a long list never recurses deeply.
  while (list != nullptr)
    list = std::move(list->Next);
}

void TMDIChild::ClearLoopLevels() {
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    link->LoopLevel = 0;
}

std::uint16_t TMDIChild::AssignLoopLevel(TStdLink* start, TStdLink* end) {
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

bool TMDIChild::UsesReferenceType() const {
  for (const TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    if (const auto* waveform = dynamic_cast<const TWaveformLink*>(link))
      if (waveform->Waveform.FuncType == ftReference || waveform->Waveform.FuncType == ftCurrentRef)
        return true;
  return false;
}

// --- Totals

void TMDIChild::CalcChainTotals(bool& DurationValid, TChargeData& Charge,
                                std::int64_t& Duration) const {
  const ChainTotals::TTotals totals = ChainTotals::Calculate(FirstLink);
  DurationValid = totals.DurationValid;
  Charge.Valid = totals.Charge.Valid;
  if (totals.Charge.Valid) {
    Charge.Qa = totals.Charge.Qa;
    Charge.Qc = totals.Charge.Qc;
    Charge.Q = totals.Charge.Q;
  }
  if (totals.DurationValid)
    Duration = totals.Duration;
}

void TMDIChild::UpdateDesignTotals(bool Recalculate) {
  if (Recalculate)
    for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
      link->Recalculate();
  CalcChainTotals(DesignDuration.Valid, DesignCharge, DesignDuration.Microseconds);

  ChainDurationLabel =
      DesignDuration.Valid ? SharedUtils::DurationToText(DesignDuration.Microseconds) : "-";
  if (DesignCharge.Valid) {
    ChainQcLabel = SharedUtils::ChargeToText(DesignCharge.Qc);
    ChainQaLabel = SharedUtils::ChargeToText(DesignCharge.Qa);
    ChainChargeLabel = SharedUtils::ChargeToText(DesignCharge.Q);
    ThicknessLabel = SharedUtils::FixedText(Thickness(Area, DesignCharge.Q), 1) + " \xB5";
  } else {
    ChainQcLabel = ChainQaLabel = ChainChargeLabel = ThicknessLabel = "-";
  }
  Show();
}

float TMDIChild::Thickness(float area, double charge) const {
  const TElectrolyte* electrolyte = Electrolytes::FindElectrolyte(tree_, ElectrolyteNumber);
  if (electrolyte == nullptr)
    return 0;
  // Micrometres: 9.6485 is the Faraday constant scaled from centimetres. A zero divisor or a
  // result no single can hold counts as a thickness that cannot be computed.
  const long double divisor =
      static_cast<long double>(electrolyte->OxidationState) * area * electrolyte->Density * 9.6485L;
  if (divisor == 0 || !std::isfinite(divisor))
    return 0;
  const long double t = electrolyte->AtomicWeight * static_cast<long double>(charge) / divisor *
                        (electrolyte->Efficiency / 100.0L);
  if (!std::isfinite(t) || std::fabs(t) > std::numeric_limits<float>::max())
    return 0;
  return static_cast<float>(t);
}

std::int32_t TMDIChild::DurationSeconds() const {
  const std::int64_t seconds = DesignDuration.Microseconds / 1'000'000;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

// --- Layout and drawing

TCanvasPoint TMDIChild::LinkPosition(const TStdLink* link) const {
  const TChainLayout& layout = SharedUtils::ChainLayout;
  const std::int32_t index = IndexOfLink(link);
  const double x =
      layout.LeftMargin + (index - 1) * static_cast<double>(layout.LinkGap + link->Width);
  return {static_cast<std::int32_t>(std::nearbyint(x * layout.ChainScaleX)),
          ScaledY(layout.TopMargin)};
}

void TMDIChild::LayoutLinks() {
  const std::int32_t hs = view_ != nullptr ? view_->HorzScrollPosition() : 0;
  const std::int32_t vs = view_ != nullptr ? view_->VertScrollPosition() : 0;
  for (TStdLink* link = FirstLink; link != nullptr; link = link->Next) {
    const TCanvasPoint at = LinkPosition(link);
    link->SetBounds(at.X - hs, at.Y - vs);
  }
  UpdateScrollArea();
  if (view_ != nullptr)
    view_->Repaint();
}

bool TMDIChild::ChainExtent(std::int32_t& width, std::int32_t& height) {
  if (FirstLink == nullptr)
    return false;
  const TChainLayout& layout = SharedUtils::ChainLayout;
  std::uint16_t highest = 0;
  TLoopList loops = BuildLoopList();
  for (const TLoopListNode* node = loops.get(); node != nullptr; node = node->Next.get())
    highest = std::max(highest, AssignLoopLevel(node->LoopEnd->LoopTarget, node->LoopEnd));
  FreeLoopList(loops);
  // The tallest frame: frames of different types differ in height, and the loops hang under
  // their start frames.
  std::int32_t frameHeight = 0;
  for (const TStdLink* link = FirstLink; link != nullptr; link = link->Next)
    frameHeight = std::max(frameHeight, link->Height);

  const std::int64_t w = 2 * layout.LeftMargin +
                         static_cast<std::int64_t>(LinkCount) * FirstLink->Width +
                         (static_cast<std::int64_t>(LinkCount) - 1) * layout.LinkGap;
  const std::int64_t h =
      layout.TopMargin + frameHeight +
      (highest > 0 ? layout.FirstLevelDepth + highest * layout.LevelStep : layout.LevelStep);
  width = static_cast<std::int32_t>(std::nearbyint(w * layout.ChainScaleX));
  height = static_cast<std::int32_t>(std::nearbyint(h * layout.ChainScaleY));
  return true;
}

void TMDIChild::UpdateScrollArea() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  if (!ChainExtent(width, height))
    return;
  PaintBoxHeight = height;
  SizeMarkerLeft = width;
  SizeMarkerTop = height;
  if (view_ != nullptr)
    view_->ChainAreaChanged();
}

std::vector<TChainPrimitive> TMDIChild::LoopPrimitives(const IChainTextMeasure& measure) {
  std::vector<TChainPrimitive> primitives;
  const std::int32_t hs = view_ != nullptr ? view_->HorzScrollPosition() : 0;
  const std::int32_t vs = view_ != nullptr ? view_->VertScrollPosition() : 0;
  TLoopList loops = BuildLoopList();
  for (const TLoopListNode* node = loops.get(); node != nullptr; node = node->Next.get()) {
    TStdLink* end = node->LoopEnd;
    TStdLink* start = end->LoopTarget;
    const std::uint16_t level = AssignLoopLevel(start, end);
    ChainPaint::AddLoop(primitives, *start, *end, level, hs, vs, measure);
  }
  FreeLoopList(loops);
  return primitives;
}

void TMDIChild::PaintChain(IChainCanvas& canvas) {
  ChainPaint::Replay(LoopPrimitives(canvas), canvas);
}

// --- Clicks and drags

void TMDIChild::WMLinkClick(int kind, TStdLink& link) {
  if (!Editable())
    return;
  if (kind == 1) {
    link.SetSelected(!link.Selected);
  } else {
    for (TStdLink* other = FirstLink; other != nullptr; other = other->Next)
      if (other != &link)
        other->SetSelected(false);
    link.SetSelected(true);
  }
  if (kind == 2) {
    host_.Description2Click();
  } else if (kind == 3) {
    host_.Edit2Click(*this);
  } else if (LinkCount > 1) {
    dragCandidate_ = &link;  // the window starts the drag past the drag distance
  }
}

void TMDIChild::PaintBox1Click() {
  if (Editable() && SelectedLinkCount() > 0)
    DeselectAll();
}

void TMDIChild::PaintBox1DblClick() {
  host_.Edit2Click(*this);
}

bool TMDIChild::PaintBox1DragOver(const TChainDragSource& source, std::int32_t, std::int32_t y) {
  if (source.Link == nullptr)
    return FormDragOver(source.Node);
  // Only an element of this window's own chain moves here.
  if (source.Link->Owner() != this || IndexOfLink(source.Link) > LinkCount || !Editable())
    return false;
  const std::int32_t top = SharedUtils::ChainLayout.TopMargin;
  return top <= y && y <= top + source.Link->Height;
}

void TMDIChild::PaintBox1DragDrop(const TChainDragSource& source, std::int32_t x, std::int32_t y) {
  if (source.Link == nullptr) {
    FormDragDrop(source.Node);
    return;
  }
  if (!PaintBox1DragOver(source, x, y))
    return;
  TStdLink* link = source.Link;
  x -= view_ != nullptr ? view_->HorzScrollPosition() : 0;  // as the frames' Left counts

  // Placement: to the end, to the front, or before the first frame from the drop point on.
  if (LastLink != nullptr && LastLink->Left < x) {
    MoveLink(link, nullptr);
  } else if (FirstLink != nullptr && FirstLink->Left > x) {
    MoveLink(link, FirstLink);
  } else {
    for (TStdLink* at = FirstLink; at != nullptr; at = at->Next)
      if (at->Left >= x) {
        MoveLink(link, at);
        break;
      }
  }

  // A loop whose end now stands before its start is turned round.
  if (IsInLoop(link)) {
    TStdLink* end = LoopOwner(link);
    TStdLink* start = end->LoopTarget;
    if (IndexOfLink(end) < IndexOfLink(start)) {
      start->LoopTarget = end;
      start->LoopCount = end->LoopCount;
      end->LoopTarget = nullptr;
      end->LoopCount = 0;
    }
  }
  LayoutLinks();
}
