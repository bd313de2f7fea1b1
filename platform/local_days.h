#pragma once

#include <chrono>
#include <cstdint>

// Calendar days in the local time zone, for rules such as "older than 14 days": a moment's day
// number counts whole local calendar days from 1970-01-01, so two moments on the same local date
// share a number whatever their hour.
namespace LocalDays {

// The local calendar day of a moment.
std::int64_t DayOf(std::chrono::system_clock::time_point moment);

}  // namespace LocalDays
