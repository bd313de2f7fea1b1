/*
 * FormCloseQuery accepts only text that StrToInt reads as a non-negative number and stores it;
 * otherwise count_ keeps its last value.
 */
#include "recipe/loop_dlg.h"

#include "link/str_to_int.h"
#include "platform/prompter.h"

void TLoopDlg::SetFields(std::int32_t count) {
  CountEdit = std::to_string(count);
  count_ = count;
}

bool TLoopDlg::FormCloseQuery() {
  try {
    const std::int32_t value = SharedUtils::StrToInt(CountEdit);
    // Negative numbers and text rejected with EConvertError both reach the same error box.
    if (value >= 0) {
      count_ = value;
      return true;
    }
  } catch (const EConvertError&) {
  }
  Prompter::Current().Message({.caption = "Error",
                               .text = "Valid cycle range is from 0 to 2147483647",
                               .icon = MessageIcon::Exclamation,
                               .buttons = mbOk});
  return false;
}
