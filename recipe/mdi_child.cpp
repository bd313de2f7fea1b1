// A recipe window apart from its chain area and its on-line values: creation, the modified and
// on-line states, the close guard, the bindings and settings as the window shows them and takes
// them from the user, and how the recipe's notices become what the window shows.
#include "recipe/mdi_child.h"

#include "link/net_form.h"
#include "link/objects_tree.h"
#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/rectifiers.h"
#include "link/tree_child.h"
#include "platform/program_end.h"
#include "platform/prompter.h"
#include "recipe/electrolyte.h"
#include "recipe/recipe_dialogs.h"
#include "recipe/recipe_host.h"
#include "recipe/sample_tables.h"
#include "recipe/stop_rect_question.h"

TMDIChild::TMDIChild(const TRecipeWindowContext& context, IMDIChildView* view)
    : host_(context.Host), view_(view), recipe_(context.Tree, context.Net, context.Dialogs, this) {
  Shown.AreaLabel = SharedUtils::FixedText(recipe_.Area, 2) + " cm2";
  recipe_.AddListener(*this);
}

TMDIChild::~TMDIChild() {
  recipe_.RemoveListener(*this);
}

void TMDIChild::SetCaption(const std::string& caption) {
  Shown.Caption = caption;
  Show();
}

void TMDIChild::Show() {
  if (showHolds_ == 0 && view_ != nullptr)
    view_->StateChanged();
}

TMDIChild::TShowOnce::~TShowOnce() {
  if (--window_.showHolds_ == 0)
    window_.Show();
}

// --- Life and state

void TMDIChild::FormCreate() {
  PostList.clear();
  recipe_.OldPointTimes = false;
  // The channel grid and each channel's controls; the scope shows channel 0.
  Shown.VinStringGrid = {};
  Shown.ChannelControls = {};
  Shown.ChannelControls[0].ScopeButton.Checked = true;
  recipe_.ScopeChannel = 0;
  recipe_.SampleMask = 0;
  recipe_.NewRecipe();
  SetOnline(false);
  Shown.ActivePage = 0;
  recipe_.DesignDuration.Valid = false;
  recipe_.DesignCharge.Valid = false;
  Shown.ChainRemainsLabel.clear();
  ClearOnlineValues();
  sampling_ = false;
  SetXLInterval(SampleTables::NewRecipeXLInterval);
  // The download sends what TimeBase holds; the scope page shows the same from the start.
  SetScopeTime(0);
  Show();
}

void TMDIChild::FormClose() {
  // The window frees itself once closed; no retry may come after.
  Shown.SCCloseTimerEnabled = false;
  if (view_ != nullptr)
    view_->SetCloseTimer(false);
}

void TMDIChild::FormDestroy() {
  PostList.clear();
}

bool TMDIChild::FormCloseQuery() {
  // An exchange may be waiting for replies: try again once the port is free.
  if (const TNetForm* net = recipe_.GetNet(); net != nullptr && net->PortInUse) {
    Shown.SCCloseTimerEnabled = true;
    if (view_ != nullptr)
      view_->SetCloseTimer(true);
    return false;
  }
  if (RunningState(WindowRunState()))
    return CloseRunningWindow();
  if (!recipe_.Modified)
    return true;

  MessageRequest box;
  box.caption = Shown.Caption + " has been modified";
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
  const std::string text = "You are about to close the recipe window '" + Shown.Caption + "'" +
                           " which is active in rectifier " +
                           std::to_string(recipe_.RectifierNumber) + "." + "\r" +
                           "Do you want to stop the recipe running in the rectifier as the "
                           "window closes?";
  // The program's end never stops a running process nor waits for a user: the rectifier goes on
  // plating on its own, also when the end closed the box.
  int answer = StopRectQuestion::KeepActiveAnswer;
  if (!ProgramEnd::Requested()) {
    answer = recipe_.GetDialogs().AskStopRect(text);
    if (ProgramEnd::Requested())
      answer = StopRectQuestion::KeepActiveAnswer;
  }
  switch (answer) {
    case StopRectQuestion::StopAnswer: {
      // A stop that could not be sent leaves the recipe running: the window stays.
      if (!host_.StopRecipe(*this))
        return false;
      return !recipe_.Modified || SaveForClose(true);
    }
    case StopRectQuestion::KeepActiveAnswer:
      // Nothing is sent: the recipe keeps running in the rectifier.
      if (TRectifier* rectifier = recipe_.FindBoundRectifier())
        rectifier->Disconnect();
      return !recipe_.Modified || SaveForClose(true);
    default:
      return false;
  }
}

bool TMDIChild::SaveForClose(bool keepName) {
  return host_.SaveChild(keepName, this);
}

void TMDIChild::SCCloseTimerTimer() {
  Shown.SCCloseTimerEnabled = false;
  if (view_ != nullptr) {
    view_->SetCloseTimer(false);
    view_->PostClose();
  }
}

void TMDIChild::FormActivate() {
  host_.ShowMessageText(recipe_.Description);
}

void TMDIChild::FormPaint() {
  Shown.StatusTexts[1] = Options.UseVoc
                             ? "Preset Voc: " + SharedUtils::FixedText(recipe_.Voc, 0) + " mV"
                             : std::string();
}

void TMDIChild::SetOnline(bool flag) {
  const TShowOnce show(*this);
  const bool shownEnabled = PageEnabled(Shown.ActivePage);
  Online = flag;
  Shown.OnlineTabSheetEnabled = flag;
  if (!flag) {
    ClearChannelValues();
    ClearRunMarks();
  }
  LeaveDisabledPage(shownEnabled);
}

bool TMDIChild::PageEnabled(int page) const {
  switch (page) {
    case 0:
      return true;
    case 1:
      return Shown.OnlineTabSheetEnabled;
    case 2:
      return Shown.SamplesTabSheetEnabled;
    case 3:
      return Shown.ScopeTabSheetEnabled;
    default:
      return false;
  }
}

void TMDIChild::LeaveDisabledPage(bool shownWasEnabled) {
  // A page disabled while it shows is not shown on: the window goes to Design, always there. (A
  // page turned to while disabled, as Run turns an off-line window to On-line, stays chosen.)
  if (shownWasEnabled && !PageEnabled(Shown.ActivePage))
    Shown.ActivePage = 0;
}

void TMDIChild::ClearRunMarks() {
  // What the rectifier's reports showed no longer applies: no element runs here (a selection of
  // the user's own stays), no time remains.
  for (TStdLink* link = recipe_.FirstLink(); link != nullptr; link = link->Next)
    if (link->Selected && link->TopPanelColour == TTitleColour::Red)
      link->SetSelected(false);
  remaining_ = TChainDuration{};
  Shown.ChainRemainsLabel.clear();
}

TRunState TMDIChild::WindowRunState() {
  TRectifier* rectifier = recipe_.FindBoundRectifier();
  if (rectifier == nullptr)
    return Passive;
  const TRunState own = rectifier->RunState;
  const bool enable = own == Stopped || own == Ended || own == Passive;
  if (Shown.RepeatForeverCheckBox.Enabled != enable) {
    Shown.RepeatForeverCheckBox.Enabled = enable;
    Show();
  }
  return Online ? own : Passive;
}

bool TMDIChild::Editable() {
  return !RunningState(WindowRunState());
}

bool TMDIChild::SaveToFile(const std::string& name) {
  if (!recipe_.SaveToFile(name))
    return false;
  host_.ShowMessageText("File saved succesfully");
  return true;
}

// --- Bindings and settings

void TMDIChild::RemoveElectrolyteClick() {
  recipe_.BindElectrolyte(0);
  recipe_.SetModified(true);
}

void TMDIChild::RepeatForeverCheckBoxClick(bool checked) {
  Shown.RepeatForeverCheckBox.Checked = checked;
  recipe_.SetRepeatForever(checked);
  recipe_.SetModified(true);
  if (view_ != nullptr)
    view_->ClearActiveControl();
}

void TMDIChild::AreaLabelClick() {
  host_.FilePropertiesClick();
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
    if (rectifier->Number == recipe_.RectifierNumber)
      return;
    recipe_.BindRectifier(rectifier->Number);
    for (TStdLink* link = recipe_.FirstLink(); link != nullptr; link = link->Next)
      link->Recalculate();
    SetOnline(false);
    recipe_.SetModified(true);
  } else if (const auto* electrolyte = dynamic_cast<const TElectrolyte*>(node->Data())) {
    if (electrolyte->Number == recipe_.ElectrolyteNumber)
      return;
    recipe_.BindElectrolyte(electrolyte->Number);
    SetOnline(false);
    recipe_.SetModified(true);
  }
}

// --- What the recipe's notices show

void TMDIChild::RecipeChanged(TRecipe&, TRecipeChanges what) {
  const TShowOnce show(*this);
  if (what & RecipeChange::Rectifier)
    ShowRectifier();
  if (what & RecipeChange::Electrolyte)
    ShowElectrolyte();
  if (what & RecipeChange::Area)
    ShowArea();
  if (what & RecipeChange::Totals)
    ShowDesignTotals();
  if (what & RecipeChange::Modified)
    ShowModified();
  if ((what & RecipeChange::Voc) && view_ != nullptr)
    view_->Repaint();
  if (what & RecipeChange::SampleIntervalRefused)
    Shown.XLTimerEnabled = false;
  if (what & RecipeChange::SampleInterval)
    ShowXLInterval();
  if (what & RecipeChange::TimeBase)
    ShowScopeTime();
  if (what & RecipeChange::FileRead) {
    ApplyXLMask();
    ApplyScopeChannel();
  }
  // Last: a changed mark runs the box's click, an edit of its own.
  if (what & RecipeChange::RepeatForever)
    ShowRepeatForever();
}

void TMDIChild::ShowRectifier() {
  if (recipe_.RectifierNumber == 0) {
    Shown.BindingImageIndex = 0;
    Shown.RectifierLabel = "None";
    return;
  }
  std::string text = "#" + std::to_string(recipe_.RectifierNumber);
  const TRectifier* rectifier = recipe_.FindBoundRectifier();
  if (rectifier == nullptr)
    return;
  // Connected or not, the window offers only what the rectifier reported of itself (nothing
  // before its first connection).
  ShowChannels(*rectifier);
  if (rectifier->Connected) {
    if (Online)
      text += ": " + Rectifiers::RunStateName(WindowRunState());
    Shown.BindingImageIndex = 0;
  } else {
    SetOnline(false);
    text += ": Disconnected";
    Shown.BindingImageIndex = 8;
  }
  Shown.RectifierLabel = text;
}

// What the rectifier reported at its last connection: a coulomb meter, sampler inputs, a scope
// and each input's name and unit. An input it did not report has an empty row whose controls are
// disabled and unchecked.
void TMDIChild::ShowChannels(const TRectifier& rectifier) {
  const bool shownEnabled = PageEnabled(Shown.ActivePage);
  Shown.OnlineQPanelVisible = rectifier.FlashData.QMeter;
  Shown.SamplesTabSheetEnabled = rectifier.FlashData.HasVin;
  Shown.ScopeTabSheetEnabled = rectifier.HasScope;
  for (std::size_t k = 0; k < rectifier.SamplerChannels.size(); ++k) {
    const TSamplerChannel& channel = rectifier.SamplerChannels[k];
    std::array<std::string, 3>& row = Shown.VinStringGrid[k];
    TChannelControl& controls = Shown.ChannelControls[k];
    row[0] = channel.Present ? channel.Name : std::string();
    row[2] = channel.Present ? channel.Unit : std::string();
    controls.XLBox.Enabled = controls.ScopeButton.Enabled = channel.Present;
    if (!channel.Present)
      controls.XLBox.Checked = controls.ScopeButton.Checked = false;
  }
  LeaveDisabledPage(shownEnabled);
}

void TMDIChild::ShowElectrolyte() {
  const TElectrolyte* electrolyte = recipe_.FindBoundElectrolyte();
  Shown.ElectrolyteLabel =
      electrolyte != nullptr ? " " + electrolyte->Name : std::string(" ") + " None";
}

void TMDIChild::ShowArea() {
  Shown.AreaLabel = SharedUtils::FixedText(recipe_.Area, 2) + " cm2";
}

void TMDIChild::ShowDesignTotals() {
  const TChainDuration& duration = recipe_.DesignDuration;
  const TChargeData& charge = recipe_.DesignCharge;
  Shown.ChainDurationLabel =
      duration.Valid ? SharedUtils::DurationToText(duration.Microseconds) : "-";
  if (charge.Valid) {
    Shown.ChainQcLabel = SharedUtils::ChargeToText(charge.Qc);
    Shown.ChainQaLabel = SharedUtils::ChargeToText(charge.Qa);
    Shown.ChainChargeLabel = SharedUtils::ChargeToText(charge.Q);
    Shown.ThicknessLabel =
        SharedUtils::FixedText(recipe_.Thickness(recipe_.Area, charge.Q), 1) + " \xB5";
  } else {
    Shown.ChainQcLabel = Shown.ChainQaLabel = Shown.ChainChargeLabel = Shown.ThicknessLabel = "-";
  }
}

void TMDIChild::ShowModified() {
  if (!recipe_.Modified) {
    Shown.StatusTexts[0].clear();
    return;
  }
  // An edit: the window no longer shows what its rectifier holds.
  Shown.StatusTexts[0] = "Modified";
  SetOnline(false);
  ClearOnlineValues();
}

void TMDIChild::ShowRepeatForever() {
  const bool value = recipe_.RepeatForever;
  if (Shown.RepeatForeverCheckBox.Checked == value)
    return;
  // A change of the box's mark runs its click, as the user's would.
  Shown.RepeatForeverCheckBox.Checked = value;
  RepeatForeverCheckBoxClick(value);
}
