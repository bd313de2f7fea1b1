/*
 * Gives the base recipe element its default answers to the element operations, keeps its frame
 * told of each visible change, and builds elements of registered types by name. Setters that
 * change what the frame shows end in Changed, which calls the view only while one is attached. The
 * owner is asked for the run state and told of clicks only when there is one. CreateLink looks up
 * the factory, names the new element after the type and hands it out in a TLinkPtr, so that it is
 * freed through DeleteLink.
 */
#include "recipe/std_link.h"

#include <exception>

#include "platform/prompter.h"
#include "recipe/link_types.h"

namespace {

// Text longer than MaxTextLength keeps its first 255 characters; shorter text is copied whole.
std::string Bounded(std::string_view text) {
  return std::string(text.substr(0, TStdLink::MaxTextLength));
}

}  // namespace

TStdLink::TStdLink(ILinkOwner* owner) : owner_(owner) {}

// The attached frame hears of the destruction while the element still exists.
TStdLink::~TStdLink() {
  if (view_ != nullptr)
    view_->LinkDestroyed();
}

void TStdLink::DeleteLink() {
  // Only for elements made with new, as NewLink makes them; nothing may touch the element after
  // this returns.
  delete this;
}

TStdLink* TStdLink::NewLink(ILinkOwner* owner) {
  return new TStdLink(owner);
}

void TStdLink::Edit() {
  // Without an owner there is no window to take off-line.
  if (owner_ == nullptr)
    return;
  owner_->SetOnline(false);
  owner_->SetChainRemainsText("");
}

void TStdLink::UpdateHint() {
  Hint = Description;
  Changed();
}

void TStdLink::CopyFrom(const TStdLink& source) {
  Art = source.Art;
  SetDescription(source.Description);
  Creator = source.Creator;
  BitmapFileName = source.BitmapFileName;
  HasDuration = source.HasDuration;
  Duration = source.Duration;
  Charge = source.Charge;
}

void TStdLink::PaintPreview(ILinkCanvas&) {}

void TStdLink::RunSelectedAction() {}

void TStdLink::UpdateStatus(std::vector<std::string>&) {}

std::int32_t TStdLink::DownloadLineCount() const {
  return 1;
}

void TStdLink::AddDownloadLines(std::vector<std::string>&) const {}

void TStdLink::SetSelected(bool value) {
  Selected = value;
  UpdateTopPanel();
}

void TStdLink::Recalculate() {}

bool TStdLink::SaveToText(LineWriter&) const {
  return true;
}

bool TStdLink::LoadFromBinary(TBinaryRecordReader&) {
  return true;
}

bool TStdLink::LoadTextLine(std::string_view) {
  return true;
}

void TStdLink::SetDescription(std::string_view text) {
  Description = Bounded(text);
  Changed();
}

void TStdLink::SetNumber(std::int32_t number) {
  Number = number;
  TopLabel = std::to_string(number);
  Changed();
}

void TStdLink::UpdateTopPanel() {
  if (Selected) {
    // With no owner the state is taken as Passive; otherwise the strip is red while RunningState
    // holds for the window's state, and blue when it does not.
    const TRunState state = owner_ != nullptr ? owner_->WindowRunState() : Passive;
    TopPanelColour = RunningState(state) ? TTitleColour::Red : TTitleColour::Blue;
    TopLabel = std::to_string(Number);
  } else {
    TopPanelColour = TTitleColour::InactiveCaption;
  }
  Changed();
}

void TStdLink::TopPanelMouseDown(TMouseButton button, bool ctrl, bool doubleClick) {
  if (owner_ != nullptr)
    owner_->LinkClick(StdLink::ClickKind(button, ctrl, doubleClick), *this);
}

void TStdLink::SetBounds(std::int32_t left, std::int32_t top) {
  if (left == Left && top == Top)
    return;
  Left = left;
  Top = top;
  Changed();
}

void TStdLink::SetVisible(bool visible) {
  if (visible == Visible)
    return;
  Visible = visible;
  Changed();
}

void TStdLink::Changed() {
  if (view_ != nullptr)
    view_->LinkChanged();
}

namespace StdLink {

int ClickKind(TMouseButton button, bool ctrl, bool doubleClick) {
  // Ctrl is tested first, so a right double click with Ctrl still gives 1.
  if (ctrl)
    return 1;
  if (button == TMouseButton::Right)
    return 2;
  if (doubleClick)
    return 3;
  return 0;
}

TLinkPtr CreateLink(std::string_view name, ILinkOwner* owner) {
  const TLinkFactory factory = SharedUtils::LinkTypeList.Find(name);
  if (factory == nullptr)
    return nullptr;
  TLinkPtr link;
  try {
    link.reset(factory(owner));
    if (link == nullptr) {
      Prompter::Current().Message({.caption = "Error", .text = "Not this class"});
      return nullptr;
    }
    // Set after the factory ran, so it overrides any Art the type's constructor chose, and is cut
    // to 255 characters.
    link->Art = Bounded(name);
  } catch (const std::exception&) {
    return nullptr;  // the element, when there is one, goes with link
  }
  return link;
}

}  // namespace StdLink
