/*
 * Turns a moment into its local calendar date with localtime_r, then counts days from 1970-01-01
 * to that date.
 */
#include "platform/local_days.h"

#include <ctime>

namespace LocalDays {

std::int64_t DayOf(std::chrono::system_clock::time_point moment) {
  using namespace std::chrono;
  const std::time_t seconds = system_clock::to_time_t(moment);
  std::tm local{};
  localtime_r(&seconds, &local);
  const year_month_day date{year{local.tm_year + 1900}, month{unsigned(local.tm_mon + 1)},
                            day{unsigned(local.tm_mday)}};
  // Only the local date reaches sys_days, so the hour and the zone offset drop out.
  return sys_days{date}.time_since_epoch().count();
}

}  // namespace LocalDays
