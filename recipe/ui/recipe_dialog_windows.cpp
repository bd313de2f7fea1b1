#include "recipe/ui/recipe_dialog_windows.h"

#include "link/stop_rect_dialog.h"
#include "recipe/ui/device_dlg.h"
#include "recipe/ui/out_dialog.h"
#include "recipe/ui/voc_dlg_window.h"

RecipeDialogWindows::RecipeDialogWindows(QWidget* mainWindow, IWaveformDesigner* designer,
                                         TStopRectDialog* stopRect)
    : mainWindow_(mainWindow), designer_(designer), stopRect_(stopRect) {}

RecipeDialogWindows::~RecipeDialogWindows() {
  delete deviceDlg_.data();
  delete outDialog_.data();
  delete vocDialog_.data();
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
  return stopRect_ != nullptr ? stopRect_->Execute(text) : IRecipeDialogs::AskStopRect(text);
}

void RecipeDialogWindows::EditWaveform(ILinkOwner& window, TWaveformLink& element) {
  if (designer_ != nullptr)
    designer_->EditWaveform(window, element);
}

TDeviceDlg& RecipeDialogWindows::DeviceDlg() {
  if (!deviceDlg_)
    deviceDlg_ = new TDeviceDlg(mainWindow_);
  return *deviceDlg_;
}

TOutDialog& RecipeDialogWindows::OutDialog() {
  if (!outDialog_)
    outDialog_ = new TOutDialog(mainWindow_);
  return *outDialog_;
}

VocDlgWindow& RecipeDialogWindows::VocDialog() {
  if (!vocDialog_)
    vocDialog_ = new VocDlgWindow(mainWindow_);
  return *vocDialog_;
}
