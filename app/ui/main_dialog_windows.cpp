/*
 * Implements IMainDialogs with Qt windows. Most accessors return the window handed in a public
 * field, or else make one on first need into a QPointer of made_, but only after MakeForMainWindow
 * has named the main window and engine. The commands call those accessors and do nothing when they
 * get nullptr. The rectifier and dual-anode dialogs are borrowed from the main window instead.
 */
#include "app/ui/main_dialog_windows.h"

#include <QSlider>

#include "app/ui/about_box_window.h"
#include "app/ui/info_form_window.h"
#include "app/ui/item_dialogs.h"
#include "app/ui/kestrum_form_window.h"
#include "app/ui/options_dialog_window.h"
#include "app/ui/pages_dialog.h"
#include "app/ui/print_dialog_window.h"
#include "flash/ui/flash_form_window.h"
#include "link/ui/com_setup_form_window.h"
#include "link/ui/net_form_window.h"
#include "platform/ui/made_when_needed.h"
#include "platform/ui/window_placement.h"
#include "recipe/ui/dual_anode_dialog.h"

void MainDialogWindows::MakeForMainWindow(KestrumFormWindow& mainWindow, TNetForm& net) {
  made_.mainWindow = &mainWindow;
  made_.net = &net;
  // A RectifierDialogs handed earlier is kept; otherwise the main window's own dialogs serve.
  if (RectifierDialogs == nullptr)
    RectifierDialogs = &mainWindow.Dialogs();
}

void MainDialogWindows::FreeWindows() {
  // The made windows are freed before ForgetWindows, because its made_ = {} would drop the only
  // pointers to them; handed windows are only forgotten.
  FreeMade(made_.flash);
  FreeMade(made_.infoForm);
  FreeMade(made_.aboutBox);
  FreeMade(made_.printDialog);
  FreeMade(made_.pagesDlg);
  FreeMade(made_.optionsDialog);
  FreeMade(made_.comSetup);
  FreeMade(made_.netForm);
  ForgetWindows();
}

void MainDialogWindows::ForgetWindows() {
  NetForm = nullptr;
  ComSetup = nullptr;
  OptionsDialog = nullptr;
  PagesDlg = nullptr;
  PrintDialog = nullptr;
  AboutBox = nullptr;
  InfoForm = nullptr;
  RectifierDialogs = nullptr;
  DualAnode = nullptr;
  // This also clears mainWindow and net, so the accessors here return nullptr from now on, and it
  // drops any pending service view.
  made_ = {};
}

// --- The windows, made when first needed

NetFormWindow* MainDialogWindows::NetFormWindowNow() {
  // The communication window is a window of its own, not one of the main window's.
  if (NetForm != nullptr || made_.net == nullptr)
    return NetForm;
  return &MadeWhenNeeded(made_.netForm, [this] { return new NetFormWindow(*made_.net); });
}

ComSetupFormWindow* MainDialogWindows::ComSetupNow() {
  if (ComSetup != nullptr || made_.mainWindow == nullptr)
    return ComSetup;
  return &MadeWhenNeeded<ComSetupFormWindow>(made_.comSetup, made_.mainWindow);
}

OptionsDialogWindow* MainDialogWindows::OptionsDialogNow() {
  if (OptionsDialog != nullptr || made_.mainWindow == nullptr)
    return OptionsDialog;
  return &MadeWhenNeeded(made_.optionsDialog, [this] {
    auto* dialog = new OptionsDialogWindow(made_.mainWindow);
    // A service view asked for before the dialog existed is applied to it here, once.
    if (made_.optionsServiceView)
      dialog->SetServiceView(*made_.optionsServiceView);
    return dialog;
  });
}

PagesDialog* MainDialogWindows::PagesDlgNow() {
  if (PagesDlg != nullptr || made_.mainWindow == nullptr)
    return PagesDlg;
  return &MadeWhenNeeded<PagesDialog>(made_.pagesDlg, made_.mainWindow);
}

DualAnodeDialog* MainDialogWindows::DualAnodeNow() const {
  // Nothing is made here: a handed DualAnode wins, else the main window's recipe dialog is
  // borrowed.
  if (DualAnode == nullptr && made_.mainWindow != nullptr)
    return &made_.mainWindow->RecipeDialogs().DualAnode();
  return DualAnode;
}

FlashFormWindow* MainDialogWindows::Flash() {
  // MakeForMainWindow sets net and mainWindow together, so a non-null net means both are set.
  if (made_.net == nullptr)
    return nullptr;
  return &MadeWhenNeeded(made_.flash,
                         [this] { return new FlashFormWindow(*made_.net, made_.mainWindow); });
}

// --- What the menus open

void MainDialogWindows::ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) {
  // With no dialog to be had, the call does nothing.
  if (OptionsDialogWindow* dialog = OptionsDialogNow())
    dialog->Execute(window, host);
}

void MainDialogWindows::ExecuteComSetup() {
  if (ComSetupFormWindow* dialog = ComSetupNow())
    dialog->Execute();
}

// The window is centred over the main window only while Qt's WA_Moved is unset, that is, until it
// has first been moved. Then show, raise and activateWindow bring an already open window to the
// front.
void MainDialogWindows::ShowNetForm() {
  NetFormWindow* window = NetFormWindowNow();
  if (window == nullptr)
    return;
  // It first opens over the main window, as the windows that belong to it do; then where the user
  // left it.
  if (!window->testAttribute(Qt::WA_Moved) && made_.mainWindow != nullptr)
    WindowPlacement::CentreOver(*window, *made_.mainWindow);
  window->show();
  window->raise();
  window->activateWindow();
}

void MainDialogWindows::ExecutePagesDlg() {
  if (PagesDialog* dialog = PagesDlgNow())
    dialog->exec();
}

void MainDialogWindows::SetOptionsServiceView(bool on) {
  // InUse makes nothing. With no dialog yet, the request is kept in made_ and applied when
  // OptionsDialogNow makes it; for example, true now and Settings later opens the dialog in the
  // service view.
  if (OptionsDialogWindow* dialog = InUse(OptionsDialog, made_.optionsDialog))
    dialog->SetServiceView(on);
  else
    made_.optionsServiceView = on;
}

void MainDialogWindows::SetRectifierParamsServiceView(bool on) {
  // RectifierDialogs is null before MakeForMainWindow unless it was handed, and null again after
  // FreeWindows; the call then does nothing.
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

// QSlider clamps to its range: a percent of 70 shows as 50, and DualAnodePosition then reads 50,
// not 70.
void MainDialogWindows::SetDualAnodePosition(int percent) {
  // The track bar holds 0 to 50: a share the rectifier reports beyond that shows at the end.
  if (DualAnodeDialog* dialog = DualAnodeNow())
    dialog->PercentageSlider()->setValue(percent);
}

int MainDialogWindows::DualAnodePosition() const {
  const DualAnodeDialog* dialog = DualAnodeNow();
  return dialog != nullptr ? dialog->PercentageSlider()->value() : 0;
}

bool MainDialogWindows::ExecuteDualAnodeDialog() {
  DualAnodeDialog* dialog = DualAnodeNow();
  // Returns false both when there is no dialog and when the user cancels it.
  return dialog != nullptr && dialog->exec() == QDialog::Accepted;
}
