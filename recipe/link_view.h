#pragma once

#include <cstdint>
#include <vector>

// What an element asks of the frame that shows it. The element decides every text and colour;
// the frame reads them back when told. Main thread only.
class ILinkView {
 public:
  virtual ~ILinkView() = default;
  // Something shown changed: read the element again and repaint.
  virtual void LinkChanged() = 0;
  // The element is being freed: the frame forgets it and leaves once its events are done.
  virtual void LinkDestroyed() = 0;
};

// A point on a canvas, in pixels from its top left corner.
struct TCanvasPoint {
  std::int32_t X = 0;
  std::int32_t Y = 0;

  bool operator==(const TCanvasPoint&) const = default;
};

// A colour as 0xRRGGBB.
using TCanvasColour = std::uint32_t;

// The surface an element paints its preview on (PaintPreview).
class ILinkCanvas {
 public:
  virtual ~ILinkCanvas() = default;
  virtual std::int32_t Width() const = 0;
  virtual std::int32_t Height() const = 0;
  // Lines from each point to the next with a solid pen.
  virtual void Polyline(TCanvasColour colour, std::int32_t penWidth,
                        const std::vector<TCanvasPoint>& points) = 0;
};
