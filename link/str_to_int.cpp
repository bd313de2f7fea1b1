/*
 * Wraps TextToInteger, turning its failure into an EConvertError that quotes the text.
 */
#include "link/str_to_int.h"

#include <string>

#include "link/key_value_readers.h"

namespace SharedUtils {

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TextToInteger(text, value))
    throw EConvertError("'" + std::string(text) + "' is not a valid integer value");
  return value;
}

}  // namespace SharedUtils
