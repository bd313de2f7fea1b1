/*
 * Formats the program version and packs dotted version texts into words that compare once swapped.
 */
#include "link/version_numbers.h"

namespace SharedUtils {
namespace {

// The leading digits of the text as a number modulo 256 (the low 8 bits of the whole number).
std::uint32_t LeadingNumberLow8(std::string_view text) {
  std::uint32_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9')
      break;
    // Masking at each step gives the whole number modulo 256: "300" gives 3, 30, then 300 & 0xFF =
    // 44.
    number = (number * 10 + static_cast<std::uint32_t>(c - '0')) & 0xFFu;
  }
  return number;
}

}  // namespace

std::string VersionText() {
  std::string text;
  for (std::uint8_t number : ProgramVersion) {
    if (!text.empty())
      text += '.';
    text += std::to_string(number);
  }
  return text;
}

std::uint32_t DottedToPacked(std::string_view text) {
  std::uint32_t packed = 0;
  for (int byte = 0; byte < 3; ++byte) {
    packed |= LeadingNumberLow8(text) << (8 * byte);
    const std::size_t dot = text.find('.');
    if (dot != std::string_view::npos)
      text.remove_prefix(dot + 1);
  }
  return packed | LeadingNumberLow8(text) << 24;
}

std::uint32_t SwapBytes32(std::uint32_t word) {
  // For example, 0x00010103 becomes 0x03010100.
  return (word & 0xFFu) << 24 | (word & 0xFF00u) << 8 | (word >> 8 & 0xFF00u) | word >> 24;
}

}  // namespace SharedUtils
