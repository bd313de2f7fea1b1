#pragma once

#include <cstdint>
#include <stdexcept>
#include <string_view>

// The error of a text that had to be a number and is not; its message quotes the text
// ("'12x' is not a valid integer value"). Commands let it reach the program's error box.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

namespace SharedUtils {

// The text as a whole decimal integer, read as TextToInteger reads it (leading blanks, a sign,
// digits, nothing after them, within 32 bits). Throws EConvertError otherwise.
std::int32_t StrToInt(std::string_view text);

}  // namespace SharedUtils
