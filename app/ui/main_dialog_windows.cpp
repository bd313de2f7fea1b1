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
#include "recipe/ui/dual_anode_dialog.h"

void MainDialogWindows::MakeForMainWindow(KestrumFormWindow& mainWindow, TNetForm& net) {
  mainWindow_ = &mainWindow;
  net_ = &net;
  if (RectifierDialogs == nullptr)
    RectifierDialogs = &mainWindow.Dialogs();
}

void MainDialogWindows::FreeWindows() {
  FreeMade(madeFlash_);
  FreeMade(madeInfoForm_);
  FreeMade(madeAboutBox_);
  FreeMade(madePrintDialog_);
  FreeMade(madePagesDlg_);
  FreeMade(madeOptionsDialog_);
  FreeMade(madeComSetup_);
  FreeMade(madeNetForm_);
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
  mainWindow_ = nullptr;
  net_ = nullptr;
  madeNetForm_.clear();
  madeComSetup_.clear();
  madeOptionsDialog_.clear();
  madePagesDlg_.clear();
  madePrintDialog_.clear();
  madeAboutBox_.clear();
  madeInfoForm_.clear();
  madeFlash_.clear();
  optionsServiceView_.reset();
}

// --- The windows, made when first needed

NetFormWindow* MainDialogWindows::NetFormWindowNow() {
  // The communication window is a window of its own, not over the main window.
  if (NetForm == nullptr && net_ != nullptr)
    NetForm = &MadeWhenNeeded(madeNetForm_, [this] { return new NetFormWindow(*net_); });
  return NetForm;
}

ComSetupFormWindow* MainDialogWindows::ComSetupNow() {
  if (ComSetup == nullptr && mainWindow_ != nullptr)
    ComSetup = &MadeWhenNeeded<ComSetupFormWindow>(madeComSetup_, mainWindow_);
  return ComSetup;
}

OptionsDialogWindow* MainDialogWindows::OptionsDialogNow() {
  if (OptionsDialog == nullptr && mainWindow_ != nullptr) {
    OptionsDialog = &MadeWhenNeeded<OptionsDialogWindow>(madeOptionsDialog_, mainWindow_);
    if (optionsServiceView_)
      OptionsDialog->SetServiceView(*optionsServiceView_);
  }
  return OptionsDialog;
}

PagesDialog* MainDialogWindows::PagesDlgNow() {
  if (PagesDlg == nullptr && mainWindow_ != nullptr)
    PagesDlg = &MadeWhenNeeded<PagesDialog>(madePagesDlg_, mainWindow_);
  return PagesDlg;
}

DualAnodeDialog* MainDialogWindows::DualAnodeNow() const {
  if (DualAnode == nullptr && mainWindow_ != nullptr)
    return &mainWindow_->RecipeDialogs().DualAnode();
  return DualAnode;
}

FlashFormWindow* MainDialogWindows::Flash() {
  if (net_ == nullptr)
    return nullptr;
  return &MadeWhenNeeded(madeFlash_, [this] { return new FlashFormWindow(*net_, mainWindow_); });
}

// --- What the menus open

void MainDialogWindows::ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) {
  if (OptionsDialogWindow* dialog = OptionsDialogNow())
    dialog->Execute(window, host);
}

void MainDialogWindows::ExecuteComSetup() {
  if (ComSetupFormWindow* dialog = ComSetupNow())
    dialog->Execute();
}

void MainDialogWindows::ShowNetForm() {
  NetFormWindow* window = NetFormWindowNow();
  if (window == nullptr)
    return;
  window->show();
  window->raise();
  window->activateWindow();
}

void MainDialogWindows::ExecutePagesDlg() {
  if (PagesDialog* dialog = PagesDlgNow())
    dialog->exec();
}

void MainDialogWindows::SetOptionsServiceView(bool on) {
  if (OptionsDialog != nullptr)
    OptionsDialog->SetServiceView(on);
  else
    optionsServiceView_ = on;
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
  if (DualAnodeDialog* dialog = DualAnodeNow())
    dialog->PercentageSlider()->setValue(percent);
}

int MainDialogWindows::DualAnodePosition() const {
  const DualAnodeDialog* dialog = DualAnodeNow();
  return dialog != nullptr ? dialog->PercentageSlider()->value() : 0;
}

bool MainDialogWindows::ExecuteDualAnodeDialog() {
  DualAnodeDialog* dialog = DualAnodeNow();
  return dialog != nullptr && dialog->exec() == QDialog::Accepted;
}
