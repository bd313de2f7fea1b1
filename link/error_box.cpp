/*
 * Builds the text of a numbered error from a fixed table and shows it with a beep through the
 * current prompter. For the two fatal numbers it then calls the terminate hook, a replaceable
 * function pointer that by default ends the process.
 */
#include "link/error_box.h"

#include <cstdlib>

#include "platform/prompter.h"

namespace Error {
namespace {

// std::_Exit skips atexit handlers and static destructors, so nothing is flushed or saved.
[[noreturn]] void EndProgram() {
  std::_Exit(EXIT_FAILURE);
}

TerminateHook terminateHook = EndProgram;

// The message of each number; "\r" breaks a line.
std::string MessageText(std::int32_t code, const std::string& text) {
  // A code outside 0 to 15 gives an empty text, yet ShowError still beeps and shows a box with no
  // message.
  switch (code) {
    case 0:
      return "Can't open file " + text + ".";
    case 1:
      return "Can't create file " + text + ".";
    case 2:
      return "A window with the name " + text +
             " already exists.\rTwo windows can't have the same name";
    case 3:
      return text + " is already open.";
    case 4:
      return "Opening the file " + text +
             " will make the\rrecipe too large. A maximum of 100 is allowed.";
    case 5:
      return "An element can start or end only one loop.";
    case 6:
      return "Complex loops are not allowed.";
    case 7:
      return "None of the functions U, I or Uref is in INI file.\rProgram will terminate.";
    case 8:
      return "Critical error in\r" + text + "\rProgram will terminate.";
    case 9:
      return "Unable to load reference file " + text + ".";
    case 10:
      return "Recipe is too complex for the power supply.\rPlease make it more simple.\r" + text;
    case 11:
      return "Communication with rectifier is unstable\r"
             "probably due to overheating.\r"
             "\r"
             "Suggestion:\r"
             "Shut off power from the rectifier and let it cool off.\r"
             "Then swith power back on and restart Kestrum.";
    case 12:
      return "Bug error in\r" + text + "\rTrying to proceed anyway...";
    case 13:
      return "Problems writing to flash memory";
    case 14:
      return "Could not clear rectifier";
    case 15:
      return "Rectifier number " + text +
             " doesn't support simultaneous voltage and current control.\r"
             "Please select either voltage or current as function for your waveforms.";
    default:
      return std::string();
  }
}

}  // namespace

void ShowError(std::int32_t code, const std::string& text) {
  IPrompter& prompter = Prompter::Current();
  prompter.Beep();
  MessageRequest request;
  request.caption = "Error";
  request.text = MessageText(code, text);
  request.icon = MessageIcon::Exclamation;
  request.buttons = mbOk;
  prompter.Message(request);
  // Runs only after prompter.Message returns, so the user sees the message first; a hook that
  // returns lets ShowError return normally.
  if (code == 7 || code == 8)
    terminateHook();
}

void SetTerminateHook(TerminateHook hook) {
  // Storing the default in place of null keeps the call in ShowError always pointing at a
  // function.
  terminateHook = hook ? hook : EndProgram;
}

}  // namespace Error
