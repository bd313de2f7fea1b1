/*
 * Checks the date and time texts built from a time point in the local zone: a
 * month/day/two-digit-year date, a 24-hour time cut to whole seconds, and the date alone when
 * local time is exactly midnight to the second. ScopedZoneAndLocale fixes the zone in each test,
 * so the texts do not depend on the machine.
 */
#include "platform/file_date.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/scoped_zone.h"
#include "tests/support/temp_program_folder.h"

namespace {

using namespace std::chrono;

// Builds a UTC instant from calendar fields through sys_days, so expected moments need no zone; ms
// defaults to 0.
system_clock::time_point Utc(int y, unsigned m, unsigned d, int h, int min, int s, int ms = 0) {
  return sys_days{year{y} / month{m} / day{d}} + hours{h} + minutes{min} + seconds{s} +
         milliseconds{ms};
}

}  // namespace

TEST(FileDate, ShortDateBlankLongTimeInWholeSecondsAndTheDateAloneAtMidnight) {
  ScopedZoneAndLocale zone("UTC0");
  struct Case {
    system_clock::time_point moment;
    const char* text;
  };
  const Case cases[] = {
      {Utc(2026, 1, 2, 10, 0, 5, 700), "01/02/26 10:00:05"},
      {Utc(2026, 12, 31, 23, 59, 59, 999), "12/31/26 23:59:59"},
      {Utc(2026, 1, 2, 0, 0, 0), "01/02/26"},
      {Utc(2026, 1, 2, 0, 0, 0, 400), "01/02/26"},  // a fraction of a second is not shown
      {Utc(2026, 1, 2, 0, 0, 1), "01/02/26 00:00:01"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileDate::DateTimeText(c.moment), c.text);
}

TEST(FileDate, TextsAreInLocalTime) {
  ScopedZoneAndLocale zone("EST5");
  EXPECT_EQ(FileDate::DateTimeText(Utc(2026, 1, 2, 5, 0, 0)), "01/02/26");
  // In EST5, 04:30 UTC on 2 January is 23:30 on 1 January, so the date part moves back a day.
  EXPECT_EQ(FileDate::DateTimeText(Utc(2026, 1, 2, 4, 30, 0)), "01/01/26 23:30:00");
}

TEST(FileDate, ShortDateAndLongTimeAloneEvenAtMidnight) {
  ScopedZoneAndLocale zone("EST5");
  EXPECT_EQ(FileDate::ShortDateText(Utc(2026, 1, 2, 4, 30, 0, 900)), "01/01/26");
  EXPECT_EQ(FileDate::LongTimeText(Utc(2026, 1, 2, 4, 30, 0, 900)), "23:30:00");
  EXPECT_EQ(FileDate::LongTimeText(Utc(2026, 1, 2, 5, 0, 0)), "00:00:00");
}

TEST(FileDate, AFilesLastWriteTimeAndNoneForAMissingFile) {
  ScopedZoneAndLocale zone("UTC0");
  TempProgramFolder folder;
  const std::filesystem::path file = folder / "Bath.vorn";
  std::ofstream(file) << "x";
  // Sets the write time through file_clock so the read-back can be compared exactly, down to the
  // 250 ms.
  std::filesystem::last_write_time(file, file_clock::from_sys(Utc(2026, 3, 4, 5, 6, 7, 250)));

  ASSERT_TRUE(FileDate::LastWriteTime(file));
  EXPECT_EQ(*FileDate::LastWriteTime(file), Utc(2026, 3, 4, 5, 6, 7, 250));
  EXPECT_EQ(FileDate::FileDateText(file), "03/04/26 05:06:07");

  EXPECT_FALSE(FileDate::LastWriteTime(folder / "Missing.vorn"));
  EXPECT_FALSE(FileDate::FileDateText(folder / "Missing.vorn"));
}
