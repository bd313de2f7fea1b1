/*
 * Checks the static text helpers of the wire format: turning quick numbers back into command
 * names, strict parsing of integers and decimals, and the backslash escape form for raw bytes
 * together with its inverse.
 */
#include "emulator/wire_text.h"

#include <gtest/gtest.h>

// Only a star followed by plain digits inside the table decodes, with *0 and *69 as its two ends
// here. Anything else comes back exactly as given: a sign, a blank on either side, text before the
// star, *70 or *100.
TEST(WireText, QuickNumbersDecodeOnlyWithinTheTable) {
  EXPECT_EQ(WireText::DecodeQuick("*0"), "Info");
  EXPECT_EQ(WireText::DecodeQuick("*69"), "SetDescription");
  for (const char* kept : {"*70", "*", "*-1", "*+1", "* 1", "*1 ", "x*1", "*100", "Run"})
    EXPECT_EQ(WireText::DecodeQuick(kept), kept);
}

// Both parsers refuse anything that is not a plain decimal: a leading plus, blanks, hex, trailing
// letters, and an integer too large for its type. The decimal parser also refuses a comma, an
// exponent, nan and inf.
TEST(WireText, NumbersAreStrictDecimals) {
  EXPECT_EQ(WireText::ParseInteger("-42"), -42);
  EXPECT_EQ(WireText::ParseInteger("0"), 0);
  for (const char* bad : {"", "+1", " 1", "1 ", "1.0", "0x10", "12a", "99999999999999999999"})
    EXPECT_FALSE(WireText::ParseInteger(bad).has_value()) << bad;
  EXPECT_EQ(WireText::ParseDecimal("3.0801"), 3.0801);
  for (const char* bad : {"", "3,10", "1e3", "nan", "inf", "+3", "3.1x"})
    EXPECT_FALSE(WireText::ParseDecimal(bad).has_value()) << bad;
}

// Escape writes backslash, CR, LF and every byte outside printable ASCII as \x with two upper-case
// digits, and leaves ~ as it is. Unescape must restore the exact bytes, accept \r, \n and \\, and
// refuse a lone backslash, an unknown letter and a short or non-hex \x.
TEST(WireText, EscapesRoundTrip) {
  std::string bytes = "a\\b\r\n\x1A\xB5\xFF~";
  EXPECT_EQ(WireText::Escape(bytes), "a\\x5Cb\\x0D\\x0A\\x1A\\xB5\\xFF~");
  EXPECT_EQ(WireText::Unescape(WireText::Escape(bytes)), bytes);
  EXPECT_EQ(WireText::Unescape("Ok\\r\\n\\\\"), "Ok\r\n\\");
  for (const char* bad : {"\\", "\\q", "\\x4", "\\xZZ"})
    EXPECT_FALSE(WireText::Unescape(bad).has_value()) << bad;
}
