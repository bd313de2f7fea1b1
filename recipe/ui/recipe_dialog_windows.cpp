#include "recipe/ui/recipe_dialog_windows.h"

#include "link/stop_rect_dialog.h"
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
    : mainWindow_(mainWindow), designer_(designer), stopRect_(stopRect) {}

RecipeDialogWindows::~RecipeDialogWindows() {
  delete deviceDlg_.data();
  delete outDialog_.data();
  delete vocDialog_.data();
  delete descriptionDlg_.data();
  delete ohmicDropDlg_.data();
  delete pparamsDlg_.data();
  delete filePropDlg_.data();
  delete loopDlg_.data();
  delete dualAnode_.data();
  delete refElectrodeDlg_.data();
}

namespace {

// The window held by held, made now as a child of parent when it was not yet.
template <typename Window>
Window& Made(QPointer<Window>& held, QWidget* parent) {
  if (!held)
    held = new Window(parent);
  return *held;
}

}  // namespace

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
  return stopRect_ != nullptr ? stopRect_->Execute(text) : IRecipeDialogs::AskStopRect(text);
}

void RecipeDialogWindows::EditWaveform(ILinkOwner& window, TWaveformLink& element) {
  if (designer_ != nullptr)
    designer_->EditWaveform(window, element);
}

TDeviceDlg& RecipeDialogWindows::DeviceDlg() {
  return Made(deviceDlg_, mainWindow_);
}

TOutDialog& RecipeDialogWindows::OutDialog() {
  return Made(outDialog_, mainWindow_);
}

VocDlgWindow& RecipeDialogWindows::VocDialog() {
  return Made(vocDialog_, mainWindow_);
}

DescriptionDlgWindow& RecipeDialogWindows::DescriptionDlg() {
  return Made(descriptionDlg_, mainWindow_);
}

OhmicDropDlgWindow& RecipeDialogWindows::OhmicDropDlg() {
  return Made(ohmicDropDlg_, mainWindow_);
}

PParamsDlgWindow& RecipeDialogWindows::PParamsDlg() {
  return Made(pparamsDlg_, mainWindow_);
}

FilePropDlgWindow& RecipeDialogWindows::FilePropDlg() {
  return Made(filePropDlg_, mainWindow_);
}

LoopDlgWindow& RecipeDialogWindows::LoopDlg() {
  return Made(loopDlg_, mainWindow_);
}

DualAnodeDialog& RecipeDialogWindows::DualAnode() {
  return Made(dualAnode_, mainWindow_);
}

bool RecipeDialogWindows::ExecuteFilePropDlg(TMDIChild& window) {
  return FilePropDlg().Execute(window);
}

bool RecipeDialogWindows::EditProcessParams(TProcessParams& params, const std::string& fileName) {
  return PParamsDlg().Execute(params, fileName);
}

bool RecipeDialogWindows::EditDescription(std::string& description, std::string& creator) {
  // The element's description and creator keep at most 255 characters each.
  constexpr std::size_t MaxLength = 255;
  TDescriptionDlg dialog;
  dialog.SetFields(description, creator);
  if (!DescriptionDlg().Execute(dialog))
    return false;
  dialog.GetFields(description, MaxLength, creator, MaxLength);
  return true;
}

bool RecipeDialogWindows::EditOhmicDrop(TMDIChild& window) {
  return OhmicDropDlg().Execute(window.Recipe());
}

bool RecipeDialogWindows::EditLoopCycles(std::int32_t& count) {
  return LoopDlg().Execute(count);
}

RefElectrodeDlgWindow& RecipeDialogWindows::RefElectrodeDlg() {
  return Made(refElectrodeDlg_, mainWindow_);
}

bool RecipeDialogWindows::EditReferenceElectrode(TMDIChild& window) {
  return RefElectrodeDlg().Execute(window.Recipe());
}
