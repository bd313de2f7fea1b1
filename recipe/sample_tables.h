#pragma once

#include <array>
#include <cstdint>

// The sampling and scope settings a recipe keeps by index, and what each index means: the
// spreadsheet sampling interval, and the scope's time base with the text the window shows and
// the value line the rectifier takes after "SetScopeTime" (its sample interval: 250 µs, then 1,
// 5, 10 and 50 ms; a sweep holds 100 samples).
namespace SampleTables {

// The spreadsheet sampling intervals in ms, by index.
inline constexpr std::array<std::int32_t, 5> XLIntervals = {1000, 10000, 60000, 600000, 3600000};
// The interval a new recipe samples at: 1 min.
inline constexpr std::uint8_t NewRecipeXLInterval = 2;

struct TTimeBase {
  const char* Label;  // TimeLabel: one sweep's length
  const char* Value;  // the line after "SetScopeTime"
};
inline constexpr std::array<TTimeBase, 5> TimeBases = {{
    {"25 ms", "250"},
    {"100 ms", "1"},
    {"500 ms", "5"},
    {"1 s", "10"},
    {"5 s", "50"},
}};

// The line after "SetScopeTime" for a time-base index; "255" for an index outside the table, as
// a recipe file may hold one.
const char* ScopeTimeValue(std::uint8_t timeBase);

}  // namespace SampleTables
