#include "app/ui/main_dialog_windows.h"

#include <QSlider>

#include "app/ui/item_dialogs.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/net_form_window.h"
#include "recipe/ui/dual_anode_dialog.h"

void MainDialogWindows::ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) {
  if (OptionsDialog != nullptr)
    OptionsDialog->Execute(window, host);
}

void MainDialogWindows::ExecuteComSetup() {
  if (ComSetup != nullptr)
    ComSetup->Execute();
}

void MainDialogWindows::ShowNetForm() {
  if (NetForm == nullptr)
    return;
  NetForm->show();
  NetForm->raise();
  NetForm->activateWindow();
}

void MainDialogWindows::ExecutePagesDlg() {
  if (PagesDlg != nullptr)
    PagesDlg->exec();
}

void MainDialogWindows::SetOptionsServiceView(bool on) {
  if (OptionsDialog != nullptr)
    OptionsDialog->SetServiceView(on);
}

void MainDialogWindows::SetRectifierParamsServiceView(bool on) {
  if (RectifierDialogs != nullptr)
    RectifierDialogs->SetRectifierParamsServiceView(on);
}

void MainDialogWindows::ShowIRCompForm(TRectifier& rectifier) {
  if (RectifierDialogs != nullptr)
    RectifierDialogs->ShowIRCompForm(rectifier);
}

void MainDialogWindows::ExecuteTermResistDlg() {
  if (RectifierDialogs != nullptr)
    RectifierDialogs->ExecuteTermResistDlg();
}

void MainDialogWindows::ExecuteRectFilesDlg() {
  if (RectifierDialogs != nullptr)
    RectifierDialogs->ExecuteRectFilesDlg();
}

void MainDialogWindows::SetDualAnodePosition(int percent) {
  // The track bar holds 0 to 50: a share the rectifier reports beyond that shows at the end.
  if (DualAnode != nullptr)
    DualAnode->TrackBar1()->setValue(percent);
}

int MainDialogWindows::DualAnodePosition() const {
  return DualAnode != nullptr ? DualAnode->TrackBar1()->value() : 0;
}

bool MainDialogWindows::ExecuteDualAnodeDialog() {
  return DualAnode != nullptr && DualAnode->exec() == QDialog::Accepted;
}
