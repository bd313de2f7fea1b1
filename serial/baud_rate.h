#pragma once

#include <array>
#include <cstdint>

// The line speeds a port offers, in the order files and dialogs number them ("Custom" is 0).
enum TBaudRate : std::uint8_t {
  brCustom,
  br110,
  br300,
  br600,
  br1200,
  br2400,
  br4800,
  br9600,
  br14400,
  br19200,
  br38400,
  br56000,
  br57600,
  br115200,
  br128000,
  br256000,
};

// The text of each baud rate, by ordinal; the one list both the setting texts and the shared
// name tables read.
inline constexpr std::array<const char*, 16> BaudRateTexts = {
    "Custom", "110",   "300",   "600",   "1200",   "2400",   "4800",   "9600",
    "14400",  "19200", "38400", "56000", "57600",  "115200", "128000", "256000"};
