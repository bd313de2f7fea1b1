/*
 * Makes the window on first use and hands the logic's question to that window's view, which
 * returns the pressed button.
 */
#include "link/ui/stop_rect_box_when_needed.h"

#include "link/ui/stop_rect_dialog_window.h"

// Defined here, where StopRectDialogWindow is complete, so the unique_ptr can destroy it.
StopRectBoxWhenNeeded::StopRectBoxWhenNeeded() = default;
StopRectBoxWhenNeeded::~StopRectBoxWhenNeeded() = default;

StopRectDialogWindow& StopRectBoxWhenNeeded::Window() {
  if (!window_)
    window_ = std::make_unique<StopRectDialogWindow>();
  return *window_;
}

TStopRectDialog::TButton StopRectBoxWhenNeeded::ShowModal(const std::string& text) {
  return Window().View().ShowModal(text);
}
