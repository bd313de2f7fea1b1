/*
 * Keeps the "Waveform function" dialog's state in a TSetupDlgShown and moves a waveform's setup in
 * and out of it. WaveStUp::EditWaveformSetup sets the rectifier, SetFields fills Shown from the
 * waveform, the view shows it modally, and GetFields writes Shown back only when the dialog closed
 * with OK. Clicks replace Shown through SetShown, which tells the view to redraw; the two edits
 * only store their text. FormCloseQuery holds OK back until the scale and cycle texts pass the
 * same checks that GetFields applies.
 */
#include "designer/wave_st_up.h"

#include <algorithm>

#include "link/key_value_readers.h"
#include "link/rectifier.h"
#include "link/value_error.h"
#include "platform/help.h"
#include "platform/prompter.h"
#include "recipe/waveform.h"

namespace {

// The caption of both scale boxes.
constexpr const char* ScaleErrorCaption = "X-axis scale error";

// Both scale errors in FormCloseQuery use this box; it has an exclamation icon and only an OK
// button.
void ShowScaleError(const std::string& text) {
  Prompter::Current().Message({.caption = ScaleErrorCaption,
                               .text = text,
                               .icon = MessageIcon::Exclamation,
                               .buttons = mbOk});
}

// The four time units that have a visible radio button.
bool HasButton(TTimeUnit unit) {
  return unit == tuMicroseconds || unit == tuMilliseconds || unit == tuSeconds || unit == tuMinutes;
}

}  // namespace

// --- Filling and taking back

void TSetupDlg::SetFields(const TWaveform& waveform) {
  // Starts from the defaults: with no rectifier every function stays enabled, no time unit is
  // checked and the function is None.
  TSetupDlgShown shown;
  // 1. The functions the rectifier can regulate.
  if (Rectifier != nullptr) {
    shown.CurrentEnabled = Rectifier->CurrentMode;
    shown.VoltageEnabled = Rectifier->VoltageMode;
    shown.BothEnabled = Rectifier->BothMode;
    shown.RefElecEnabled = Rectifier->RefMode;
  }
  // 2. The units faster than the rectifier's smallest one are out of reach.
  shown.UnitEnabled.fill(true);
  if (Rectifier != nullptr) {
    const TTimeUnit least = Rectifier->MinTimeUnit;
    // The loop steps through TTimeUnit's integer values, so it relies on their order (µs, ms, s,
    // min). A least unit of seconds disables µs and ms; a least unit of µs disables nothing.
    if (least == tuMilliseconds || least == tuSeconds || least == tuMinutes)
      for (int unit = tuMicroseconds; unit < least; ++unit)
        shown.UnitEnabled[unit] = false;
  }
  // 3.
  shown.ScaleText = std::to_string(waveform.XScale);
  shown.CycleText = std::to_string(waveform.Cycles);
  // 4. Hours and days have no visible button.
  if (HasButton(waveform.XUnit))
    shown.CheckedUnit = waveform.XUnit;
  // 5. A reference function is the voltage track measured against the reference electrode.
  switch (waveform.FuncType) {
    case ftCurrent:
      shown.Function = TSetupFunction::Current;
      break;
    case ftVoltage:
    case ftReference:
      shown.Function = TSetupFunction::Voltage;
      break;
    case ftCurrentVoltage:
    case ftCurrentRef:
      shown.Function = TSetupFunction::Both;
      break;
  }
  // The reference check box is ticked only for the two reference functions. Any FuncType outside
  // the switch leaves Function as None.
  shown.RefElecChecked = waveform.FuncType == ftReference || waveform.FuncType == ftCurrentRef;
  // 6.
  shown.ScaleIndex = waveform.YScale;
  shown.PrecisionIndex = waveform.Precision;
  SetShown(shown);
}

// An unchecked unit, or one without a button, leaves the waveform's XUnit as it was.
void TSetupDlg::GetFields(TWaveform& waveform) const {
  // 1.
  if (Shown.CheckedUnit && HasButton(*Shown.CheckedUnit))
    waveform.XUnit = *Shown.CheckedUnit;
  // 2.-4. The function; a change between one track's functions moves the points along.
  switch (Shown.Function) {
    case TSetupFunction::Current:
      // The points must move before FuncType is overwritten, because MoveListOnFunctionChange
      // reads the old FuncType to choose the direction. A change from a two-track function moves
      // nothing.
      if (waveform.FuncType == ftVoltage || waveform.FuncType == ftReference)
        WaveStUp::MoveListOnFunctionChange(waveform);
      waveform.FuncType = ftCurrent;
      waveform.ActiveParam = apCurrent;
      break;
    case TSetupFunction::Voltage:
      if (waveform.FuncType == ftCurrent)
        WaveStUp::MoveListOnFunctionChange(waveform);
      waveform.FuncType = Shown.RefElecChecked ? ftReference : ftVoltage;
      waveform.ActiveParam = apVoltage;
      break;
    case TSetupFunction::Both:
      // Both leaves ActiveParam as it was.
      waveform.FuncType = Shown.RefElecChecked ? ftCurrentRef : ftCurrentVoltage;
      break;
    case TSetupFunction::None:
      break;
  }
  // 5.
  waveform.YScale = static_cast<TYScale>(Shown.ScaleIndex);
  waveform.Precision = static_cast<TPrecision>(Shown.PrecisionIndex);
  // A text that fails the check leaves the waveform's value unchanged.
  if (const std::optional<std::int32_t> scale = WaveStUp::ValidScale(Shown.ScaleText))
    waveform.XScale = *scale;
  if (const std::optional<std::int32_t> cycles = WaveStUp::ValidCycles(Shown.CycleText))
    waveform.Cycles = *cycles;
}

// --- Closing with OK

bool TSetupDlg::FormCloseQuery() {
  // 1.
  const std::optional<std::int32_t> scale = WaveStUp::ValidScale(Shown.ScaleText);
  // Each check returns at its first failure, so a single close attempt shows at most one box.
  if (!scale) {
    ShowScaleError("Valid scale value is a multiplum of 100 in the range 100-65500 ");
    view_.Focus(TSetupControl::ScaleEdit);
    return false;
  }
  // 2. The rectifier's own smallest unit needs its minimum scale. This compares with the minimum
  // itself, while a click on the unit raises the scale to a hundred times it.
  if (Rectifier != nullptr && HasButton(Rectifier->MinTimeUnit) &&
      Shown.CheckedUnit == Rectifier->MinTimeUnit && *scale < Rectifier->MinTimeScale) {
    // With a MinTimeScale of 300 on its own unit, 200 is refused here and 300 passes.
    ShowScaleError("This speed unit requires a minimum scale of " +
                   std::to_string(Rectifier->MinTimeScale));
    view_.Focus(TSetupControl::ScaleEdit);
    return false;
  }
  // 3. The cycles are a 32-bit count that the rectifier plays; no negative count.
  if (!WaveStUp::ValidCycles(Shown.CycleText)) {
    // This is a different box from the scale errors. The upper bound is the largest 32-bit signed
    // value, and ValidCycles also refuses text that cannot be read.
    ValueError::Show("Valid cycle range is from 0 to 2147483647");
    view_.Focus(TSetupControl::CycleEdit);
    return false;
  }
  return true;
}

// --- The user's edits and clicks

void TSetupDlg::ScaleEditChange(std::string_view text) {
  // The text is only stored. Nothing is redrawn or checked until OK.
  Shown.ScaleText = text;
}

void TSetupDlg::CycleEditChange(std::string_view text) {
  Shown.CycleText = text;
}

void TSetupDlg::TimeUnitClick(TTimeUnit unit) {
  // Editing a copy and then calling SetShown notifies the view once, with all the changes made
  // together.
  TSetupDlgShown shown = Shown;
  shown.CheckedUnit = unit;
  // The rectifier's own smallest unit starts at its minimum scale.
  if (Rectifier != nullptr && Rectifier->MinTimeUnit == unit) {
    // The product is widened to 64 bits so that a large MinTimeScale cannot overflow. With a
    // MinTimeScale of 5, least is 500: "200" becomes "500", unreadable text becomes "100", and
    // "800" stays as it is.
    const std::int64_t least = static_cast<std::int64_t>(Rectifier->MinTimeScale) * 100;
    std::int32_t scale = 0;
    if (!SharedUtils::TextToInteger(shown.ScaleText, scale))
      shown.ScaleText = "100";
    else if (scale < least)
      shown.ScaleText = std::to_string(least);
  }
  SetShown(shown);
}

void TSetupDlg::FunctionClick(TSetupFunction function) {
  // This uses the same copy-then-SetShown pattern as TimeUnitClick.
  TSetupDlgShown shown = Shown;
  shown.Function = function;
  SetShown(shown);
}

void TSetupDlg::RefElecCheckBoxClick(bool checked) {
  TSetupDlgShown shown = Shown;
  shown.RefElecChecked = checked;
  SetShown(shown);
}

// Every change to Shown except the two edit texts comes through here, so the view always redraws
// after it.
void TSetupDlg::SetShown(const TSetupDlgShown& shown) {
  Shown = shown;
  view_.StateChanged();
}

// --- Help

bool TSetupDlg::FormHelp(unsigned command, std::uintptr_t data, bool& CallHelp) {
  // Only the pop-up help kinds are handled here, with the program's help file.
  if (command == Help::ContextPopup || command == Help::SetPopupPos) {
    CallHelp = false;
    return Help::Request(Help::ApplicationHelpFile(), command, data);
  }
  // Every other command is left to the window's normal help handling.
  CallHelp = true;
  return false;
}

void TSetupDlg::HelpBtnClick() {
  Help::Request(Help::ApplicationHelpFile(), Help::Contents, 0);
}

namespace WaveStUp {

bool EditWaveformSetup(TSetupDlg& dialog, const TRectifier& rectifier, TWaveform& waveform) {
  // Rectifier must be set before SetFields, which reads it. The pointer stays in the dialog after
  // this returns.
  dialog.Rectifier = &rectifier;
  dialog.SetFields(waveform);
  const bool ok = dialog.ShowModal();
  if (ok)
    dialog.GetFields(waveform);
  return ok;
}

// Current copies the current track onto the voltage track; Voltage and Reference copy the other
// way. Any other function returns without changes. The whole point list and its high index are
// copied, and the source track's high index becomes 0.
void MoveListOnFunctionChange(TWaveform& waveform) {
  TActiveParam from = apCurrent;
  if (waveform.FuncType == ftVoltage || waveform.FuncType == ftReference)
    from = apVoltage;
  else if (waveform.FuncType != ftCurrent)
    return;
  const TActiveParam to = from == apCurrent ? apVoltage : apCurrent;
  waveform.TrackPoints(to) = waveform.TrackPoints(from);
  waveform.SetTrackHigh(to, waveform.TrackHigh(from));
  waveform.SetTrackHigh(from, 0);
}

std::optional<std::int32_t> ValidScale(std::string_view text) {
  std::int32_t scale = 0;
  // For example, "6500" and "65500" pass, while "250", "0" and "65600" fail.
  if (!SharedUtils::TextToInteger(text, scale) || scale < 100 || scale > 65500 || scale % 100 != 0)
    return std::nullopt;
  return scale;
}

std::optional<std::int32_t> ValidCycles(std::string_view text) {
  std::int32_t cycles = 0;
  // Zero cycles is accepted; any negative count or unreadable text is refused.
  if (!SharedUtils::TextToInteger(text, cycles) || cycles < 0)
    return std::nullopt;
  return cycles;
}

}  // namespace WaveStUp
