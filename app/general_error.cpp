#include "app/general_error.h"

#include "app/kestrum_form.h"
#include "platform/prompter.h"

namespace GeneralError {
namespace {

void ShowText(const std::string& text) {
  MessageRequest request;
  request.caption = ProductName;
  request.text = text;
  request.icon = MessageIcon::Error;
  request.buttons = mbOk;
  Prompter::Current().Message(request);
}

}  // namespace

void Show(const std::exception& error) {
  ShowText(error.what());
}

void ShowUnknown() {
  ShowText("Unknown error");
}

bool Guard(const std::function<bool()>& handler) {
  try {
    return handler();
  } catch (const std::exception& error) {
    Show(error);
  } catch (...) {
    ShowUnknown();
  }
  return false;
}

}  // namespace GeneralError
