/*
 * Asks the rectifier action question in a beeping message box and maps its three buttons to the
 * answer codes.
 */
#include "recipe/stop_rect_question.h"

#include "platform/prompter.h"

namespace StopRectQuestion {

int Execute(const std::string& text) {
  IPrompter& prompter = Prompter::Current();
  prompter.Beep();
  MessageRequest box;
  box.caption = "Rectifier action";
  box.text = text;
  box.icon = MessageIcon::Question;
  box.buttons = mbYes | mbNo | mbCancel;
  box.defaultButton = mbYes;
  box.buttonCaptions = {{mbYes, "Stop"}, {mbNo, "Keep active"}, {mbCancel, "Cancel"}};
  switch (prompter.Message(box)) {
    case mbYes:
      return StopAnswer;
    case mbNo:
      return KeepActiveAnswer;
    // Any other result, such as the box being closed, counts as Cancel.
    default:
      return CancelAnswer;
  }
}

}  // namespace StopRectQuestion
