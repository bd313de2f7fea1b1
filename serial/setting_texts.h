#pragma once

#include <array>
#include <string>
#include <string_view>

#include "serial/baud_rate.h"
#include "serial/com_types.h"

// The text of every line setting, as dialogs list them and settings files store them, each
// table by ordinal (the baud rates in BaudRateTexts).
inline constexpr std::array<const char*, 3> StopBitsTexts = {"1", "1.5", "2"};
inline constexpr std::array<const char*, 4> DataBitsTexts = {"5", "6", "7", "8"};
inline constexpr std::array<const char*, 5> ParityTexts = {"None", "Odd", "Even", "Mark", "Space"};
inline constexpr std::array<const char*, 4> FlowControlTexts = {"Hardware", "Software", "None",
                                                                "Custom"};
inline constexpr std::array<const char*, 3> DTRTexts = {"Disable", "Enable", "Handshake"};
inline constexpr std::array<const char*, 4> RTSTexts = {"Disable", "Enable", "Handshake", "Toggle"};

namespace SerialPort {

// Setting to text. A value outside its enumeration gives an empty text.
std::string BaudRateToStr(TBaudRate value);
std::string StopBitsToStr(TStopBits value);
std::string DataBitsToStr(TDataBits value);
std::string ParityToStr(TParityBits value);
std::string FlowControlToStr(TFlowControl value);
std::string DTRToStr(TDTRFlowControl value);
std::string RTSToStr(TRTSFlowControl value);
// "Yes" or "No".
std::string BoolToStr(bool value);

// Text to setting: the value whose text matches without regard to the case of a to z; a text
// that matches none gives a fixed default, never a failure.
TBaudRate StrToBaudRate(std::string_view text);        // default br9600
TStopBits StrToStopBits(std::string_view text);        // default sbOneStopBit
TDataBits StrToDataBits(std::string_view text);        // default dbEight
TParityBits StrToParity(std::string_view text);        // default prNone
TFlowControl StrToFlowControl(std::string_view text);  // default fcCustom
TDTRFlowControl StrToDTR(std::string_view text);       // default dtrDisable
TRTSFlowControl StrToRTS(std::string_view text);       // default rtsDisable
// True only for "Yes" in any case.
bool StrToBool(std::string_view text);

// A character as settings store it: codes 33 to 127 as themselves, any other as "#" and the
// code in decimal ("#32" for the space, "#200").
std::string CharToStr(char16_t value);
// The reverse: "" gives #0; "#" and a whole number gives the character of the number's low
// 8 bits ("#300" gives 44; "#x" gives #0); any other text gives its first character's byte.
char16_t StrToChar(std::string_view text);

}  // namespace SerialPort
