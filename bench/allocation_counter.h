#pragma once

#include <cstdint>

// Every benchmark in this program runs with a global operator new that counts the allocations
// it makes, and a global operator delete that counts the blocks given back (one relaxed atomic
// increment each; memory comes from malloc as usual). A benchmark that must not allocate reports
// the difference of two readings of Count; one that must not grow, of two readings of Live.
namespace AllocationCounter {

// Blocks allocated by operator new since the program started.
std::uint64_t Count();
// Blocks allocated by operator new and not yet deleted. Memory Qt or C code takes from malloc
// directly is not among them.
std::int64_t Live();

}  // namespace AllocationCounter
