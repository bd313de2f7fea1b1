// The main window's Edit and Reference menus, the edit actions with their holders, and the
// simulator's walk through a recipe chain.
#include <cstdio>
#include <string>

#include "app/edit_rules.h"
#include "app/kestrum_form.h"
#include "link/options.h"
#include "link/rectifier.h"
#include "link/rounding.h"
#include "platform/cp1252.h"
#include "platform/prompter.h"
#include "recipe/chain_walk.h"
#include "recipe/link_types.h"
#include "recipe/mdi_child.h"
#include "recipe/recipe_dialogs.h"

namespace {

// A chain takes no more elements by paste.
constexpr std::uint16_t PasteLimit = 100;
// The element type whose presence starts the sampler with a simulation.
constexpr char DataCollectorType[] = "DataCollector";

std::string Cut255(std::string text) {
  if (text.size() > TStdLink::MaxTextLength)
    text.resize(TStdLink::MaxTextLength);
  return text;
}

// A value rounded to a whole number, halves to even, as decimal text.
std::string Rounded(double value) {
  char text[400];
  // Adding 0 turns a rounded -0 into 0.
  std::snprintf(text, sizeof text, "%.0f", Rounding::Round(value) + 0.0);
  return text;
}

}  // namespace

// --- Enabling

bool TKestrumForm::EditActionsOn(TMDIChild& window) const {
  return MenuRules::RunActions(WindowState(&window)).EditActions;
}

bool TKestrumForm::EditableChild(TMDIChild*& window) const {
  return GetActiveChild(window) && EditActionsOn(*window);
}

void TKestrumForm::EnableEditActions(bool On) {
  TMDIChild* window = nullptr;
  GetActiveChild(window);
  const EditRules::TEditActions actions = EditRules::EditActions(
      On && window != nullptr, window != nullptr && window->Recipe().Modified,
      window != nullptr ? window->SelectedLinkCount() : 0, holders_.Holding());
  // Save is there exactly while the window has unsaved changes.
  if (frame_.MenuItemEnabled(TMainMenuItem::SaveCmd) != actions.Save)
    frame_.SetMenuItemEnabled(TMainMenuItem::SaveCmd, actions.Save);
  frame_.SetEditItemEnabled(TEditItem::CutCmd, actions.Cut);
  frame_.SetEditItemEnabled(TEditItem::CopyCmd, actions.Copy);
  frame_.SetEditItemEnabled(TEditItem::DuplicateCmd, actions.Duplicate);
  frame_.SetEditItemEnabled(TEditItem::DeleteCmd, actions.Delete);
  frame_.SetEditItemEnabled(TEditItem::PasteCmd, actions.Paste);
  frame_.SetEditItemEnabled(TEditItem::AddWaveformCmd, actions.AddWaveform);
  frame_.SetEditItemEnabled(TEditItem::Enumerate, actions.Enumerate);
}

void TKestrumForm::UpdateEditMenu() {
  TMDIChild* window = nullptr;
  GetActiveChild(window);
  const EditRules::TEditMenu menu =
      EditRules::EditMenu(window != nullptr ? &window->Recipe() : nullptr);
  frame_.SetEditItemEnabled(TEditItem::EditElement, menu.Edit);
  frame_.SetEditItemEnabled(TEditItem::AddMenu, menu.Add);
  frame_.SetEditItemEnabled(TEditItem::ElementDescription, menu.Description);
  frame_.SetEditItemEnabled(TEditItem::Loop, menu.Loop);
}

// --- Adding and element properties

void TKestrumForm::AddLinkTypeClick(int typeIndex) {
  // By name: a plug-in type named like a built-in one adds the built-in one, as a recipe file
  // naming that type reads.
  const auto& types = SharedUtils::LinkTypeList.Entries();
  if (typeIndex >= 0 && typeIndex < static_cast<int>(types.size()))
    AddLinkNamed(types[static_cast<std::size_t>(typeIndex)].name);
}

void TKestrumForm::AddLinkNamed(const std::string& name) {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  if (window->Recipe().AddLink(Cut255(name), nullptr) == nullptr)
    return;
  window->SetModified(true);
  window->UpdateScrollArea();
}

void TKestrumForm::EditElementClick() {
  TMDIChild* window = nullptr;
  if (GetActiveChild(window))
    EditElementClick(*window);
}

void TKestrumForm::AddWaveformCmdExecute() {
  TMDIChild* window = nullptr;
  if (EditableChild(window))
    AddLinkNamed("Waveform");
}

void TKestrumForm::EditElementClick(TMDIChild& window) {
  // Also while the rectifier runs the recipe: the element's editing takes the window off-line
  // first, and the rectifier goes on with the recipe it holds.
  TStdLink* link = nullptr;
  if (window.Recipe().FirstSelectedLink(link))
    link->Edit();
}

void TKestrumForm::ElementDescriptionClick() {
  TMDIChild* window = nullptr;
  TStdLink* link = nullptr;
  if (!GetActiveChild(window) || !window->Recipe().FirstSelectedLink(link))
    return;
  std::string description = link->Description;
  std::string creator = link->Creator;
  if (!recipeDialogs_.EditDescription(description, creator))
    return;
  link->Creator = Cut255(creator);
  link->SetDescription(description);
  link->UpdateHint();
  window->SetModified(true);
}

void TKestrumForm::ElementBitmapClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  OpenFileRequest request;
  // The title of the main window's one open dialog, as File|Open shows it.
  request.title = "Open file";
  request.defaultExt = "bmp";
  request.filter = "Bitmaps|*.bmp|All files|*.*";
  request.fileName = "*.bmp";
  const std::optional<std::filesystem::path> chosen = Prompter::Current().OpenFileName(request);
  TStdLink* link = nullptr;
  if (window->Recipe().FirstSelectedLink(link))
    link->BitmapFileName = chosen ? Cut255(Cp1252::FromUtf8(chosen->string())) : std::string();
  window->SetModified(true);
  window->LayoutLinks();
}

void TKestrumForm::EnumerateClick() {
  TMDIChild* window = nullptr;
  if (!EditableChild(window))
    return;
  window->Recipe().Renumber();
  window->LayoutLinks();
}

void TKestrumForm::LoopClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  using TKind = EditRules::TLoopChoice::TKind;
  const EditRules::TLoopChoice choice = EditRules::LoopChoice(window->Recipe());
  if (choice.Kind == TKind::EditCount) {
    std::int32_t count = choice.End->LoopCount;
    if (recipeDialogs_.EditLoopCycles(count)) {
      choice.End->LoopCount = count;
    } else {
      choice.End->LoopTarget = nullptr;
      choice.End->LoopCount = 0;
    }
  } else if (choice.Kind == TKind::NewLoop) {
    std::int32_t count = 0;
    choice.Second->LoopCount = 0;
    const bool loop = recipeDialogs_.EditLoopCycles(count);
    choice.Second->LoopTarget = loop ? choice.First : nullptr;
    choice.Second->LoopCount = loop ? count : 0;
  }
  window->SetModified(true);
  window->UpdateScrollArea();
}

// --- Delete, cut, copy and paste

void TKestrumForm::DeleteCmdExecute() {
  TMDIChild* window = nullptr;
  if (!EditableChild(window))
    return;
  TRecipe& recipe = window->Recipe();
  // Every selected element goes, first to last; each deletion dissolves the loop it bounds.
  for (TStdLink* link = nullptr; recipe.FirstSelectedLink(link);)
    recipe.DeleteLink(link);
  window->LayoutLinks();
  window->SetModified(true);
}

void TKestrumForm::CutCmdExecute() {
  TMDIChild* window = nullptr;
  TStdLink* link = nullptr;
  if (!EditableChild(window) || !window->Recipe().FirstSelectedLink(link))
    return;
  holders_.Cut(window->Recipe(), *link);
  window->LayoutLinks();
  window->SetModified(true);
}

void TKestrumForm::CopyCmdExecute() {
  TMDIChild* window = nullptr;
  TStdLink* link = nullptr;
  if (EditableChild(window) && window->Recipe().FirstSelectedLink(link))
    holders_.Copy(*link);
}

void TKestrumForm::PasteCmdExecute() {
  TMDIChild* window = nullptr;
  if (!EditableChild(window))
    return;
  if (window->Recipe().LinkCount() >= PasteLimit) {
    IPrompter& prompter = Prompter::Current();
    prompter.Beep();
    MessageRequest box;
    box.caption = "Error";
    box.text = "Limit is " + std::to_string(PasteLimit) + " elements.";
    box.icon = MessageIcon::Exclamation;
    box.buttons = mbOk;
    prompter.Message(box);
    return;
  }
  const bool wasCut = holders_.CutHolder() != nullptr;
  TStdLink* pasted = holders_.Paste(window->Recipe());
  if (pasted == nullptr)
    return;
  if (wasCut)
    window->LayoutLinks();
  else
    window->UpdateScrollArea();
  window->SetModified(true);
  pasted->UpdateHint();
}

void TKestrumForm::DuplicateCmdExecute() {
  CopyCmdExecute();
  PasteCmdExecute();
}

// --- The Reference menu

void TKestrumForm::UpdateReferenceMenu() {
  TMDIChild* window = nullptr;
  TRectifier* rectifier = nullptr;
  bool ready = false;
  if (GetActiveChild(window) && (rectifier = window->Recipe().Rectifier) != nullptr &&
      Options.UseVoc && rectifier->RefMode) {
    const TRunState state = rectifier->RunState;
    ready = state == Stopped || state == Ended || state == Passive;
  }
  frame_.SetEditItemEnabled(TEditItem::OhmicDropCompensation, true);
  frame_.SetEditItemEnabled(TEditItem::ReferenceElectrode, ready);
  if (!ready) {
    frame_.SetEditItemEnabled(TEditItem::ReferenceVoc, false);
    return;
  }
  // A failed reading offers no voltage rather than 0 mV, and LastVoc keeps the last good one.
  const std::optional<double> voc = rectifier->ReadVref(net_);
  if (voc)
    LastVoc = *voc;
  frame_.SetEditItemCaption(
      TEditItem::ReferenceVoc,
      "Use actual Voc (" + (voc ? Rounded(*voc) + " mV" : "not available") + ")");
  frame_.SetEditItemEnabled(TEditItem::ReferenceVoc, voc.has_value());
}

void TKestrumForm::ReferenceElectrodeClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || !recipeDialogs_.EditReferenceElectrode(*window))
    return;
  window->SetModified(true);
  const TRecipe& recipe = window->Recipe();
  MessagePanel.SetText(recipe.RefElectrodeName + " " +
                       std::to_string(recipe.RefElectrodePotential) + " mV is selected");
}

void TKestrumForm::OhmicDropCompensationClick() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window) || !recipeDialogs_.EditOhmicDrop(*window))
    return;
  // The rectifier's compensation takes a 12-bit code for 0 to 0.01 ohm: Ohms / 0.01 × 4095,
  // rounded from Ohms in decimals (3 mOhms give 1228.5, which goes to 1228).
  const double ohms = window->Recipe().Ohms;
  const std::optional<std::int64_t> code = Rounding::DecimalProduct(ohms, 409500, 1);
  MessagePanel.SetText("IR-compensation code " +
                       (code ? std::to_string(*code) : Rounded(ohms / 0.01 * 4095)));
  window->SetModified(true);
}

void TKestrumForm::ReferenceVocClick() {
  TMDIChild* window = nullptr;
  if (GetActiveChild(window))
    window->SetVoc(LastVoc);
}

// --- The simulator

void TKestrumForm::SimulateClick() {
  // Nothing runs in a window whose recipe the rectifier runs: the walk moves its selection.
  TMDIChild* window = nullptr;
  if (!EditableChild(window))
    return;
  TRecipe& recipe = window->Recipe();
  bool collector = false;
  for (TStdLink* link = recipe.FirstLink(); link != nullptr; link = link->Next) {
    if (link->LoopTarget != nullptr)
      link->LoopCounter = link->LoopCount;
    collector = collector || link->Art == DataCollectorType;
  }
  recipe.SimulationLink = recipe.FirstLink();
  if (collector && frame_.MenuItemChecked(TMainMenuItem::AutoStartSampler))
    parts_.StartSampler();
  frame_.ExecuteSimuDlg();
}

void TKestrumForm::SimulatorTimerTimer() {
  TMDIChild* window = nullptr;
  if (!GetActiveChild(window))
    return;
  TRecipe& recipe = window->Recipe();
  TStdLink* link = recipe.SimulationLink;
  if (link == nullptr) {
    StopSimulator();
    return;
  }
  // The element alone is selected; nothing is sent, so the element does not act.
  if (!link->Selected) {
    recipe.DeselectAll();
    link->SetSelected(true);
    window->LayoutLinks();
  }
  const bool back = ChainWalk::Advance(link->LoopTarget != nullptr, link->LoopCounter,
                                       link->LoopCount) == ChainWalk::TStep::LoopTarget;
  recipe.SimulationLink = back ? link->LoopTarget : link->Next;
}

void TKestrumForm::StopSimulator() {
  frame_.SetSimulatorTimerEnabled(false);
  simuDlg_.Close();
}
