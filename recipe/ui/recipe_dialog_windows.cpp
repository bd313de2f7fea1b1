/*
 * Implements IRecipeDialogs with windows made on first use. Each accessor passes its QPointer and
 * the main window to MadeWhenNeeded and returns the window it yields, and the Execute and Edit
 * methods go through those accessors. The QPointers become null if the main window frees a dialog
 * first, so the destructor's FreeMade calls receive null for windows already gone. The
 * stop-rectifier box and the waveform designer are borrowed pointers, each with a fallback when
 * null. The output names are copied from Options at construction and again in SettingsLoaded.
 */
#include "recipe/ui/recipe_dialog_windows.h"

#include "link/options.h"
#include "link/stop_rect_dialog.h"
#include "platform/ui/made_when_needed.h"
#include "recipe/description_dlg.h"
#include "recipe/mdi_child.h"
#include "recipe/ui/description_dlg_window.h"
#include "recipe/ui/device_dlg.h"
#include "recipe/ui/dual_anode_dialog.h"
#include "recipe/ui/file_prop_dlg_window.h"
#include "recipe/ui/loop_dlg_window.h"
#include "recipe/ui/ohmic_drop_dlg_window.h"
#include "recipe/ui/out_dialog.h"
#include "recipe/ui/pparams_dlg_window.h"
#include "recipe/ui/ref_electrode_dlg_window.h"
#include "recipe/ui/voc_dlg_window.h"

RecipeDialogWindows::RecipeDialogWindows(QWidget* mainWindow, IWaveformDesigner* designer,
                                         TStopRectDialog* stopRect)
    : mainWindow_(mainWindow),
      designer_(designer),
      stopRect_(stopRect),
      outNames_(Options.OutBit) {}

RecipeDialogWindows::~RecipeDialogWindows() {
  FreeMade(deviceDlg_);
  FreeMade(outDialog_);
  FreeMade(vocDialog_);
  FreeMade(descriptionDlg_);
  FreeMade(ohmicDropDlg_);
  FreeMade(pparamsDlg_);
  FreeMade(filePropDlg_);
  FreeMade(loopDlg_);
  FreeMade(dualAnode_);
  FreeMade(refElectrodeDlg_);
}

void RecipeDialogWindows::SettingsLoaded() {
  // This only reassigns the stored names. An output dialog already made was built from outNames_
  // when first requested and is not rebuilt here.
  outNames_ = Options.OutBit;
}

bool RecipeDialogWindows::ExecuteOutDialog(TOutStates& states) {
  return OutDialog().Execute(states);
}

bool RecipeDialogWindows::ExecuteDeviceDlg(std::vector<std::string>& commandLines,
                                           const std::vector<std::string>& replyLines) {
  return DeviceDlg().Execute(commandLines, replyLines);
}

TVocChoice RecipeDialogWindows::ShowVocDlg(const TVocDlg& dialog) {
  return VocDialog().Show(dialog);
}

int RecipeDialogWindows::AskStopRect(const std::string& text) {
  // Without a stop-rectifier box, the base class's AskStopRect answers instead.
  return stopRect_ != nullptr ? stopRect_->Execute(text) : IRecipeDialogs::AskStopRect(text);
}

void RecipeDialogWindows::EditWaveform(ILinkOwner& window, TWaveformLink& element) {
  // With no designer, the request is dropped and nothing opens.
  if (designer_ != nullptr)
    designer_->EditWaveform(window, element);
}

TDeviceDlg& RecipeDialogWindows::DeviceDlg() {
  return MadeWhenNeeded(deviceDlg_, mainWindow_);
}

TOutDialog& RecipeDialogWindows::OutDialog() {
  // Unlike the other windows, the output dialog needs the names as well as the parent, so it is
  // built through a factory lambda. That lambda reads outNames_ only when the dialog is first
  // made.
  return MadeWhenNeeded(outDialog_, [this] { return new TOutDialog(outNames_, mainWindow_); });
}

VocDlgWindow& RecipeDialogWindows::VocDialog() {
  return MadeWhenNeeded(vocDialog_, mainWindow_);
}

DescriptionDlgWindow& RecipeDialogWindows::DescriptionDlg() {
  return MadeWhenNeeded(descriptionDlg_, mainWindow_);
}

OhmicDropDlgWindow& RecipeDialogWindows::OhmicDropDlg() {
  return MadeWhenNeeded(ohmicDropDlg_, mainWindow_);
}

PParamsDlgWindow& RecipeDialogWindows::PParamsDlg() {
  return MadeWhenNeeded(pparamsDlg_, mainWindow_);
}

FilePropDlgWindow& RecipeDialogWindows::FilePropDlg() {
  return MadeWhenNeeded(filePropDlg_, mainWindow_);
}

LoopDlgWindow& RecipeDialogWindows::LoopDlg() {
  return MadeWhenNeeded(loopDlg_, mainWindow_);
}

DualAnodeDialog& RecipeDialogWindows::DualAnode() {
  return MadeWhenNeeded(dualAnode_, mainWindow_);
}

bool RecipeDialogWindows::ExecuteFilePropDlg(TMDIChild& window) {
  return FilePropDlg().Execute(window);
}

bool RecipeDialogWindows::EditProcessParams(TProcessParams& params, const std::string& fileName) {
  // fileName is passed through unchanged, although the window's Execute does not use it.
  return PParamsDlg().Execute(params, fileName);
}

bool RecipeDialogWindows::EditDescription(std::string& description, std::string& creator) {
  // The element's description and creator keep at most 255 characters each.
  constexpr std::size_t MaxLength = 255;
  // Each call gets a fresh TDescriptionDlg while the window itself is reused. description and
  // creator are written back only through GetFields, which runs only after the window accepts.
  TDescriptionDlg dialog;
  dialog.SetFields(description, creator);
  if (!DescriptionDlg().Execute(dialog))
    return false;
  dialog.GetFields(description, MaxLength, creator, MaxLength);
  return true;
}

bool RecipeDialogWindows::EditOhmicDrop(TMDIChild& window) {
  // The ohmic-drop and reference-electrode windows work on the recipe that the MDI child hands
  // out, not on a value returned here.
  return OhmicDropDlg().Execute(window.Recipe());
}

bool RecipeDialogWindows::EditLoopCycles(std::int32_t& count) {
  return LoopDlg().Execute(count);
}

RefElectrodeDlgWindow& RecipeDialogWindows::RefElectrodeDlg() {
  return MadeWhenNeeded(refElectrodeDlg_, mainWindow_);
}

bool RecipeDialogWindows::EditReferenceElectrode(TMDIChild& window) {
  return RefElectrodeDlg().Execute(window.Recipe());
}
