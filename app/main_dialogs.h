#pragma once

#include <memory>
#include <string>

#include "app/print_dialog.h"
#include "app/print_target.h"

class IOptionsDialogHost;
class TMDIChild;
class TRectifier;

// The program's windows and dialogs that the main window's menus open: made the first time they
// are needed (the communication window, "Communication setup", the settings dialog, the wizard) or by
// the rectifier-dialog and recipe-property work (the IR compensation window, the line test, the
// rectifier files dialog, the dual-anode dialog, the parameters dialog's service view). The main
// window's logic is handed one at construction; each default does nothing, as the program does
// without that window (a modal dialog answers Cancel). Main thread only.
class IMainDialogs {
 public:
  virtual ~IMainDialogs() = default;

  // Options|Settings...: the settings dialog for the recipe window (nullptr: none); what it
  // changes in the main window goes through host.
  virtual void ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) {
    (void)window;
    (void)host;
  }
  // Options|Communication...: "Communication setup", modal.
  virtual void ExecuteComSetup() {}
  // Debug|Show NetForm: the communication window.
  virtual void ShowNetForm() {}
  // Debug|Wizard: the tabbed dialog, modal.
  virtual void ExecutePagesDlg() {}
  // The service view turned on or off: the settings dialog's "Use QuickCommands" box is enabled
  // only while it is on.
  virtual void SetOptionsServiceView(bool on) { (void)on; }

  // --- The rectifier dialogs.
  // The service view of the rectifier parameters dialog: its flash-data group shown and its
  // speed group enabled while on.
  virtual void SetRectifierParamsServiceView(bool on) { (void)on; }
  // The IR compensation window for the rectifier, shown without blocking. The window keeps the
  // rectifier's number, not the reference: the rectifier may be deleted while it shows.
  virtual void ShowIRCompForm(TRectifier& rectifier) { (void)rectifier; }
  // The RS-485 line test, modal; it closes the serial port when it ends.
  virtual void ExecuteTermResistDlg() {}
  // The rectifier files dialog, modal.
  virtual void ExecuteRectFilesDlg() {}

  // --- The dual-anode dialog ("Dual anode settings"): one track bar from 0 to 50 per cent that
  // keeps its position from one showing to the next.
  virtual void SetDualAnodePosition(int percent) { (void)percent; }
  virtual int DualAnodePosition() const { return 0; }
  // Shows it modally; true when it closed with OK.
  virtual bool ExecuteDualAnodeDialog() { return false; }

  // --- Printing.
  // Where File|Print prints: the printer chosen in File|Printer Setup, else the system's default
  // printer, else a PDF file whose name the target asks once the size is chosen (AskOutput);
  // nullptr when there is none.
  virtual std::unique_ptr<IPrintTarget> OpenPrintTarget() { return nullptr; }
  // The print dialog ("Print"), modal, starting at choice; true with OK and the choice made.
  virtual bool ExecutePrintDialog(TPrintChoice& choice, double ratio) {
    (void)choice;
    (void)ratio;
    return false;
  }
  // File|Printer Setup: the system's print dialog; what is chosen there is what Print uses.
  virtual void ExecutePrinterSetup() {}

  // --- The small windows.
  // Help|About...: the About box, modal.
  virtual void ExecuteAboutBox() {}
  // The information window (it shows the main window's TInfoForm): shown or closed; shown again
  // after its TInfoForm was emptied.
  virtual void ShowInformationWindow(bool show) { (void)show; }
  virtual void ClearInformationWindow() {}
};
