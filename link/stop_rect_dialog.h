#pragma once

#include <string>

// The "Rectifier action" box asked when the window of a running recipe closes: the question in a
// read-only memo, "Stop" (the default), "Keep active" and "Cancel". The logic beeps and maps the
// button to the answer StopRectQuestion names; its window (StopRectDialogWindow) shows the box.
// Made once; main thread only.
class TStopRectDialog {
 public:
  enum class TButton { Stop, KeepActive, Cancel };

  class IView {
   public:
    virtual ~IView() = default;
    // Shows the text modally; Cancel also for a box closed without a button.
    virtual TButton ShowModal(const std::string& text) = 0;
  };

  static constexpr int StopHelp = 68;
  static constexpr int KeepActiveHelp = 69;
  static constexpr int CancelHelp = 1102;
  static constexpr int HelpBtnHelp = 70;

  explicit TStopRectDialog(IView& view) : view_(view) {}

  // 6 for "Stop", 7 for "Keep active", 2 for "Cancel" or closing.
  int Execute(const std::string& text);

 private:
  IView& view_;
};
