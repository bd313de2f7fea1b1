/*
 * Converts between Windows-1252 bytes and Unicode through a 256-entry table built at compile time.
 * ToUnicode indexes the table. FromUnicode inverts it by passing the two ranges where a byte
 * equals its character straight through and searching only the 32 entries from 0x80 to 0x9F.
 * ToUtf8 and FromUtf8 apply these two to whole strings, encoding and decoding UTF-8 around them.
 */
#include "platform/cp1252.h"

#include <array>

namespace Cp1252 {
namespace {

// Byte to character for all 256 bytes: ASCII and 0xA0..0xFF are Latin-1, 0x80..0x9F differ.
constexpr std::array<char16_t, 256> MakeTable() {
  std::array<char16_t, 256> table{};
  // Identity first, so every byte outside 0x80..0x9F maps to the character of the same number; the
  // loop below then overwrites those 32.
  for (int byte = 0; byte < 256; ++byte)
    table[byte] = static_cast<char16_t>(byte);
  constexpr char16_t high[32] = {
      0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 0x80
      0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 0x88
      0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 0x90
      0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 0x98
  };
  for (int i = 0; i < 32; ++i)
    table[0x80 + i] = high[i];
  return table;
}

constexpr std::array<char16_t, 256> Table = MakeTable();

// Three bytes at most suffice because every table entry is a char16_t below 0x10000. For example,
// byte 0xE9 maps to itself and encodes as 0xC3 0xA9.
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one UTF-8 character at the start of text; returns its length, 0 when it is no valid
// sequence (overlong forms, surrogates and values above U+10FFFF included).
size_t DecodeUtf8(std::string_view text, char32_t& c) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // Reads text[0] unchecked, so text must not be empty; FromUtf8 only calls it inside its
  // non-empty loop.
  unsigned char lead = byte(0);
  size_t length;
  char32_t min;
  if (lead < 0x80) {
    c = lead;
    return 1;
  } else if ((lead & 0xE0) == 0xC0) {
    length = 2, c = lead & 0x1F, min = 0x80;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3, c = lead & 0x0F, min = 0x800;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4, c = lead & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  // Checked before any continuation byte is read, so a sequence cut off at the end of the text
  // returns 0 instead of reading past it.
  if (text.size() < length)
    return 0;
  for (size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80)
      return 0;
    c = (c << 6) | (byte(i) & 0x3F);
  }
  // The minimum rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so it is refused.
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
    return 0;
  return length;
}

}  // namespace

char16_t ToUnicode(unsigned char byte) {
  return Table[byte];
}

char FromUnicode(char32_t character) {
  if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
    return static_cast<char>(character);
  // Also finds the undefined bytes, whose entries equal their own number, so they round-trip.
  for (int i = 0x80; i < 0xA0; ++i)
    if (Table[i] == character)
      return static_cast<char>(i);
  return '?';
}

std::string ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char byte : text)
    AppendUtf8(out, ToUnicode(static_cast<unsigned char>(byte)));
  return out;
}

std::string FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    char32_t c = 0;
    size_t length = DecodeUtf8(utf8, c);
    out += length ? FromUnicode(c) : '?';
    // After an invalid sequence only one byte is skipped, so each of its bytes yields its own "?"
    // and the output never has more bytes than the input.
    utf8.remove_prefix(length ? length : 1);
  }
  return out;
}

}  // namespace Cp1252
