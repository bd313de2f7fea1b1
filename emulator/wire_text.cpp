/*
 * Converts lines between raw bytes and the escaped text form, turns "*N" quick-command lines into
 * command names, and parses integers and decimals strictly, taking the whole text or nothing.
 * Anything Escape writes reads back through Unescape as the same bytes. DecodeQuick relies on
 * ParseInteger for its index.
 */
#include "emulator/wire_text.h"

#include <charconv>

#include "link/quick_commands.h"
#include "platform/ascii_text.h"

namespace WireText {
namespace {

// Only ASCII A-Z are folded; every other byte compares exactly.
char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

}  // namespace

std::string Escape(std::string_view bytes) {
  static constexpr char Digits[] = "0123456789ABCDEF";
  std::string text;
  text.reserve(bytes.size());
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped too, as "\x5C", so a literal one never reads back as the start of
    // an escape sequence.
    if (byte >= 0x20 && byte <= 0x7E && c != '\\') {
      text += c;
    } else {
      text += "\\x";
      text += Digits[byte >> 4];
      text += Digits[byte & 0x0F];
    }
  }
  return text;
}

std::optional<std::string> Unescape(std::string_view text) {
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      bytes += text[i];
      continue;
    }
    // A backslash at the very end leaves nothing to escape, so the text is invalid.
    if (++i == text.size())
      return std::nullopt;
    switch (text[i]) {
      case 'r':
        bytes += '\r';
        break;
      case 'n':
        bytes += '\n';
        break;
      case '\\':
        bytes += '\\';
        break;
      case 'x': {
        // Two hex digits must follow the "x"; "\x4" at the end fails.
        if (i + 2 >= text.size())
          return std::nullopt;
        int high = AsciiText::HexDigitValue(text[i + 1]);
        int low = AsciiText::HexDigitValue(text[i + 2]);
        if (high < 0 || low < 0)
          return std::nullopt;
        // "\x41" gives 4 * 16 + 1 = 65.
        bytes += static_cast<char>(high * 16 + low);
        i += 2;
        break;
      }
      default:
        return std::nullopt;
    }
  }
  return bytes;
}

std::string DecodeQuick(std::string_view line) {
  // Only "*" followed by one or two characters can be a quick command.
  if (line.size() < 2 || line.size() > 3 || line[0] != '*')
    return std::string(line);
  std::optional<std::int64_t> index = ParseInteger(line.substr(1));
  // ParseInteger accepts a leading "-", so "*-5" is refused here explicitly.
  if (!index || line[1] == '-')
    return std::string(line);
  std::string_view name = QuickCommands::NameAt(static_cast<int>(*index));
  // An index the table does not name leaves the line unchanged.
  return name.empty() ? std::string(line) : std::string(name);
}

std::optional<std::int64_t> ParseInteger(std::string_view text) {
  if (text.empty())
    return std::nullopt;
  std::int64_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

std::optional<double> ParseDecimal(std::string_view text) {
  // from_chars would take exponents, infinities and NaNs, so "1e3" and "nan" are refused before
  // parsing.
  if (text.empty() || text[0] == '+' || text.find_first_of("eEnNiIxXpP") != std::string_view::npos)
    return std::nullopt;
  double value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size())
    return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (Lower(a[i]) != Lower(b[i]))
      return false;
  return true;
}

}  // namespace WireText
