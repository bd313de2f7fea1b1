/*
 * Turns one scope sweep's samples into the points of a polyline for the paint box, spreading the
 * samples evenly across the width and scaling each about the middle row.
 */
#include "recipe/scope_trace.h"

#include "link/rounding.h"

namespace ScopeTrace {

TScopeTrace Compute(const std::vector<std::int32_t>& samples, std::int32_t width,
                    std::int32_t height, bool bipolar) {
  TScopeTrace trace;
  trace.Width = width;
  trace.Height = height;
  trace.ZeroY = static_cast<std::int32_t>(Rounding::Quotient(height, 2));
  trace.ZeroLine = bipolar;
  const auto count = static_cast<std::int64_t>(samples.size());
  trace.Points.reserve(samples.size());
  for (std::int64_t i = 0; i < count; ++i) {
    // Integer division cuts toward zero, as Trunc does.
    const std::int64_t rise = std::int64_t{samples[i]} * height / (2 * FullScale);
    // A 100-sample sweep on a 300-wide box puts sample 1 at x 3 and the last at 297, never at
    // width itself.
    const std::int64_t x = i == 0 ? 0 : Rounding::Quotient(i * width, count);
    trace.Points.push_back(
        {static_cast<std::int32_t>(x), static_cast<std::int32_t>(trace.ZeroY - rise)});
  }
  return trace;
}

}  // namespace ScopeTrace
