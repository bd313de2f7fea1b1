#pragma once

#include "designer/plot_canvas.h"

// The designer's test handle, made by its hidden "O" button: a 20 x 20 square on the plot that
// starts dragging as soon as it is pressed (the mouse cursor jumps to its centre) and follows the
// mouse while it is dragged over the plot. It changes no waveform. The designer (TDesignForm)
// owns the one there is and frees it when its window closes. Main thread only.
class TVertexObject {
 public:
  static constexpr std::int32_t Size = 20;
  // Where the "O" button puts it on the plot.
  static constexpr TCanvasPoint Start{100, 100};

  TCanvasRect Bounds{Start.X, Start.Y, Start.X + Size, Start.Y + Size};
  bool Dragging = false;

  TCanvasPoint Centre() const { return {Bounds.Left + Size / 2, Bounds.Top + Size / 2}; }
  // The square with its centre at the point.
  void CentreOn(TCanvasPoint point) {
    Bounds = {point.X - Size / 2, point.Y - Size / 2, point.X - Size / 2 + Size,
              point.Y - Size / 2 + Size};
  }
};
