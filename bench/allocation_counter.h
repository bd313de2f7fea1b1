#pragma once

#include <cstdint>

// Every benchmark in this program runs with a global operator new that counts the allocations
// it makes (one relaxed atomic increment each; memory comes from malloc as usual). A benchmark
// that must not allocate reports the difference of two readings.
namespace AllocationCounter {

std::uint64_t Count();

}  // namespace AllocationCounter
