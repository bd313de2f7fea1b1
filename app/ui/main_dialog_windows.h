#pragma once

#include <QPointer>
#include <memory>
#include <optional>

#include "app/main_dialogs.h"

class AboutBoxWindow;
class ComSetupFormWindow;
class InfoFormWindow;
class DualAnodeDialog;
class FlashFormWindow;
class IPrinting;
class ItemDialogs;
class KestrumFormWindow;
class NetFormWindow;
class OptionsDialogWindow;
class PagesDialog;
class PrintDialogWindow;
class TNetForm;

// The main window's dialogs as the program's windows; the main window's logic, given this at
// construction, opens them through it. The program's main block names the main window and the
// engine once the window is there (MakeForMainWindow): from then on each window is made the
// first time it is needed and kept until FreeWindows or the end of this object, so it shows as
// it would had it been made at start, and keeps what it kept between showings. A window may
// instead be handed (the fields below), which is then used as it is. A window neither handed nor
// to be made is not opened; the rest of IMainDialogs keeps its defaults until the windows behind
// it exist. Main thread only.
class MainDialogWindows : public IMainDialogs {
 public:
  // Handed windows, not owned; each must outlive its use here. A window handed is used in place
  // of the one that would be made.
  NetFormWindow* NetForm = nullptr;
  ComSetupFormWindow* ComSetup = nullptr;
  OptionsDialogWindow* OptionsDialog = nullptr;
  PagesDialog* PagesDlg = nullptr;
  PrintDialogWindow* PrintDialog = nullptr;
  AboutBoxWindow* AboutBox = nullptr;
  InfoFormWindow* InfoForm = nullptr;

  // The main window's own rectifier dialogs.
  ItemDialogs* RectifierDialogs = nullptr;
  // "Dual anode settings", one of the main window's recipe dialogs.
  DualAnodeDialog* DualAnode = nullptr;

  MainDialogWindows();
  ~MainDialogWindows() override;
  // A move hands over the windows, those made included; the one moved to frees its own first.
  MainDialogWindows(MainDialogWindows&& other) noexcept;
  MainDialogWindows& operator=(MainDialogWindows&& other) noexcept;

  // The windows not handed are made when needed from now on: the communication window and
  // "Flash Programmer" on the engine, the rest over mainWindow, whose own rectifier dialogs and
  // dual-anode dialog serve here. Both must outlive the windows made.
  void MakeForMainWindow(KestrumFormWindow& mainWindow, TNetForm& net);
  // "Flash Programmer", made now when it was not yet; nullptr before MakeForMainWindow.
  FlashFormWindow* Flash();
  // Frees the windows made here and forgets every window; nothing is made any more.
  void FreeWindows();

  void ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) override;
  void ExecuteComSetup() override;
  void ShowNetForm() override;
  void ExecutePagesDlg() override;
  void SetOptionsServiceView(bool on) override;
  void SetRectifierParamsServiceView(bool on) override;
  void ShowIRCompForm(TRectifier& rectifier) override;
  void ExecuteTermResistDlg() override;
  void ExecuteRectFilesDlg() override;
  void SetDualAnodePosition(int percent) override;
  int DualAnodePosition() const override;
  bool ExecuteDualAnodeDialog() override;

  std::unique_ptr<IPrintTarget> OpenPrintTarget() override;
  bool ExecutePrintDialog(TPrintChoice& choice, double ratio) override;
  void ExecutePrinterSetup() override;

  void ExecuteAboutBox() override;
  void ShowInformationWindow(bool show) override;
  void ClearInformationWindow() override;

 private:
  // Each window: the one handed, else the one made now when the main window is named; nullptr
  // when neither.
  NetFormWindow* NetFormWindowNow();
  ComSetupFormWindow* ComSetupNow();
  OptionsDialogWindow* OptionsDialogNow();
  PagesDialog* PagesDlgNow();
  PrintDialogWindow* PrintDialogNow();
  AboutBoxWindow* AboutBoxNow();
  InfoFormWindow* InfoFormNow();
  DualAnodeDialog* DualAnodeNow() const;
  // The window in use without making one: the one handed, else the one made; nullptr when
  // neither.
  template <class Window>
  static Window* InUse(Window* handed, const QPointer<Window>& made) {
    return handed != nullptr ? handed : made.data();
  }
  // Lets go of every window without freeing one.
  void ForgetWindows();
  // The printing part, loaded now when it was not yet (throws when it cannot be).
  IPrinting& Printing();

  // What the windows are made over, and the windows made here.
  struct TMade {
    KestrumFormWindow* mainWindow = nullptr;
    TNetForm* net = nullptr;
    QPointer<NetFormWindow> netForm;
    QPointer<ComSetupFormWindow> comSetup;
    QPointer<OptionsDialogWindow> optionsDialog;
    QPointer<PagesDialog> pagesDlg;
    QPointer<PrintDialogWindow> printDialog;
    QPointer<AboutBoxWindow> aboutBox;
    QPointer<InfoFormWindow> infoForm;
    QPointer<FlashFormWindow> flash;
    // The settings dialog's service view asked for before the dialog was there (none: never).
    std::optional<bool> optionsServiceView;
  };
  TMade made_;
  // The printing part, loaded when the program first prints.
  std::unique_ptr<IPrinting> printing_;
};
