// The designer tools on the designer's active track: the special shapes and Clear, amplitude
// scaling, the point list editor, the function and grid dialogs, and the "O" button's test
// handle.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "designer/design_form.h"
#include "designer/grid_dlg.h"
#include "designer/scale_amp_dlg.h"
#include "designer/vertex_dlg.h"
#include "designer/wave_st_up.h"
#include "link/key_value_readers.h"
#include "link/quantity_texts.h"
#include "link/rectifier.h"
#include "link/rounding.h"

namespace {

// Full output each way in per-mille.
constexpr std::int32_t FullScale = 1000;
// The sine is drawn with this many segments: 21 points.
constexpr std::int32_t SineSegments = 20;

}  // namespace

void TDesignForm::TrackEdited() {
  Modified = 1;
  Refresh();
}

void TDesignForm::Refresh() {
  view_.StateChanged();
  view_.RepaintPlot();
}

// --- Special shapes and Clear

void TDesignForm::CreateSineClick() {
  if (Working == nullptr)
    return;
  TWaveformPoints& s = Working->GetPoints();
  const std::int64_t x = Working->XScale;
  for (std::int32_t i = 0; i <= SineSegments; ++i) {
    s[i].X = static_cast<std::int32_t>(Rounding::Quotient(i * x, SineSegments));
    const double share = static_cast<double>(i) / SineSegments;
    const double y0 = Rounding::Round(std::sin(2 * std::numbers::pi * share) * FullScale);
    // The amplitude the y unit shows with two decimals: through the value and back.
    const double value = Frame_.PointToValue({0, static_cast<std::int32_t>(y0)}).Y;
    double shown = 0;
    SharedUtils::TextToDouble(SharedUtils::FixedText(value, 2), shown);
    s[i].Y = Frame_.ValueToPoint(0, shown).Y;
  }
  Working->SetHigh(SineSegments);
  TrackEdited();
}

void TDesignForm::CreateSquareClick() {
  if (Working == nullptr)
    return;
  TWaveformPoints& s = Working->GetPoints();
  const std::int32_t x = Working->XScale;
  // The two points at half time form the vertical edge.
  s[0] = {0, FullScale};
  s[1] = {x / 2, FullScale};
  s[2] = {x / 2, -FullScale};
  s[3] = {x, -FullScale};
  Working->SetHigh(3);
  TrackEdited();
}

void TDesignForm::CreateSawtoothClick() {
  if (Working == nullptr)
    return;
  TWaveformPoints& s = Working->GetPoints();
  const std::int32_t x = Working->XScale;
  s[0] = {0, 0};
  s[1] = {x / 4, FullScale};
  s[2] = {static_cast<std::int32_t>(static_cast<std::int64_t>(x) * 3 / 4), -FullScale};
  s[3] = {x, 0};
  Working->SetHigh(3);
  TrackEdited();
}

void TDesignForm::ClearWaveformClick() {
  if (Working == nullptr)
    return;
  // -1000 is zero output on a unipolar rectifier, 0 on a bipolar one.
  const bool bipolar = Rectifier != nullptr && Rectifier->Polarity == polBipolar;
  Working->GetPoints()[0] = {0, bipolar ? 0 : -FullScale};
  Working->SetHigh(0);
  TrackEdited();
}

// --- Amplitude scaling

void TDesignForm::ScaleAmplitude(std::uint16_t percent) {
  if (Working == nullptr)
    return;
  const bool bipolar = Rectifier != nullptr && Rectifier->Polarity == polBipolar;
  TWaveformPoints& s = Working->GetPoints();
  for (std::int32_t i = 0; i <= Working->GetHigh(); ++i) {
    // Rounded from the whole product: 110 / 100 has no exact binary form, and -895 × 1.1 would
    // round -984.5 away from its even neighbour. A unipolar track is scaled above zero output.
    const std::int64_t y = s[i].Y;
    const std::int64_t scaled =
        bipolar ? Rounding::Quotient(y * percent, 100)
                : Rounding::Quotient((y + FullScale) * percent - FullScale * 100, 100);
    s[i].Y = static_cast<std::int32_t>(std::clamp<std::int64_t>(scaled, -FullScale, FullScale));
  }
  Working->RemoveDuplicates();
  TrackEdited();
}

void TDesignForm::OtherAmplitudeClick() {
  if (Working == nullptr)
    return;
  std::uint16_t percent = 0;
  if (dialogs_.ScaleAmp.Execute(percent))
    ScaleAmplitude(percent);
}

// --- The dialogs

void TDesignForm::VertexEditorClick() {
  if (Working == nullptr)
    return;
  dialogs_.Vertex.Execute(*this);
}

void TDesignForm::ShowPointsClick() {
  if (Working == nullptr)
    return;
  dialogs_.Vertex.ShowPoints(*this);
}

void TDesignForm::WaveformFunctionClick() {
  if (Working == nullptr || Rectifier == nullptr)
    return;
  // Marked before the dialog: a cancelled dialog hands the copy back all the same.
  Modified = 1;
  WaveStUp::EditWaveformSetup(dialogs_.Setup, *Rectifier, *Working);
  SetupAxes();
  Refresh();
}

void TDesignForm::GridClick() {
  if (Working == nullptr)
    return;
  // Marked before the dialog: a cancelled dialog hands the copy back all the same.
  Modified = 1;
  if (!Grid::EditGrid(dialogs_.Grid, Working->GridStyle, Working->GridEnable))
    return;
  // A grid switched off is taken off the plot by the style's own repaint.
  ApplyGridStyle();
  if (Working->GridEnable)
    view_.RepaintPlot();
}

// --- The test handle

void TDesignForm::TestHandleClick() {
  VertexObject = std::make_unique<TVertexObject>();
  ShowVertexObject();
}

std::optional<TCanvasPoint> TDesignForm::VertexObjectMouseDown() {
  if (VertexObject == nullptr)
    return std::nullopt;
  VertexObject->Dragging = true;
  return VertexObject->Centre();
}

void TDesignForm::VertexObjectMouseUp() {
  if (VertexObject != nullptr)
    VertexObject->Dragging = false;
}

bool TDesignForm::PlotDragOver(const TVertexObject* source, TCanvasPoint point) {
  if (source == nullptr || source != VertexObject.get() || !VertexObject->Dragging)
    return false;
  VertexObject->CentreOn(point);
  ShowVertexObject();
  return true;
}

void TDesignForm::ShowVertexObject() {
  TDesignFormShown shown = Shown;
  shown.VertexObject.reset();
  if (VertexObject != nullptr)
    shown.VertexObject = VertexObject->Bounds;
  SetShown(shown);
}
