#include "app/ui/main_dialog_windows.h"

#include "app/ui/item_dialogs.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/net_form_window.h"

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
