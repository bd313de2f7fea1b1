/*
 * Converts the enumerations kept in configuration and recipe files between values and names. Each
 * enumeration has a constant table in which entry i names enumerator i. NameOf indexes a table and
 * checks the range. ValueOf scans a table in order and falls back to the first value. Each public
 * function is one such call with its table, so a new enumerator needs its name added at the
 * matching position.
 */
#include "link/name_tables.h"

#include <array>
#include <cstddef>

#include "platform/ascii_text.h"

namespace SharedUtils {
namespace {

// Each table lists names in enumerator order, so its size must equal the enumeration's count; a
// shorter table leaves the last values without a name.
constexpr std::array<const char*, 2> PolarityNames = {"Unipolar", "Bipolar"};
constexpr std::array<const char*, 6> TimeUnitNames = {
    "\xB5"
    "s",
    "ms",
    "s",
    "min",
    "hrs",
    "days"};
constexpr std::array<const char*, 5> FuncTypeNames = {"Current", "Voltage", "Reference",
                                                      "CurrentVoltage", "CurrentRef"};
constexpr std::array<const char*, 2> ActiveParamNames = {"Voltage", "Current"};
constexpr std::array<const char*, 2> YScaleNames = {"Full", "Decimal"};
constexpr std::array<const char*, 2> PrecisionNames = {"Pulse", "Ramp"};
constexpr std::array<const char*, 3> GridStyleNames = {"Small", "Medium", "Large"};
constexpr std::array<const char*, 4> EndModeNames = {"Remote", "Local", "Idle", "Zero"};
constexpr std::array<const char*, 4> LineEndNames = {"CR", "LF", "LF+CR", "CR+LF"};
constexpr std::array<const char*, 3> ConverterChipNames = {"AD7237", "AD7543", "AD7233"};

// Example: NameOf(EndModeNames, 2) gives "Idle", while 4 is past the four entries and gives an
// empty string instead of reading beyond the array.
template <std::size_t N>
std::string NameOf(const std::array<const char*, N>& names, std::size_t value) {
  return value < N ? std::string(names[value]) : std::string();
}

// The first matching index wins, and no match gives value 0. Example: "lf+cr" gives leLFCR, but "
// LF+CR" with its leading space gives leCR, as an empty text does.
template <typename Enum, std::size_t N>
Enum ValueOf(const std::array<const char*, N>& names, std::string_view text) {
  for (std::size_t i = 0; i < N; ++i)
    if (AsciiText::SameText(text, names[i]))
      return static_cast<Enum>(i);
  return static_cast<Enum>(0);
}

}  // namespace

// Baud-rate names come from BaudRateTexts, not from a table in this file.
std::string BaudRateName(TBaudRate value) {
  return NameOf(BaudRateTexts, value);
}
std::string PolarityName(TPolarity value) {
  return NameOf(PolarityNames, value);
}
std::string TimeUnitName(TTimeUnit value) {
  return NameOf(TimeUnitNames, value);
}
std::string FuncTypeName(TFuncType value) {
  return NameOf(FuncTypeNames, value);
}
std::string ActiveParamName(TActiveParam value) {
  return NameOf(ActiveParamNames, value);
}
std::string YScaleName(TYScale value) {
  return NameOf(YScaleNames, value);
}
std::string PrecisionName(TPrecision value) {
  return NameOf(PrecisionNames, value);
}
std::string GridStyleName(TGridStyle value) {
  return NameOf(GridStyleNames, value);
}
std::string EndModeName(TEndMode value) {
  return NameOf(EndModeNames, value);
}
std::string LineEndName(TLineEnd value) {
  return NameOf(LineEndNames, value);
}
std::string ConverterChipName(TConverterChip value) {
  return NameOf(ConverterChipNames, value);
}

// An unknown name reads as the first value, so a caller cannot tell it from that value's own name.
TPolarity StrToPolarity(std::string_view text) {
  return ValueOf<TPolarity>(PolarityNames, text);
}
TTimeUnit StrToTimeUnit(std::string_view text) {
  return ValueOf<TTimeUnit>(TimeUnitNames, text);
}
TFuncType StrToFuncType(std::string_view text) {
  return ValueOf<TFuncType>(FuncTypeNames, text);
}
TActiveParam StrToActiveParam(std::string_view text) {
  return ValueOf<TActiveParam>(ActiveParamNames, text);
}
TYScale StrToYScale(std::string_view text) {
  return ValueOf<TYScale>(YScaleNames, text);
}
TPrecision StrToPrecision(std::string_view text) {
  return ValueOf<TPrecision>(PrecisionNames, text);
}
TGridStyle StrToGridStyle(std::string_view text) {
  return ValueOf<TGridStyle>(GridStyleNames, text);
}
TEndMode StrToEndMode(std::string_view text) {
  return ValueOf<TEndMode>(EndModeNames, text);
}
TLineEnd StrToLineEnd(std::string_view text) {
  return ValueOf<TLineEnd>(LineEndNames, text);
}
TConverterChip StrToConverterChip(std::string_view text) {
  return ValueOf<TConverterChip>(ConverterChipNames, text);
}

}  // namespace SharedUtils
