/*
 * Converts each line setting to and from the texts in the setting tables. A setting's ordinal
 * indexes its table. Reading a text scans that table for a match that ignores the case of a to z,
 * and falls back to a fixed default when nothing matches. Characters use their own byte for codes
 * 33 to 127, and otherwise a "#" followed by the decimal code.
 */
#include "serial/setting_texts.h"

#include <charconv>
#include <cstdint>

#include "platform/ascii_text.h"

namespace SerialPort {
namespace {

template <typename Enum, std::size_t N>
std::string TextOf(const std::array<const char*, N>& texts, Enum value) {
  // The enumeration's ordinal is the table index. A value cast from outside the enumeration, such
  // as 7 for a table of 3, is not below N, so it gives an empty text instead of reading past the
  // array.
  auto index = static_cast<std::size_t>(value);
  return index < N ? texts[index] : "";
}

template <typename Enum, std::size_t N>
Enum ValueOf(const std::array<const char*, N>& texts, std::string_view text, Enum fallback) {
  // The first match wins, and the index found is cast back to the enumeration, so each table must
  // list its texts in the enumeration's order.
  for (std::size_t i = 0; i < N; ++i)
    if (AsciiText::SameText(texts[i], text))
      return static_cast<Enum>(i);
  return fallback;
}

}  // namespace

std::string BaudRateToStr(TBaudRate value) {
  return TextOf(BaudRateTexts, value);
}
std::string StopBitsToStr(TStopBits value) {
  return TextOf(StopBitsTexts, value);
}
std::string DataBitsToStr(TDataBits value) {
  return TextOf(DataBitsTexts, value);
}
std::string ParityToStr(TParityBits value) {
  return TextOf(ParityTexts, value);
}
std::string FlowControlToStr(TFlowControl value) {
  return TextOf(FlowControlTexts, value);
}
std::string DTRToStr(TDTRFlowControl value) {
  return TextOf(DTRTexts, value);
}
std::string RTSToStr(TRTSFlowControl value) {
  return TextOf(RTSTexts, value);
}
std::string BoolToStr(bool value) {
  return value ? "Yes" : "No";
}

TBaudRate StrToBaudRate(std::string_view text) {
  return ValueOf(BaudRateTexts, text, br9600);
}
TStopBits StrToStopBits(std::string_view text) {
  return ValueOf(StopBitsTexts, text, sbOneStopBit);
}
TDataBits StrToDataBits(std::string_view text) {
  return ValueOf(DataBitsTexts, text, dbEight);
}
TParityBits StrToParity(std::string_view text) {
  return ValueOf(ParityTexts, text, prNone);
}
TFlowControl StrToFlowControl(std::string_view text) {
  return ValueOf(FlowControlTexts, text, fcCustom);
}
TDTRFlowControl StrToDTR(std::string_view text) {
  return ValueOf(DTRTexts, text, dtrDisable);
}
TRTSFlowControl StrToRTS(std::string_view text) {
  return ValueOf(RTSTexts, text, rtsDisable);
}
bool StrToBool(std::string_view text) {
  return AsciiText::SameText(text, "YES");
}

std::string CharToStr(char16_t value) {
  // Only codes 33 to 127 are kept as one byte. The space (32) and every code above 127 take the
  // "#" form, so a stored text never starts with a blank.
  if (value >= 33 && value <= 127)
    return std::string(1, static_cast<char>(value));
  return "#" + std::to_string(value);
}

char16_t StrToChar(std::string_view text) {
  if (text.empty())
    return 0;
  // A lone "#" does not take this branch. It falls to the last line and gives the code of "#"
  // itself.
  if (text.front() == '#' && text.size() > 1) {
    std::string_view digits = text.substr(1);
    if (digits.front() == '+')
      digits.remove_prefix(1);
    std::int32_t number = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // Each of these gives 0: no digits left (as in "#+"), a parse error such as overflow or a
    // letter, or trailing text (as in "#12a").
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
      number = 0;
    // Only the low 8 bits are kept. "#300" gives 300 & 0xFF = 44, and "#-1" gives 0xFFFFFFFF &
    // 0xFF = 255.
    return static_cast<char16_t>(static_cast<std::uint32_t>(number) & 0xFF);
  }
  // Any other text yields its first byte, read as unsigned, so a byte above 127 gives 128 to 255
  // rather than a negative code. The rest of the text is ignored.
  return static_cast<unsigned char>(text.front());
}

}  // namespace SerialPort
