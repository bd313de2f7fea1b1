// The designer's plot content: the grid, the Voc line, the traces and the marker, the snapping of
// mouse positions to the grid, the adding and removing of points, and the plot's mouse.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "designer/design_form.h"
#include "designer/plot_math.h"
#include "link/options.h"
#include "recipe/recipe.h"
#include "recipe/waveform_preview.h"

using PlotMath::RoundPixelQuotient;

namespace {

// The tracks have the colours of the element's preview: voltage blue, current green.
using WaveformPreview::CurrentColour;
using WaveformPreview::VoltageColour;
constexpr TCanvasColour GridColour = 0x0000FF;     // blue
constexpr TCanvasColour MarkerColour = 0xFF0000;   // red
constexpr TCanvasColour VocLineColour = 0xFF0000;  // red
constexpr std::int32_t TracePenWidth = 2;
constexpr std::int32_t VocPenWidth = 2;
constexpr std::int32_t PointRadius = 3;
constexpr std::int32_t MarkerRadius = 5;
// The Voc line runs from time 0 to this time.
constexpr std::int32_t VocLineEnd = 100;
// A track holds at most this many points.
constexpr std::int32_t LastSlot = WaveformTrackSize - 1;

// Per-mille shifted by the Voc preview, kept within 32 bits (the plot limits it to ±1000).
std::int32_t Shifted(std::int32_t y, std::int32_t offset) {
  const std::int64_t sum = static_cast<std::int64_t>(y) + offset;
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      sum, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// The indices from..to of a run of count evenly spaced things starting at first with the given
// spacing that can fall within low..high (one more on each side), within 0..count.
struct TIndexRange {
  std::int32_t From = 0;
  std::int32_t To = -1;
};
TIndexRange Within(double first, double spacing, std::int32_t low, std::int32_t high,
                   std::int32_t count) {
  if (spacing <= 0)
    return {0, count};
  const double from = std::floor((low - first) / spacing) - 1;
  const double to = std::ceil((high - first) / spacing) + 1;
  return {static_cast<std::int32_t>(std::clamp<double>(from, 0, count)),
          static_cast<std::int32_t>(std::clamp<double>(to, -1, count))};
}

}  // namespace

void TDesignForm::PaintPlot(IPlotCanvas& canvas, TCanvasSize size) {
  Frame_.CalcGeometry(size.Width, size.Height);
  // The value ticks follow the scale shown, also before any waveform has set it up.
  Frame_.CalcAxisStep();
  if (Working != nullptr) {
    ApplyGridStyle();
    CalcYGridStep();
  }
  Frame_.DrawAxes(canvas);
  Frame_.SetHitRectangle();
  PaintContent(canvas);
}

// --- Grid

void TDesignForm::ApplyGridStyle() {
  if (Working == nullptr)
    return;
  TDesignFormShown shown = Shown;
  // The Show box follows the waveform; when it changes, the plot is painted again.
  const bool boxChanged = shown.ShowGridChecked != Working->GridEnable;
  shown.ShowGridChecked = Working->GridEnable;
  switch (Working->GridStyle) {
    case gsSmall:
      XDiv = Frame_.XMax / 100 * 100;
      YDiv = 10;
      CursorDecimals = 1;
      break;
    case gsMedium:
      XDiv = 20;
      YDiv = 5;
      CursorDecimals = 0;
      break;
    case gsLarge:
    default:
      XDiv = 10;
      YDiv = 1;
      CursorDecimals = 0;
      break;
  }
  shown.GridButton = Working->GridStyle;
  SetShown(shown);
  if (boxChanged)
    view_.RepaintPlot();
}

void TDesignForm::CalcYGridStep() {
  YGridStep = static_cast<double>(Frame_.AxisStep) / YDiv;
  const double rows = YGridStep != 0 ? Frame_.YMax / YGridStep : 0;
  MaxOnGrid = std::isfinite(rows) && rows == std::trunc(rows);
}

void TDesignForm::CalcGridGeometry() {
  const TXYFrame& f = Frame_;
  GridSteps = 0;
  GridPixels = 0;
  GridRows = 0;
  Frame_.PixPerStep = 0;
  GridDense = XDiv > 0 && f.XAxisLength / XDiv > 3;
  if (!f.HasScale() || f.AxisStep <= 0 || YGridStep <= 0)
    return;
  // 1. The whole axis steps up to full scale.
  const std::int64_t covered =
      static_cast<std::int64_t>(PlotMath::TruncCount(static_cast<double>(f.YMax) / f.AxisStep)) *
      f.AxisStep;
  GridSteps = static_cast<std::int32_t>(covered / f.AxisStep);
  // 2. Their height in pixels (half the plot each way when bipolar).
  const std::int64_t scale = f.Polarity == polUnipolar ? f.YMax : 2 * std::int64_t{f.YMax};
  GridPixels = RoundPixelQuotient(f.YAxisLength * covered, scale);
  // 3.-4.
  GridRows = PlotMath::TruncCount(f.YMax / YGridStep);
  if (YDiv > 0 && GridSteps > 0)
    Frame_.PixPerStep = GridPixels / (static_cast<double>(YDiv) * GridSteps);
}

std::int32_t TDesignForm::RowPixels(std::int64_t rows) const {
  const std::int64_t divisions = std::int64_t{YDiv} * GridSteps;
  return divisions > 0 ? RoundPixelQuotient(rows * GridPixels, divisions) : 0;
}

void TDesignForm::DrawGrid(IPlotCanvas& canvas) const {
  const TXYFrame& f = Frame_;
  const double step = f.PixPerStep;
  if (XDiv <= 0 || step <= 0)
    return;
  const std::int32_t ox = f.OriginX;
  const std::int32_t oy = f.OriginY;
  const std::int32_t plotH = f.YAxisLength;
  const double columnWidth = static_cast<double>(f.XAxisLength) / XDiv;
  const TCanvasRect exposed = canvas.Exposed();
  const bool bipolar = f.Polarity != polUnipolar;

  // Only the columns and rows that fall within the exposed part are visited.
  const TIndexRange columns = Within(ox, columnWidth, exposed.Left, exposed.Right, XDiv);
  const TIndexRange above = Within(-oy, step, -exposed.Bottom, -exposed.Top, GridRows);
  const TIndexRange below = Within(oy, step, exposed.Top, exposed.Bottom, GridRows);
  for (std::int32_t i = std::max(columns.From, 1); i <= columns.To; ++i) {
    const std::int32_t x = RoundPixelQuotient(std::int64_t{f.XAxisLength} * i, XDiv) + ox;
    for (std::int32_t j = above.From; j <= above.To; ++j)
      canvas.Pixel({x, oy - RowPixels(j)}, GridColour);
    if (bipolar)
      for (std::int32_t j = below.From; j <= below.To; ++j)
        canvas.Pixel({x, oy + RowPixels(j)}, GridColour);
    // Full scale off the grid: a row of dots marks the edge.
    if (!MaxOnGrid) {
      if (bipolar) {
        canvas.Pixel({x, oy - plotH / 2}, GridColour);
        canvas.Pixel({x, oy + plotH / 2}, GridColour);
      } else {
        canvas.Pixel({x, oy - plotH}, GridColour);
      }
    }
  }
}

// --- Content

void TDesignForm::PaintContent(IPlotCanvas& canvas) {
  if (!Activated || Working == nullptr)
    return;
  UpdateParamButtons();
  CalcGridGeometry();
  if (Working->GridEnable && GridDense)
    DrawGrid(canvas);
  DrawVocLine(canvas);
  DrawTrace(canvas);
  UpdateStatusLine();
}

void TDesignForm::DrawVocLine(IPlotCanvas& canvas) const {
  if (Working == nullptr || Recipe == nullptr || !Options.UseVoc || !Shown.ShowVocChecked ||
      Working->ActiveParam != apVoltage ||
      (Working->FuncType != ftReference && Working->FuncType != ftCurrentRef))
    return;
  const TWaveformPoint voc = Frame_.ValueToPoint(0, Recipe->Voc);
  canvas.SetPen(VocLineColour, VocPenWidth, TPlotPenStyle::Solid);
  canvas.Line(Frame_.PointToScreen(voc), Frame_.PointToScreen({VocLineEnd, voc.Y}));
}

TCanvasPoint TDesignForm::TracePixel(const TWaveformPoints& points, std::int32_t i) const {
  return Frame_.PointToScreen({points[i].X, Shifted(points[i].Y, VocOffset)});
}

void TDesignForm::DrawTrack(IPlotCanvas& canvas, TActiveParam track) const {
  const TWaveformPoints& points = Working->TrackPoints(track);
  const std::int32_t high = Working->TrackHigh(track);
  if (high < 0)
    return;
  canvas.SetPen(track == apVoltage ? VoltageColour : CurrentColour, TracePenWidth,
                TPlotPenStyle::Solid);
  // The points lie in time order, so only a run of them reaches the exposed part: the first is
  // the last point left of it, the last the first point right of it.
  const TCanvasRect exposed = canvas.Exposed().Inflated(PointRadius + TracePenWidth);
  std::int32_t first = 0;
  std::int32_t last = high;
  if (Frame_.XMax > 0) {
    // The first index from..high whose pixel lies at or right of x.
    auto firstAtOrRightOf = [&](std::int32_t from, std::int32_t x) {
      std::int32_t lo = from;
      std::int32_t hi = high + 1;
      while (lo < hi) {
        const std::int32_t mid = lo + (hi - lo) / 2;
        if (TracePixel(points, mid).X < x)
          lo = mid + 1;
        else
          hi = mid;
      }
      return lo;
    };
    const std::int32_t inside = firstAtOrRightOf(0, exposed.Left);
    first = std::max(inside - 1, 0);
    last = std::min(firstAtOrRightOf(inside, exposed.Right), high);
  }
  TCanvasPoint previous = TracePixel(points, first);
  canvas.Circle(previous, PointRadius, std::nullopt);
  for (std::int32_t i = first + 1; i <= last; ++i) {
    const TCanvasPoint next = TracePixel(points, i);
    canvas.Line(previous, next);
    canvas.Circle(next, PointRadius, std::nullopt);
    previous = next;
  }
}

void TDesignForm::DrawTrace(IPlotCanvas& canvas) {
  if (Working == nullptr)
    return;
  const TActiveParam active = Working->ActiveParam;
  // Of the two-track functions the other track is drawn first, under the active one.
  if (TWaveform::UsesBothTracks(Working->FuncType))
    DrawTrack(canvas, active == apVoltage ? apCurrent : apVoltage);
  DrawTrack(canvas, active);
  if (Highlight >= 0 && Highlight <= Working->GetHigh()) {
    canvas.SetPen(MarkerColour, 1, TPlotPenStyle::Solid);
    canvas.Circle(TracePixel(Working->GetPoints(), Highlight), MarkerRadius, MarkerColour);
  }
}

TCanvasRect TDesignForm::TraceArea(std::int32_t first, std::int32_t last) const {
  TCanvasRect area;
  const std::int32_t high = Working->GetHigh();
  for (std::int32_t i = std::max(first, 0); i <= std::min(last, high); ++i) {
    const TCanvasPoint p = TracePixel(Working->GetPoints(), i);
    area = area.United(TCanvasRect::Spanning(p, p));
  }
  return area.Empty() ? area : area.Inflated(PointRadius + TracePenWidth + 1);
}

TCanvasRect TDesignForm::HighlightArea(std::int32_t index) const {
  if (Working == nullptr || index < 0 || index > Working->GetHigh())
    return {};
  const TCanvasPoint p = TracePixel(Working->GetPoints(), index);
  return TCanvasRect::Spanning(p, p).Inflated(MarkerRadius + 2);
}

void TDesignForm::HighlightPoint(std::int32_t index) {
  view_.InvalidatePlot(HighlightArea(Highlight));
  Highlight = index;
  view_.InvalidatePlot(HighlightArea(Highlight));
}

// --- Snapping and editing

bool TDesignForm::CanSnap() const {
  return Frame_.HasScale() && Frame_.PixPerStep > 0 && Frame_.XAxisLength > 0 && XDiv > 0 &&
         YGridStep > 0;
}

TPlotValue TDesignForm::ScreenToWaveform(TCanvasPoint point) const {
  const TXYFrame& f = Frame_;
  TPlotValue value;
  const std::int64_t sx = point.X;
  const std::int64_t sy = point.Y;
  const std::int64_t ox = f.OriginX;
  const std::int64_t oy = f.OriginY;
  const std::int64_t plotH = f.YAxisLength;
  // 1. The nearest x grid line: the pixels over the width of a column, rounded from whole
  // numbers, so a click exactly between two lines goes to the even one.
  if (f.XAxisLength > 0 && XDiv > 0)
    value.X = static_cast<double>(Rounding::Quotient((sx - ox) * XDiv, f.XAxisLength)) *
              (static_cast<double>(f.XMax) / XDiv);
  if (!CanSnap())
    return value;
  // 2. The nearest grid row.
  const std::int64_t divisions = std::int64_t{YDiv} * GridSteps;
  value.Y = static_cast<double>(Rounding::Quotient((oy - sy) * divisions, GridPixels)) * YGridStep;
  // 3. Near an edge that is off the grid, full scale itself. The rows round with the origin in
  // their numerators.
  const std::int64_t rowsHeight = std::int64_t{GridRows} * GridPixels;
  const std::int64_t topRow = Rounding::Quotient(oy * divisions - rowsHeight, divisions);
  const std::int64_t bottomRow = Rounding::Quotient(oy * divisions + rowsHeight, divisions);
  const bool bipolar = f.Polarity != polUnipolar;
  if (MaxOnGrid) {
    if (std::llabs(oy - plotH - sy) < std::llabs(topRow - sy))
      value.Y = f.YMax;
  } else if (bipolar) {
    const std::int64_t half = f.YAxisLength / 2;
    if (std::llabs(oy - half - sy) < std::llabs(topRow - sy))
      value.Y = f.YMax;
    else if (std::llabs(oy + half - sy) < std::llabs(bottomRow - sy))
      value.Y = -f.YMax;
  }
  // The hit rectangle reaches a pixel past the axis: what lies beyond full scale is full scale.
  value.Y = std::clamp<double>(value.Y, bipolar ? -f.YMax : 0, f.YMax);
  return value;
}

bool TDesignForm::TogglePointAt(const TWaveformPoint& point) {
  if (Working == nullptr)
    return false;
  bool toggled = false;
  if (Working->CanDeletePoint(point)) {
    DeletePointAt(point);
    toggled = true;
  } else if (Working->CanAddPoint(point)) {
    InsertPointAt(point);
    toggled = true;
  }
  UpdateStatusLine();
  return toggled;
}

void TDesignForm::InsertPointAt(const TWaveformPoint& point) {
  if (Working->GetHigh() >= LastSlot)
    return;
  Modified = 1;
  const TCanvasRect marker = HighlightArea(Highlight);
  const std::int32_t i = Working->InsertPoint(point);
  // The segment from the point before to the point after gives way to two through the new one.
  view_.InvalidatePlot(TraceArea(i - 1, i + 1).United(marker).United(HighlightArea(Highlight)));
}

void TDesignForm::DeletePointAt(const TWaveformPoint& point) {
  Modified = 1;
  std::uint16_t i = 0;
  if (!Working->FindPoint(point, i))
    return;
  // The two segments through the point give way to one from the point before to the point after.
  const TCanvasRect area = TraceArea(i - 1, i + 1).United(HighlightArea(Highlight));
  Working->DeleteAt(i);
  view_.InvalidatePlot(area.United(HighlightArea(Highlight)));
}

// --- The plot's mouse

void TDesignForm::PlotMouseDown(TMouseButton button, TCanvasPoint point) {
  if (button == TMouseButton::Right) {
    VertexEditorClick();
    return;
  }
  if (button != TMouseButton::Left || !Frame_.LeftDown(point) || Shown.ZoomDown)
    return;
  if (Working != nullptr && Frame_.IsInPlot(point) && CanSnap()) {
    const TPlotValue value = ScreenToWaveform(point);
    TogglePointAt(Frame_.ValueToPoint(value.X, value.Y));
  }
}

void TDesignForm::PlotMouseMove(TCanvasPoint point, bool activeWindow) {
  if (!activeWindow)
    return;
  if (Shown.ZoomDown && Frame_.LeftHeld)
    Frame_.DragBand(point);
  ShowCursorPosition(point);
}

void TDesignForm::PlotMouseUp(TMouseButton button, TCanvasPoint point) {
  if (button != TMouseButton::Left)
    return;
  if (const std::optional<TCanvasPoint> end = Frame_.LeftUp(point))
    ZoomToRect(*end);
}
