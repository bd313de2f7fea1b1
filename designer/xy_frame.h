#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "designer/plot_canvas.h"
#include "link/name_tables.h"
#include "recipe/waveform.h"

// A point of the plot in physical units: a time in the waveform's time unit and a value in the
// y unit.
struct TPlotValue {
  double X = 0;
  double Y = 0;

  bool operator==(const TPlotValue&) const = default;
};

// Where the plot's scroll positions go after a zoom: fractions of the plot's width and height.
struct TZoomOrigin {
  double X = 0;
  double Y = 0;
};

// The designer's x/y plot frame: maps waveform points (time in the waveform's time unit,
// amplitude in per-mille) to pixels and to physical values, computes the plot's geometry from the
// size of the plot it is painted on, draws the axes with their ticks and labels, keeps the zoom
// and the left button's state. The designer (TDesignForm) owns the one frame of the program and
// sets its axes; its window paints the plot and hands the mouse on. Because the frame lives for
// the whole run, its zoom factors are kept between openings of the designer. Main thread only.
class TXYFrame {
 public:
  // The largest zoom factor.
  static constexpr double MaxZoom = 50;
  // The labels of the time axis start this far below it.
  static constexpr std::int32_t XLabelGap = 7;

  // Create: bipolar, a solid black axis pen 1 pixel wide, 100 on both axes, units "x" and
  // "f(x)".
  TXYFrame() = default;

  // Plain stores, for the designer's axes set-up.
  void SetPolarity(TPolarity value) { Polarity = value; }
  void SetXMax(std::int32_t value) { XMax = value; }
  void SetYMax(std::int32_t value) { YMax = value; }
  void SetXUnit(const std::string& value) { XUnit = value; }
  void SetYUnit(const std::string& value) { YUnit = value; }

  // Whether the pixel lies in the hit rectangle (borders included); kept in InPlot.
  bool IsInPlot(TCanvasPoint point);

  // The pixel of a waveform point; Y is limited to -1000..1000 first.
  TCanvasPoint PointToScreen(const TWaveformPoint& point) const;
  // The physical value of a waveform point.
  TPlotValue PointToValue(const TWaveformPoint& point) const;
  // The waveform point of a physical value, not limited. A YMax of 0, or a result that is not
  // finite or does not fit in 32 bits, gives (0, 0).
  TWaveformPoint ValueToPoint(double x, double y) const;
  // The same, but nothing where ValueToPoint falls back to (0, 0): for typed values that must be
  // told apart from a real zero.
  std::optional<TWaveformPoint> TryValueToPoint(double x, double y) const;

  // AxisStep from YMax: 1, 2 or 5 times a power of ten, so that at most ten steps reach YMax.
  void CalcAxisStep();
  // The geometry of a plot of width x height pixels: origin, axis lengths and ends.
  void CalcGeometry(std::int32_t width, std::int32_t height);
  // The hit rectangle from the geometry: the plot area, one pixel more above and below.
  void SetHitRectangle();
  // The axes, their ticks, labels, arrow heads and unit captions.
  void DrawAxes(IPlotCanvas& canvas) const;

  // Whether the y axis has a scale to map values on (YMax above 0); without one no value ticks
  // are drawn and no value is snapped.
  bool HasScale() const { return YMax > 0; }

  // --- Zoom
  // The size of the plot inside a scroll area whose viewport has the given size.
  TCanvasSize PlotSize(TCanvasSize viewport) const;
  // Zooms to the band from start to end: the factors grow by the scroll box (its scroll bars
  // included, while the plot takes the room inside them) over the band, each at most MaxZoom,
  // and the scroll positions follow the band's start (ZoomPending). A band of no width or
  // height, or dragged up or to the left, is ignored: false, nothing changes.
  bool ZoomToRect(TCanvasPoint start, TCanvasPoint end, TCanvasSize scrollBox, TCanvasSize plot);
  // Both factors back to 1.
  void ResetZoom();
  // The scroll positions a zoom asked for, once.
  std::optional<TZoomOrigin> TakeZoomPending();

  // --- The left button on the plot
  // A press: ignored (false) while one is held; otherwise held from start.
  bool LeftDown(TCanvasPoint start);
  // The zoom band from where the button went down to point.
  void DragBand(TCanvasPoint point);
  // A release: nothing unless one was held; the band to zoom to when one was drawn.
  std::optional<TCanvasPoint> LeftUp(TCanvasPoint point);
  // No button held, no band drawn, not inside the plot.
  void ResetMouse();

  // --- Published
  TPolarity Polarity = polBipolar;
  TPlotPenStyle PenStyle = TPlotPenStyle::Solid;
  TCanvasColour PenColor = 0x000000;
  TCanvasColour YAxisColor = 0x000000;  // the y unit caption
  std::int32_t PenWidth = 1;
  TPlotBrushStyle BrushStyle = TPlotBrushStyle::Solid;  // not used by the drawing
  std::int32_t XMax = 100;                              // length of the x axis in time units
  std::int32_t YMax = 100;                              // full scale of the y axis in y units
  std::string XUnit = "x";                              // CP1252
  std::string YUnit = "f(x)";                           // CP1252
  std::int32_t XAxisLength = 0;                         // plot width in pixels
  std::int32_t YAxisLength = 0;  // plot height in pixels (both halves when bipolar)
  std::int32_t YAxisStart = 0;   // pixel y of the lower end of the y axis
  bool MyBool = false;           // not used

  // --- Computed by each paint
  std::int32_t AxisRight = 0;  // pixel x of the right end of the x axis
  std::int32_t AxisTop = 0;    // pixel y of the upper end of the y axis
  TCanvasPoint ZoomStart;      // where the left button went down
  TCanvasRect BandRect;        // the zoom band last drawn
  std::int32_t OriginX = 0;    // pixel of time 0
  std::int32_t OriginY = 0;    // pixel of value 0 (bipolar) or zero output (unipolar)
  bool InPlot = false;         // result of the last hit test
  bool BandDrawn = false;      // a zoom band is shown
  bool ZoomPending = false;    // the scroll positions are to follow the last zoom
  double ZoomOriginX = 0;      // band start as a fraction of the plot's width
  double ZoomOriginY = 0;      // and of its height
  std::int32_t AxisStep = 1;   // step of the y value ticks, in y units
  double PixPerStep = 0;       // pixels per y grid row (the designer sets it)

  // --- The plot's zoom, hit rectangle and button
  double ZoomX = 1.0;
  double ZoomY = 1.0;
  std::int32_t PlotLeft = 0;
  std::int32_t PlotRight = 0;
  std::int32_t PlotTop = 0;
  std::int32_t PlotBottom = 0;
  bool LeftHeld = false;
};
