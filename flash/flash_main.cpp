#include "flash/flash_main.h"

#include <algorithm>
#include <ctime>
#include <vector>

#include "platform/ascii_text.h"
#include "platform/cp1252.h"

namespace FlashMain {
namespace {

constexpr char Digits[] = "0123456789ABCDEF";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
// The end-of-file mark some editors leave at the end of a text.
constexpr char EndOfFileMark = '\x1A';

// Intel HEX record types.
constexpr int DataRecord = 0x00;
constexpr int EndOfFileRecord = 0x01;
constexpr int SegmentAddressRecord = 0x02;
constexpr int StartSegmentRecord = 0x03;
constexpr int LinearAddressRecord = 0x04;
constexpr int StartLinearRecord = 0x05;

// ":", count (2 digits), address (4), type (2), checksum (2).
constexpr std::size_t RecordFrame = 11;

// The line without the blanks and end-of-file marks at its end.
std::string_view Trimmed(std::string_view line) {
  while (!line.empty() &&
         (line.back() == ' ' || line.back() == '\t' || line.back() == EndOfFileMark))
    line.remove_suffix(1);
  return line;
}

// One record line, checked, as its bytes: count, address high and low, type, data, checksum.
// Empty with the fault when the line is damaged.
std::vector<std::uint8_t> RecordBytes(std::string_view line, std::string& fault) {
  if (line.size() < RecordFrame) {
    fault = "the record is too short";
    return {};
  }
  const std::string_view digits = line.substr(1);
  if (std::any_of(digits.begin(), digits.end(),
                  [](char c) { return AsciiText::HexDigitValue(c) < 0; })) {
    fault = "the record holds a character that is no hexadecimal digit";
    return {};
  }
  const std::size_t count = static_cast<std::size_t>(AsciiText::HexDigitValue(digits[0]) << 4 |
                                                     AsciiText::HexDigitValue(digits[1]));
  const std::size_t wanted = RecordFrame + 2 * count;
  if (line.size() < wanted) {
    fault = "the record is shorter than its byte count says";
    return {};
  }
  if (line.size() > wanted) {
    fault = "the record is longer than its byte count says";
    return {};
  }
  const std::vector<std::uint8_t> bytes = *AsciiText::HexBytes(digits);
  unsigned sum = 0;
  for (std::uint8_t byte : bytes)
    sum += byte;
  if (sum % 256 != 0) {
    fault = "the checksum is wrong";
    return {};
  }
  return bytes;
}

// Reads one checked record into the image and the code area; false with the fault when the
// record cannot be taken.
bool TakeRecord(const std::vector<std::uint8_t>& bytes, TFlashImage& image, THexFile& file,
                bool& firstRecord, std::string& fault) {
  const std::size_t count = bytes[0];
  const std::size_t address = std::size_t{bytes[1]} << 8 | bytes[2];
  const int type = bytes[3];
  const std::uint8_t* data = bytes.data() + 4;
  switch (type) {
    case DataRecord: {
      const auto start = static_cast<std::uint16_t>(address);
      file.CodeAreaStart = firstRecord ? start : std::min(file.CodeAreaStart, start);
      firstRecord = false;
      const std::size_t end = std::min<std::size_t>(address + count, 0xFFFF);
      file.CodeAreaEnd = std::max(file.CodeAreaEnd, static_cast<std::uint16_t>(end));
      // Bytes that would lie beyond the 64 KB image are not stored.
      for (std::size_t i = 0; i < count && address + i < ImageSize; ++i)
        image[address + i] = data[i];
      return true;
    }
    case SegmentAddressRecord:
    case LinearAddressRecord: {
      if (count != 2) {
        fault = "an extended address record that is not 2 bytes long";
        return false;
      }
      // Data beyond the first 64 KB would land on the same 16-bit addresses.
      const auto value = static_cast<std::uint16_t>(data[0] << 8 | data[1]);
      if (value != 0) {
        fault = "an extended address (" + WordToHex(value, true) + ") beyond the first 64 KB";
        return false;
      }
      return true;
    }
    case EndOfFileRecord:
    case StartSegmentRecord:
    case StartLinearRecord:
      return true;
    default:
      fault = "an unknown record type (" + WordToHex(static_cast<std::uint16_t>(type), false) + ")";
      return false;
  }
}

}  // namespace

void ClearImage(TFlashImage& image) {
  image.fill(0xFF);
}

std::uint16_t HexToWord(std::string_view text) {
  std::uint32_t value = 0;
  std::uint32_t place = 1;
  for (auto c = text.rbegin(); c != text.rend(); ++c) {
    const auto code = static_cast<std::uint32_t>(static_cast<unsigned char>(*c));
    const std::uint32_t digit = code < 'A' ? code - '0' : code - 55;
    value = (value + digit * place) & 0xFFFF;
    place = (place * 16) & 0xFFFF;
  }
  return static_cast<std::uint16_t>(value);
}

std::string WordToHex(std::uint16_t value, bool fourDigits) {
  std::string text;
  for (int shift = fourDigits ? 12 : 4; shift >= 0; shift -= 4)
    text += Digits[(value >> shift) & 0xF];
  return text;
}

THexFile ReadHexText(std::string_view text, TFlashImage& image) {
  ClearImage(image);
  THexFile file;
  bool firstRecord = true;
  if (text.substr(0, ByteOrderMark.size()) == ByteOrderMark)
    text.remove_prefix(ByteOrderMark.size());

  std::size_t number = 0;
  while (!text.empty()) {
    // A line ends at LF, CR LF or a lone CR.
    const std::size_t end = std::min(text.find_first_of("\r\n"), text.size());
    std::size_t next = end == text.size() ? end : end + 1;
    if (end < text.size() && text[end] == '\r' && next < text.size() && text[next] == '\n')
      ++next;
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(next);
    ++number;

    if (line.find("Version:") != std::string_view::npos) {
      file.Version = std::string(line.substr(std::min<std::size_t>(8, line.size())));
    } else if (line.find("Product:") != std::string_view::npos) {
      file.Product = std::string(line.substr(std::min<std::size_t>(8, line.size())));
    } else if (!line.empty() && line.front() == ':') {
      std::string fault;
      const std::vector<std::uint8_t> bytes = RecordBytes(line, fault);
      if (bytes.empty() || !TakeRecord(bytes, image, file, firstRecord, fault)) {
        file.FaultLine = number;
        file.Fault = fault;
        return file;
      }
    }
    // Blank lines and other text are no records.
  }
  return file;
}

std::string CodeAreaText(std::uint16_t start, std::uint16_t end) {
  return "Code Area: $" + WordToHex(start, true) + " - $" + WordToHex(end, true);
}

std::string DateLabelText(std::chrono::system_clock::time_point moment) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  char month[64];
  const std::size_t length = std::strftime(month, sizeof month, "%B", &local);
  // The locale's month names may hold characters beyond ASCII (its own encoding is UTF-8 here).
  return Cp1252::FromUtf8(std::string_view(month, length)) + " " + std::to_string(local.tm_mday) +
         ". " + std::to_string(local.tm_year + 1900);
}

}  // namespace FlashMain
