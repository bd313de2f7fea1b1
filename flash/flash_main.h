#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The firmware image and the Intel HEX files it is read from: the 64 KB image addressed by
// 16-bit target addresses, the hexadecimal texts of the flash window, and the reader of a HEX
// file's text. The reader is a plain function of the text, so it can be run on any bytes. Pure
// functions; any thread.
namespace FlashMain {

inline constexpr std::size_t ImageSize = 0x10000;
// The firmware image; FF marks a byte that no record sets.
using TFlashImage = std::array<std::uint8_t, ImageSize>;

// Every byte FF.
void ClearImage(TFlashImage& image);

// The value of a text of hexadecimal digits in 16-bit arithmetic, last character first: a
// character below "A" counts as its code minus that of "0", any other as its code minus 55 (so
// "A" to "F" are 10 to 15). Nothing is checked; an empty text is 0.
std::uint16_t HexToWord(std::string_view text);
// Four upper-case hexadecimal digits of the value, or (fourDigits false) two of its low byte.
std::string WordToHex(std::uint16_t value, bool fourDigits);

// A HEX file's text read into an image, or why it was refused.
struct THexFile {
  std::uint16_t CodeAreaStart = 0;  // the lowest address of a data record
  std::uint16_t CodeAreaEnd = 0;    // the highest address + byte count of one, at most FFFF
  // The texts of the last "Version:" and "Product:" lines after their first 8 characters.
  std::optional<std::string> Version;
  std::optional<std::string> Product;
  // Refused: the 1-based line and what is wrong with it; an empty Fault was read.
  std::size_t FaultLine = 0;
  std::string Fault;
  bool Read() const { return Fault.empty(); }
};

// Reads the text of an Intel HEX file into image, which is cleared first. Lines end at CR, LF or
// both; trailing blanks and 0x1A bytes are dropped. A line that holds "Version:" or "Product:"
// gives that label's text; a line starting with ":" is a record, checked strictly (hexadecimal
// digits of either case, exactly as long as its byte count says, the checksum); every other line
// is skipped. Data records fill the image (bytes beyond FFFF are dropped) and the code area;
// end-of-file and start address records are skipped; extended address records must hold 0 (the
// image has 64 KB only). The first damaged line refuses the whole file; the image may then
// hold part of it.
THexFile ReadHexText(std::string_view text, TFlashImage& image);

// "Code Area: $0000 - $7F40".
std::string CodeAreaText(std::uint16_t start, std::uint16_t end);

// A date as the flash window shows a file's date: the full month name, the day without a
// leading zero, a full stop and the year ("March 7. 2019"), in local time and the process's
// language. CP1252 bytes.
std::string DateLabelText(std::chrono::system_clock::time_point moment);

}  // namespace FlashMain
