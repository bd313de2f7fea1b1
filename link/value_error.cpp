#include "link/value_error.h"

#include "platform/prompter.h"

namespace ValueError {

void Show(const std::string& text) {
  MessageRequest request;
  request.caption = "Value error";
  request.text = text;
  request.icon = MessageIcon::Exclamation;
  request.buttons = mbOk;
  Prompter::Current().Message(request);
}

}  // namespace ValueError
