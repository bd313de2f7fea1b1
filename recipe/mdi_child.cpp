// A recipe window apart from its chain: creation and the values of a new recipe, the bindings and
// settings and how they are shown, the modified and on-line states, files, the close guard, the
// on-line values and the stored sampling and scope settings.
#include "recipe/mdi_child.h"

#include <array>

#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/rectifiers.h"
#include "link/tree_child.h"
#include "platform/prompter.h"
#include "recipe/electrolytes.h"
#include "recipe/file_filter.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/recipe_host.h"
#include "recipe/stop_rect_question.h"

namespace {

// The spreadsheet sampling intervals in ms, by index.
constexpr std::array<std::int32_t, 5> XLIntervals = {1000, 10000, 60000, 600000, 3600000};
// The scope time bases' texts, by index.
constexpr std::array<const char*, 5> TimeBaseTexts = {"25 ms", "100 ms", "500 ms", "1 s", "5 s"};

}  // namespace

TMDIChild::TMDIChild(const TRecipeWindowContext& context, IMDIChildView* view)
    : host_(context.Host),
      tree_(context.Tree),
      net_(context.Net),
      dialogs_(context.Dialogs),
      view_(view) {
  AreaLabel = SharedUtils::FixedText(Area, 2) + " cm2";
  tree_.AddListener(*this);
}

TMDIChild::~TMDIChild() {
  tree_.RemoveListener(*this);
  FreeAllLinks();
}

TRectifier* TMDIChild::FindBound(std::uint16_t number) const {
  return number != 0 ? Rectifiers::FindRectifier(tree_, number) : nullptr;
}

void TMDIChild::ItemChanged(TTreeChild& item, TItemChanges what) {
  if ((what & ItemChange::Bindings) == 0)
    return;
  if (dynamic_cast<const TRectifier*>(&item) != nullptr && item.Number == RectifierNumber)
    RefreshRectifierBinding();
  else if (dynamic_cast<const TElectrolyte*>(&item) != nullptr && item.Number == ElectrolyteNumber)
    ShowElectrolyte();
}

void TMDIChild::ItemDeleting(TTreeChild& item) {
  // A renumbered rectifier is still the object the window holds.
  const auto* rectifier = dynamic_cast<const TRectifier*>(&item);
  if (rectifier != nullptr && (rectifier->Number == RectifierNumber || rectifier == Rectifier)) {
    BindRectifier(0);
    RefreshRectifierBinding();
  }
}

void TMDIChild::SetCaption(const std::string& caption) {
  Caption = caption;
  Show();
}

void TMDIChild::Show() {
  if (view_ != nullptr)
    view_->StateChanged();
}

// --- Life and state

void TMDIChild::FormCreate() {
  PostList.clear();
  OldPointTimes = false;
  // The channel grid and each channel's controls; the scope shows channel 0.
  VinStringGrid = {};
  ChannelControls = {};
  ChannelControls[0].ScopeButton.Checked = true;
  ScopeChannel = 0;
  SampleMask = 0;
  NewRecipe();
  SetOnline(false);
  ActivePage = 0;
  DesignDuration.Valid = false;
  DesignCharge.Valid = false;
  ChainRemainsLabel.clear();
  ClearOnlineValues();
  Sampling = false;
  SetXLInterval(2);
  // The download sends what TimeBase holds; the scope page shows the same from the start.
  SetScopeTime(0);
  Show();
}

void TMDIChild::NewRecipe() {
  SetRepeatForever(false);
  SimulationLink = nullptr;
  Modified = false;
  FileName = "Not Valid Filename";
  FreeAllLinks();
  Creator = Options.DefaultCreator;
  Description.clear();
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
  Show();
}

void TMDIChild::FormClose() {
  // The window frees itself once closed; no retry may come after.
  SCCloseTimerEnabled = false;
  if (view_ != nullptr)
    view_->SetCloseTimer(false);
}

void TMDIChild::FormDestroy() {
  PostList.clear();
}

bool TMDIChild::FormCloseQuery() {
  // An exchange may be waiting for replies: try again once the port is free.
  if (net_ != nullptr && net_->PortInUse) {
    SCCloseTimerEnabled = true;
    if (view_ != nullptr)
      view_->SetCloseTimer(true);
    return false;
  }
  if (RunningState(WindowRunState()))
    return CloseRunningWindow();
  if (!Modified)
    return true;

  MessageRequest box;
  box.caption = Caption + " has been modified";
  box.text = "Save file before closing?";
  box.icon = MessageIcon::Question;
  box.buttons = mbYes | mbNo | mbCancel;
  switch (Prompter::Current().Message(box)) {
    case mbYes:
      return SaveForClose(false);
    case mbNo:
      return true;
    default:
      return false;
  }
}

bool TMDIChild::CloseRunningWindow() {
  if (view_ != nullptr)
    view_->TakeFocus();
  const std::string text = "You are about to close the recipe window '" + Caption + "'" +
                           " which is active in rectifier " + std::to_string(RectifierNumber) +
                           "." + "\r" +
                           "Do you want to stop the recipe running in the rectifier as the "
                           "window closes?";
  switch (dialogs_.AskStopRect(text)) {
    case StopRectQuestion::StopAnswer: {
      // A stop that could not be sent leaves the recipe running: the window stays.
      if (!host_.StopRecipe(*this))
        return false;
      return !Modified || SaveForClose(true);
    }
    case StopRectQuestion::KeepActiveAnswer:
      // Nothing is sent: the recipe keeps running in the rectifier.
      if (TRectifier* rectifier = FindBound(RectifierNumber))
        rectifier->Disconnect();
      return !Modified || SaveForClose(true);
    default:
      return false;
  }
}

bool TMDIChild::SaveForClose(bool keepName) {
  return host_.SaveChild(keepName, this);
}

void TMDIChild::SCCloseTimerTimer() {
  SCCloseTimerEnabled = false;
  if (view_ != nullptr) {
    view_->SetCloseTimer(false);
    view_->PostClose();
  }
}

void TMDIChild::FormActivate() {
  host_.ShowMessageText(Description);
}

void TMDIChild::FormPaint() {
  StatusBar1[1] =
      Options.UseVoc ? "Preset Voc: " + SharedUtils::FixedText(Voc, 0) + " mV" : std::string();
}

void TMDIChild::SetModified(bool flag) {
  Modified = flag;
  if (flag) {
    StatusBar1[0] = "Modified";
    SetOnline(false);
    UpdateDesignTotals(false);
    ClearOnlineValues();
  } else {
    StatusBar1[0].clear();
  }
  Show();
}

void TMDIChild::SetOnline(bool flag) {
  Online = flag;
  OnlineTabSheetEnabled = flag;
  if (!flag)
    for (auto& row : VinStringGrid)
      row[1].clear();
  Show();
}

TRunState TMDIChild::WindowRunState() {
  TRectifier* rectifier = FindBound(RectifierNumber);
  if (rectifier == nullptr)
    return Passive;
  const TRunState own = rectifier->RunState;
  const bool enable = own == Stopped || own == Ended || own == Passive;
  if (RepeatForeverCheckBox.Enabled != enable) {
    RepeatForeverCheckBox.Enabled = enable;
    Show();
  }
  return Online ? own : Passive;
}

bool TMDIChild::Editable() {
  return !RunningState(WindowRunState());
}

// --- Bindings and settings

void TMDIChild::BindRectifier(std::uint16_t number) {
  Rectifier = FindBound(number);
  RectifierNumber = Rectifier != nullptr ? number : 0;
  RefreshRectifierBinding();
}

void TMDIChild::RefreshRectifierBinding() {
  if (RectifierNumber == 0) {
    Image1Index = 0;
    RectifierLabel = "None";
    Show();
    return;
  }
  std::string text = "#" + std::to_string(RectifierNumber);
  const TRectifier* rectifier = FindBound(RectifierNumber);
  if (rectifier == nullptr)
    return;
  if (rectifier->Connected) {
    if (Online)
      text += ": " + Rectifiers::RunStateName(WindowRunState());
    Image1Index = 0;
  } else {
    SetOnline(false);
    text += ": Disconnected";
    Image1Index = 8;
  }
  // The elements' totals depend on the rectifier's ratings.
  UpdateDesignTotals(true);
  RectifierLabel = text;
  Show();
}

void TMDIChild::BindElectrolyte(std::uint16_t number) {
  ElectrolyteNumber =
      number != 0 && Electrolytes::FindElectrolyte(tree_, number) != nullptr ? number : 0;
  ShowElectrolyte();
}

void TMDIChild::ShowElectrolyte() {
  // The thickness depends on the electrolyte.
  UpdateDesignTotals(true);
  const TElectrolyte* electrolyte =
      ElectrolyteNumber != 0 ? Electrolytes::FindElectrolyte(tree_, ElectrolyteNumber) : nullptr;
  ElectrolyteLabel = electrolyte != nullptr ? " " + electrolyte->Name : std::string(" ") + " None";
  Show();
}

void TMDIChild::Remove1Click() {
  BindElectrolyte(0);
  SetModified(true);
}

void TMDIChild::SetArea(float value) {
  if (!(value > 0))
    return;
  Area = value;
  ShowArea();
}

void TMDIChild::ShowArea() {
  AreaLabel = SharedUtils::FixedText(Area, 2) + " cm2";
  Show();
}

void TMDIChild::SetVoc(double value) {
  Voc = value;
  Modified = true;  // the window stays on-line
  if (view_ != nullptr)
    view_->Repaint();
}

void TMDIChild::SetRepeatForever(bool value) {
  RepeatForever = value;
  if (RepeatForeverCheckBox.Checked != value) {
    // A change of the box's mark runs its click, as the user's would.
    RepeatForeverCheckBox.Checked = value;
    RepeatForeverCheckBoxClick(value);
  }
  Show();
}

void TMDIChild::RepeatForeverCheckBoxClick(bool checked) {
  RepeatForeverCheckBox.Checked = checked;
  SetRepeatForever(checked);
  SetModified(true);
  if (view_ != nullptr)
    view_->ClearActiveControl();
}

void TMDIChild::AreaLabelClick() {
  host_.Properties1Click();
}

bool TMDIChild::FormDragOver(const TTreeNode* node) {
  if (node == nullptr || !Editable())
    return false;
  const TTreeChild* item = node->Data();
  return dynamic_cast<const TRectifier*>(item) != nullptr ||
         dynamic_cast<const TElectrolyte*>(item) != nullptr;
}

void TMDIChild::FormDragDrop(const TTreeNode* node) {
  if (!FormDragOver(node))
    return;
  if (const auto* rectifier = dynamic_cast<const TRectifier*>(node->Data())) {
    if (rectifier->Number == RectifierNumber)
      return;
    BindRectifier(rectifier->Number);
    for (TStdLink* link = FirstLink; link != nullptr; link = link->Next)
      link->Recalculate();
    SetOnline(false);
    SetModified(true);
  } else if (const auto* electrolyte = dynamic_cast<const TElectrolyte*>(node->Data())) {
    if (electrolyte->Number == ElectrolyteNumber)
      return;
    BindElectrolyte(electrolyte->Number);
    SetOnline(false);
    SetModified(true);
  }
}

// --- Files

bool TMDIChild::LoadFromFile(const std::string& name) {
  FreeAllLinks();
  bool loaded = false;
  {
    TFileFilter filter(*this, name);
    loaded = filter.LoadFromFile();
  }
  UpdateDesignTotals(true);
  ApplyXLMask();
  ApplyScopeChannel();
  return loaded;
}

bool TMDIChild::SaveToFile(const std::string& name) {
  TFileFilter filter(*this, name);
  return filter.SaveToFile();
}

// --- On-line values

void TMDIChild::SetChainRemainsText(const std::string& text) {
  ChainRemainsLabel = text;
  Show();
}

void TMDIChild::SetRemainingTime(const TChainDuration& remaining) {
  Remaining = remaining;
  if (!remaining.Valid)
    ChainRemainsLabel.clear();
  else if (RepeatForever)
    ChainRemainsLabel = "Forever";
  else
    ChainRemainsLabel = SharedUtils::DurationToText(remaining.Microseconds);
  Show();
}

void TMDIChild::SetOnlineQc(double q) {
  OnlineCharge.Qc = q;
  OnlineCharge.Valid = true;
  OnlineQtotalDerived = true;
  OnLineQcLabel = SharedUtils::ChargeToText(q);
  UpdateOnlineCharges();
}

void TMDIChild::SetOnlineQa(double q) {
  OnlineCharge.Qa = q;
  OnlineCharge.Valid = true;
  OnlineQtotalDerived = true;
  OnLineQaLabel = SharedUtils::ChargeToText(q);
  UpdateOnlineCharges();
}

void TMDIChild::SetOnlineQtotal(double q) {
  OnlineCharge.Q = q;
  OnlineCharge.Valid = true;
  OnlineQtotalDerived = false;
  UpdateOnlineCharges();
}

void TMDIChild::UpdateOnlineCharges() {
  if (OnlineCharge.Valid) {
    if (OnlineQtotalDerived)
      OnlineCharge.Q = OnlineCharge.Qc - OnlineCharge.Qa;
    OnLineQtotalLabel = SharedUtils::ChargeToText(OnlineCharge.Q);
    OnLineThicknessLabel = SharedUtils::FixedText(Thickness(Area, OnlineCharge.Q), 1) + " \xB5";
  } else {
    OnLineQcLabel = OnLineQaLabel = OnLineQtotalLabel = "-";
  }
  Show();
}

void TMDIChild::SetOnlineValues(const TChargeData& charge, bool derived) {
  OnlineCharge = charge;
  OnlineQtotalDerived = derived;
  if (charge.Valid) {
    OnLineQcLabel = SharedUtils::ChargeToText(charge.Qc);
    OnLineQaLabel = SharedUtils::ChargeToText(charge.Qa);
  }
  UpdateOnlineCharges();
}

void TMDIChild::ClearOnlineValues() {
  SetOnlineValues(TChargeData{}, false);
}

// --- Samples and scope settings

void TMDIChild::SetXLInterval(std::uint8_t index) {
  SampleInterval = index;
  if (index < XLIntervals.size())
    XLTimerInterval = XLIntervals[index];
  else
    XLTimerEnabled = false;
  Show();
}

void TMDIChild::SetScopeTime(std::uint8_t index) {
  TimeBase = index;
  if (index < TimeBaseTexts.size()) {
    CheckedTimeBase = index;
    TimeLabel = TimeBaseTexts[index];
  }
  Show();
}

void TMDIChild::ApplyXLMask() {
  for (std::size_t k = 0; k < ChannelControls.size(); ++k) {
    TCheckState& box = ChannelControls[k].XLBox;
    box.Checked = (SampleMask >> k & 1) != 0 && box.Enabled;
  }
  Show();
}

void TMDIChild::ApplyScopeChannel() {
  if (ScopeChannel < ChannelControls.size()) {
    const bool checked = ChannelControls[ScopeChannel].ScopeButton.Enabled;
    if (checked)
      for (TChannelControl& control : ChannelControls)
        control.ScopeButton.Checked = false;  // the scope buttons are one radio group
    ChannelControls[ScopeChannel].ScopeButton.Checked = checked;
  }
  ShowScopeChannel();
}

void TMDIChild::ShowScopeChannel() {
  const TRectifier* rectifier = FindBound(RectifierNumber);
  ScopeChannelLabel = rectifier != nullptr && ScopeChannel < rectifier->SamplerChannels.size()
                          ? rectifier->SamplerChannels[ScopeChannel].Name
                          : "Channel";
  Show();
}
