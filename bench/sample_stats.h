#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <numeric>
#include <vector>

// The benchmarks' clock readings and the figures they report of their samples.
namespace SampleStats {

// Now on clock (CLOCK_MONOTONIC, or a CPU-time clock), in seconds.
inline double Seconds(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// The sample below which the fraction of them lie (0.99: the 99th percentile); 0 for none.
inline double Percentile(std::vector<double> samples, double fraction) {
  if (samples.empty())
    return 0;
  std::sort(samples.begin(), samples.end());
  return samples[static_cast<std::size_t>(fraction * static_cast<double>(samples.size() - 1))];
}

// The middle sample (of an even number, the upper of the two); 0 for none.
inline double Median(std::vector<double> samples) {
  if (samples.empty())
    return 0;
  std::sort(samples.begin(), samples.end());
  return samples[samples.size() / 2];
}

inline double Mean(const std::vector<double>& samples) {
  return samples.empty() ? 0
                         : std::accumulate(samples.begin(), samples.end(), 0.0) /
                               static_cast<double>(samples.size());
}

}  // namespace SampleStats
