#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/main_dialogs.h"
#include "link/rectifier.h"

// The main window's dialogs as a test plays them: each opening is noted in the log it is given
// ("IRCompForm 4", "TermResistDlg", ...), the dual-anode dialog keeps its position and answers
// OK while dualAnodeOk is set, and a test may run something while a dialog shows (during).
class FakeMainDialogs final : public IMainDialogs {
 public:
  explicit FakeMainDialogs(std::vector<std::string>& log) : log_(log) {}

  void ExecuteOptionsDialog(TMDIChild* window, IOptionsDialogHost& host) override {
    log_.push_back(std::string("OptionsDialog ") + (window != nullptr ? "window" : "none"));
    if (optionsDialog)
      optionsDialog(window, host);
  }
  void ExecuteComSetup() override { Note("ComSetup"); }
  void ShowNetForm() override { Note("NetForm"); }
  void ExecutePagesDlg() override { Note("PagesDlg"); }
  void SetOptionsServiceView(bool on) override {
    log_.push_back("OptionsServiceView " + std::to_string(on));
  }
  void SetRectifierParamsServiceView(bool on) override {
    log_.push_back("RectifierParamsServiceView " + std::to_string(on));
  }
  void ShowIRCompForm(TRectifier& rectifier) override {
    irCompNumber = rectifier.Number;
    Note("IRCompForm " + std::to_string(rectifier.Number));
  }
  void ExecuteTermResistDlg() override { Note("TermResistDlg"); }
  void ExecuteRectFilesDlg() override { Note("RectFilesDlg"); }
  void SetDualAnodePosition(int percent) override { dualAnodePosition = percent; }
  int DualAnodePosition() const override { return dualAnodePosition; }
  bool ExecuteDualAnodeDialog() override {
    log_.push_back("DualAnode " + std::to_string(dualAnodePosition));
    if (during)
      during();
    return dualAnodeOk;
  }

  // Runs while a dialog shows.
  std::function<void()> during;
  std::function<void(TMDIChild* window, IOptionsDialogHost& host)> optionsDialog;
  int dualAnodePosition = 0;
  bool dualAnodeOk = false;
  // The number of the rectifier the IR compensation window was opened for.
  int irCompNumber = 0;

 private:
  void Note(const std::string& what) {
    log_.push_back(what);
    if (during)
      during();
  }
  std::vector<std::string>& log_;
};
