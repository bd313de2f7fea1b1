// The text of every line setting, both ways, and the character texts of stored settings.
#include "serial/setting_texts.h"

#include <gtest/gtest.h>

#include <vector>

using namespace SerialPort;

namespace {

// Every value's text in ordinal order, read back from its text in three cases.
template <typename Enum, typename ToStr, typename FromStr>
void ExpectTable(const std::vector<std::string>& expected, ToStr toStr, FromStr fromStr) {
  // Each entry is checked as the enum value equal to its index, so each list must follow the
  // enumerators' order from zero; for TBaudRate, "Custom" is value 0 and "19200" value 9.
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto value = static_cast<Enum>(i);
    EXPECT_EQ(toStr(value), expected[i]);
    std::string lower = expected[i], upper = expected[i];
    for (char& c : lower)
      c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : upper)
      c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Reading a text ignores case: "Custom", "custom" and "CUSTOM" all give the same value.
    EXPECT_EQ(fromStr(expected[i]), value) << expected[i];
    EXPECT_EQ(fromStr(lower), value) << lower;
    EXPECT_EQ(fromStr(upper), value) << upper;
  }
  // The value one past the last listed has empty text.
  EXPECT_EQ(toStr(static_cast<Enum>(expected.size())), "");
}

}  // namespace

TEST(SettingTexts, EveryValueHasItsTextBothWays) {
  ExpectTable<TBaudRate>({"Custom", "110", "300", "600", "1200", "2400", "4800", "9600", "14400",
                          "19200", "38400", "56000", "57600", "115200", "128000", "256000"},
                         BaudRateToStr, StrToBaudRate);
  ExpectTable<TStopBits>({"1", "1.5", "2"}, StopBitsToStr, StrToStopBits);
  ExpectTable<TDataBits>({"5", "6", "7", "8"}, DataBitsToStr, StrToDataBits);
  ExpectTable<TParityBits>({"None", "Odd", "Even", "Mark", "Space"}, ParityToStr, StrToParity);
  ExpectTable<TFlowControl>({"Hardware", "Software", "None", "Custom"}, FlowControlToStr,
                            StrToFlowControl);
  ExpectTable<TDTRFlowControl>({"Disable", "Enable", "Handshake"}, DTRToStr, StrToDTR);
  ExpectTable<TRTSFlowControl>({"Disable", "Enable", "Handshake", "Toggle"}, RTSToStr, StrToRTS);
}

TEST(SettingTexts, TextsThatMatchNothingGiveTheDefaults) {
  // Surrounding spaces, a decimal comma and non-ASCII bytes match nothing, so each reader returns
  // its own default. The flow-control default is fcCustom rather than fcNone, and the baud-rate
  // default is br9600 rather than brCustom.
  for (const char* text : {"", "garbage", " 9600", "9600 ", "1,5", "N\xF6ne", "\xB5s"}) {
    EXPECT_EQ(StrToBaudRate(text), br9600) << text;
    EXPECT_EQ(StrToStopBits(text), sbOneStopBit) << text;
    EXPECT_EQ(StrToDataBits(text), dbEight) << text;
    EXPECT_EQ(StrToParity(text), prNone) << text;
    EXPECT_EQ(StrToFlowControl(text), fcCustom) << text;
    EXPECT_EQ(StrToDTR(text), dtrDisable) << text;
    EXPECT_EQ(StrToRTS(text), rtsDisable) << text;
  }
}

TEST(SettingTexts, BooleansAreYesOrNo) {
  EXPECT_EQ(BoolToStr(true), "Yes");
  EXPECT_EQ(BoolToStr(false), "No");
  for (const char* text : {"Yes", "yes", "YES", "yEs"})
    EXPECT_TRUE(StrToBool(text)) << text;
  // Only the whole word yes, in any case, reads as true. Empty text, "Y", "True", "1" and a stray
  // space all read as false.
  for (const char* text : {"No", "", "Y", "True", "1", "Yes ", " Yes"})
    EXPECT_FALSE(StrToBool(text)) << text;
}

TEST(SettingTexts, CharactersAsTheyAreStored) {
  // In these cases, codes 33 to 127 are written as the character itself, even '#'. Space, control
  // codes and anything from 128 up are written as '#' plus the decimal code, so 0x1F5 gives
  // "#501".
  const std::pair<char16_t, const char*> toText[] = {
      {0, "#0"},   {17, "#17"},   {u' ', "#32"}, {u'!', "!"},   {u'A', "A"},
      {u'#', "#"}, {127, "\x7F"}, {128, "#128"}, {200, "#200"}, {0x1F5, "#501"}};
  for (const auto& [character, text] : toText)
    EXPECT_EQ(CharToStr(character), text) << int(character);

  // A lone "#" is the '#' character. "#" plus a number keeps its low byte: "#300" gives 300 - 256
  // = 44, "#-1" gives 255, "#+13" gives 13. A text after '#' that is no number, or that overflows,
  // gives 0. Any other text gives its first byte read as unsigned, so "AB" is 'A' and "\xC8" is
  // 200.
  const std::pair<const char*, char16_t> fromText[] = {
      {"", 0},      {"#17", 17},   {"#", u'#'}, {"#A", 0},           {"#300", 44},
      {"#-1", 255}, {"#+13", 13},  {"#1x", 0},  {"#99999999999", 0}, {"A", u'A'},
      {"AB", u'A'}, {"\xC8", 200}, {"##", 0}};
  for (const auto& [text, character] : fromText)
    EXPECT_EQ(StrToChar(text), character) << text;

  // Writing then reading gives back each code from 0 to 255.
  for (int code = 0; code < 256; ++code)
    EXPECT_EQ(StrToChar(CharToStr(static_cast<char16_t>(code))), code) << code;
}
