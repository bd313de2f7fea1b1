/*
 * Checks the key=value line readers. SplitKeyValue cuts a line at its first "=" with no trimming.
 * Each typed reader matches the key exactly and case-sensitively before that "=", and then
 * converts the value strictly. A reader returns false and leaves its target alone when the key
 * does not match. Where a value fails partway, the tests pin down which parts are still stored:
 * leading digits for whole numbers, nothing for out-of-range values, and completed fields for
 * pairs and triples.
 */
#include "link/key_value_readers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using namespace SharedUtils;

TEST(SplitKeyValue, SplitsAtTheFirstEqualsWithoutTrimming) {
  std::string key = "old", value = "old";
  // Only the first "=" splits the line, so the value keeps both its blanks and the later "1=2".
  EXPECT_TRUE(SplitKeyValue("Loop= 3,1=2 ", key, value));
  EXPECT_EQ(key, "Loop");
  EXPECT_EQ(value, " 3,1=2 ");

  EXPECT_TRUE(SplitKeyValue("=x", key, value));
  EXPECT_EQ(key, "");
  EXPECT_EQ(value, "x");

  // A line without "=" returns false and empties both outputs, instead of keeping their old text.
  EXPECT_FALSE(SplitKeyValue("Loop 3", key, value));
  EXPECT_EQ(key, "");
  EXPECT_EQ(value, "");

  // The last two arguments cap the key and value lengths, here cutting "Name" to 2 and "abcdef" to
  // 3.
  EXPECT_TRUE(SplitKeyValue("Name=abcdef", key, value, 2, 3));
  EXPECT_EQ(key, "Na");
  EXPECT_EQ(value, "abc");
}

// Every reader shares the key match; the string reader shows it plainly.
TEST(KeyValueReaders, KeyMatchesOnlyExactlyBeforeTheFirstEquals) {
  struct Case {
    const char* line;
    bool matches;
    const char* value;
  };
  // Blanks around the key, a different case, or extra characters before or after it all fail the
  // match. "Name=Number=5" fails because only the text before the first "=" is the key.
  const Case cases[] = {
      {"Number=5", true, "5"},  {"Number==5", true, "=5"},  // the value keeps the second "="
      {"Number=", true, ""},    {"number=5", false, ""},      {"Number =5", false, ""},
      {" Number=5", false, ""}, {"NumberX=5", false, ""},     {"XNumber=5", false, ""},
      {"Number 5", false, ""},  // no "=": no key at all, even though the key occurs
      {"Number", false, ""},    {"Name=Number=5", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    std::string target = "untouched";
    EXPECT_EQ(ReadStringValue("Number", c.line, target, 255), c.matches);
    // On a failed match the target must still read "untouched".
    EXPECT_EQ(target, c.matches ? c.value : "untouched");
  }
  std::string target = "untouched";
  // The blank before "=" breaks the match for the typed readers too, so the integer target keeps
  // its 7.
  EXPECT_FALSE(ReadStringValue("MaxIc", "MaxIc =10", target, 255));
  int32_t number = 7;
  EXPECT_FALSE(ReadIntegerValue("MaxIc", "MaxIc =10", number));
  EXPECT_EQ(number, 7);
}

TEST(KeyValueReaders, StringIsCutToItsMaximumAndKeepsBlanks) {
  std::string target;
  // The value "123" is cut to its first 2 characters, "12", and leading or trailing blanks are
  // kept as they are.
  EXPECT_TRUE(ReadStringValue("NetAddress", "NetAddress=123", target, 2));
  EXPECT_EQ(target, "12");
  EXPECT_TRUE(ReadStringValue("Note", "Note= a b ", target, 255));
  EXPECT_EQ(target, " a b ");
  EXPECT_TRUE(ReadStringValue("Note", "Note=", target, 255));
  EXPECT_EQ(target, "");
}

TEST(KeyValueReaders, BooleanIsTrueOnlyForTrueInAnyCase) {
  struct Case {
    const char* line;
    bool result;
    bool stored;
  };
  // Once the key matches, the result is always true, and the target is overwritten. It becomes
  // true only for "true" in any case, with no blanks; anything else, even "TRUE " or "1", stores
  // false.
  const Case cases[] = {
      {"Default=TRUE", true, true},   {"Default=true", true, true},
      {"Default=True", true, true},   {"Default=1", true, false},
      {"Default=", true, false},      {"Default=TRUE ", true, false},
      {"Default=FALSE", true, false}, {"Default= TRUE", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Starting from the opposite of the expected value proves the reader really wrote it.
    bool target = !c.stored;
    EXPECT_EQ(ReadBoolValue("Default", c.line, target), c.result);
    EXPECT_EQ(target, c.stored);
  }
  bool target = false;
  EXPECT_FALSE(ReadBoolValue("default", "Default=TRUE", target));
  EXPECT_FALSE(target);
}

TEST(KeyValueReaders, Integer) {
  constexpr int32_t Untouched = 77;
  struct Case {
    const char* value;
    bool result;
    int32_t stored;
  };
  // Leading spaces are accepted, but a tab is not. A sign must be directly followed by digits. The
  // full 32-bit signed range converts, including the minimum.
  const Case cases[] = {
      {"42", true, 42},
      {"   42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"-0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int32_t>::min()},
      // Malformed: the digits read so far are stored with their sign, the result is False.
      {"5x", false, 5},
      {"-5x", false, -5},
      {"1.5", false, 1},
      {"42 ", false, 42},
      {"x5", false, 0},
      {"", false, 0},
      {"   ", false, 0},
      {"-", false, 0},
      {"--5", false, 0},
      {"- 5", false, 0},
      {"0x10", false, 0},
      {"\t5", false, 0},
      {"1e3", false, 1},
      // Outside 32 bits: nothing is stored.
      {"2147483648", false, Untouched},
      {"-2147483649", false, Untouched},
      {"99999999999999999999", false, Untouched},
      {"99999999999x", false, Untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    int32_t target = Untouched;
    EXPECT_EQ(ReadIntegerValue("MaxUc", std::string("MaxUc=") + c.value, target), c.result);
    EXPECT_EQ(target, c.stored);
  }
}

TEST(KeyValueReaders, WordKeepsTheLow16Bits) {
  constexpr uint16_t Untouched = 77;
  struct Case {
    const char* value;
    bool result;
    uint16_t stored;
  };
  // The value is read as 32 bits and then cut to 16. 70000 - 65536 gives 4464, -1 gives 65535, and
  // "-5x" stores -5 as 65531 while returning false. 2147483648 is already outside 32 bits, so
  // nothing is stored.
  const Case cases[] = {
      {"65535", true, 65535}, {"65536", true, 0},
      {"-1", true, 65535},    {"70000", true, 4464},
      {"-5x", false, 65531},  {"12.5", false, 12},
      {"", false, 0},         {"2147483648", false, Untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    uint16_t target = Untouched;
    EXPECT_EQ(ReadWordValue("Number", std::string("Number=") + c.value, target), c.result);
    EXPECT_EQ(target, c.stored);
  }
}

TEST(KeyValueReaders, DoubleIsStrictAndLocaleFree) {
  constexpr double Untouched = 77.0;
  struct Case {
    const char* value;
    bool result;
    double stored;
  };
  // One leading blank is accepted, but trailing text, a comma as decimal mark, infinities, NaN,
  // hex floats and an incomplete exponent all fail and store nothing. Underflow, as with 1e-400,
  // gives zero and succeeds, while overflow such as 1e400 fails.
  const Case cases[] = {
      {"1.5", true, 1.5},
      {" 0.001", true, 0.001},  // written with a leading blank, as the
                                // area is
      {"+.5", true, 0.5},
      {"5.", true, 5.0},
      {"-2.5E3", true, -2500.0},
      {"1e-3", true, 0.001},
      {"1E+2", true, 100.0},
      {"0.1", true, 0.1},
      {"-0", true, 0.0},
      {"1e-400", true, 0.0},  // too small to hold: zero
      {"1e400", false, Untouched},
      {"1,5", false, Untouched},
      {"1.5 ", false, Untouched},
      {"1.5x", false, Untouched},
      {"", false, Untouched},
      {" ", false, Untouched},
      {".", false, Untouched},
      {"-", false, Untouched},
      {"e5", false, Untouched},
      {"1e", false, Untouched},
      {"1e+", false, Untouched},
      {"inf", false, Untouched},
      {"-INF", false, Untouched},
      {"nan", false, Untouched},
      {"0x1p3", false, Untouched},
      {"1..5", false, Untouched},
      {"++1", false, Untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    double target = Untouched;
    EXPECT_EQ(ReadDoubleValue("Ohms", std::string("Ohms=") + c.value, target), c.result);
    EXPECT_EQ(target, c.stored);
  }
}

TEST(KeyValueReaders, SingleRoundsToSingleAndKeepsItsRange) {
  float target = 77.0f;
  // The value is rounded to single precision, so it equals the float literal 8.96f. 1e39 is beyond
  // float range and is refused, leaving 77.
  EXPECT_TRUE(ReadSingleValue("Density", "Density=8.960", target));
  EXPECT_EQ(target, 8.96f);
  EXPECT_TRUE(ReadSingleValue("Density", "Density=3.4e38", target));
  EXPECT_EQ(target, 3.4e38f);
  target = 77.0f;
  EXPECT_FALSE(ReadSingleValue("Density", "Density=1e39", target));
  EXPECT_EQ(target, 77.0f);
  EXPECT_FALSE(ReadSingleValue("Density", "Density=8,96", target));
  EXPECT_EQ(target, 77.0f);
}

TEST(KeyValueReaders, PairStoresPartsInOrderAsTheyConvert) {
  struct Case {
    const char* value;
    bool result;
    int32_t first;
    int32_t second;
  };
  // The line splits at a comma into exactly two whole numbers, each of which may start with
  // blanks. A failure before the first part converts stores nothing. Once the first part has
  // converted it stays stored, even when the second part fails or more parts follow, as with
  // "10,5,6".
  const Case cases[] = {
      {"10,-500", true, 10, -500},
      {"10, -500", true, 10, -500},  // a part may start with blanks
      {"-2147483648,2147483647", true, std::numeric_limits<int32_t>::min(), 2147483647},
      {"10", false, 1, 2},            // no comma: nothing stored
      {",5", false, 1, 2},            // empty first part
      {"10 ,5", false, 1, 2},         // a part must be a whole number
      {"2147483648,5", false, 1, 2},  // outside 32 bits
      {"10,x", false, 10, 2},         // the first part stays stored
      {"10,", false, 10, 2},
      {"10,5,6", false, 10, 2},
      {"10,5x", false, 10, 2},  // no partial digits in a group
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    IntPair target{1, 2};
    EXPECT_EQ(ReadIntPair("V", std::string("V=") + c.value, target), c.result);
    EXPECT_EQ(target.first, c.first);
    EXPECT_EQ(target.second, c.second);
  }
}

TEST(KeyValueReaders, TripleStoresPartsInOrderAsTheyConvert) {
  struct Case {
    const char* value;
    bool result;
    uint16_t first;
    uint16_t second;
    int32_t third;
  };
  // The first two fields are kept to their low 16 bits, so 70000 gives 4464 and -1 gives 65535.
  // The third field is a full 32-bit number. Fields are stored one by one until one fails, and
  // later fields keep their old values.
  const Case cases[] = {
      {"3,1,2", true, 3, 1, 2},
      {"70000,-1,-2147483648", true, 4464, 65535, std::numeric_limits<int32_t>::min()},
      {"3,1", false, 3, 8, 9},  // the first field stays stored
      {"3", false, 7, 8, 9},    // nothing stored
      {"x,1,2", false, 7, 8, 9},
      {"3,x,2", false, 3, 8, 9},
      {"3,1,x", false, 3, 1, 9},
      {"3,1,", false, 3, 1, 9},
      {"3,1,2,4", false, 3, 1, 9},
      {"3,1,2147483648", false, 3, 1, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("value \"") + c.value + "\"");
    IntTriple target{7, 8, 9};
    EXPECT_EQ(ReadIntTriple("Loop", std::string("Loop=") + c.value, target), c.result);
    EXPECT_EQ(target.first, c.first);
    EXPECT_EQ(target.second, c.second);
    EXPECT_EQ(target.third, c.third);
  }
  IntTriple target{7, 8, 9};
  // Without an "=" the key never matches, so all three fields keep 7, 8 and 9.
  EXPECT_FALSE(ReadIntTriple("Loop", "Loop 3,1,2", target));
  EXPECT_EQ(target.first, 7);
}

}  // namespace
