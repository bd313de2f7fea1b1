// Reading a rectifier's reply lines: run status, "Info", "GetADC", scope sweeps, whole numbers
// and the system information.
#include "link/reply_lines.h"

#include <gtest/gtest.h>

#include "link/str_to_int.h"

namespace {

using ReplyLines::TAdcReading;
using ReplyLines::TInfoValue;
using TKind = TInfoValue::TKind;
using Lines = std::vector<std::string>;

// LinkPosition gives no value when the "Link:" key is absent, but throws EConvertError when the
// key is there and what follows is no whole number.
TEST(ReplyLines, TheLinkLineNamesTheRunningElementByItsPosition) {
  EXPECT_EQ(ReplyLines::LinkPosition("Link:3"), 3);
  EXPECT_EQ(ReplyLines::LinkPosition("Link: 12"), 12);
  // 70000 is 65536 + 4464, so only the part above the low 16 bits is lost.
  EXPECT_EQ(ReplyLines::LinkPosition("Link:70000"), 4464) << "the low 16 bits";
  EXPECT_EQ(ReplyLines::LinkPosition("Duration:5"), std::nullopt);
  EXPECT_EQ(ReplyLines::LinkPosition(""), std::nullopt);
  // The key is the first five characters, wherever "Link:" stands; the rest must be a number.
  for (const char* bad : {"Link:x", "Link:", "xLink:3", "Link:3s"})
    EXPECT_THROW(ReplyLines::LinkPosition(bad), EConvertError) << bad;
}

TEST(ReplyLines, ValueLinesAreTestedInOrderEachOnWhatTheEarlierTestsLeft) {
  struct Case {
    Lines lines;
    std::int32_t qRes;
    std::vector<TInfoValue> values;
  };
  // qRes scales the "Qc:" values by a power of ten: 12.5 with qRes 2 gives 1250, and 1500 with
  // qRes -3 gives 1.5. "Q:7" stays 7 under the same qRes of 2. "Vin" lines keep the channel digit
  // and the number's own text beside its value. "Vin9", a non-digit channel, a non-number, and a
  // line with no ":" all give nothing.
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
  // Each case is traced by its first line, so a failure names the case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.empty() ? "" : c.lines[0]);
    EXPECT_EQ(ReplyLines::ReadValueLines(c.lines, c.qRes), c.values);
  }
}

TEST(ReplyLines, AdcLinesFillTheEightChannelRowsInOrder) {
  // Nine lines meet only eight rows. "abc" keeps its text with no value rather than ending the
  // read.
  const Lines lines = {"1.5", "abc", "-2", "0", "0", "0", "0", "7", "99"};
  const std::vector<TAdcReading> readings = ReplyLines::ReadAdcLines(lines);
  ASSERT_EQ(readings.size(), 8u) << "a ninth line has no row";
  // Each row carries its channel index, the line's text, and a value only when that text is a
  // number.
  EXPECT_EQ(readings[0], (TAdcReading{0, "1.5", 1.5}));
  EXPECT_EQ(readings[1], (TAdcReading{1, "abc", std::nullopt}));
  EXPECT_EQ(readings[2], (TAdcReading{2, "-2", -2.0}));
  EXPECT_EQ(readings[7], (TAdcReading{7, "7", 7.0}));
  // No lines give no rows at all, not eight empty ones.
  EXPECT_TRUE(ReplyLines::ReadAdcLines({}).empty());
}

TEST(ReplyLines, TheRunStatusLineGivesAlarmRequestAndState) {
  using TRequest = ReplyLines::TRunStatus::TRequest;
  struct Case {
    const char* line;
    bool alarm;
    TRequest request;
    const char* file;
    TRunState state;
  };
  // A leading "!" sets the alarm and still lets the word after it decide: "!antiburning" reads as
  // AntiBurning. After "LoadRecipe" the rest of the line, spaces included, is the file. A word it
  // does not know, or an empty line, leaves the state Passive.
  const Case cases[] = {
      {"Running", false, TRequest::None, "", Running},
      {"!antiburning", true, TRequest::None, "", AntiBurning},
      {"Halted", false, TRequest::None, "", Passive},
      {"!LoadRecipe Bath 1.vorn", true, TRequest::LoadRecipe, "Bath 1.vorn", Passive},
      {"Stopped ForcePanel", false, TRequest::ForcePanel, "", Passive},
      {"", false, TRequest::None, "", Passive},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const ReplyLines::TRunStatus status = ReplyLines::RunStatus(c.line);
    EXPECT_EQ(status.alarm, c.alarm);
    EXPECT_EQ(status.request, c.request);
    EXPECT_EQ(status.loadRecipeFile, c.file);
    EXPECT_EQ(status.state, c.state);
  }
}

// A single line that is not a whole number fails the whole sweep, as does an empty list. A leading
// blank, as in " 3", is allowed.
TEST(ReplyLines, EverySampleMustBeAWholeNumber) {
  EXPECT_EQ(ReplyLines::ReadScopeSamples({"1", "-2", " 3"}), (std::vector<std::int32_t>{1, -2, 3}));
  EXPECT_EQ(ReplyLines::ReadScopeSamples({}), std::nullopt);
  EXPECT_EQ(ReplyLines::ReadScopeSamples({"1", "x"}), std::nullopt);
  EXPECT_EQ(ReplyLines::ReadScopeSamples({"1.5"}), std::nullopt);
  EXPECT_EQ(ReplyLines::ReadScopeSamples({""}), std::nullopt);
}

// Any text that is not wholly a whole number reads as 0, so a 0 result does not tell a real zero
// from a bad line.
TEST(ReplyLines, WholeNumbersOrZero) {
  EXPECT_EQ(ReplyLines::IntegerOrZero("1234"), 1234);
  EXPECT_EQ(ReplyLines::IntegerOrZero("-7"), -7);
  EXPECT_EQ(ReplyLines::IntegerOrZero("12x"), 0);
  EXPECT_EQ(ReplyLines::IntegerOrZero("1.5"), 0);
  EXPECT_EQ(ReplyLines::IntegerOrZero(""), 0);
}

TEST(ReplyLines, TheFirstSystemInformationKeyFoundDecides) {
  using TKey = ReplyLines::TSysInfoLine::TKey;
  using Line = ReplyLines::TSysInfoLine;
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("SysName:KR 30"), (Line{TKey::Name, "KR 30"}));
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("SysVersion:3.10"), (Line{TKey::Version, "3.10"}));
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("SysDate:"), (Line{TKey::Date, ""}));
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("SysArt:4711"), (Line{TKey::Article, "4711"}));
  // Keys are tried in their order, wherever they stand; that many characters go from the start.
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("SysName:SysVersion:9"),
            (Line{TKey::Name, "SysVersion:9"}));
  // "SysArt:" is found at position 2, but its seven characters are cut from the start.
  // "xxSysArt:12" therefore loses "xxSysAr" and leaves "t:12".
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("xxSysArt:12"), (Line{TKey::Article, "t:12"}));
  // Without the "Sys" prefix no key matches, and the line gives no value.
  EXPECT_EQ(ReplyLines::ReadSysInfoLine("Version:3.10"), std::nullopt);
}

TEST(ReplyLines, VersionsArePlainDecimalsAndAnythingElseIsZero) {
  struct Case {
    const char* text;
    double value;
  };
  // Blanks may surround the number but not split it, so "3 1" is refused. "1e999" is too large for
  // a double and is refused like the infinities.
  const Case cases[] = {
      // Accepted: a sign, digits with one ".", an exponent, blanks around.
      {"3.10", 3.10},
      {" +3.1e0 ", 3.1},
      {"-2.5", -2.5},
      {"3", 3},
      {"3.", 3},
      {".5", 0.5},
      {"31E-1", 3.1},
      {"  3.30", 3.30},
      // Refused: no number, another separator, two points or signs, bare signs and exponents.
      {"3,10", 0},
      {"", 0},
      {"   ", 0},
      {"abc", 0},
      {"3.1.0", 0},
      {"+-3", 0},
      {"+", 0},
      {".", 0},
      {"3e", 0},
      {"e5", 0},
      {"3.1x", 0},
      {"3 1", 0},
      // Refused: infinities and not-a-number in any case and with a sign, and hexadecimal.
      {"inf", 0},
      {"INF", 0},
      {"-Inf", 0},
      {"+infinity", 0},
      {"Infinity", 0},
      {"nan", 0},
      {"-NaN", 0},
      {"nan(1)", 0},
      {"0x1p3", 0},
      {"0x10", 0},
      {"1e999", 0},
  };
  // VersionValue folds every refusal into 0, while VersionNumber keeps a refusal apart as no
  // value. Both are checked on each text, which is why a genuine version 0 needs its own check
  // after the loop.
  for (const Case& c : cases) {
    EXPECT_EQ(ReplyLines::VersionValue(c.text), c.value) << '"' << c.text << '"';
    // Every text refused above reads as 0, and as no number at all.
    if (c.value == 0) {
      EXPECT_EQ(ReplyLines::VersionNumber(c.text), std::nullopt) << '"' << c.text << '"';
    } else {
      EXPECT_EQ(ReplyLines::VersionNumber(c.text), c.value) << '"' << c.text << '"';
    }
  }
  // A version 0 is a number.
  EXPECT_EQ(ReplyLines::VersionNumber(" 0.0"), 0.0);
}

TEST(ReplyLines, ArticleNumbersKeepTheirLow16Bits) {
  EXPECT_EQ(ReplyLines::ArticleValue("4711"), 4711);
  // Blanks and a sign are accepted before the cut to 16 bits: -1 becomes 65535 and +70000 becomes
  // 4464. Trailing characters or a decimal point give 0.
  EXPECT_EQ(ReplyLines::ArticleValue(" +70000 "), 4464);
  EXPECT_EQ(ReplyLines::ArticleValue("-1"), 65535);
  EXPECT_EQ(ReplyLines::ArticleValue("12x"), 0);
  EXPECT_EQ(ReplyLines::ArticleValue("1.0"), 0);
  EXPECT_EQ(ReplyLines::ArticleValue("4294967296"), 0);
  EXPECT_EQ(ReplyLines::ArticleValue(""), 0);
}

}  // namespace
