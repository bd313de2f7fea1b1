#include "designer/design_form.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "link/options.h"
#include "link/quantity_texts.h"
#include "link/rectifier.h"
#include "platform/help.h"
#include "recipe/recipe.h"
#include "recipe/waveform_preview.h"
#include "recipe/wf_link.h"

namespace {

// The y unit caption takes the colour of its track.
using WaveformPreview::CurrentColour;
using WaveformPreview::VoltageColour;

// The help topic of the designer in the program's help file.
constexpr std::uintptr_t DesignerHelpTopic = 34;

// The status line's pieces are set apart by five blanks.
constexpr const char* PieceSeparator = "     ";

// A number with two decimals, padded on the left with blanks to four characters.
std::string Width4(double value) {
  std::string text = SharedUtils::FixedText(value, 2);
  if (text.size() < 4)
    text.insert(0, 4 - text.size(), ' ');
  return text;
}

// The time axis of the waveform: the last point drawn, rounded up to whole hundreds; at least 100.
std::int32_t OneToOneXScale(const TWaveform& waveform) {
  const std::int64_t end = WaveformPreview::TimeSpan(waveform);
  const std::int64_t hundreds = end / 100 + (end != 0 && end % 100 == 0 ? 0 : 1);
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(hundreds * 100, 100, 2147483600));
}

}  // namespace

TDesignForm::TDesignForm(IDesignFormView& view, const TDesignerDialogs& dialogs)
    : view_(view), dialogs_(dialogs) {}

// --- Opening and closing

void TDesignForm::EditWaveform(ILinkOwner& window, TWaveformLink& element) {
  if (auto* recipe = dynamic_cast<TRecipe*>(&window))
    EditWaveform(*recipe, element);
}

void TDesignForm::EditWaveform(TRecipe& recipe, TWaveformLink& element) {
  // One opening at a time, and only for a recipe whose rectifier is there.
  if (Working != nullptr || recipe.Rectifier == nullptr)
    return;

  // 1. What is edited, and for which rectifier.
  Recipe = &recipe;
  Rectifier = recipe.Rectifier;
  Highlight = -1;
  Link = &element;
  // 2. The working copy; the element's own waveform stays as it is until the close.
  Working = std::make_unique<TWaveform>();
  Working->Assign(element.Waveform);
  Source = &element.Waveform;
  // 3.-4.
  Shown.Caption = "Editing element " + std::to_string(element.Number);
  Modified = 0;
  VocOffset = 0;
  // 5. Unzoomed, the time axis fitting the drawn points; this alone is no edit.
  Zoom1SpeedButtonClick();
  // 6.
  SetupAxes();
  view_.StateChanged();

  // 7.-9. The copy goes back only when an edit set Modified to 1; it is freed on every path.
  struct TCloseGuard {
    TDesignForm& form;
    ~TCloseGuard() {
      form.Working.reset();
      form.Link = nullptr;
      form.Source = nullptr;
      form.Recipe = nullptr;
      form.Rectifier = nullptr;
    }
  } closeGuard{*this};
  view_.ShowModal();
  if (Modified == 1)
    element.Waveform.Assign(*Working);
}

void TDesignForm::FormActivate() {
  const bool first = !Activated;
  Activated = true;
  StatusActive = true;
  Frame_.ResetMouse();
  view_.ClearActiveControl();
  // Content held back before the first activation is painted now.
  if (first)
    view_.RepaintPlot();
}

void TDesignForm::FormClose() {
  // The "O" button's test handle lives only while the window is open.
  if (VertexObject != nullptr) {
    VertexObject.reset();
    ShowVertexObject();
  }
}

// --- Commands

void TDesignForm::UpdateChainClick() {
  view_.Close();
}

void TDesignForm::ExitAbandonClick() {
  Modified = 2;
  view_.Close();
}

void TDesignForm::AbandonChangesClick() {
  if (Working == nullptr)
    return;
  MessageRequest request{"Warning", "This will restore the original waveform.",
                         MessageIcon::Exclamation, mbOk | mbCancel};
  request.position = view_.CursorPosition();
  if (Prompter::Current().Message(request) != mbOk)
    return;
  Working->Assign(*Source);
  // The axes follow the restored track and time scale.
  SetupAxes();
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::CopyToClipboardClick() {
  view_.CopyPlotToClipboard();
}

void TDesignForm::HelpClick() {
  Help::Request(Help::ApplicationHelpFile(), Help::Context, DesignerHelpTopic);
}

void TDesignForm::GridSpeedButtonClick(TGridStyle style) {
  if (Working != nullptr && Working->GridEnable) {
    Working->GridStyle = style;
    ApplyGridStyle();
    view_.RepaintPlot();
  }
  // A button pressed while the grid is off springs back to the style in force.
  view_.StateChanged();
}

void TDesignForm::ShowGridCheckBoxClick(bool checked) {
  Shown.ShowGridChecked = checked;
  if (Working != nullptr) {
    Working->GridEnable = checked;
    ApplyGridStyle();
  }
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::ParamSpeedButtonClick(TActiveParam param) {
  if (Working == nullptr)
    return;
  Working->ActiveParam = param;
  SetupAxes();
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::ShowVocCheckBoxClick(bool checked) {
  Shown.ShowVocChecked = checked;
  view_.RepaintPlot();
}

void TDesignForm::ApplyVocSpeedButtonMouseDown() {
  // The recipe's Voc in the y unit, as per-mille of the scale: every drawn point moves by it
  // while the button is held.
  VocOffset = Recipe != nullptr ? Frame_.ValueToPoint(0, Recipe->Voc).Y : 0;
  view_.RepaintPlot();
}

void TDesignForm::ApplyVocSpeedButtonMouseUp() {
  VocOffset = 0;
  view_.RepaintPlot();
}

// --- Zoom

void TDesignForm::Zoom1SpeedButtonClick() {
  Frame_.ResetZoom();
  if (Working != nullptr) {
    Working->XScale = OneToOneXScale(*Working);
    Frame_.SetXMax(Working->XScale);
  }
  Shown.ZoomEnabled = true;
  Shown.ZoomLabel.clear();
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::ZoomSpeedButtonClick(bool down) {
  Shown.ZoomDown = down;
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::ZoomToRect(TCanvasPoint end) {
  if (!Frame_.ZoomToRect(Frame_.ZoomStart, end, view_.ScrollBoxSize(), view_.PlotSize()))
    return;
  Shown.ZoomDown = false;
  Shown.ZoomLabel = "Zoom=" + std::to_string(static_cast<std::int32_t>(std::trunc(Frame_.ZoomY)));
  if (Frame_.ZoomY >= TXYFrame::MaxZoom)
    Shown.ZoomEnabled = false;
  view_.StateChanged();
  view_.RepaintPlot();
}

void TDesignForm::TimeAxisUpDownChanging(bool up) {
  if (Working != nullptr) {
    const std::int64_t n = static_cast<std::int64_t>(Working->XScale) + (up ? 100 : -100);
    if (n >= 100 && n <= 65500) {
      Working->XScale = static_cast<std::int32_t>(n);
      Frame_.SetXMax(Working->XScale);
    }
  }
  view_.RepaintPlot();
}

// --- Axes, buttons, status

void TDesignForm::SetupAxes() {
  if (Working == nullptr || Rectifier == nullptr)
    return;
  const TWaveform& w = *Working;
  const TRectifier& r = *Rectifier;
  const bool referenceFunction = w.FuncType == ftReference || w.FuncType == ftCurrentRef;
  // 1. The Voc panel belongs to the reference electrode's voltage track.
  Shown.VocPanelVisible = Options.UseVoc && referenceFunction && w.ActiveParam == apVoltage;
  // 2. Any other polarity value leaves the frame's.
  if (r.Polarity == polUnipolar || r.Polarity == polBipolar)
    Frame_.SetPolarity(r.Polarity);
  // 3.
  Frame_.SetXMax(w.XScale);
  Frame_.SetXUnit(SharedUtils::TimeUnitName(w.XUnit));
  // 4. The y axis of the function's track.
  bool current = w.FuncType == ftCurrent;
  if (w.FuncType == ftCurrentVoltage || w.FuncType == ftCurrentRef)
    current = w.ActiveParam == apCurrent;
  std::int32_t yMax = 0;
  if (current) {
    Frame_.SetYUnit(r.IUnit);
    yMax = r.MaxIc;
  } else if (referenceFunction) {
    Frame_.SetYUnit(r.RefUnit);
    yMax = r.MaxRefc;
  } else {
    Frame_.SetYUnit(r.UUnit);
    yMax = r.MaxUc;
  }
  // 5.
  Frame_.YAxisColor = w.ActiveParam == apVoltage ? VoltageColour : CurrentColour;
  Shown.YAxisColor = Frame_.YAxisColor;
  // 6. A tenth of the scale plays the waveform at a tenth.
  if (w.YScale == ysDecimal)
    yMax /= 10;
  Frame_.SetYMax(yMax);
  // 7.
  Frame_.CalcAxisStep();
}

void TDesignForm::UpdateParamButtons() {
  if (Working == nullptr)
    return;
  TDesignFormShown shown = Shown;
  switch (Working->FuncType) {
    case ftCurrent:
      Working->ActiveParam = apCurrent;
      shown.CurrentEnabled = true;
      shown.VoltageEnabled = false;
      break;
    case ftVoltage:
    case ftReference:
      Working->ActiveParam = apVoltage;
      shown.VoltageEnabled = true;
      shown.CurrentEnabled = false;
      break;
    case ftCurrentVoltage:
    case ftCurrentRef:
      shown.VoltageEnabled = true;
      shown.CurrentEnabled = true;
      break;
  }
  shown.ParamButton = Working->ActiveParam;
  SetShown(shown);
}

void TDesignForm::UpdateStatusLine() {
  if (!StatusActive || Working == nullptr)
    return;
  const TWaveform& w = *Working;
  std::string pieces[8];
  pieces[0] = "Cycles: " + std::to_string(w.Cycles);
  pieces[1] = "Duration: " + SharedUtils::DurationToText(w.DurationUs());
  const TChargeData charge = w.CalcCharge(Rectifier);
  if (charge.Valid) {
    pieces[2] = "Charge: " + SharedUtils::ChargeToText(charge.Q);
    pieces[3] = " (" + Width4(charge.Q / 3600) + " Ah)";
    if (Rectifier != nullptr && Rectifier->Polarity == polBipolar && charge.Qa != 0) {
      pieces[4] = "Qc: " + SharedUtils::ChargeToText(charge.Qc);
      pieces[5] = "Qa: " + SharedUtils::ChargeToText(charge.Qa);
      pieces[6] = "Qc/Qa: " + Width4(charge.Qc / charge.Qa);
    }
    if (Recipe != nullptr && Recipe->FindBoundElectrolyte() != nullptr)
      pieces[7] =
          "Thickness: " + SharedUtils::FixedText(Recipe->Thickness(Recipe->Area, charge.Q), 1) +
          " \xB5";
  }
  std::string line = pieces[0];
  for (int i = 1; i < 8; ++i)
    line += PieceSeparator + pieces[i];
  if (line != Shown.StatusLine) {
    Shown.StatusLine = std::move(line);
    view_.StateChanged();
  }
}

void TDesignForm::ShowCursorPosition(TCanvasPoint point) {
  std::string label = "(Outside)";
  if (Frame_.IsInPlot(point) && Working != nullptr) {
    const TPlotValue value = ScreenToWaveform(point);
    label = "(" + SharedUtils::FixedText(value.X, 0) + " " +
            SharedUtils::TimeUnitName(Working->XUnit) + " , " +
            SharedUtils::FixedText(value.Y, CursorDecimals) + " " + Frame_.YUnit + ")";
  }
  if (label != Shown.XYLabel) {
    Shown.XYLabel = std::move(label);
    view_.StateChanged();
  }
}

void TDesignForm::SetShown(const TDesignFormShown& shown) {
  if (shown == Shown)
    return;
  Shown = shown;
  view_.StateChanged();
}
