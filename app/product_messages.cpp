/*
 * Shows a plain-OK message box captioned with the product's name, or writes the text, converted to
 * UTF-8, to standard error after that name.
 */
#include "app/product_messages.h"

#include <cstdio>

#include "app/kestrum_form.h"
#include "platform/cp1252.h"

namespace ProductMessages {

void ShowBox(const std::string& text, MessageIcon icon) {
  MessageRequest request;
  request.caption = ProductName;
  request.text = text;
  request.icon = icon;
  request.buttons = mbOk;
  Prompter::Current().Message(request);
}

void ToStandardError(const std::string& text) {
  std::fprintf(stderr, "%s: %s\n", ProductName, Cp1252::ToUtf8(text).c_str());
}

}  // namespace ProductMessages
