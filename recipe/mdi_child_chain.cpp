// A recipe window's chain area: the frames of the recipe's elements and their places, the
// drawing of the loops, and the clicks and drags on elements and on the empty area.
#include <algorithm>

#include "link/rounding.h"
#include "recipe/chain_layout.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_host.h"

namespace {

// Vertical layout values pass through ChainPaint::Scaled with the layout's ChainScaleY, as the
// frames' tops and the chain's height do.
std::int32_t ScaledY(std::int32_t value) {
  return ChainPaint::Scaled(value, SharedUtils::ChainLayout.ChainScaleY);
}

}  // namespace

// --- The frames of the recipe's elements

void TMDIChild::LinkCreated(TStdLink& link) {
  if (view_ != nullptr)
    view_->LinkCreated(link);
}

// A new frame is placed where the layout puts it, less the scroll position, so a chain scrolled to
// the right gets the frame at its visible place.
void TMDIChild::LinkAppended(TStdLink& link) {
  const TCanvasPoint at = LinkPosition(&link);
  const TCanvasPoint scroll = ScrollPosition();
  link.SetBounds(at.X - scroll.X, at.Y - scroll.Y);
}

// The drag candidate must not point at a deleted frame; a later drag would use it.
void TMDIChild::LinkDeleting(TStdLink& link) {
  if (dragCandidate_ == &link)
    dragCandidate_ = nullptr;
}

// --- Layout and drawing

TCanvasPoint TMDIChild::ScrollPosition() const {
  // Without a window the scroll position counts as 0, 0.
  if (view_ == nullptr)
    return {};
  return {view_->HorzScrollPosition(), view_->VertScrollPosition()};
}

// x = LeftMargin + (index - 1) × (LinkGap + the frame's width), scaled by ChainScaleX and rounded;
// e.g. margin 10, gap 20, width 100, index 3 gives 250 at scale 1. Every frame shares one top.
TCanvasPoint TMDIChild::LinkPosition(const TStdLink* link) const {
  const TChainLayout& layout = SharedUtils::ChainLayout;
  const std::int32_t index = recipe_.IndexOfLink(link);
  const double x =
      layout.LeftMargin + (index - 1) * static_cast<double>(layout.LinkGap + link->Width);
  return {static_cast<std::int32_t>(Rounding::Round(x * layout.ChainScaleX)),
          ScaledY(layout.TopMargin)};
}

// Every frame is placed again, then the scroll area follows the new extent before the repaint.
void TMDIChild::LayoutLinks() {
  const TCanvasPoint scroll = ScrollPosition();
  for (TStdLink* link = recipe_.FirstLink(); link != nullptr; link = link->Next) {
    const TCanvasPoint at = LinkPosition(link);
    link->SetBounds(at.X - scroll.X, at.Y - scroll.Y);
  }
  UpdateScrollArea();
  if (view_ != nullptr)
    view_->Repaint();
}

bool TMDIChild::ChainExtent(std::int32_t& width, std::int32_t& height) {
  const TStdLink* first = recipe_.FirstLink();
  // An empty chain leaves width and height untouched and returns false.
  if (first == nullptr)
    return false;
  const TChainLayout& layout = SharedUtils::ChainLayout;
  std::uint16_t highest = 0;
  // Each loop's level is assigned here; the highest sets how deep the loops hang below the frames.
  TLoopList loops = recipe_.BuildLoopList();
  for (const TLoopListNode* node = loops.get(); node != nullptr; node = node->Next.get())
    highest = std::max(highest, recipe_.AssignLoopLevel(node->LoopEnd->LoopTarget, node->LoopEnd));
  recipe_.FreeLoopList(loops);
  // The tallest frame: frames of different types differ in height, and the loops hang under
  // their start frames.
  std::int32_t frameHeight = 0;
  for (const TStdLink* link = first; link != nullptr; link = link->Next)
    frameHeight = std::max(frameHeight, link->Height);

  // 64-bit sums keep large chains from overflowing. The first frame's width stands for every
  // frame: margin 10, gap 20, width 100, three frames give 20 + 300 + 40 = 360.
  const std::int64_t count = recipe_.LinkCount();
  const std::int64_t w =
      2 * layout.LeftMargin + count * first->Width + (count - 1) * layout.LinkGap;
  // Without loops one LevelStep is still added below the frames.
  const std::int64_t h =
      layout.TopMargin + frameHeight +
      (highest > 0 ? layout.FirstLevelDepth + highest * layout.LevelStep : layout.LevelStep);
  width = static_cast<std::int32_t>(Rounding::Round(w * layout.ChainScaleX));
  height = static_cast<std::int32_t>(Rounding::Round(h * layout.ChainScaleY));
  return true;
}

void TMDIChild::UpdateScrollArea() {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // With no elements the area and SizeMarker keep their last values.
  if (!ChainExtent(width, height))
    return;
  Shown.PaintBoxHeight = height;
  Shown.SizeMarkerLeft = width;
  Shown.SizeMarkerTop = height;
  if (view_ != nullptr)
    view_->ChainAreaChanged();
}

std::vector<TChainPrimitive> TMDIChild::LoopPrimitives(const IChainTextMeasure& measure) {
  std::vector<TChainPrimitive> primitives;
  const TCanvasPoint scroll = ScrollPosition();
  TLoopList loops = recipe_.BuildLoopList();
  // Each loop is drawn at the level AssignLoopLevel gives it, offset by the same scroll as the
  // frames.
  for (const TLoopListNode* node = loops.get(); node != nullptr; node = node->Next.get()) {
    TStdLink* end = node->LoopEnd;
    TStdLink* start = end->LoopTarget;
    const std::uint16_t level = recipe_.AssignLoopLevel(start, end);
    ChainPaint::AddLoop(primitives, *start, *end, level, scroll.X, scroll.Y, measure);
  }
  recipe_.FreeLoopList(loops);
  return primitives;
}

void TMDIChild::PaintChain(IChainCanvas& canvas) {
  ChainPaint::Replay(LoopPrimitives(canvas), canvas);
}

// --- Clicks and drags

void TMDIChild::WMLinkClick(int kind, TStdLink& link) {
  // Outside the editable run states clicks change nothing.
  if (!Editable())
    return;
  // Kind 1 toggles the element alone; every other kind makes it the only selected one.
  if (kind == 1) {
    link.SetSelected(!link.Selected);
  } else {
    for (TStdLink* other = recipe_.FirstLink(); other != nullptr; other = other->Next)
      if (other != &link)
        other->SetSelected(false);
    link.SetSelected(true);
  }
  if (kind == 2) {
    host_.ElementDescriptionClick();
  } else if (kind == 3) {
    host_.EditElementClick(*this);
  } else if (recipe_.LinkCount() > 1) {
    dragCandidate_ = &link;  // the window starts the drag past the drag distance
  }
}

void TMDIChild::ChainAreaClick() {
  if (Editable() && recipe_.SelectedLinkCount() > 0)
    recipe_.DeselectAll();
}

void TMDIChild::ChainAreaDblClick() {
  host_.EditElementClick(*this);
}

// Only y matters: the drop must fall within the frame's height below TopMargin.
bool TMDIChild::ChainAreaDragOver(const TChainDragSource& source, std::int32_t, std::int32_t y) {
  if (source.Link == nullptr)
    return FormDragOver(source.Node);
  // Only an element of this window's own chain moves here.
  const ILinkOwner* owner = &recipe_;
  // Frames of other windows' chains are refused, as are all moves outside the editable states.
  if (source.Link->Owner() != owner || recipe_.IndexOfLink(source.Link) > recipe_.LinkCount() ||
      !Editable())
    return false;
  const std::int32_t top = SharedUtils::ChainLayout.TopMargin;
  return top <= y && y <= top + source.Link->Height;
}

void TMDIChild::ChainAreaDragDrop(const TChainDragSource& source, std::int32_t x, std::int32_t y) {
  if (source.Link == nullptr) {
    FormDragDrop(source.Node);
    return;
  }
  // The drop is checked again with the same rules as the drag-over.
  if (!ChainAreaDragOver(source, x, y))
    return;
  TStdLink* link = source.Link;
  x -= ScrollPosition().X;  // as the frames' Left counts

  // Placement: to the end, to the front, or before the first frame from the drop point on.
  TStdLink* first = recipe_.FirstLink();
  TStdLink* last = recipe_.LastLink();
  // With Lefts 10, 130 and 250, x = 200 finds the third frame and moves the dragged one before it.
  if (last != nullptr && last->Left < x) {
    recipe_.MoveLink(link, nullptr);
  } else if (first != nullptr && first->Left > x) {
    recipe_.MoveLink(link, first);
  } else {
    for (TStdLink* at = first; at != nullptr; at = at->Next)
      if (at->Left >= x) {
        recipe_.MoveLink(link, at);
        break;
      }
  }

  // A loop whose end now stands before its start is turned round.
  if (recipe_.IsInLoop(link)) {
    TStdLink* end = recipe_.LoopOwner(link);
    TStdLink* start = end->LoopTarget;
    // The moved element's loop is reversed: the start becomes the end, taking the loop's target
    // and count.
    if (recipe_.IndexOfLink(end) < recipe_.IndexOfLink(start)) {
      start->LoopTarget = end;
      start->LoopCount = end->LoopCount;
      end->LoopTarget = nullptr;
      end->LoopCount = 0;
    }
  }
  // The moved and any reversed loop are laid out and drawn again.
  LayoutLinks();
}
