/*
 * Checks that each enumeration's name table converts both ways: every index gives its stored name,
 * and every name gives its index back in its stored, lower-case and upper-case ASCII spellings.
 * Each typed pair of conversions is wrapped into int-based function pointers so that one loop can
 * walk all the tables. Further tests pin down the fallback to the first value, the non-ASCII
 * microseconds name, and the baud-rate names drawn from BaudRateTexts.
 */
#include "link/name_tables.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ascii_text.h"

namespace {

// One enumeration's table as the files store it, and its two conversions.
struct NameTable {
  // Label passed to SCOPED_TRACE, so a failure says which table it came from.
  const char* enumeration;
  // Names in enumeration order: the index of each entry is the value it must map to, so this order
  // has to follow the enumeration's.
  std::vector<std::string> names;
  // Type-erased conversions that take and give plain int, so tables of different enum types fit in
  // one vector.
  std::string (*name)(int);
  int (*value)(std::string_view);
};

// The conversions are template arguments rather than runtime pointers so the lambdas can call them
// without captures; a captureless lambda converts to the plain function pointers that NameTable
// holds.
template <typename Enum, std::string (*Name)(Enum), Enum (*Value)(std::string_view)>
NameTable Table(const char* enumeration, std::vector<std::string> names) {
  return {enumeration, std::move(names), [](int v) { return Name(static_cast<Enum>(v)); },
          [](std::string_view text) { return static_cast<int>(Value(text)); }};
}

// Folds only 'A' to 'Z'; bytes above 0x7F, such as the 0xB5 in the time-unit table, pass
// unchanged, so the lookups are tested on ASCII case alone.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Mirror of Lower, for 'a' to 'z'.
std::string Upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z')
      c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Each list must match its enumeration's declared order, and its first entry is also the value
// that every unknown name falls back to.
std::vector<NameTable> AllTables() {
  using namespace SharedUtils;
  return {
      Table<TPolarity, PolarityName, StrToPolarity>("TPolarity", {"Unipolar", "Bipolar"}),
      Table<TTimeUnit, TimeUnitName, StrToTimeUnit>("TTimeUnit", {"\xB5"
                                                                  "s",
                                                                  "ms", "s", "min", "hrs", "days"}),
      Table<TFuncType, FuncTypeName, StrToFuncType>(
          "TFuncType", {"Current", "Voltage", "Reference", "CurrentVoltage", "CurrentRef"}),
      Table<TActiveParam, ActiveParamName, StrToActiveParam>("TActiveParam",
                                                             {"Voltage", "Current"}),
      Table<TYScale, YScaleName, StrToYScale>("TYScale", {"Full", "Decimal"}),
      Table<TPrecision, PrecisionName, StrToPrecision>("TPrecision", {"Pulse", "Ramp"}),
      Table<TGridStyle, GridStyleName, StrToGridStyle>("TGridStyle", {"Small", "Medium", "Large"}),
      Table<TEndMode, EndModeName, StrToEndMode>("TEndMode", {"Remote", "Local", "Idle", "Zero"}),
      Table<TLineEnd, LineEndName, StrToLineEnd>("TLineEnd", {"CR", "LF", "LF+CR", "CR+LF"}),
      Table<TConverterChip, ConverterChipName, StrToConverterChip>("TConverterChip",
                                                                   {"AD7237", "AD7543", "AD7233"}),
  };
}

TEST(NameTables, EveryNameBothWaysInAnyAsciiCase) {
  for (const NameTable& table : AllTables()) {
    SCOPED_TRACE(table.enumeration);
    for (int i = 0; i < static_cast<int>(table.names.size()); ++i) {
      const std::string& name = table.names[static_cast<std::size_t>(i)];
      // Value i must give names[i]. The lookup ignores ASCII case, so the stored, lower and upper
      // spellings must all give i back.
      EXPECT_EQ(table.name(i), name);
      EXPECT_EQ(table.value(name), i) << name;
      EXPECT_EQ(table.value(Lower(name)), i) << name;
      EXPECT_EQ(table.value(Upper(name)), i) << name;
    }
    // Unknown, untrimmed and empty names give the first value.
    EXPECT_EQ(table.value("unknown"), 0);
    // Spaces are not trimmed. Even the last name, whose value is at least 1 because every table
    // has two or more entries, falls back to 0 when padded.
    EXPECT_EQ(table.value(" " + table.names.back()), 0);
    EXPECT_EQ(table.value(table.names.back() + " "), 0);
    EXPECT_EQ(table.value(""), 0);
    // A value outside the enumeration has no name.
    EXPECT_EQ(table.name(static_cast<int>(table.names.size())), "");
  }
}

TEST(NameTables, LookupExamples) {
  // Case-insensitive match: "MS" finds "ms".
  EXPECT_EQ(SharedUtils::StrToTimeUnit("MS"), tuMilliseconds);
  // No entry is "seconds", so it falls back to the first entry, the microseconds value, not to the
  // value named "s".
  EXPECT_EQ(SharedUtils::StrToTimeUnit("seconds"), tuMicroseconds);
  // "cr+lf" matches "CR+LF", the fourth entry, in any case.
  EXPECT_EQ(SharedUtils::StrToLineEnd("cr+lf"), leCRLF);
  EXPECT_EQ(SharedUtils::StrToEndMode("IDLE"), emIdle);
}

TEST(NameTables, MicrosecondsIsTheSingleByteMicroSign) {
  const std::string name = SharedUtils::TimeUnitName(tuMicroseconds);
  // Two bytes: one 0xB5 byte and 's', not a two-byte sequence.
  ASSERT_EQ(name.size(), 2u);
  EXPECT_EQ(static_cast<unsigned char>(name[0]), 0xB5);
  EXPECT_EQ(name[1], 's');
  // The UTF-8 spelling is not the stored name (it happens to give the first value too).
  EXPECT_NE(name,
            "\xC2\xB5"
            "s");
  // Only ASCII letters change case: bytes above 0x7F must match exactly.
  EXPECT_TRUE(
      AsciiText::SameText("\xB5"
                          "s",
                          "\xB5"
                          "S"));
  // Bytes above 0x7F are compared exactly, so these two are different texts even though they
  // differ by 0x20, as an ASCII case pair does.
  EXPECT_FALSE(AsciiText::SameText("\xE9", "\xC9"));
}

TEST(NameTables, BaudRateNamesComeFromTheOneList) {
  EXPECT_EQ(SharedUtils::BaudRateName(brCustom), "Custom");
  EXPECT_EQ(SharedUtils::BaudRateName(br9600), "9600");
  EXPECT_EQ(SharedUtils::BaudRateName(br256000), "256000");
  // Each of values 0 to 15 is checked against the same index of BaudRateTexts, so the name
  // function and the list cannot disagree; the loop reads exactly 16 entries.
  for (int i = 0; i < 16; ++i)
    EXPECT_EQ(SharedUtils::BaudRateName(static_cast<TBaudRate>(i)),
              BaudRateTexts[static_cast<std::size_t>(i)]);
}

}  // namespace
