#pragma once

#include <memory>

#include "link/stop_rect_dialog.h"

class StopRectDialogWindow;

// The "Rectifier action" box of the program: its logic is there from the start (the main window's
// recipe dialogs are handed it), its window is made the first time the question is asked and kept
// until this goes. Main thread only.
class StopRectBoxWhenNeeded final : private TStopRectDialog::IView {
 public:
  StopRectBoxWhenNeeded();
  ~StopRectBoxWhenNeeded() override;
  StopRectBoxWhenNeeded(const StopRectBoxWhenNeeded&) = delete;
  StopRectBoxWhenNeeded& operator=(const StopRectBoxWhenNeeded&) = delete;

  TStopRectDialog& Logic() { return logic_; }
  // The window, made now when it was not yet.
  StopRectDialogWindow& Window();

 private:
  TStopRectDialog::TButton ShowModal(const std::string& text) override;

  TStopRectDialog logic_{*this};
  std::unique_ptr<StopRectDialogWindow> window_;
};
