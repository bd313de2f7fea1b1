/*
 * The one default not inline in its interface: the stop question is asked through
 * StopRectQuestion.
 */
#include "recipe/recipe_dialogs.h"

#include "recipe/stop_rect_question.h"

int IRecipeDialogs::AskStopRect(const std::string& text) {
  return StopRectQuestion::Execute(text);
}
