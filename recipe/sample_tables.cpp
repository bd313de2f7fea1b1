/*
 * Looks up the rectifier's scope time value by time-base index.
 */
#include "recipe/sample_tables.h"

namespace SampleTables {

const char* ScopeTimeValue(std::uint8_t timeBase) {
  return timeBase < TimeBases.size() ? TimeBases[timeBase].Value : "255";
}

}  // namespace SampleTables
