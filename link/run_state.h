#pragma once

#include <array>
#include <cstdint>

// The run state of a rectifier as the program tracks it. Passive also means that no recipe runs
// and is the state of a rectifier that was never asked.
enum TRunState : std::uint8_t { Running, Paused, Stopped, Ended, AntiBurning, Passive };

// The words the rectifier uses for each run state, by ordinal.
inline constexpr std::array<const char*, 6> RunStateNames = {"Running", "Paused",      "Stopped",
                                                             "Ended",   "AntiBurning", "Passive"};

// A recipe is under way: running, paused or anti-burning.
constexpr bool RunningState(TRunState state) {
  return state == Running || state == Paused || state == AntiBurning;
}
