#pragma once

#include <cstdint>

// One step of a walk through a recipe chain as the rectifier runs it, shared by the designed
// totals and the simulator so both visit the elements in one order. Pure; any thread.
namespace ChainWalk {

// Where the run goes after an element.
enum class TStep { Next, LoopTarget };

// The step after an element; counter is the working counter of the loop ending there. Without a
// loop: on to the next element. With a counter above 0 (compared as the rectifier does, without
// sign): one repeat used, back to the loop's start. At 0: the counter is re-armed with the loop
// count for the next pass of any loop around it, and the run goes on.
inline TStep Advance(bool hasLoopTarget, std::int32_t& counter, std::int32_t loopCount) {
  if (!hasLoopTarget)
    return TStep::Next;
  if (static_cast<std::uint32_t>(counter) > 0) {
    counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) - 1u);
    return TStep::LoopTarget;
  }
  counter = loopCount;
  return TStep::Next;
}

}  // namespace ChainWalk
