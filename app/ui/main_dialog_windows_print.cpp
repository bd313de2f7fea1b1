// The main window's printing: the print dialog, and the printing part behind File|Print and
// File|Printer Setup.
#include "app/ui/kestrum_form_window.h"
#include "app/ui/main_dialog_windows.h"
#include "app/ui/print_dialog_window.h"
#include "app/ui/printing_part.h"
#include "platform/ui/made_when_needed.h"

// Here, where the printing is a complete type.
MainDialogWindows::MainDialogWindows() = default;

MainDialogWindows::~MainDialogWindows() {
  FreeWindows();
}

MainDialogWindows::MainDialogWindows(MainDialogWindows&& other) noexcept {
  *this = std::move(other);
}

MainDialogWindows& MainDialogWindows::operator=(MainDialogWindows&& other) noexcept {
  if (this == &other)
    return *this;
  FreeWindows();
  // Handed and made alike, then nothing is left with the other.
  NetForm = other.NetForm;
  ComSetup = other.ComSetup;
  OptionsDialog = other.OptionsDialog;
  PagesDlg = other.PagesDlg;
  PrintDialog = other.PrintDialog;
  AboutBox = other.AboutBox;
  InfoForm = other.InfoForm;
  RectifierDialogs = other.RectifierDialogs;
  DualAnode = other.DualAnode;
  made_ = other.made_;
  printing_ = std::move(other.printing_);
  other.ForgetWindows();
  return *this;
}

PrintDialogWindow* MainDialogWindows::PrintDialogNow() {
  if (PrintDialog != nullptr || made_.mainWindow == nullptr)
    return PrintDialog;
  return &MadeWhenNeeded<PrintDialogWindow>(made_.printDialog, made_.mainWindow);
}

IPrinting& MainDialogWindows::Printing() {
  // Loaded the first time the program prints; kept, with the printer chosen, until the end.
  if (!printing_)
    printing_ = PrintingPart::Make();
  return *printing_;
}

std::unique_ptr<IPrintTarget> MainDialogWindows::OpenPrintTarget() {
  return Printing().OpenPrintTarget();
}

bool MainDialogWindows::ExecutePrintDialog(TPrintChoice& choice, double ratio) {
  PrintDialogWindow* dialog = PrintDialogNow();
  return dialog != nullptr && dialog->Execute(choice, ratio);
}

void MainDialogWindows::ExecutePrinterSetup() {
  Printing().ExecutePrinterSetup();
}
