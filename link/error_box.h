#pragma once

#include <cstdint>
#include <string>

// The numbered error box: message number code (0 to 15), with the caller's text where the message
// quotes one, shown with a beep in one box captioned "Error" through the current prompter.
// Messages 7 and 8 end the program once the box is closed. Main thread only.
namespace Error {

void ShowError(std::int32_t code, const std::string& text = std::string());

// What ends the program after messages 7 and 8. The default ends the process at once with a
// non-zero status, saving nothing. nullptr restores the default. Tests install their own.
using TerminateHook = void (*)();
void SetTerminateHook(TerminateHook hook);

}  // namespace Error
