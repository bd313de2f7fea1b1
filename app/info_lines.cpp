/*
 * Parses a rectifier's answer lines. Each key is found anywhere in a line, but Erase always drops
 * that many leading characters, so the key is expected at the line's start. ReadValueLines works
 * on a copy of each line through four tests in turn, and ReadAdcLines maps lines to channels by
 * their position.
 */
#include "app/info_lines.h"

#include <cmath>

#include "link/key_value_readers.h"
#include "link/str_to_int.h"

namespace InfoLines {
namespace {

constexpr std::size_t LinkKeyLength = 5;    // "Link:"
constexpr std::size_t ChargeKeyLength = 3;  // "Qc:", "Qa:"
constexpr std::size_t TotalKeyLength = 2;   // "Q:"
constexpr std::size_t ChannelDigit = 3;     // "Vin3:..."
constexpr std::size_t ChannelKeyLength = 5;
constexpr int ChannelCount = 8;

bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

void Erase(std::string& text, std::size_t count) {
  text.erase(0, std::min(count, text.size()));
}

// 10 to the power qRes in extended precision, as the rectifier's charge unit.
long double ChargeUnit(std::int32_t qRes) {
  // For example, a qRes of -3 gives 0.001, so "Qc:1500" reports 1.5.
  return std::exp(std::log(10.0L) * qRes);
}

}  // namespace

std::optional<std::uint16_t> LinkPosition(const std::string& line) {
  if (!Contains(line, "Link:"))
    return std::nullopt;
  std::string rest = line;
  Erase(rest, LinkKeyLength);
  // Only the low 16 bits count. For example, 65537 gives 1.
  return static_cast<std::uint16_t>(SharedUtils::StrToInt(rest) & 0xFFFF);
}

std::vector<TInfoValue> ReadValueLines(const std::vector<std::string>& lines, std::int32_t qRes) {
  using TKind = TInfoValue::TKind;
  std::vector<TInfoValue> values;
  // Each line is copied, so the erasures never touch the caller's lines.
  for (std::string s : lines) {
    double x = 0;
    if (Contains(s, "Qc:")) {
      Erase(s, ChargeKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qc, static_cast<double>(x * ChargeUnit(qRes)), 0, {}});
    }
    if (Contains(s, "Qa:")) {
      Erase(s, ChargeKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qa, static_cast<double>(x * ChargeUnit(qRes)), 0, {}});
    }
    if (Contains(s, "Q:")) {
      Erase(s, TotalKeyLength);
      if (SharedUtils::TextToDouble(s, x))
        values.push_back({TKind::Qtotal, x, 0, {}});
    }
    // The size test keeps s[3] in range. For example, "Vin3:2.5" gives channel 3, and erasing five
    // characters leaves the value and text "2.5". A digit of 8 or 9 is rejected.
    if (Contains(s, "Vin") && s.size() > ChannelDigit) {
      const char digit = s[ChannelDigit];
      const int channel = digit - '0';
      if (digit >= '0' && digit <= '9' && channel < ChannelCount) {
        Erase(s, ChannelKeyLength);
        if (SharedUtils::TextToDouble(s, x))
          values.push_back({TKind::Channel, x, channel, s});
      }
    }
  }
  return values;
}

std::vector<TAdcReading> ReadAdcLines(const std::vector<std::string>& lines) {
  std::vector<TAdcReading> readings;
  // Stops after eight lines. A shorter answer gives fewer rows, and a line that does not convert
  // keeps its text with no value.
  for (std::size_t i = 0; i < lines.size() && i < ChannelCount; ++i) {
    TAdcReading reading{static_cast<int>(i), lines[i], std::nullopt};
    double value = 0;
    if (SharedUtils::TextToDouble(lines[i], value))
      reading.value = value;
    readings.push_back(std::move(reading));
  }
  return readings;
}

}  // namespace InfoLines
