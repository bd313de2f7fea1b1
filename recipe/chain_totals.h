#pragma once

#include <cstdint>

#include "recipe/waveform.h"

class TStdLink;

// The designed totals of a recipe chain with its loops: how long it runs and what charge it
// passes. Pure computation over the chain from its first element; main thread only.
namespace ChainTotals {

struct TTotals {
  bool DurationValid = false;
  std::int64_t Duration = 0;  // microseconds
  TChargeData Charge;         // Valid False: the charges are unknown
};

// A chain whose loops cross is walked element by element as the rectifier runs it; a walk that
// would visit more elements than this stops, and its totals are unknown.
inline constexpr std::int64_t MaxWalkVisits = 10'000'000;

// The totals of the chain starting at first. The duration is known when every element has one,
// the charges when every element's are valid, and both only when the sums fit. Loops that are
// disjoint or nested are multiplied out, an inner loop running its full count on every pass of
// the loop around it; crossing loops (and loops that break the chain's rules) are walked. An
// empty chain has neither.
TTotals Calculate(const TStdLink* first);

}  // namespace ChainTotals
