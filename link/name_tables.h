#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "serial/baud_rate.h"

// The enumerations that configuration and recipe files store by name, and their name tables.
// A name is looked up with ASCII letters upper-cased and nothing trimmed; a name not in the table
// gives the first value. Every table is constant for the whole run.

enum TPolarity : std::uint8_t { polUnipolar, polBipolar };

enum TTimeUnit : std::uint8_t {
  tuMicroseconds,
  tuMilliseconds,
  tuSeconds,
  tuMinutes,
  tuHours,
  tuDays
};

enum TFuncType : std::uint8_t { ftCurrent, ftVoltage, ftReference, ftCurrentVoltage, ftCurrentRef };

enum TActiveParam : std::uint8_t { apVoltage, apCurrent };

enum TYScale : std::uint8_t { ysFull, ysDecimal };

enum TPrecision : std::uint8_t { prPulse, prRamp };

enum TGridStyle : std::uint8_t { gsSmall, gsMedium, gsLarge };

enum TEndMode : std::uint8_t { emRemote, emLocal, emIdle, emZero };

enum TLineEnd : std::uint8_t { leCR, leLF, leLFCR, leCRLF };

enum TConverterChip : std::uint8_t { ccAD7237, ccAD7543, ccAD7233 };

namespace SharedUtils {

// Value to name. A value outside its enumeration gives an empty text.
std::string BaudRateName(TBaudRate value);
std::string PolarityName(TPolarity value);
std::string TimeUnitName(TTimeUnit value);  // "\xB5" "s" for microseconds (CP1252 micro sign)
std::string FuncTypeName(TFuncType value);
std::string ActiveParamName(TActiveParam value);
std::string YScaleName(TYScale value);
std::string PrecisionName(TPrecision value);
std::string GridStyleName(TGridStyle value);
std::string EndModeName(TEndMode value);
std::string LineEndName(TLineEnd value);
std::string ConverterChipName(TConverterChip value);

// Name to value: the first value whose name equals the text when ASCII letters are upper-cased
// on both sides; the first value of the enumeration when none does.
TPolarity StrToPolarity(std::string_view text);
TTimeUnit StrToTimeUnit(std::string_view text);
TFuncType StrToFuncType(std::string_view text);
TActiveParam StrToActiveParam(std::string_view text);
TYScale StrToYScale(std::string_view text);
TPrecision StrToPrecision(std::string_view text);
TGridStyle StrToGridStyle(std::string_view text);
TEndMode StrToEndMode(std::string_view text);
TLineEnd StrToLineEnd(std::string_view text);
TConverterChip StrToConverterChip(std::string_view text);

}  // namespace SharedUtils
