#pragma once

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>

class QPaintDevice;
class QPaintEvent;
class QWidget;

// The pixels a widget's window holds in the widget's rectangle, read from the window's backing
// store while the widget paints there: before it draws, what the widgets under it drew in this
// pass; after, what it drew itself. Only for a paint the window's own pass makes into its
// backing store, held as an image at a whole device pixel ratio, when the pass paints the whole
// rectangle: a render or a grab (which paint elsewhere), and a paint of part of the widget, give
// none. Made and used inside the widget's paintEvent; main thread only.
class PaintedPixels {
 public:
  // device and offset: what the widget's redirected() gives inside its paint event (where its
  // painting goes, and the widget's place there).
  PaintedPixels(const QWidget& widget, const QPaintEvent& event, QPaintDevice* device,
                QPoint offset);

  bool Valid() const { return store_ != nullptr; }
  // The pixels now, in device pixels and the store's format.
  QImage Copy() const;
  // Whether they are pixels.
  bool Equal(const QImage& pixels) const;
  // Their one colour, when they are all that opaque colour; invalid otherwise.
  QColor OneColour() const;
  // Puts pixels (a Copy of the same place) back where they were taken from: what the widget
  // showed when they were taken, without drawing it. The pass paints the whole rectangle, so they
  // go straight into the store. False, and nothing put back, when they do not fit the store as it
  // is now.
  bool Show(const QImage& pixels) const;

 private:
  QImage* store_ = nullptr;
  // The widget's rectangle in the store, device pixels.
  QRect place_;
};
