// The main window's small windows: the About box and the information window.
#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/main_dialog_windows.h"

void MainDialogWindows::ExecuteAboutBox() {
  if (AboutBox != nullptr)
    AboutBox->exec();
}

void MainDialogWindows::ShowInformationWindow(bool show) {
  if (InfoForm == nullptr)
    return;
  InfoForm->Refresh();
  if (show)
    InfoForm->show();
  else
    InfoForm->CloseWindow();
}

void MainDialogWindows::ClearInformationWindow() {
  if (InfoForm != nullptr)
    InfoForm->Refresh();
}
