/*
 * Tests OldLogs::Purge, which deletes files in a logs folder ending in .rtf, in any letter case,
 * whose last write fell more than fourteen local calendar days before the given day. Other files
 * and a folder named like a log stay. A missing folder is left uncreated.
 */
#include "app/old_logs.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>

#include "platform/local_days.h"
#include "tests/support/temp_program_folder.h"

namespace {

namespace fs = std::filesystem;
using std::chrono::system_clock;

// A local time of day on local day number day.
system_clock::time_point LocalTime(std::int64_t day, int hour, int minute) {
  // The day count from the epoch becomes a civil date, and mktime reads the fields as local time;
  // tm_isdst -1 lets it decide daylight saving.
  const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
  std::tm local{};
  local.tm_year = int(date.year()) - 1900;
  local.tm_mon = int(unsigned(date.month())) - 1;
  local.tm_mday = int(unsigned(date.day()));
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  return system_clock::from_time_t(std::mktime(&local));
}

void Touch(const fs::path& file, system_clock::time_point written) {
  std::ofstream(file) << "log";
  // The time is converted to the file clock so the test sets each file's age.
  fs::last_write_time(file, fs::file_time_type::clock::from_sys(written));
}

TEST(OldLogs, DeletesRtfFilesMoreThanFourteenLocalDaysOld) {
  TempProgramFolder folder;
  const fs::path logs = folder / "logs";
  fs::create_directory(logs);
  // Local day 20454 at 09:00 must map back to 20454, so LocalTime and LocalDays agree before any
  // case is checked.
  const std::int64_t today = LocalDays::DayOf(LocalTime(20454, 9, 0));
  ASSERT_EQ(today, 20454);

  struct Case {
    const char* name;
    std::int64_t daysAgo;
    int hour;
    bool kept;
  };
  const Case cases[] = {
      {"Log010126-000100.rtf", 14, 0, true},    // exactly 14 days: kept
      {"Log311225-235900.rtf", 15, 23, false},  // 15 calendar days, though not 15 x 24 hours
      {"shouting.RTF", 40, 12, false},          // the extension in any case
      {"notes.txt", 40, 12, true},              // other files are never touched
      {"log.rtf.bak", 40, 12, true},
      {"future.rtf", -3, 12, true},
      {"today.rtf", 0, 12, true},
  };
  // Midnight rows are written at 00:01 and the others at minute 59. So 14 days back at 00:01 is
  // kept, and 15 days back at 23:59 goes, though that is under 15 × 24 hours before today's 09:00.
  for (const Case& c : cases)
    Touch(logs / c.name, LocalTime(today - c.daysAgo, c.hour, c.hour == 0 ? 1 : 59));
  // A folder with an old date and an .rtf name must survive the purge.
  fs::create_directory(logs / "old.rtf");
  fs::last_write_time(logs / "old.rtf",
                      fs::file_time_type::clock::from_sys(LocalTime(today - 40, 12, 0)));

  OldLogs::Purge(logs, today);

  for (const Case& c : cases)
    EXPECT_EQ(fs::exists(logs / c.name), c.kept) << c.name;
  EXPECT_TRUE(fs::is_directory(logs / "old.rtf"));
}

TEST(OldLogs, MissingFolderDoesNothing) {
  TempProgramFolder folder;
  OldLogs::Purge(folder / "logs", 20454);
  EXPECT_FALSE(fs::exists(folder / "logs"));
}

}  // namespace
