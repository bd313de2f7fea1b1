#include "link/value_error.h"

#include "platform/prompter.h"

namespace ValueError {

void Show(const std::string& text) {
  Prompter::Current().Message(
      {.caption = "Value error", .text = text, .icon = MessageIcon::Exclamation, .buttons = mbOk});
}

}  // namespace ValueError
