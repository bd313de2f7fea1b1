/*
 * Builds pixel rectangles whose Right and Bottom lie one past the last pixel inside.
 */
#include "designer/plot_canvas.h"

#include <algorithm>

TCanvasRect TCanvasRect::United(const TCanvasRect& other) const {
  if (other.Empty())
    return *this;
  if (Empty())
    return other;
  return {std::min(Left, other.Left), std::min(Top, other.Top), std::max(Right, other.Right),
          std::max(Bottom, other.Bottom)};
}

TCanvasRect TCanvasRect::Spanning(TCanvasPoint a, TCanvasPoint b) {
  // The +1 puts both points inside: Spanning({3,5},{1,2}) gives {1,2,4,6}.
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X) + 1, std::max(a.Y, b.Y) + 1};
}
