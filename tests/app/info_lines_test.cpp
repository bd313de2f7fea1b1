/*
 * Checks the InfoLines parsers on plain vectors of lines. LinkPosition reads the running element's
 * position from a "Link:" line, ReadValueLines turns Q and Vin lines into typed values with Qc
 * scaled by a resolution, and ReadAdcLines maps lines to channel rows. Each check compares whole
 * results, so the field order in the brace-built expected values must match the types.
 */
#include "app/info_lines.h"

#include <gtest/gtest.h>

#include "link/str_to_int.h"

namespace {

using InfoLines::TAdcReading;
using InfoLines::TInfoValue;
using TKind = TInfoValue::TKind;
using Lines = std::vector<std::string>;

TEST(InfoLines, TheLinkLineNamesTheRunningElementByItsPosition) {
  EXPECT_EQ(InfoLines::LinkPosition("Link:3"), 3);
  EXPECT_EQ(InfoLines::LinkPosition("Link: 12"), 12);
  // 70000 - 65536 = 4464: only the low 16 bits of the number are kept.
  EXPECT_EQ(InfoLines::LinkPosition("Link:70000"), 4464) << "the low 16 bits";
  EXPECT_EQ(InfoLines::LinkPosition("Duration:5"), std::nullopt);
  EXPECT_EQ(InfoLines::LinkPosition(""), std::nullopt);
  // The key is the first five characters, wherever "Link:" stands; the rest must be a number.
  for (const char* bad : {"Link:x", "Link:", "xLink:3", "Link:3s"})
    EXPECT_THROW(InfoLines::LinkPosition(bad), EConvertError) << bad;
}

TEST(InfoLines, ValueLinesAreTestedInOrderEachOnWhatTheEarlierTestsLeft) {
  struct Case {
    Lines lines;
    std::int32_t qRes;
    std::vector<TInfoValue> values;
  };
  // Qc is scaled by ten to the power qRes: 12.5 with 2 gives 1250 and 1500 with -3 gives 1.5,
  // while "Q:7" in the same case stays 7. A Vin line keeps its digit as the channel and its text
  // beside the number.
  const Case cases[] = {
      {{"Qc:12.5", "Q:7"}, 2, {{TKind::Qc, 1250, 0, {}}, {TKind::Qtotal, 7, 0, {}}}},
      {{"Qa:0.5", "Qc:2"}, 0, {{TKind::Qa, 0.5, 0, {}}, {TKind::Qc, 2, 0, {}}}},
      {{"Qc:1500"}, -3, {{TKind::Qc, 1.5, 0, {}}}},
      {{"Qc:1,5", "Q:abc", "Qa:"}, 0, {}},  // "." is the one separator; no number, no value
      {{"Vin3:0.75", "Vin0:-1E2"},
       0,
       {{TKind::Channel, 0.75, 3, "0.75"}, {TKind::Channel, -100, 0, "-1E2"}}},
      {{"Vin9:1", "Vinx:1", "Vin3:abc", "Vin", "Vin3"}, 0, {}},
      // "Qc:" goes, then "Q:" is found in what is left.
      {{"Qc:Q:5"}, 0, {{TKind::Qtotal, 5, 0, {}}}},
      {{"Duration:5", "Total:9", ""}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "" : c.lines[0]);
    // SCOPED_TRACE labels any failure with the case's first line, since the cases are read in one
    // loop.
    EXPECT_EQ(InfoLines::ReadValueLines(c.lines, c.qRes), c.values);
  }
}

TEST(InfoLines, AdcLinesFillTheEightChannelRowsInOrder) {
  const Lines lines = {"1.5", "abc", "-2", "0", "0", "0", "0", "7", "99"};
  const std::vector<TAdcReading> readings = InfoLines::ReadAdcLines(lines);
  // Only the first eight lines get rows, so "99" is dropped; a line that is not a number, such as
  // "abc", keeps its text with no value.
  ASSERT_EQ(readings.size(), 8u) << "a ninth line has no row";
  EXPECT_EQ(readings[0], (TAdcReading{0, "1.5", 1.5}));
  EXPECT_EQ(readings[1], (TAdcReading{1, "abc", std::nullopt}));
  EXPECT_EQ(readings[2], (TAdcReading{2, "-2", -2.0}));
  EXPECT_EQ(readings[7], (TAdcReading{7, "7", 7.0}));
  EXPECT_TRUE(InfoLines::ReadAdcLines({}).empty());
}

}  // namespace
