#pragma once

#include <string>

#include "platform/prompter.h"

// What the program says under its own name: a box captioned with the product's name, and a line
// on standard error after it ("Kestrum: ..."). Texts are CP1252. Main thread only.
namespace ProductMessages {

// A box with the text and OK; plain unless an icon is given.
void ShowBox(const std::string& text, MessageIcon icon = MessageIcon::None);

// The text on standard error, for a service's log or a terminal.
void ToStandardError(const std::string& text);

}  // namespace ProductMessages
