// The main window's small windows: the About box and the information window.
#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "platform/ui/made_when_needed.h"

AboutBoxWindow* MainDialogWindows::AboutBoxNow() {
  if (AboutBox == nullptr && mainWindow_ != nullptr)
    AboutBox = &MadeWhenNeeded<AboutBoxWindow>(madeAboutBox_, mainWindow_);
  return AboutBox;
}

InfoFormWindow* MainDialogWindows::InfoFormNow() {
  if (InfoForm == nullptr && mainWindow_ != nullptr) {
    KestrumFormWindow* main = mainWindow_;
    InfoForm = &MadeWhenNeeded(madeInfoForm_,
                               [main] { return new InfoFormWindow(main->Form().InfoForm, main); });
    // Its close box runs Window|Information's command.
    QObject::connect(InfoForm, &InfoFormWindow::CloseRequested, main,
                     [main] { main->Form().InformationWindowClick(); });
  }
  return InfoForm;
}

void MainDialogWindows::ExecuteAboutBox() {
  if (AboutBoxWindow* box = AboutBoxNow())
    box->exec();
}

void MainDialogWindows::ShowInformationWindow(bool show) {
  // A window never made has nothing on the screen to close.
  if (!show && InfoForm == nullptr)
    return;
  InfoFormWindow* window = InfoFormNow();
  if (window == nullptr)
    return;
  window->Refresh();
  if (show)
    window->show();
  else
    window->CloseWindow();
}

void MainDialogWindows::ClearInformationWindow() {
  // A window made later shows its logic's text then.
  if (InfoForm != nullptr)
    InfoForm->Refresh();
}
