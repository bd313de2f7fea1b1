#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Intel HEX records and images for the flash tests.
namespace HexFixtures {

// One record line: ":", count, address, type, the data and the checksum, upper-case digits.
inline std::string Record(int type, std::uint16_t address, const std::vector<std::uint8_t>& data) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::vector<std::uint8_t> bytes = {
      static_cast<std::uint8_t>(data.size()), static_cast<std::uint8_t>(address >> 8),
      static_cast<std::uint8_t>(address & 0xFF), static_cast<std::uint8_t>(type)};
  bytes.insert(bytes.end(), data.begin(), data.end());
  unsigned sum = 0;
  for (std::uint8_t byte : bytes)
    sum += byte;
  bytes.push_back(static_cast<std::uint8_t>(-sum & 0xFF));
  std::string line = ":";
  for (std::uint8_t byte : bytes) {
    line += Digits[byte >> 4];
    line += Digits[byte & 0xF];
  }
  return line;
}

// A data record of `count` bytes of one value.
inline std::string Data(std::uint16_t address, std::size_t count, std::uint8_t value) {
  return Record(0, address, std::vector<std::uint8_t>(count, value));
}

inline const std::string EndOfFile = ":00000001FF";

// The bytes 00, 01, ... of a given count (wrapping after FF).
inline std::vector<std::uint8_t> Counting(std::size_t count, std::uint8_t first = 0) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i)
    bytes.push_back(static_cast<std::uint8_t>(first + i));
  return bytes;
}

// Lines joined with CR LF, as HEX files are written.
inline std::string File(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines)
    text += line + "\r\n";
  return text;
}

}  // namespace HexFixtures
