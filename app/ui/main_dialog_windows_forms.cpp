// The main window's small windows: the About box and the information window.
#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "platform/ui/made_when_needed.h"

AboutBoxWindow* MainDialogWindows::AboutBoxNow() {
  if (AboutBox != nullptr || made_.mainWindow == nullptr)
    return AboutBox;
  return &MadeWhenNeeded<AboutBoxWindow>(made_.aboutBox, made_.mainWindow);
}

InfoFormWindow* MainDialogWindows::InfoFormNow() {
  if (InfoForm != nullptr || made_.mainWindow == nullptr)
    return InfoForm;
  KestrumFormWindow* main = made_.mainWindow;
  return &MadeWhenNeeded(made_.infoForm, [main] {
    auto* window = new InfoFormWindow(main->Form().InfoForm, main);
    // Its close box runs Window|Information's command.
    QObject::connect(window, &InfoFormWindow::CloseRequested, main,
                     [main] { main->Form().InformationWindowClick(); });
    return window;
  });
}

void MainDialogWindows::ExecuteAboutBox() {
  if (AboutBoxWindow* box = AboutBoxNow())
    box->exec();
}

void MainDialogWindows::ShowInformationWindow(bool show) {
  // A window never made has nothing on the screen to close.
  if (!show && InUse(InfoForm, made_.infoForm) == nullptr)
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
  if (InfoFormWindow* window = InUse(InfoForm, made_.infoForm))
    window->Refresh();
}
