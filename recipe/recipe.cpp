/*
 * Implements the recipe: chain edits, design totals, the rectifier and electrolyte bindings, and
 * forwarding element requests to the window. Almost every operation opens a TChangeScope and
 * records what it altered through Changed. Nested scopes share depth_ and pending_, so only the
 * outermost scope, as it ends, announces the gathered changes to the listeners, once. Every call
 * to the view is guarded. The recipe listens to the objects tree from construction to destruction
 * so that its bindings follow the tree.
 */
#include "recipe/recipe.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <utility>

#include "link/objects_tree.h"
#include "link/options.h"
#include "link/rectifiers.h"
#include "link/tree_child.h"
#include "recipe/chain_totals.h"
#include "recipe/electrolytes.h"
#include "recipe/file_filter.h"
#include "recipe/recipe_view.h"

TRecipe::TRecipe(TObjectsTree& tree, TNetForm* net, IRecipeDialogs& dialogs, IRecipeView* view)
    : tree_(tree), net_(net), dialogs_(dialogs), view_(view) {
  tree_.AddListener(*this);
}

TRecipe::~TRecipe() {
  tree_.RemoveListener(*this);
  // view_ is cleared before FreeAllLinks so that LinkFreeing does not call into the window for
  // each element freed.
  view_ = nullptr;  // the window is going too
  FreeAllLinks();
}

TRecipe::TChangeScope::~TChangeScope() {
  // Inner scopes only count down. The outermost scope takes pending_ and resets it before
  // announcing, so a listener that starts another operation begins with nothing pending.
  if (--recipe_.depth_ > 0)
    return;
  const TRecipeChanges what = std::exchange(recipe_.pending_, 0);
  if (what != 0)
    recipe_.listeners_.Announce(
        [this, what](IRecipeListener& listener) { listener.RecipeChanged(recipe_, what); });
}

void TRecipe::NewRecipe() {
  // Every reset below reports into this one scope. The bindings and SetArea add their own changes,
  // and all of them are announced together with Chain and FileData.
  const TChangeScope change(*this);
  SetRepeatForever(false);
  SimulationLink = nullptr;
  Modified = false;
  FileName = "Not Valid Filename";
  FreeAllLinks();
  Creator = Options.DefaultCreator;
  Description.clear();
  // SetArea ignores a default that is not above 0, keeping the previous area.
  SetArea(Options.DefaultArea);
  RefElectrodeName = "(None)";
  RefElectrodePotential = 0;
  Ohms = 0;
  Compensate = false;
  DigitalCompensation = 0;
  BindRectifier(TreeChildUnit::DefaultNumber(tree_.RectifiersNode()));
  BindElectrolyte(TreeChildUnit::DefaultNumber(tree_.ElectrolytesNode()));
  ProcessParams = TProcessParams{};
  Voc = 0.0;
  Changed(RecipeChange::Chain | RecipeChange::FileData);
}

void TRecipe::SetModified(bool flag) {
  const TChangeScope change(*this);
  Modified = flag;
  // Only an edit recomputes the totals, and it does not call each element's Recalculate. A save or
  // a read leaves the totals alone.
  if (flag)
    UpdateDesignTotals(false);
  Changed(RecipeChange::Modified);
}

// --- The chain

TStdLink* TRecipe::AddLink(const std::string& name, const TStdLink* templateLink) {
  const TChangeScope change(*this);
  TLinkPtr created = StdLink::CreateLink(name, this);
  if (created == nullptr)
    return nullptr;
  try {
    // The window makes the element's frame before the element joins the chain, so a frame failure
    // leaves the chain untouched.
    if (view_ != nullptr)
      view_->LinkCreated(*created);
  } catch (const std::exception&) {
    return nullptr;  // the element goes with created
  }
  if (templateLink != nullptr)
    created->CopyFrom(*templateLink);
  TStdLink* link = Append(std::move(created));
  if (view_ != nullptr)
    view_->LinkAppended(*link);
  // Only elements that have a duration recompute it when they arrive.
  if (link->HasDuration)
    link->Recalculate();
  Changed(RecipeChange::Chain);
  return link;
}

TLinkPtr TRecipe::HandOutLink(TStdLink* link) {
  const TChangeScope change(*this);
  // The element leaves the chain before ownership is released. The window is told it is going
  // while the element still has its owner.
  TRecipeChain::RemoveLink(link);
  TLinkPtr released = Release(link);
  if (released == nullptr)
    return nullptr;
  if (view_ != nullptr)
    view_->LinkDeleting(*link);
  // Its frame stands in this recipe's window, which may close while the element is held.
  if (ILinkView* frame = link->View()) {
    link->SetView(nullptr);
    frame->LinkDestroyed();
  }
  link->SetOwner(nullptr);
  Changed(RecipeChange::Chain);
  return released;
}

TStdLink* TRecipe::TakeLink(TLinkPtr& held) {
  // The scope opens after this check, so an empty holder announces nothing.
  if (held == nullptr)
    return nullptr;
  const TChangeScope change(*this);
  // The owner is set before the view sees the element and is undone if the frame fails, so a held
  // element never keeps an owner.
  held->SetOwner(this);
  try {
    if (view_ != nullptr)
      view_->LinkCreated(*held);
  } catch (const std::exception&) {
    held->SetOwner(nullptr);
    return nullptr;  // no frame: the element stays held
  }
  TStdLink* link = Adopt(std::move(held));
  if (view_ != nullptr)
    view_->LinkAppended(*link);
  link->SetVisible(true);
  if (link->HasDuration)
    link->Recalculate();
  Changed(RecipeChange::Chain);
  return link;
}

void TRecipe::RemoveLink(TStdLink* link) {
  const TChangeScope change(*this);
  TRecipeChain::RemoveLink(link);
  Changed(RecipeChange::Chain);
}

void TRecipe::DeleteLink(TStdLink* link) {
  const TChangeScope change(*this);
  TRecipeChain::DeleteLink(link);
  Changed(RecipeChange::Chain);
}

void TRecipe::LinkFreeing(TStdLink& link) {
  if (view_ != nullptr)
    view_->LinkDeleting(link);
}

void TRecipe::MoveLink(TStdLink* link, TStdLink* before) {
  if (link == nullptr || link == before || IndexOfLink(link) > LinkCount() ||
      (before != nullptr && IndexOfLink(before) > LinkCount()))
    return;
  // The scope opens only after the checks, so a refused move announces nothing. SetModified's
  // nested scope joins this one, so a single announcement carries Modified, Totals and Chain.
  const TChangeScope change(*this);
  SetModified(true);
  MoveBefore(link, before);
  Changed(RecipeChange::Chain);
}

void TRecipe::Renumber() {
  const TChangeScope change(*this);
  TRecipeChain::Renumber();
  Changed(RecipeChange::Chain);
}

// --- Totals

void TRecipe::CalcChainTotals(bool& DurationValid, TChargeData& Charge,
                              std::int64_t& Duration) const {
  // Each total is written only when it is valid. An invalid charge or duration leaves the caller's
  // previous values in place next to a false flag.
  const ChainTotals::TTotals totals = ChainTotals::Calculate(FirstLink());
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

void TRecipe::UpdateDesignTotals(bool Recalculate) {
  const TChangeScope change(*this);
  // With Recalculate set, each element refreshes its own figures before the chain is summed.
  if (Recalculate)
    for (TStdLink* link = FirstLink(); link != nullptr; link = link->Next)
      link->Recalculate();
  CalcChainTotals(DesignDuration.Valid, DesignCharge, DesignDuration.Microseconds);
  Changed(RecipeChange::Totals);
}

float TRecipe::Thickness(float area, double charge) const {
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
  // The long double result can exceed the float range, so the range is tested before narrowing.
  if (!std::isfinite(t) || std::fabs(t) > std::numeric_limits<float>::max())
    return 0;
  return static_cast<float>(t);
}

std::int32_t TRecipe::DurationSeconds() const {
  // Integer division truncates, so 2,500,000 µs gives 2 s. A negative duration clamps to 0, and
  // more seconds than int32 holds clamp to its maximum.
  const std::int64_t seconds = DesignDuration.Microseconds / 1'000'000;
  return static_cast<std::int32_t>(
      std::clamp<std::int64_t>(seconds, 0, std::numeric_limits<std::int32_t>::max()));
}

// --- Bindings

TRectifier* TRecipe::FindBoundRectifier() const {
  return RectifierNumber != 0 ? Rectifiers::FindRectifier(tree_, RectifierNumber) : nullptr;
}

const TElectrolyte* TRecipe::FindBoundElectrolyte() const {
  return ElectrolyteNumber != 0 ? Electrolytes::FindElectrolyte(tree_, ElectrolyteNumber) : nullptr;
}

void TRecipe::BindRectifier(std::uint16_t number) {
  const TChangeScope change(*this);
  // The pointer and the number are set together. A number that no rectifier in the tree carries
  // binds none and stores 0.
  Rectifier = number != 0 ? Rectifiers::FindRectifier(tree_, number) : nullptr;
  RectifierNumber = Rectifier != nullptr ? number : 0;
  Changed(RecipeChange::Rectifier);
  // The refresh follows so that a bound rectifier's ratings reach the totals at once.
  RefreshRectifierBinding();
}

void TRecipe::RefreshRectifierBinding() {
  const TChangeScope change(*this);
  // A number that no rectifier carries now (renumbered away) leaves everything as it was.
  if (RectifierNumber != 0 && FindBoundRectifier() == nullptr)
    return;
  // The elements' totals depend on the rectifier's ratings.
  if (RectifierNumber != 0)
    UpdateDesignTotals(true);
  Changed(RecipeChange::Rectifier);
}

void TRecipe::BindElectrolyte(std::uint16_t number) {
  const TChangeScope change(*this);
  ElectrolyteNumber =
      number != 0 && Electrolytes::FindElectrolyte(tree_, number) != nullptr ? number : 0;
  RefreshElectrolyteBinding();
}

void TRecipe::RefreshElectrolyteBinding() {
  const TChangeScope change(*this);
  // The thickness depends on the electrolyte.
  UpdateDesignTotals(true);
  Changed(RecipeChange::Electrolyte);
}

void TRecipe::SetArea(float value) {
  // Written as a negated comparison so that NaN is refused along with zero and negative values.
  if (!(value > 0))
    return;
  const TChangeScope change(*this);
  Area = value;
  Changed(RecipeChange::Area);
}

void TRecipe::ItemChanged(TTreeChild& item, TItemChanges what) {
  // Only binding changes matter. The item must match both by type and by the number this recipe is
  // bound to.
  if ((what & ItemChange::Bindings) == 0)
    return;
  if (dynamic_cast<const TRectifier*>(&item) != nullptr && item.Number == RectifierNumber)
    RefreshRectifierBinding();
  else if (dynamic_cast<const TElectrolyte*>(&item) != nullptr && item.Number == ElectrolyteNumber)
    RefreshElectrolyteBinding();
}

void TRecipe::ItemDeleting(TTreeChild& item) {
  // A renumbered rectifier is still the object the recipe holds.
  const auto* rectifier = dynamic_cast<const TRectifier*>(&item);
  if (rectifier != nullptr && (rectifier->Number == RectifierNumber || rectifier == Rectifier))
    BindRectifier(0);
}

// --- What the file keeps

void TRecipe::SetVoc(double value) {
  const TChangeScope change(*this);
  Voc = value;
  Modified = true;  // the window stays on-line
  Changed(RecipeChange::Voc);
}

void TRecipe::SetRepeatForever(bool value) {
  const TChangeScope change(*this);
  RepeatForever = value;
  Changed(RecipeChange::RepeatForever);
}

void TRecipe::SetSampleInterval(std::uint8_t index) {
  const TChangeScope change(*this);
  SampleInterval = index;
  // An out-of-range index is still stored, and the extra flag tells listeners it was refused. For
  // example, index 5 against a count of 5 adds SampleIntervalRefused.
  Changed(index < SampleIntervalCount
              ? RecipeChange::SampleInterval
              : RecipeChange::SampleInterval | RecipeChange::SampleIntervalRefused);
}

void TRecipe::SetTimeBase(std::uint8_t index) {
  const TChangeScope change(*this);
  TimeBase = index;
  Changed(RecipeChange::TimeBase);
}

// --- Files

bool TRecipe::LoadFromFile(const std::string& name) {
  const TChangeScope change(*this);
  // The chain is emptied before the reader runs. The totals are rebuilt and the changes announced
  // whether or not the reading succeeded.
  FreeAllLinks();
  const bool loaded = TFileFilter(*this, name).LoadFromFile();
  UpdateDesignTotals(true);
  Changed(RecipeChange::Chain | RecipeChange::FileData | RecipeChange::FileRead);
  return loaded;
}

bool TRecipe::SaveToFile(const std::string& name) {
  // No scope is opened: saving changes nothing that listeners are told about.
  return TFileFilter(*this, name).SaveToFile();
}

// --- What elements ask of the window

TRunState TRecipe::WindowRunState() {
  return view_ != nullptr ? view_->WindowRunState() : Passive;
}

void TRecipe::SetOnline(bool flag) {
  // Without a window, requests from the elements are simply dropped.
  if (view_ != nullptr)
    view_->SetOnline(flag);
}

void TRecipe::SetChainRemainsText(const std::string& text) {
  if (view_ != nullptr)
    view_->SetChainRemainsText(text);
}

void TRecipe::SetElapsedSeconds(std::int64_t seconds) {
  if (view_ != nullptr)
    view_->SetElapsedSeconds(seconds);
}

void TRecipe::LinkClick(int kind, TStdLink& link) {
  if (view_ != nullptr)
    view_->LinkClick(kind, link);
}
