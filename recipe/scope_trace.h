#pragma once

#include <cstdint>
#include <vector>

#include "recipe/link_view.h"

// The scope trace a recipe window shows on its Scope page: the samples of one "GetScope" sweep
// (ReplyLines::ReadScopeSamples) drawn across the paint box, a sample of 4200 at the top edge and
// -4200 at the bottom. The poll computes it; the window keeps it and paints it. Pure functions;
// any thread.
struct TScopeTrace {
  std::int32_t Width = 0;  // of the paint box it was computed for
  std::int32_t Height = 0;
  bool ZeroLine = false;             // a bipolar rectifier gets its zero line
  std::int32_t ZeroY = 0;            // the middle row; the zero line runs from x 0 to Width - 1
  std::vector<TCanvasPoint> Points;  // the trace, a line from each point to the next

  bool operator==(const TScopeTrace&) const = default;
};

namespace ScopeTrace {

// The sample reaching the top edge.
inline constexpr std::int32_t FullScale = 4200;

// The trace of samples on a paint box: sample i at x = Round(i * width / count) and
// y = Round(height / 2) - Trunc(sample * height / 2 / 4200), computed exactly (Round takes halves
// to the even neighbour, Trunc cuts toward zero). No samples: no points.
TScopeTrace Compute(const std::vector<std::int32_t>& samples, std::int32_t width,
                    std::int32_t height, bool bipolar);

}  // namespace ScopeTrace
