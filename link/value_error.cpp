/*
 * Shows a refused value in the "Value error" box and checks that a text is an integer within
 * bounds.
 */
#include "link/value_error.h"

#include <limits>

#include "link/key_value_readers.h"
#include "platform/prompter.h"

namespace ValueError {

void Show(const std::string& text) {
  Prompter::Current().Message(
      {.caption = "Value error", .text = text, .icon = MessageIcon::Exclamation, .buttons = mbOk});
}

void ShowNotInteger(const std::string& text) {
  Show("'" + text + "' is not a valid integer value.");
}

bool IsInteger(const std::string& text, std::int64_t low, std::int64_t high) {
  // The text is first converted into a 32-bit value. Only a successful conversion is then compared
  // with low and high.
  std::int32_t value = 0;
  return SharedUtils::TextToInteger(text, value) && value >= low && value <= high;
}

bool IsInt32(const std::string& text) {
  return IsInteger(text, std::numeric_limits<std::int32_t>::min(),
                   std::numeric_limits<std::int32_t>::max());
}

}  // namespace ValueError
