/*
 * Beeps, shows the question through the view and turns the pressed button into a numeric modal
 * result.
 */
#include "link/stop_rect_dialog.h"

#include "platform/prompter.h"

namespace {

// The modal results of the three buttons.
constexpr int ResultYes = 6;
constexpr int ResultNo = 7;
constexpr int ResultCancel = 2;

}  // namespace

int TStopRectDialog::Execute(const std::string& text) {
  Prompter::Current().Beep();
  switch (view_.ShowModal(text)) {
    case TButton::Stop:
      return ResultYes;
    case TButton::KeepActive:
      return ResultNo;
    case TButton::Cancel:
      // Cancel leaves the switch and ends in the same result as any value not listed.
      break;
  }
  return ResultCancel;
}
