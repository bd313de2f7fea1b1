#pragma once

#include "app/main_dialogs.h"

class ComSetupFormWindow;
class DualAnodeDialog;
class ItemDialogs;
class NetFormWindow;
class OptionsDialogWindow;
class PagesDialog;

// The main window's dialogs as the program's windows: the main block makes the windows after the
// main window and hands them here; the main window's logic, given this at construction, opens
// them through it. A window not handed (yet) is not opened. The rest of IMainDialogs keeps its
// defaults until the windows behind it exist. Main thread only.
class MainDialogWindows : public IMainDialogs {
 public:
  // Not owned; each must outlive its use here.
  NetFormWindow* NetForm = nullptr;
  ComSetupFormWindow* ComSetup = nullptr;
  OptionsDialogWindow* OptionsDialog = nullptr;
  PagesDialog* PagesDlg = nullptr;
  // The main window's own rectifier dialogs.
  ItemDialogs* RectifierDialogs = nullptr;
  // "Dual anode settings", one of the main window's recipe dialogs.
  DualAnodeDialog* DualAnode = nullptr;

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
};
