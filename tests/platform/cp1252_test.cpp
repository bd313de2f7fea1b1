/*
 * Checks the single-byte code page conversions in both directions and the Qt text boundary built
 * on them. Every byte must survive a trip to Unicode and back. Characters outside the page
 * collapse to "?", and malformed UTF-8 gives one "?" per bad byte. On the way into a QString, "\r"
 * and "\r\n" both become "\n".
 */
#include "platform/cp1252.h"

#include <gtest/gtest.h>

#include "platform/ui/qt_text.h"

namespace {

// Builds the 256 byte values 0 to 255 in order, so one whole-string round trip covers every code
// point at once.
std::string AllBytes() {
  std::string bytes;
  for (int byte = 0; byte < 256; ++byte)
    bytes += static_cast<char>(byte);
  return bytes;
}

}  // namespace

TEST(Cp1252, EveryByteRoundTrips) {
  for (int byte = 0; byte < 256; ++byte)
    EXPECT_EQ(static_cast<unsigned char>(Cp1252::FromUnicode(Cp1252::ToUnicode(byte))), byte)
        << byte;
  EXPECT_EQ(Cp1252::FromUtf8(Cp1252::ToUtf8(AllBytes())), AllBytes());
}

TEST(Cp1252, MapsTheCodePagesOwnCharacters) {
  EXPECT_EQ(Cp1252::ToUnicode(0x80), u'\u20AC');  // euro sign
  EXPECT_EQ(Cp1252::ToUnicode(0x9F), u'\u0178');
  EXPECT_EQ(Cp1252::ToUnicode(0xB5), u'\u00B5');  // micro sign
  EXPECT_EQ(Cp1252::ToUnicode(0x81), u'\u0081');  // undefined: same number
  EXPECT_EQ(Cp1252::ToUtf8("1\xB5s \x80"), "1\u00B5s \u20AC");
  EXPECT_EQ(Cp1252::FromUtf8("\u00B5s \u2013 \u00E9"), "\xB5s \x96 \xE9");
}

TEST(Cp1252, WhatTheCodePageLacksBecomesAQuestionMark) {
  for (char32_t missing : {U'\u0080', U'\u0100', U'\u4E2D', U'\U0001F600'})
    EXPECT_EQ(Cp1252::FromUnicode(missing), '?') << static_cast<unsigned>(missing);
  EXPECT_EQ(Cp1252::FromUtf8("a\u4E2Db\U0001F600c"), "a?b?c");
  // Bytes that are not UTF-8: one "?" each.
  EXPECT_EQ(Cp1252::FromUtf8("a\xFF\xC3z\xE2\x82"), "a??z??");
  EXPECT_EQ(Cp1252::FromUtf8("\xC0\xAF"), "??");  // overlong "/"
}

TEST(QtText, ConvertsAtTheWidgetBoundary) {
  std::string noCr = AllBytes();
  // The carriage return at 0x0D is dropped because ToQString turns a lone "\r" into "\n", which
  // would come back as 0x0A instead.
  noCr.erase(0x0D, 1);
  EXPECT_EQ(QtText::FromQString(QtText::ToQString(noCr)), noCr);

  EXPECT_EQ(QtText::ToQString("Critical error in\rTest\r\nend"),
            QString("Critical error in\nTest\nend"));
  EXPECT_EQ(QtText::ToQString("1\xB5s \x80"), QString::fromUtf8("1\u00B5s \u20AC"));
  EXPECT_EQ(QtText::FromQString(QString::fromUtf8("\u00B5s \u4E2D\U0001F600")), "\xB5s ??");
}
